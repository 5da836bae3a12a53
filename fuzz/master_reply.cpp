// The master server's reply, read by the master socket from its real
// loopback socket and handed to the server manager's batch parser: a sequence
// of datagrams, each preceded by a flag byte (bit 0: from another sender,
// bit 1: the tick's time-out check runs first, bit 2: the user presses Stop
// (or starts a new fetch) first, bit 3: a fetch started then, or the first
// one, stops after three servers) and a two-byte length.
// Checks: nothing arrives outside a fetch or from anyone but the master asked;
// a datagram adds no more servers than it holds records, each one a record of
// an accepted datagram; every server passes the address rule, none twice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "core/Address.h"
#include "platform/DatagramSocket.h"
#include "ServerManagerFuzz.h"
#include "FuzzRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ManagerFuzz fx;
  DatagramSocket master, stranger;
  if (!master.Open(0, ManagerFuzz::kLoopback) || !stranger.Open(0, ManagerFuzz::kLoopback)) std::abort();
  fx.settings->m_MasterManual = 1;
  fx.settings->m_MasterIP = "127.0.0.1";
  fx.settings->m_MasterPort = master.LocalPort();
  fx.settings->m_LimitListFetchCount = 3;
  fx.settings->m_LimitListFetch = size > 0 && (data[0] & 8) ? 1 : 0;
  CMasterSocket& socket = fx.manager->Master();
  const Endpoint to{ManagerFuzz::kLoopback, socket.LocalPort()};
  if (fx.manager->FetchServerList() != 0 || socket.State() != CMasterSocket::Fetching) std::abort();

  std::set<std::pair<uint32_t, int32_t>> listed;  // records of accepted datagrams
  size_t records = 0;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  for (const FuzzRecord& record : FuzzRecords(in)) {
    const uint8_t flags = record.flags;
    const std::string_view d = record.bytes;
    if (flags & 2) {
      fx.clock.Advance(2000);
      fx.manager->CheckMasterTimeouts();
    }
    if (flags & 4) {
      fx.settings->m_LimitListFetch = (flags & 8) ? 1 : 0;
      fx.manager->FetchServerList();
    }
    const bool fromMaster = !(flags & 1);
    const bool fetching = socket.State() == CMasterSocket::Fetching;
    const int before = fx.table.Count();
    const int receivedBefore = fx.manager->ReceivedCount();
    if ((fromMaster ? master : stranger).SendTo(d.data(), d.size(), to) != static_cast<long>(d.size())) std::abort();
    socket.OnReceive();

    const size_t taken = std::min(d.size(), CMasterSocket::kMaxReply);
    const bool accepted = fromMaster && fetching && taken >= 10;
    if (accepted) {
      for (size_t i = 10; i + 6 <= taken; i += 6) {
        uint32_t ip;
        std::memcpy(&ip, d.data() + i, 4);
        listed.emplace(ip, (static_cast<uint8_t>(d[i + 4]) << 8) | static_cast<uint8_t>(d[i + 5]));
      }
      records += (taken - 10) / 6;
    }
    const int added = fx.table.Count() - before;
    if (!accepted && (added != 0 || fx.manager->ReceivedCount() != receivedBefore)) std::abort();
    if (accepted && added > static_cast<int>((taken - 10) / 6)) std::abort();
    if (static_cast<size_t>(fx.manager->ReceivedCount()) > records) std::abort();
    fx.table.ForEach([&](ServerRecord& r) {
      if (!listed.count({r.ip, r.port})) std::abort();
    });
    fx.CheckTable();
  }
  return 0;
}

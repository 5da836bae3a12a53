// The whole receive path of a query socket (selected-server socket with the
// plug-ins on, and the LAN socket): a sequence of datagrams, each preceded by
// a one-byte sender choice and a two-byte length.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/QueryMessageLimiter.h"
#include "core/QuerySocket.h"
#include "core/ServerTable.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"
#include "FuzzRecords.h"

namespace {
struct Owner : QuerySocketOwner {
  void OnQueryFinished(ServerRecord&, int, bool) override {}
};

const uint32_t kHost = PackIPv4(127, 0, 0, 1);
// Requests go to a port nobody listens on.
constexpr uint16_t kGamePort = 9;
constexpr uint16_t kPelluxPort = 10;

struct Harness {
  FakeClock clock;
  PollEventLoop loop;
  QuietPrompt prompt;
  QueryMessageLimiter limiter{clock};
  QueryOptions options;
  Owner owner;
  CServerTable table;
  CServerTable lanTable;
  std::unique_ptr<CQuerySocket> socket;
  std::unique_ptr<CQuerySocket> lan;
  Harness() {
    options.getWonIds = true;
    options.getPelluxWonIds = true;
    options.tracker = Endpoint{kHost, 28125};
    QuerySocketContext ctx{loop, clock, prompt, limiter, options, nullptr, &lanTable};
    socket = std::make_unique<CQuerySocket>(ctx, owner, 0, 0, false, kHost);
    socket->SetSelectedServerSocket(true);
    lan = std::make_unique<CQuerySocket>(ctx, owner, 0, 0, true, kHost);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  h.table.Clear();
  h.lanTable.Clear();
  h.socket->Reset(false);
  ServerRecord* rec = h.table.FindOrAdd("127.0.0.1", kGamePort, kHost);
  rec->pelluxPort = kPelluxPort;
  rec->flags = size % 2 ? ServerFlag::kPelluxFirst : ServerFlag::kPelluxSecond;
  h.socket->StartDetailQuery(rec, 0);
  h.lan->BeginLanScan();

  std::string_view in(reinterpret_cast<const char*>(data), size);
  static const uint16_t kPorts[] = {kGamePort, kPelluxPort, 28125, 27015};
  for (const FuzzRecord& record : FuzzRecords(in)) {
    const uint8_t choice = record.flags;
    const std::string_view d = record.bytes;
    const Endpoint from{kHost, kPorts[choice & 3]};
    if (choice & 0x80) {
      h.lan->HandleDatagram(d, from);
    } else {
      if (choice & 0x40 && !h.socket->GetPending()) h.socket->StartListQuery(rec, choice & 0x20, choice & 0x10);
      h.socket->HandleDatagram(d, from);
    }
  }
  h.lan->EndLanScan();
  return 0;
}

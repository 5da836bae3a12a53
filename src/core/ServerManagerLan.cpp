// The server manager's LAN search: the LAN socket, one scan, and the merge
// of its answers into the server list.
#include <algorithm>
#include <vector>

#include "core/QueryReplies.h"
#include "core/ServerListFile.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"

namespace {

constexpr int kDefaultFirstPort = 27005;
constexpr int kDefaultLastPort = 27115;
constexpr uint32_t kLocalComputer = 0x0100007F;  // 127.0.0.1, network order

// Flag bits a LAN answer sets on the list's record (the rest stay its own).
constexpr uint32_t kCopiedFlags = ServerFlag::kBuddyOnServer | ServerFlag::kSecure | ServerFlag::kSecureKnown |
                                  ServerFlag::kPelluxFirst | ServerFlag::kFull | ServerFlag::kTracker;

// What the LAN socket reports: a LAN record is complete. Its answers belong
// to no ping pass, so neither the pass counters nor the list sockets hear of it.
class LanSocketOwner final : public QuerySocketOwner {
 public:
  explicit LanSocketOwner(const Clock& clock) : m_clock(clock) {}
  void OnQueryFinished(ServerRecord& record, int, bool) override {
    record.lastAnswerTime = static_cast<int32_t>(m_clock.WallSeconds());
    if (record.flags & ServerFlag::kSecure)
      record.addonSummary = record.addonSummary.empty() ? "VSM" : "VSM, " + record.addonSummary;
  }

 private:
  const Clock& m_clock;
};

// The answer's values; the LAN mark only on a server the scan found itself.
void CopyLanAnswer(const ServerRecord& from, ServerRecord& to, bool found) {
  to.flags = (to.flags & ~kCopiedFlags) | (from.flags & kCopiedFlags) | (found ? ServerFlag::kLan : 0);
  to.flags &= ~ServerFlag::kLanRefresh;
  to.info = from.info;
  to.players = from.players;
  to.maxPlayers = from.maxPlayers;
  to.protocolVersion = from.protocolVersion;
  to.serverType = from.serverType;
  to.os = from.os;
  to.passwordMark = from.passwordMark;
  to.infoAnswered = from.infoAnswered;
  to.ping = from.ping;
  to.publicSlotsFree = from.publicSlotsFree;
  to.friendlyFire = from.friendlyFire;
  to.timeLeft = from.timeLeft;
  to.adminModVersion = from.adminModVersion;
  to.clanModVersion = from.clanModVersion;
  to.addonSummary = from.addonSummary;
  to.anticheatFlags = from.anticheatFlags;
  to.pelluxPort = from.pelluxPort;
}

}  // namespace

bool CServerManager::CreateLanSocket() {
  if (m_lanSocket) return true;
  if (!m_lanTable) return false;
  QuerySocketContext context = *m_context;
  context.lanTable = m_lanTable;
  m_lanOwner = std::make_unique<LanSocketOwner>(m_clock);
  m_lanSocket = std::make_unique<CQuerySocket>(context, *m_lanOwner, 0, 0, true, m_localAddr);
  if (!m_lanSocket->IsOpen()) {
    m_lanSocket.reset();
    return false;
  }
  return true;
}

void CServerManager::DeleteLanSocket() {
  if (m_lanSocket) m_lanSocket->Reset(false);
  m_lanSocket.reset();
}

void CServerManager::EmptyLanTable() {
  // The socket lets go of its records before they go.
  if (m_lanSocket) m_lanSocket->Reset(false);
  if (m_lanTable) m_lanTable->Clear();
}

int CServerManager::StartLanScan() {
  if (!m_lanSocket) return 0;
  m_settings.m_lanScanStarted = m_clock.MonotonicMs();
  EmptyLanTable();
  m_lanSocket->EndLanScan();
  if (!(m_settings.m_Lan_enable & 1)) return 0;

  int first = kDefaultFirstPort, last = kDefaultLastPort;
  if (m_settings.m_Lan_manual & 1) {
    first = std::max(m_settings.m_Lan_HL_mPortFrom, 1);
    last = std::min(m_settings.m_Lan_HL_mPortTo, 65535);
  }
  if (first > last) return 0;
  m_lanSocket->BeginLanScan(static_cast<uint16_t>(first), static_cast<uint16_t>(last));

  // The limited broadcast leaves only by the routing table, so on a network
  // without a default route it fails (ENETUNREACH) while each network's own
  // broadcast address goes out: the scan uses both, and the limited one's
  // failure is worth a word only when it is the scan's only way out.
  std::vector<uint32_t> targets{lanBroadcastAddr};
  if (hooks.lanInterfaces)
    for (uint32_t addr : LocalBroadcastAddresses(hooks.lanInterfaces()))
      if (addr != lanBroadcastAddr) targets.push_back(addr);
  const bool quietLimited = targets.size() > 1;

  const std::string request = BuildQueryRequest("infostring");
  auto send = [&](uint32_t addr, int port, bool reportErrors) {
    const Endpoint to{addr, static_cast<uint16_t>(port)};
    return hooks.lanSend ? hooks.lanSend(request, to) : m_lanSocket->SendRequestBytes(request, to, reportErrors);
  };
  if (!hooks.lanSend) m_lanSocket->EnableBroadcast();
  bool result = false;
  for (size_t t = 0; t < targets.size(); ++t)
    for (int port = first; port <= last; ++port) result = send(targets[t], port, t > 0 || !quietLimited);
  if (m_settings.m_Lan_Flags & 0x20)
    for (int port = first; port <= last; ++port) result = send(kLocalComputer, port, true);
  return result ? 1 : 0;
}

void CServerManager::MergeLanServers() {
  if (m_lanSocket) m_lanSocket->EndLanScan();
  m_table.ForEach([](ServerRecord& r) { r.flags |= ServerFlag::kLanRefresh; });
  ResetSelectedSocket(true);

  if (m_lanTable) {
    const int32_t now = static_cast<int32_t>(m_clock.WallSeconds());
    std::vector<const ServerRecord*> answered;
    m_lanTable->ForEach([&](ServerRecord& lan) {
      if (lan.status == ServerStatus::kAnswered) answered.push_back(&lan);
    });
    for (const ServerRecord* lan : answered) {
      // A server the user listed (from the master, a link, by hand) stays
      // theirs: the answer refreshes its values and leaves its mark, its
      // passwords and its row alone. Only what a scan found carries the mark.
      ServerRecord* r = m_table.Find(lan->ip, lan->port);
      const bool found = !r || (r->flags & ServerFlag::kLan);
      if (found) r = AddServer(lan->addressText, lan->port, lan->ip, true);
      if (!r) continue;
      CopyLanAnswer(*lan, *r, found);
      r->lastAnswerTime = now;
      r->status = ServerStatus::kAnswered;
    }
    EmptyLanTable();
  }

  // Servers that did not answer this scan go only through the one removal path.
  const int flags = m_settings.m_Lan_Flags;
  std::vector<ServerRecord*> silent;
  m_table.ForEach([&](ServerRecord& r) {
    const bool stale = ServerListFile::IsLanFind(r) && (r.flags & ServerFlag::kLanRefresh);
    if ((flags & 0x08) && stale && (r.favorite == 0 || !(flags & 0x10)))
      silent.push_back(&r);
    else
      r.flags &= ~ServerFlag::kLanRefresh;
  });
  for (ServerRecord* r : silent) RemoveServer(r);
  m_repaint = true;
}

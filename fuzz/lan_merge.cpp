// LAN answers merged into the server list: each input byte group is one
// datagram to the LAN socket from a sender the input picks (always a 127.x
// address, or 0.0.0.0, which stays on this machine), with a port inside,
// below or above the scanned range or 0; then the manager's merge runs, with
// the list already holding LAN servers, favourites and others.
// Checks: the list holds only addresses that pass the address rule, each once;
// its shown rows are its records; it grew by no more than the answers that
// came; the LAN table is empty afterwards; a merge of nothing new keeps it;
// a server the user listed (127.0.0.7, with passwords, an alias, sticky and
// favourite; 127.0.0.4, plain) keeps its record, its row and what the user set,
// and gains no LAN mark, whatever it answered; every server that answered is
// in the list with the answer's values, marked as a LAN find unless the user
// listed it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/Address.h"
#include "core/QuerySocket.h"
#include "core/ServerRecord.h"
#include "FuzzCheck.h"
#include "ServerManagerFuzz.h"

namespace {
constexpr uint16_t kFirstPort = 27015, kLastPort = 27017;

// What only the user sets on a listed server, and where it stands.
struct UserSet {
  ServerRecord* record;
  uint32_t ip;
  uint32_t marks;  // the LAN mark and sticky
  uint32_t favorite;
  std::string joinPassword, rconPassword, alias;
  int8_t slotOverride;
  bool shown;

  UserSet(const ManagerFuzz& fx, ServerRecord& r)
      : record(&r),
        ip(r.ip),
        marks(r.flags & (ServerFlag::kLan | ServerFlag::kSticky)),
        favorite(r.favorite),
        joinPassword(r.joinPassword),
        rconPassword(r.rconPassword),
        alias(r.alias),
        slotOverride(r.slotOverride),
        shown(Shown(fx, &r)) {}
  static bool Shown(const ManagerFuzz& fx, const ServerRecord* r) {
    const std::vector<ServerRecord*>& rows = fx.manager->Rows();
    return std::find(rows.begin(), rows.end(), r) != rows.end();
  }
  bool KeptIn(const ManagerFuzz& fx) const {
    const ServerRecord* r = fx.table.Find(ip, kFirstPort);
    return r == record && Shown(fx, r) == shown &&
           (r->flags & (ServerFlag::kLan | ServerFlag::kSticky)) == marks && r->favorite == favorite &&
           r->joinPassword == joinPassword && r->rconPassword == rconPassword && r->alias == alias &&
           r->slotOverride == slotOverride;
  }
};

// What a LAN answer tells of a server: the list's record takes all of it.
struct Answer {
  uint32_t ip;
  int32_t port;
  uint32_t stateFlags;
  std::string reportedAddress, hostName, map, gameDir, description;
  int32_t players, maxPlayers, protocolVersion;
  char serverType, os, passwordMark;
  uint32_t infoAnswered, ping;
  int32_t publicSlotsFree, friendlyFire;
  std::string timeLeft, adminModVersion, clanModVersion, addonSummary;
  uint32_t anticheatFlags;
  int32_t pelluxPort;

  // The bits that are the server's state, not the list's or the user's.
  static constexpr uint32_t kState = ServerFlag::kBuddyOnServer | ServerFlag::kSecure | ServerFlag::kSecureKnown |
                                     ServerFlag::kPelluxFirst | ServerFlag::kFull | ServerFlag::kTracker;

  explicit Answer(const ServerRecord& r)
      : ip(r.ip),
        port(r.port),
        stateFlags(r.flags & kState),
        reportedAddress(r.info.reportedAddress),
        hostName(r.info.hostName),
        map(r.info.map),
        gameDir(r.info.gameDir),
        description(r.info.description),
        players(r.players),
        maxPlayers(r.maxPlayers),
        protocolVersion(r.protocolVersion),
        serverType(r.serverType),
        os(r.os),
        passwordMark(r.passwordMark),
        infoAnswered(r.infoAnswered),
        ping(r.ping),
        publicSlotsFree(r.publicSlotsFree),
        friendlyFire(r.friendlyFire),
        timeLeft(r.timeLeft),
        adminModVersion(r.adminModVersion),
        clanModVersion(r.clanModVersion),
        addonSummary(r.addonSummary),
        anticheatFlags(r.anticheatFlags),
        pelluxPort(r.pelluxPort) {}

  bool operator==(const Answer&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ManagerFuzz fx;
  fx.settings->m_Lan_enable = 1;
  fx.settings->m_Lan_manual = 1;
  fx.settings->m_Lan_HL_mPortFrom = kFirstPort;
  fx.settings->m_Lan_HL_mPortTo = kLastPort;
  // Remove silent LAN servers (0x08), keep silent favourites (0x10).
  fx.settings->m_Lan_Flags = size > 0 ? data[0] & 0x18 : 0;
  fx.manager->hooks.lanSend = [](const std::string&, const Endpoint&) { return true; };
  if (!fx.manager->CreateLanSocket()) std::abort();
  ServerRecord* lan = fx.manager->AddServer("127.0.0.5", kFirstPort, PackIPv4(127, 0, 0, 5), true);
  ServerRecord* favorite = fx.manager->AddServer("127.0.0.6", kFirstPort, PackIPv4(127, 0, 0, 6), true);
  ServerRecord* plain = fx.manager->AddServer("127.0.0.4", kFirstPort, PackIPv4(127, 0, 0, 4), true);
  ServerRecord* mine = fx.manager->AddServer("127.0.0.7", kFirstPort, PackIPv4(127, 0, 0, 7), true);
  if (!lan || !favorite || !plain || !mine) std::abort();
  lan->flags |= ServerFlag::kLan;
  favorite->flags |= ServerFlag::kLan;
  favorite->favorite = 1;
  mine->joinPassword = "join";
  mine->rconPassword = "rcon";
  mine->alias = "mine";
  mine->flags |= ServerFlag::kSticky;
  mine->favorite = 1;
  mine->slotOverride = 12;
  const UserSet listed[] = {UserSet(fx, *plain), UserSet(fx, *mine)};
  fx.manager->StartLanScan();
  CQuerySocket* socket = fx.manager->LanSocket();

  static const uint16_t kPorts[] = {kFirstPort, kLastPort, kFirstPort - 1, kLastPort + 1, 0, 27016, 27016, 27016};
  const int before = fx.table.Count();
  int answers = 0;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t pos = 1;
  while (size >= pos + 3) {
    const uint8_t choice = data[pos];
    const size_t len = std::min<size_t>(data[pos + 1] | (data[pos + 2] << 8), size - pos - 3);
    const std::string_view d = in.substr(pos + 3, len);
    pos += 3 + len;
    // Low bits: the host 127.0.0.x (x = 0..7, 0 meaning 0.0.0.0); high bits: the port.
    const uint8_t host = choice & 7;
    const Endpoint from{host ? PackIPv4(127, 0, 0, host) : 0, kPorts[choice >> 5]};
    socket->HandleDatagram(d, from);
    ++answers;
    if (fx.lanTable.Count() > answers) std::abort();
    fx.lanTable.ForEach([](ServerRecord& r) {
      if (!IsServerAddress(r.ip, r.port) || r.port < kFirstPort || r.port > kLastPort) std::abort();
    });
  }
  std::vector<Answer> answered;
  fx.lanTable.ForEach([&](ServerRecord& r) {
    if (r.status == ServerStatus::kAnswered) answered.emplace_back(r);
  });
  const int32_t now = static_cast<int32_t>(fx.clock.WallSeconds());
  fx.manager->MergeLanServers();
  if (fx.lanTable.Count() != 0 || fx.table.Count() > before + answers) std::abort();
  fx.CheckTable();
  for (const UserSet& u : listed) Check(u.KeptIn(fx));
  for (const Answer& a : answered) {
    const ServerRecord* r = fx.table.Find(a.ip, a.port);
    Check(r != nullptr);
    Check(Answer(*r) == a);
    Check(r->status == ServerStatus::kAnswered && r->lastAnswerTime == now);
    const bool userListed = r == listed[0].record || r == listed[1].record;
    Check(((r->flags & ServerFlag::kLan) != 0) == !userListed);
  }
  // Nothing new came: merging again adds nothing.
  const int merged = fx.table.Count();
  fx.manager->MergeLanServers();
  if (fx.table.Count() > merged) std::abort();
  fx.CheckTable();
  return 0;
}

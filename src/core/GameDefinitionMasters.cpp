#include "core/GameDefinitionMasters.h"

#include "core/Address.h"
#include "core/GameDefinition.h"

namespace {
// Options-page row -> master entry.
constexpr int kMasterForSelection[3] = {0, 2, 1};
}  // namespace

MasterChoice ChooseMasterServer(const GameDefinitionTable& games, bool manual, const std::string& manualIp,
                                int manualPort, int32_t& masterSel) {
  if (manual) return {manualIp, manualPort};
  if (static_cast<uint32_t>(masterSel) >= 3) masterSel = 0;
  int entry = kMasterForSelection[masterSel];
  const GameDefinition& halfLife = games[GameDefinitionTable::kHalfLife];
  int port = entry < static_cast<int>(halfLife.masters.size()) ? static_cast<int>(halfLife.masters[entry].port) : 0;
  return {games.MasterAddress(GameDefinitionTable::kHalfLife, entry), port};
}

void ResolveMasterHosts(GameDefinitionTable& games, Resolver& resolver) {
  const GameDefinition& halfLife = games[GameDefinitionTable::kHalfLife];
  for (size_t entry = 0; entry < halfLife.masters.size(); ++entry) {
    const std::string& host = halfLife.masters[entry].host;
    if (host.empty()) break;
    int port = 0;
    uint8_t octets[4];
    // 123 only satisfies the port check; the master's own port is kept.
    if (ResolveHostPort(host, &port, octets, 123, &resolver))
      games.SetMasterAddress(GameDefinitionTable::kHalfLife, static_cast<int>(entry),
                             FormatPackedAddress(PackAddress(octets)));
  }
}

MasterHostResolver::MasterHostResolver(GameDefinitionTable& games, Resolver& resolver)
    : m_thread([this, &games, &resolver] {
        ResolveMasterHosts(games, resolver);
        m_done.store(true, std::memory_order_release);
      }) {}

MasterHostResolver::~MasterHostResolver() { Wait(); }

void MasterHostResolver::Wait() {
  if (m_thread.joinable()) m_thread.join();
}

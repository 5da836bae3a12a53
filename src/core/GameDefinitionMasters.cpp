#include "core/GameDefinitionMasters.h"

#include <arpa/inet.h>

#include "core/Address.h"
#include "core/GameDefinition.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {
// Options-page row -> master entry.
constexpr int kMasterForSelection[3] = {0, 2, 1};
}  // namespace

bool UsableMasterText(const std::string& address, int port) {
  in_addr numeric{};
  if (inet_pton(AF_INET, address.c_str(), &numeric) == 1 && !IsServerAddress(numeric.s_addr, port)) return false;
  return port >= 1 && port <= 65535;
}

MasterChoice ChooseMasterServer(const GameDefinitionTable& games, bool manual, const std::string& manualIp,
                                int manualPort, int32_t& masterSel) {
  // A hand-edited manual master that cannot be one (port 0 or beyond 65535,
  // which the socket would cut to 16 bits; a broadcast or "this network"
  // address) is not asked.
  if (manual && UsableMasterText(manualIp, manualPort)) return {manualIp, manualPort};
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

struct MasterHostResolver::State {
  std::mutex mutex;
  std::condition_variable doneChanged;
  bool done = false;
  bool applied = false;
  std::vector<std::pair<int, std::string>> found;  // (master entry, dotted address)
};

MasterHostResolver::MasterHostResolver(GameDefinitionTable& games, Resolver& resolver)
    : m_games(games), m_state(std::make_shared<State>()) {
  // The host names are copied here, so the worker never reads the table.
  std::vector<std::string> hosts;
  for (const auto& master : games[GameDefinitionTable::kHalfLife].masters) {
    if (master.host.empty()) break;
    hosts.push_back(master.host);
  }
  std::thread([state = m_state, hosts = std::move(hosts), &resolver] {
    std::vector<std::pair<int, std::string>> found;
    for (size_t entry = 0; entry < hosts.size(); ++entry) {
      int port = 0;
      uint8_t octets[4];
      // 123 only satisfies the port check; the master's own port is kept.
      if (ResolveHostPort(hosts[entry], &port, octets, 123, &resolver))
        found.emplace_back(static_cast<int>(entry), FormatPackedAddress(PackAddress(octets)));
    }
    std::lock_guard lock(state->mutex);
    state->found = std::move(found);
    state->done = true;
    state->doneChanged.notify_all();
  }).detach();
}

MasterHostResolver::~MasterHostResolver() = default;

bool MasterHostResolver::Done() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->done;
}

bool MasterHostResolver::Apply() {
  std::vector<std::pair<int, std::string>> found;
  {
    std::lock_guard lock(m_state->mutex);
    if (!m_state->done) return false;
    if (m_state->applied) return true;
    m_state->applied = true;
    found = m_state->found;
  }
  for (const auto& [entry, address] : found) m_games.SetMasterAddress(GameDefinitionTable::kHalfLife, entry, address);
  return true;
}

void MasterHostResolver::Wait() {
  {
    std::unique_lock lock(m_state->mutex);
    m_state->doneChanged.wait(lock, [this] { return m_state->done; });
  }
  Apply();
}

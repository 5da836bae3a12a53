#pragma once
#include <cstdint>
#include <memory>
#include <string>

class GameDefinitionTable;
class Resolver;

// The master server to ask: the manual address when `manual` is set, else the
// Half Life entry picked by `masterSel`. The options page lists the entries in
// the order 0, 2, 1, and `masterSel` is the index in that list; values of 3 or
// more (negative ones too) are reset to 0 in place. A manual master that no
// master can be (see UsableMasterText) is passed over for the chosen entry.
struct MasterChoice {
  std::string address;
  int port = 0;
};
// Whether a master address text (a dotted address or a host name) and port
// may be asked: a port 1..65535, and a dotted address that passes
// IsServerAddress (a host name passes; it is looked up when asked).
bool UsableMasterText(const std::string& address, int port);
MasterChoice ChooseMasterServer(const GameDefinitionTable& games, bool manual, const std::string& manualIp,
                                int manualPort, int32_t& masterSel);

// Looks up the Half Life master host names in order, up to the first empty
// one, and writes each resolved address over the built-in one. Blocking.
void ResolveMasterHosts(GameDefinitionTable& games, Resolver& resolver);

// Looks up the Half Life master host names on a worker thread. The worker
// touches only its own shared state and the resolver (which must live for the
// program); Apply, on the UI thread, writes the addresses into the table. The
// destructor never waits: a look-up still running ends on its own and its
// result is dropped, so quitting is never held up by a slow name server.
class MasterHostResolver {
 public:
  MasterHostResolver(GameDefinitionTable& games, Resolver& resolver);
  ~MasterHostResolver();
  MasterHostResolver(const MasterHostResolver&) = delete;
  MasterHostResolver& operator=(const MasterHostResolver&) = delete;
  bool Done() const;
  // Writes what the worker found into the table once it is done; true then.
  bool Apply();
  // Tests and tools: waits for the worker, then applies. Never on the UI thread.
  void Wait();

 private:
  struct State;
  GameDefinitionTable& m_games;
  std::shared_ptr<State> m_state;
};

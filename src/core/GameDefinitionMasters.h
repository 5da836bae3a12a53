#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class GameDefinitionTable;
class Resolver;

// The master server to ask: the manual address when `manual` is set, else the
// Half Life entry picked by `masterSel`. The options page lists the entries in
// the order 0, 2, 1, and `masterSel` is the index in that list; values of 3 or
// more (negative ones too) are reset to 0 in place.
struct MasterChoice {
  std::string address;
  int port = 0;
};
MasterChoice ChooseMasterServer(const GameDefinitionTable& games, bool manual, const std::string& manualIp,
                                int manualPort, int32_t& masterSel);

// Looks up the Half Life master host names in order, up to the first empty
// one, and writes each resolved address over the built-in one. Blocking.
void ResolveMasterHosts(GameDefinitionTable& games, Resolver& resolver);

// Runs ResolveMasterHosts on a worker thread; Done() is safe to read from the
// UI thread. The destructor waits for the worker.
class MasterHostResolver {
 public:
  MasterHostResolver(GameDefinitionTable& games, Resolver& resolver);
  ~MasterHostResolver();
  MasterHostResolver(const MasterHostResolver&) = delete;
  MasterHostResolver& operator=(const MasterHostResolver&) = delete;
  bool Done() const { return m_done.load(std::memory_order_acquire); }
  void Wait();

 private:
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

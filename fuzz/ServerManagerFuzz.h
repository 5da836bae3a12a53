#pragma once
// A server manager bound to 127.0.0.1 for the targets that feed its readers.
// Its data folder is the run's scratch folder (in memory where there is one:
// the manager saves its list and settings as it goes); nothing it holds
// outlives the input. The view drops the ping pass a finished fetch posts, so
// no address taken from the input is ever sent to.
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"
#include "FuzzScratch.h"

struct ManagerFuzzView : ServerManagerView {
  void PostModal(std::function<void()>) override {}
};

struct ManagerFuzz {
  static constexpr uint32_t kLoopback = PackIPv4(127, 0, 0, 1);
  PollEventLoop loop;
  FakeClock clock;
  QuietPrompt prompt;
  ManagerFuzzView view;
  NoPingProgress progress;
  CServerTable table;
  CServerTable lanTable;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerManager> manager;

  ManagerFuzz() {
    static const bool home = ::setenv("ORV_HOME", FuzzScratchFolder().c_str(), 1) == 0;
    if (!home) std::abort();
    settings = std::make_unique<CSettingsRecord>();
    settings->m_AutoPing = 0;
    CServerManager::Services s{loop, clock, prompt, view, progress, table, kLoopback, {}};
    s.lanTable = &lanTable;
    manager = std::make_unique<CServerManager>(s, *settings);
    if (manager->QuitRequested()) std::abort();
  }
  ~ManagerFuzz() { manager->ClearServerList(false); }

  // Every record passes the address rule and no address and port is there twice.
  void CheckTable() const {
    std::set<std::pair<uint32_t, int32_t>> seen;
    table.ForEach([&](ServerRecord& r) {
      if (!IsServerAddress(r.ip, r.port)) std::abort();
      if (!seen.emplace(r.ip, r.port).second) std::abort();
    });
    if (static_cast<int>(seen.size()) != table.Count()) std::abort();
    // The shown rows are records of the table, each once.
    std::set<const ServerRecord*> rows;
    for (const ServerRecord* r : manager->Rows()) {
      if (!rows.insert(r).second || table.Find(r->ip, r->port) != r) std::abort();
    }
  }
};

// A 30 000-server list from the loopback fake master, fetched in batches of
// 231 through the server manager's master socket and its ParseMasterReply:
// time per fetch and the memory the fetched table takes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"
#include "support/ScriptedPrompt.h"
#include "support/FakeMaster.h"
#include "support/TempDir.h"

namespace {



// Heap bytes in use (resident size would miss memory reused from an earlier run).
long HeapBytes() {
  const struct mallinfo2 m = ::mallinfo2();
  return static_cast<long>(m.uordblks + m.hblkhd);
}

// 127.1.0.0 - 127.1.117.47: distinct loopback servers.
std::vector<Endpoint> LoopbackServers(int count) {
  std::vector<Endpoint> out;
  for (int i = 0; i < count; ++i)
    out.push_back(Endpoint{PackIPv4(127, 1, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i & 0xFF)),
                           static_cast<uint16_t>(27015 + i % 3)});
  return out;
}

void BM_MasterFetch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TempDir dir;
  ::setenv("ORV_HOME", dir.Path().c_str(), 1);
  ScopedSettingsFolder folder(dir.Path());
  PollEventLoop loop;
  FakeMaster master(loop, LoopbackServers(count));
  ScriptedPrompt prompt;  // counts the messages a failed fetch shows
  ServerManagerView view;
  NoPingProgress progress;
  CServerTable table;
  CSettingsRecord settings;
  settings.m_MasterManual = 1;
  settings.m_MasterIP = "127.0.0.1";
  settings.m_MasterPort = master.Port();
  settings.m_AutoPing = 0;
  settings.m_LastFiles[0] = dir.Path() + "/bench-list.cfg";  // the manager saves its list when it goes
  auto manager = std::make_unique<CServerManager>(
      CServerManager::Services{loop, SystemClock::Instance(), prompt, view, progress, table, PackIPv4(127, 0, 0, 1), {}},
      settings);
  manager->hooks.masterFilters = [] { return MasterFilters{}; };
  manager->hooks.sortRows = [](std::vector<ServerRecord*>&) { return false; };  // no ping pass afterwards

  const long before = HeapBytes();
  long grown = 0;
  for (auto _ : state) {
    manager->FetchServerList();
    const int tick = loop.AddTimer(100, [&] { manager->CheckMasterTimeouts(); });
    const bool ended = loop.RunUntil([&] { return manager->GetState() == Ready; }, 30000);
    loop.RemoveTimer(tick);
    if (!ended || table.Count() != count || !prompt.shown.empty()) {
      state.SkipWithError("the fetch did not bring the whole list");
      break;
    }
    if (grown == 0) grown = HeapBytes() - before;
  }
  state.counters["servers"] = table.Count();
  state.counters["batches"] = static_cast<double>(master.BatchCount());
  state.counters["heap_MiB"] = grown / 1048576.0;
  state.counters["bytes_per_server"] = count ? static_cast<double>(grown) / count : 0;
  state.counters["servers_per_s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
  manager.reset();
  ::unsetenv("ORV_HOME");
}
BENCHMARK(BM_MasterFetch)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

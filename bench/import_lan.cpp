// Server-list imports and the LAN merge over a full list: 10 000 imported
// servers (SSLF and the game's favourites file) into 30 000 shown ones, and
// 200 LAN answers merged into 30 000 records. Goal: under 1 s each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/ServerListImport.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"
#include "support/TempDir.h"

namespace {

constexpr int kShown = 30000;
constexpr int kImported = 10000;

std::string Address(int i, int base) {
  return "127." + std::to_string(base + (i >> 16)) + "." + std::to_string((i >> 8) & 255) + "." +
         std::to_string(i & 255);
}

struct World {
  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  QuietPrompt prompt;
  ServerManagerView view;
  NoPingProgress progress;
  CServerTable table;
  CServerTable lanTable;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerManager> manager;

  World() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    CServerManager::Services s{loop, clock, prompt, view, progress, table, PackIPv4(127, 0, 0, 1), {}};
    s.lanTable = &lanTable;
    manager = std::make_unique<CServerManager>(s, *settings);
    for (int i = 0; i < kShown; ++i) {
      const int b = i >> 16, c = (i >> 8) & 255, d = i & 255;
      manager->AddServer(Address(i, 0), 27015, PackIPv4(127, b, c, d), true);
    }
  }
  ~World() {
    manager->ClearServerList(false);
    manager.reset();
  }
};

// Half of the imported servers are already in the list, half are new.
std::string SslfFile() {
  std::string f = std::string(ServerListImport::kSslfHeader) + "\r\n\r\nName=\"bench\"\r\n";
  for (int i = 0; i < kImported; ++i)
    f += "Server=hl " + Address(i * 2, 0) + ":27015 \"\" \"Server " + std::to_string(i) + "\"\r\n";
  return f;
}

std::string FavoritesFile() {
  std::string f = "{\r\n";
  for (int i = 0; i < kImported; ++i)
    f += "\tserver\r\n\t{\r\n\t\t\"address\" \"" + Address(i * 2, 0) +
         "\"\r\n\t\t\"port\" \"27015\"\r\n\t\t\"name\" \"x\"\r\n\t\t\"favorite\" \"1\"\r\n\t}\r\n";
  return f + "}\r\n";
}

void BM_ImportSslfInto30000(benchmark::State& state) {
  const std::string file = SslfFile();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    state.ResumeTiming();
    auto result = ServerListImport::ParseSslf(file);
    benchmark::DoNotOptimize(ServerListImport::AddImported(*world->manager, result));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportSslfInto30000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportFavoritesInto30000(benchmark::State& state) {
  const std::string file = FavoritesFile();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    state.ResumeTiming();
    auto result = ServerListImport::ParseFavorites(file);
    benchmark::DoNotOptimize(ServerListImport::AddImported(*world->manager, result));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportFavoritesInto30000)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 answered LAN servers, half already in the list; 100 listed LAN servers
// stay silent and are removed (delete down servers on).
void BM_MergeLanInto30000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    world->settings->m_Lan_Flags = 0x08;
    for (int i = 0; i < 200; ++i) {
      const int n = i * 97;
      ServerRecord* lan = world->lanTable.FindOrAdd(Address(n, 0), i < 100 ? 27015 : 27016,
                                                    PackIPv4(127, n >> 16, (n >> 8) & 255, n & 255));
      lan->status = ServerStatus::kAnswered;
      lan->info.hostName = "LAN " + std::to_string(i);
      lan->players = i % 16;
    }
    for (int i = 0; i < 100; ++i) {
      const int n = 5 + i * 101;
      world->table.Find(PackIPv4(127, n >> 16, (n >> 8) & 255, n & 255), 27015)->flags |= ServerFlag::kLan;
    }
    state.ResumeTiming();
    world->manager->MergeLanServers();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MergeLanInto30000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The server list over 30 000 generated records: the filter plus the rebuild
// of the shown rows (through the server manager, as the end of a pass does
// it), and a sort of the rows by name, ping and map.
// Goals on the development machine: rebuild under 20 ms, sort under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/FilterTree.h"
#include "core/IpCountryTree.h"
#include "core/ServerListView.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"
#include "support/TempDir.h"

namespace {

constexpr int kRecords = 30000;


const char* const kMaps[] = {"de_dust2", "de_aztec", "cs_italy", "de_inferno", "cs_office", "de_nuke"};

// Records spread over 127/8 with a mix of answered, silent and new servers.
void Fill(CServerTable& table) {
  std::mt19937 rng(42);
  for (int i = 0; i < kRecords; ++i) {
    const uint8_t b = static_cast<uint8_t>(i >> 16), c = static_cast<uint8_t>(i >> 8), d = static_cast<uint8_t>(i);
    const std::string text = "127." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d);
    ServerRecord* r = table.FindOrAdd(text, 27015 + static_cast<int>(rng() % 10), PackIPv4(127, b, c, d));
    if (!r) continue;
    const int kind = static_cast<int>(rng() % 10);
    if (kind == 0) continue;  // new
    if (kind == 1) {
      r->status = ServerStatus::kTimedOut;
      continue;
    }
    r->status = ServerStatus::kAnswered;
    r->infoAnswered = 1;
    r->ping = 10 + rng() % 400;
    r->info.hostName = rng() % 8 ? "Server " + std::to_string(rng() % 5000) : std::string();
    r->info.map = kMaps[rng() % 6];
    r->info.gameDir = rng() % 4 ? "cstrike" : "valve";
    r->maxPlayers = 16;
    r->players = static_cast<int>(rng() % 17);
    r->serverType = rng() % 5 ? 'd' : 'l';
    r->os = rng() % 2 ? 'l' : 'w';
    r->passwordMark = rng() % 6 ? 0 : 'p';
    r->anticheatFlags = rng() % 8;
    r->flags = ServerFlag::kSecureKnown | (rng() % 2 ? ServerFlag::kSecure : 0);
    if (rng() % 500 == 0) r->flags |= ServerFlag::kSticky;
  }
}

struct World {
  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  QuietPrompt prompt;
  ServerManagerView view;
  NoPingProgress progress;
  CServerTable table;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CFilterTree> tree;
  CIpCountryTree countries;
  std::unique_ptr<CServerListView> list;
  std::unique_ptr<CServerManager> manager;

  World() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    tree = std::make_unique<CFilterTree>();
    countries.Build();
    tree->m_countriesOn = 1;  // every country on: the look-up runs, nothing is hidden by it
    list = std::make_unique<CServerListView>(*settings, countries, tree.get());
    manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, clock, prompt, view, progress, table, PackIPv4(127, 0, 0, 1), {}}, *settings);
    list->Attach(*manager);
    Fill(table);
    // A typical set: must answer, ping < 200, no empty servers, map de_dust2.
    settings->m_filterPing = 5;
    settings->m_filterMinPlayers = 1;
    settings->m_f_maps = "de_dust2";
  }
  ~World() {
    manager.reset();
    tree.reset();
    unsetenv("ORV_HOME");
  }
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_FilterAndRebuild(benchmark::State& state) {
  World& w = TheWorld();
  w.list->sortColumn = state.range(0);
  w.list->ascending = false;
  for (auto _ : state) {
    w.manager->ApplyFilters(0);
    benchmark::DoNotOptimize(w.manager->ShownRows());
  }
  state.counters["shown"] = w.manager->ShownRows();
  state.counters["records"] = w.table.Count();
}
// -1: no sort column (the keep-order key); 8: rebuild plus a sort by ping.
BENCHMARK(BM_FilterAndRebuild)->Arg(-1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_FilterAndRebuildUnfiltered(benchmark::State& state) {
  World& w = TheWorld();
  const std::string map = w.settings->m_f_maps;
  const int ping = w.settings->m_filterPing, players = w.settings->m_filterMinPlayers;
  w.settings->m_f_maps.clear();
  w.settings->m_filterPing = w.settings->m_filterMinPlayers = 0;
  w.list->sortColumn = -1;
  for (auto _ : state) {
    w.manager->ApplyFilters(0);
    benchmark::DoNotOptimize(w.manager->ShownRows());
  }
  state.counters["shown"] = w.manager->ShownRows();
  w.settings->m_f_maps = map;
  w.settings->m_filterPing = ping;
  w.settings->m_filterMinPlayers = players;
}
BENCHMARK(BM_FilterAndRebuildUnfiltered)->Unit(benchmark::kMillisecond);

// Sort of all 30 000 records from the table order (view columns: 3 name, 8 ping, 4 map).
void BM_Sort(benchmark::State& state) {
  World& w = TheWorld();
  std::vector<ServerRecord*> all;
  w.table.ForEach([&](ServerRecord& r) { all.push_back(&r); });
  const int column = static_cast<int>(state.range(0));
  std::vector<ServerRecord*> rows;
  for (auto _ : state) {
    state.PauseTiming();
    rows = all;
    state.ResumeTiming();
    CServerListView::SortRows(rows, column, false, kKeepOrderKey);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["rows"] = static_cast<double>(all.size());
}
BENCHMARK(BM_Sort)->Arg(3)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

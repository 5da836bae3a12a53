// A 5 000-entry ban list arriving in 150 parts: each part is read, the whole
// list refilled and linked to a player database of 50 000 entries, and the
// list repainted on the offscreen platform, the time taken until the last
// part is on the screen. Goal: under 0.5 s in total.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/SortListCtrl.h"
#include "core/SettingsRecord.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "players/WonIDDatabase.h"
#include "rcon/RconSession.h"
#include "rcon/ui/RconBanListPage.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

constexpr int kBans = 5000;
constexpr int kParts = 150;
constexpr int kDatabase = 50000;

// "listip" and "listid" as the engine prints them, cut into parts at line ends.
std::vector<std::string> BanListParts() {
  std::vector<std::string> lines{"IP filter list:\n"};
  char line[96];
  for (int i = 0; i < kBans / 2; ++i) {
    std::snprintf(line, sizeof line, "%3i.%3i.%3i.%3i : %s\n", 10, (i >> 8) & 0xFF, i & 0xFF, 1 + i % 250,
                  i % 3 ? "permanent" : "30.000 min");
    lines.push_back(line);
  }
  lines.push_back("ID filter list: 2500 entries\n");
  for (int i = 0; i < kBans / 2; ++i) {
    std::snprintf(line, sizeof line, "%i %u : %.3f min\n", i + 1, 100000u + static_cast<unsigned>(i) * 7, i * 0.5);
    lines.push_back(line);
  }
  std::vector<std::string> parts(kParts);
  for (size_t i = 0; i < lines.size(); ++i) parts[i * kParts / lines.size()] += lines[i];
  return parts;
}

void FillDatabase(CWonIDDatabase& db) {
  // Every other banned WonID is known; the rest are other players.
  for (int i = 0; i < kDatabase; ++i) {
    const uint32_t key = i < kBans / 2 ? 100000u + static_cast<uint32_t>(i) * 14 : 5000000u + static_cast<uint32_t>(i);
    db.CreateEntry(key, static_cast<uint32_t>(i % 8), "Player " + std::to_string(i), "");
  }
}

void BM_BanList5000In150Parts(benchmark::State& state) {
  TempDir dir;
  setenv("ORV_HOME", dir.Path().c_str(), 1);
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  MemoryClipboard clipboard;
  CSettingsRecord settings;
  CRconSession session(RconSessionServices{loop, clock, prompt, nullptr, PackIPv4(127, 0, 0, 1), nullptr}, settings,
                       "bench");
  CRconBanListPage page(session);
  page.resize(1000, 300);
  page.show();
  QApplication::processEvents();
  const std::vector<std::string> parts = BanListParts();
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<CWonIDDatabase>(CWonIDDatabase::Services{prompt, clock, clipboard});
    db->SetAutoAddFlags(WonIDAutoAdd::kRconOnly);
    FillDatabase(*db);
    page.Logic().SetDatabase(db.get());
    page.Logic().ClearBanRows();
    QApplication::processEvents();
    state.ResumeTiming();
    for (const std::string& part : parts) {
      page.Logic().ReadBanReply(part, false);
      QApplication::processEvents();  // painted as the event loop would
    }
    // Until the last part is on the screen.
    while (!page.List()->updatesEnabled()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents();
    state.PauseTiming();
    benchmark::DoNotOptimize(page.List()->GetItemCount());
    state.counters["rows"] = page.List()->GetItemCount();
    state.counters["entries"] = db->CountEntries();
    page.Logic().SetDatabase(nullptr);
    page.Logic().ClearBanRows();
    db.reset();
    state.ResumeTiming();
  }
  unsetenv("ORV_HOME");
}
BENCHMARK(BM_BanList5000In150Parts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

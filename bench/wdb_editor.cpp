// The player database editor at 100 000 entries: refilling and sorting the
// rows (goal: under 300 ms) and a find that walks every row without a match
// (goal: under 100 ms), beside the exact-name find that uses the index.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/Prompt.h"
#include "players/WonIDEditor.h"
#include "support/RandomPlayers.h"

namespace {

constexpr int kEntries = 100'000;

struct NoFiles final : FileChooser {
  std::optional<std::string> OpenFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

struct Fixture {
  QuietPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  NoFiles files;
  CWonIDDatabase db{{prompt, clock, clipboard}};
  Fixture() { FillRandomPlayers(db, kEntries); }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_EditorRefillAndSort(benchmark::State& state) {
  Fixture& f = Shared();
  CWonIDEditor editor(f.db, f.prompt, f.files, {});
  const int column = static_cast<int>(state.range(0));
  editor.Sort(column, true);
  for (auto _ : state) {
    editor.RefillList();
    benchmark::DoNotOptimize(editor.Rows().data());
  }
  state.SetLabel("column " + std::to_string(column));
}
BENCHMARK(BM_EditorRefillAndSort)->Arg(WonIDColumn::LastEdit)->Arg(WonIDColumn::Key)->Arg(WonIDColumn::Names)
    ->Unit(benchmark::kMillisecond);

void BM_FindWalkingEveryRow(benchmark::State& state) {
  Fixture& f = Shared();
  CWonIDEditor editor(f.db, f.prompt, f.files, {});
  editor.RefillList();
  const int flags = static_cast<int>(state.range(0));
  for (auto _ : state) {
    editor.SetSelectionMark(-1);
    benchmark::DoNotOptimize(editor.FindNext("no such player", flags));
  }
  state.SetLabel(flags & WonIDFind::kSubstring ? "substring" : "exact name");
}
BENCHMARK(BM_FindWalkingEveryRow)
    ->Arg(WonIDFind::kNames | WonIDFind::kComments | WonIDFind::kDown | WonIDFind::kSubstring)
    ->Arg(WonIDFind::kNames | WonIDFind::kComments | WonIDFind::kDown)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

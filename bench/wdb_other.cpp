// Importing the other tool's player database with 100 000 records (1-5 names
// each) into an empty database (goal: under 1 s).
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"
#include "support/TempDir.h"

namespace {

constexpr uint32_t kRecords = 100'000;

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

std::string OtherToolFile() {
  std::mt19937 rng(26);
  std::uniform_int_distribution<int> nameCount(1, 5), nameLength(3, 15), letter('a', 'z'), group(0, 5);
  std::string out;
  PutU32(out, 3);
  PutU32(out, kRecords);
  for (uint32_t i = 0; i < kRecords; ++i) {
    PutU32(out, 1'000'000 + i * 7);
    const int n = nameCount(rng);
    out += static_cast<char>(n);
    out += '\0';
    for (int k = 0; k < n; ++k) {
      const int len = nameLength(rng);
      out += static_cast<char>(len);
      for (int c = 0; c < len; ++c) out += static_cast<char>(letter(rng));
    }
    out += static_cast<char>(0);  // comment
    out += static_cast<char>(group(rng));
    out += static_cast<char>(i % 10 == 0);
  }
  return out;
}

void BM_ImportOtherToolDatabase(benchmark::State& state) {
  TempDir dir;
  const std::string path = dir.Path() + "/big.db2";
  std::ofstream(path, std::ios::binary) << OtherToolFile();
  QuietPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  for (auto _ : state) {
    CWonIDDatabase db({prompt, clock, clipboard});
    if (!db.ImportOtherToolDatabase(path, WonIDRules::kReplace) || db.CountEntries() != static_cast<int>(kRecords))
      state.SkipWithError("import failed");
    state.PauseTiming();
    db.Clear();  // the freeing is not part of the import
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportOtherToolDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();

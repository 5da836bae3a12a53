// The log-line parser with its store and player table over a generated
// one-million-line log (goal: 1 000 000 lines/s or more on one core), the
// store at its 500 limit, and one 8 KB hostile line (goal: well under 1 ms,
// the token retry stays linear).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "rcon/LogEventStore.h"
#include "rcon/LogParser.h"
#include "rcon/PlayerTable.h"
#include "support/LogLineGenerator.h"

namespace {
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = GenerateLogLines(1'000'000);
  return lines;
}

void ParseAll(benchmark::State& state, int limit) {
  const std::vector<std::string>& lines = Lines();
  for (auto _ : state) {
    FakeClock clock;
    CPlayerTable players;
    CLogEventStore store(&limit);
    CLogParser parser(store, players, clock);
    for (const std::string& line : lines) parser.ParseLogLine(line);
    benchmark::DoNotOptimize(store.Size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}

void BM_ParseMillionLines_Limit500(benchmark::State& state) { ParseAll(state, 500); }
void BM_ParseMillionLines_NoLimit(benchmark::State& state) { ParseAll(state, 0); }
BENCHMARK(BM_ParseMillionLines_Limit500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParseMillionLines_NoLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StoreAtLimit(benchmark::State& state) {
  int limit = 500;
  CLogEventStore store(&limit);
  for (int i = 0; i < 500; ++i) store.AddEvent("line", "t", "", "", nullptr, nullptr, LogKind::kOther);
  for (auto _ : state) benchmark::DoNotOptimize(store.AddEvent("line", "t", "x", "", nullptr, nullptr, LogKind::kKill));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreAtLimit);

void BM_HostileLine8K(benchmark::State& state) {
  // Many '<' sharing far-away '>' and digit runs: each retry must not rescan the line.
  std::string msg = "\"";
  while (msg.size() < 8000) msg += "<1<22<";
  msg += "><1><x>\" killed \"";
  const std::string line = "L 12/31/2002 - 23:59:59: " + msg;
  FakeClock clock;
  int limit = 500;
  CPlayerTable players;
  CLogEventStore store(&limit);
  CLogParser parser(store, players, clock);
  for (auto _ : state) parser.ParseLogLine(line);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_HostileLine8K)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();

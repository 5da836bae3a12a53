// 10 000 replies appended to the rcon console pane, shown on the offscreen
// platform and painted after each append as the event loop would. Goal: the
// last 1 000 appends take no more than 1.5 times as long as the first 1 000.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <string>

#include "controls/ConsoleEdit.h"

namespace {

constexpr int kAppends = 10000;
constexpr int kBatch = 1000;

std::string Reply(int i) {
  // Typical replies: one status line, now and then a few lines at once.
  if (i % 10 == 0)
    return "hostname: Clan Server #" + std::to_string(i) + "\nversion : 48/1.1.2.2 4554 secure\nmap     : de_dust2";
  return "\"mp_timelimit\" is \"" + std::to_string(i % 60) + "\"";
}

void BM_ConsoleAppend10000(benchmark::State& state) {
  double firstMs = 0, lastMs = 0;
  for (auto _ : state) {
    CConsoleEdit edit;
    edit.resize(600, 300);
    edit.show();
    QApplication::processEvents();
    double batchMs[kAppends / kBatch] = {};
    for (int b = 0; b < kAppends / kBatch; ++b) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kBatch; ++i) {
        edit.AppendText(Reply(b * kBatch + i));
        QApplication::processEvents();
      }
      batchMs[b] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    firstMs = batchMs[0];
    lastMs = batchMs[kAppends / kBatch - 1];
    benchmark::DoNotOptimize(edit.Text().size());
  }
  state.counters["first1000_ms"] = firstMs;
  state.counters["last1000_ms"] = lastMs;
  state.counters["last_over_first"] = lastMs / firstMs;
}
BENCHMARK(BM_ConsoleAppend10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

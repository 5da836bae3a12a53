// CServerTable with 100 000 records: insert, find, cursor walk, removal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/ServerTable.h"

namespace {

constexpr int kRecords = 100000;

struct Key {
  uint32_t ip;
  int32_t port;
};

const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = [] {
    std::vector<Key> k;
    std::mt19937 rng(1);
    for (int i = 0; i < kRecords; ++i) k.push_back({static_cast<uint32_t>(rng()), 27015 + static_cast<int>(rng() % 16)});
    return k;
  }();
  return keys;
}

void Fill(CServerTable& t) {
  for (const Key& k : Keys()) t.FindOrAdd("127.0.0.1", k.port, k.ip);
}

void BM_Insert100k(benchmark::State& state) {
  for (auto _ : state) {
    CServerTable t;
    Fill(t);
    benchmark::DoNotOptimize(t.Count());
    state.PauseTiming();
    t.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Insert100k)->Unit(benchmark::kMillisecond);

void BM_Find100k(benchmark::State& state) {
  CServerTable t;
  Fill(t);
  for (auto _ : state)
    for (const Key& k : Keys()) benchmark::DoNotOptimize(t.Find(k.ip, k.port));
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Find100k)->Unit(benchmark::kMillisecond);

void BM_CursorWalk100k(benchmark::State& state) {
  CServerTable t;
  Fill(t);
  for (auto _ : state) {
    auto c = t.OpenCursor();
    int n = 0;
    while (c.Next()) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * t.Count());
}
BENCHMARK(BM_CursorWalk100k)->Unit(benchmark::kMillisecond);

void BM_ForEach100k(benchmark::State& state) {
  CServerTable t;
  Fill(t);
  for (auto _ : state) {
    int n = 0;
    t.ForEach([&](ServerRecord&) { ++n; });
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * t.Count());
}
BENCHMARK(BM_ForEach100k)->Unit(benchmark::kMillisecond);

void BM_RemoveAll100k(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CServerTable t;
    Fill(t);
    ServerRecord probe;
    state.ResumeTiming();
    for (const Key& k : Keys()) {
      probe.ip = k.ip;
      probe.port = k.port;
      t.Remove(&probe, true);
    }
    benchmark::DoNotOptimize(t.Count());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RemoveAll100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Country look-up: building the range tree from the set-up data, look-ups per
// second, the pool's memory and the tree height against the AVL bound.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/CountryData.h"
#include "core/IpCountryTree.h"
#include "platform/AtomicFile.h"

namespace {

const std::vector<IpCountryRecord>& Data() {
  const auto& t = IpCountryTable();
  if (t.empty()) std::fprintf(stderr, "bench_country: no data at %s (run scripts/install-deps)\n", CountryDataPath().c_str());
  return t;
}

void BM_ParseDataFile(benchmark::State& state) {
  std::string text;
  if (!ReadWholeFile(CountryDataPath(), text)) {
    state.SkipWithError("no country data");
    return;
  }
  size_t n = 0;
  for (auto _ : state) {
    auto records = ParseCountryData(text);
    n = records.size();
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["records"] = double(n);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseDataFile)->Unit(benchmark::kMillisecond);

void BM_BuildTree(benchmark::State& state) {
  const auto& data = Data();
  if (data.empty()) {
    state.SkipWithError("no country data");
    return;
  }
  CIpCountryTree tree;
  for (auto _ : state) {
    tree.Build(data);
    benchmark::DoNotOptimize(tree.Root());
  }
  int n = tree.Count();
  state.counters["nodes"] = n;
  state.counters["height"] = tree.Height();
  state.counters["avl_bound"] = 1.44 * std::log2(double(n) + 2);
  state.counters["perfect_height"] = std::ceil(std::log2(double(n) + 1));
  state.counters["rotations"] = tree.Rotations();
  state.counters["pool_bytes"] = double(tree.MemoryBytes());
  state.counters["bytes_per_node"] = double(tree.MemoryBytes()) / n;
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);

// Random addresses: most fall in some range, some in none.
void BM_Find(benchmark::State& state) {
  const auto& data = Data();
  if (data.empty()) {
    state.SkipWithError("no country data");
    return;
  }
  CIpCountryTree tree;
  tree.Build(data);
  std::mt19937 rng(1);
  std::vector<uint32_t> addrs(1 << 16);
  for (auto& a : addrs) a = rng();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const CountryNode* n = tree.Find(addrs[i++ & (addrs.size() - 1)]);
    hits += n != nullptr;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["hit_rate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Find);

}  // namespace

BENCHMARK_MAIN();

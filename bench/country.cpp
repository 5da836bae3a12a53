// Country look-up: each step of building the program's range tree at start
// (reading the set-up data, parsing it, putting the records into the tree),
// the whole start path, look-ups per second, what the tree holds afterwards
// and its height against the AVL bound. Goals: the start path under 30 ms,
// the tree holding under 6 MB.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/CountryData.h"
#include "core/IpCountryTree.h"
#include "platform/MappedFile.h"

namespace {

std::string DataText() {
  MappedFile file;
  if (!file.Open(CountryDataPath()))
    std::fprintf(stderr, "bench_country: no data at %s (run scripts/install-deps)\n", CountryDataPath().c_str());
  return std::string(file.Text());
}

const std::vector<IpCountryRecord>& Data() {
  static const std::vector<IpCountryRecord> records = ReadCountryData();
  return records;
}

// Reading: the start maps the file and has its pages read in at once.
void BM_MapDataFile(benchmark::State& state) {
  size_t size = 0;
  for (auto _ : state) {
    MappedFile file;
    if (!file.Open(CountryDataPath())) {
      state.SkipWithError("no country data");
      return;
    }
    size = file.Text().size();
    benchmark::DoNotOptimize(file.Text().data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_MapDataFile)->Unit(benchmark::kMillisecond);

void BM_ParseDataFile(benchmark::State& state) {
  const std::string text = DataText();
  if (text.empty()) {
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

// Putting the parsed records into the tree (sorted and disjoint: one pass).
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

// What the program's start does (Build with no arguments): from the data
// file to the built tree, and what stays held once it is built (the tree
// alone: neither the text nor the parsed records are kept).
void BM_StartBuild(benchmark::State& state) {
  CIpCountryTree tree;
  for (auto _ : state) {
    tree.Build();
    benchmark::DoNotOptimize(tree.Root());
  }
  if (tree.Count() == 0) {
    state.SkipWithError("no country data");
    return;
  }
  state.counters["nodes"] = tree.Count();
  state.counters["held_MB"] = double(tree.MemoryBytes()) / 1e6;
}
BENCHMARK(BM_StartBuild)->Unit(benchmark::kMillisecond);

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

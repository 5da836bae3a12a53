// Sorting 30 000 server-like records the way the sortable list does: through
// a plain compare function that asks the list for the sort column and
// direction on every call. Our safe stable sort beside std::stable_sort on the
// same data (consistent comparators only; with the mixed named/unnamed rule
// std::stable_sort is not safe, so that case runs with our sort alone).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <strings.h>
#include <vector>

#include "base/StableSort.h"

namespace {

struct BenchRecord {
  std::string alias;
  std::string hostName;
  std::string addressText;
  std::uint16_t port = 27015;
  std::uint32_t ping = 0xFFFFFFFF;
  std::uint32_t flags = 0;  // 0x40 sticky
};

// What the compare function may ask of the list.
struct ListState {
  int sortColumn = 1;
  int ascending = 1;
};

using CompareFn = int (*)(void*, void*, ListState*);

[[gnu::noinline]] int GetSortColumn(const ListState* list) { return list->sortColumn; }
[[gnu::noinline]] int IsSortAscending(const ListState* list) { return list->ascending; }

const std::string& DisplayName(const BenchRecord& r) { return r.alias.empty() ? r.hostName : r.alias; }

int CompareAddress(const BenchRecord& a, const BenchRecord& b) {
  int c = std::strcmp(a.addressText.c_str(), b.addressText.c_str());
  if (c) return c;
  return a.port == b.port ? 0 : (a.port < b.port ? -1 : 1);
}

// Shaped like the server list's: sticky rows first, then by the column,
// names without case when both have one, else by address.
int CompareServers(void* pa, void* pb, ListState* list) {
  const auto& a = *static_cast<const BenchRecord*>(pa);
  const auto& b = *static_cast<const BenchRecord*>(pb);
  bool stickyA = a.flags & 0x40, stickyB = b.flags & 0x40;
  if (stickyA != stickyB) return stickyA ? -1 : 1;
  int result = 0;
  switch (GetSortColumn(list)) {
    case 1: {
      const std::string& na = DisplayName(a);
      const std::string& nb = DisplayName(b);
      result = (!na.empty() && !nb.empty()) ? strcasecmp(na.c_str(), nb.c_str()) : CompareAddress(a, b);
      break;
    }
    case 6:
      if (a.ping == b.ping) return 0;
      result = a.ping == 0xFFFFFFFF ? 1 : b.ping == 0xFFFFFFFF ? -1 : (a.ping < b.ping ? -1 : 1);
      break;
    default:
      result = CompareAddress(a, b);
  }
  return IsSortAscending(list) ? result : -result;
}

constexpr int kRecords = 30000;

std::vector<BenchRecord> MakeRecords(bool someUnnamed) {
  static const char* const kPrefixes[] = {"[ABC] ", "Clan ", "Public ", "=FUN= ", "", "Server "};
  static const char* const kMaps[] = {"de_dust2", "cs_italy", "de_aztec", "de_nuke", "cs_office"};
  std::mt19937 rng(12345);
  std::vector<BenchRecord> records(kRecords);
  for (int i = 0; i < kRecords; ++i) {
    BenchRecord& r = records[i];
    r.addressText = "127." + std::to_string(rng() % 256) + "." + std::to_string(rng() % 256) + "." +
                    std::to_string(rng() % 256);
    r.port = static_cast<std::uint16_t>(27015 + rng() % 20);
    if (!someUnnamed || rng() % 4) {
      r.hostName = std::string(kPrefixes[rng() % 6]) + "Server #" + std::to_string(rng() % 5000) + " | " +
                   kMaps[rng() % 5];
    }
    if (rng() % 10 == 0) r.alias = "My " + std::to_string(rng() % 100);
    r.ping = rng() % 7 == 0 ? 0xFFFFFFFF : rng() % 400;
    if (i == 17) r.flags |= 0x40;
  }
  return records;
}

std::vector<void*> Pointers(std::vector<BenchRecord>& records) {
  std::vector<void*> out;
  out.reserve(records.size());
  for (BenchRecord& r : records) out.push_back(&r);
  return out;
}

enum class Algo { Safe, StdStable };

void RunSort(benchmark::State& state, Algo algo, int column, bool someUnnamed, bool presorted) {
  std::vector<BenchRecord> records = MakeRecords(someUnnamed);
  std::vector<void*> input = Pointers(records);
  ListState list{column, 1};
  CompareFn compare = &CompareServers;
  benchmark::DoNotOptimize(compare);
  std::size_t calls = 0;
  auto less = [&](void* a, void* b) {
    ++calls;
    return compare(a, b, &list) < 0;
  };
  if (presorted) SafeStableSort(input, less);

  std::vector<void*> rows;
  for (auto _ : state) {
    rows = input;
    calls = 0;
    if (algo == Algo::Safe)
      SafeStableSort(rows, less);
    else
      std::stable_sort(rows.begin(), rows.end(), less);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["compares"] = static_cast<double>(calls);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SafeSort_ByName(benchmark::State& s) { RunSort(s, Algo::Safe, 1, false, false); }
void BM_StdStableSort_ByName(benchmark::State& s) { RunSort(s, Algo::StdStable, 1, false, false); }
void BM_SafeSort_ByPing(benchmark::State& s) { RunSort(s, Algo::Safe, 6, false, false); }
void BM_StdStableSort_ByPing(benchmark::State& s) { RunSort(s, Algo::StdStable, 6, false, false); }
void BM_SafeSort_ByAddress(benchmark::State& s) { RunSort(s, Algo::Safe, 8, false, false); }
void BM_StdStableSort_ByAddress(benchmark::State& s) { RunSort(s, Algo::StdStable, 8, false, false); }
// Resort of a list that is already in order (after a ping pass with few changes).
void BM_SafeSort_ByName_Presorted(benchmark::State& s) { RunSort(s, Algo::Safe, 1, false, true); }
void BM_StdStableSort_ByName_Presorted(benchmark::State& s) { RunSort(s, Algo::StdStable, 1, false, true); }
// Named and unnamed servers mixed: the comparator is not transitive.
void BM_SafeSort_ByName_MixedUnnamed(benchmark::State& s) { RunSort(s, Algo::Safe, 1, true, false); }

BENCHMARK(BM_SafeSort_ByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_ByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeSort_ByPing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_ByPing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeSort_ByAddress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_ByAddress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeSort_ByName_Presorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_ByName_Presorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeSort_ByName_MixedUnnamed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

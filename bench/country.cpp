// Country look-up: each step of building the program's range tree at start
// (reading the set-up data, parsing it, putting the records into the tree),
// the whole start path from the text and from the binary table set-up writes
// beside it, look-ups per second, what the tree holds afterwards and its
// height against the AVL bound. Goals: the start path under 30 ms, the tree
// holding under 6 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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

namespace fs = std::filesystem;

// A private copy of the set-up data, with or without its binary table, so
// each start path can be measured whatever the build folder holds.
class DataCopy {
 public:
  enum Kind { kTextOnly, kTableTimeKept, kTableTimeChanged };
  explicit DataCopy(Kind kind) {
    std::string pattern = (fs::temp_directory_path() / "orv-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    m_folder = pattern;
    const std::string data = CountryDataPath(), table = CountryTablePathFor(data);
    std::error_code ec;
    if (!fs::copy_file(data, Path(), ec)) return;
    if (kind == kTextOnly) return;
    CountryTableHeader header{};
    std::ifstream(table, std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
    if (!fs::copy_file(table, CountryTablePathFor(Path()), ec)) return;
    // As an install keeps the text's time, or as the build folder's copy does not.
    const timespec time = {time_t(header.dataTime) + (kind == kTableTimeKept ? 0 : 3600), 0};
    const timespec times[2] = {time, time};
    ::utimensat(AT_FDCWD, Path().c_str(), times, 0);
  }
  ~DataCopy() {
    std::error_code ec;
    if (!m_folder.empty()) fs::remove_all(m_folder, ec);
  }
  std::string Path() const { return m_folder + "/ip-country.csv"; }

 private:
  std::string m_folder;
};

long ResidentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Resident kB of the mapping that holds `address` (/proc/self/smaps).
long MappingResidentKb(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    uintptr_t from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
      inside = at >= from && at < to;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      return std::atol(line.c_str() + 4);
    }
  }
  return -1;
}

// What a start's Build() adds to a fresh process's resident memory, and
// after `lookups` random look-ups how much of a mapped table is resident;
// measured in a child so nothing earlier in this process is reused.
struct Footprint {
  double addedMb = -1, mappedResidentMb = 0;
};
Footprint MeasureStart(const std::string& data, int lookups) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    Footprint f;
    const long before = ResidentKb();
    {
      CIpCountryTree tree;
      tree.Build(data);
      f.addedMb = double(ResidentKb() - before) / 1024;
      std::mt19937 rng(1);
      for (int i = 0; i < lookups; ++i) benchmark::DoNotOptimize(tree.Find(rng()));
      if (tree.Mapped()) f.mappedResidentMb = double(MappingResidentKb(tree.Root())) / 1024;
      if (::write(fds[1], &f, sizeof f) != ssize_t(sizeof f)) ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  Footprint f;
  if (child < 0 || ::read(fds[0], &f, sizeof f) != ssize_t(sizeof f)) f = {};
  ::close(fds[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return f;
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

// What the program's start does (Build): from the data file to the built
// tree, and what stays held once it is built. Arg 0 parses the text (no
// binary table beside it: how every start went before the table); 1 maps the
// table of an install, which keeps the text's time; 2 maps the table of the
// build folder, whose copy of the text has another time, so the start checks
// the text's checksum. held_MB: the tree's own memory; added_MB: resident
// memory a fresh process gained by the build; mapped_resident_MB_after_N:
// the table's pages resident after N random look-ups.
void BM_StartBuild(benchmark::State& state) {
  const auto kind = DataCopy::Kind(state.range(0));
  const DataCopy copy(kind);
  CIpCountryTree tree;
  for (auto _ : state) {
    tree.Build(copy.Path());
    benchmark::DoNotOptimize(tree.Root());
  }
  if (tree.Count() == 0 || tree.Mapped() != (kind != DataCopy::kTextOnly)) {
    state.SkipWithError(tree.Count() == 0 ? "no country data (run scripts/install-deps)"
                                          : "no binary table that belongs to the data (run scripts/install-deps)");
    return;
  }
  state.counters["nodes"] = tree.Count();
  state.counters["held_MB"] = double(tree.MemoryBytes()) / 1e6;
  state.counters["added_MB"] = MeasureStart(copy.Path(), 0).addedMb;
  if (kind == DataCopy::kTextOnly) return;
  for (int n : {1000, 10000, 100000})
    state.counters["mapped_resident_MB_after_" + std::to_string(n)] = MeasureStart(copy.Path(), n).mappedResidentMb;
}
BENCHMARK(BM_StartBuild)->Arg(DataCopy::kTextOnly)->Arg(DataCopy::kTableTimeKept)->Arg(DataCopy::kTableTimeChanged)
    ->Unit(benchmark::kMillisecond);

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

// The player database at 100 000 players (WonIDs and IPs, 1-5 names each):
// Load and Save of the whole file, and FindEntry hit and miss. Beside them the
// plain walks the chains alone would give: a look-up that walks its bucket's
// chain, and merging every record of a load with that walk.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"
#include "support/TempDir.h"

namespace {

constexpr int kPlayers = 100'000;

struct Services {
  QuietPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  CWonIDDatabase::Services Get() { return {prompt, clock, clipboard}; }
};

struct Player {
  uint32_t key;
  bool ip;
  std::vector<std::string> names;
};

const std::vector<Player>& Players() {
  static const std::vector<Player> players = [] {
    std::mt19937 rng(20);
    std::uniform_int_distribution<uint32_t> any(1, 0xFFFFFFFF);
    std::uniform_int_distribution<int> nameCount(1, 5), nameLength(3, 15), letter('a', 'z');
    std::vector<Player> out;
    out.reserve(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
      Player p{any(rng), i % 3 == 0, {}};
      const int n = nameCount(rng);
      for (int k = 0; k < n; ++k) {
        std::string name(static_cast<size_t>(nameLength(rng)), 'x');
        for (char& c : name) c = static_cast<char>(letter(rng));
        p.names.push_back(std::move(name));
      }
      out.push_back(std::move(p));
    }
    return out;
  }();
  return players;
}

void Fill(CWonIDDatabase& db) {
  for (const Player& p : Players()) {
    WonIDEntry* e = db.CreateEntry(p.key, p.ip ? WonIDFlag::kAutoAddIp : WonIDFlag::kAutoAddWonID, p.names[0],
                                   p.ip ? "" : "seen on 127.0.0.1:27015");
    for (size_t k = 1; k < p.names.size(); ++k) db.MergeNameIntoList(e, p.names[k], true);
  }
}

// The chain walk alone, as the look-up was before the index.
WonIDEntry* PlainFind(const CWonIDDatabase& db, uint32_t key, bool ip) {
  if (key == 0) return nullptr;
  for (WonIDEntry* e = db.BucketHead(static_cast<int>(key & 0x7F)); e; e = e->next)
    if (e->key == key && e->IsIp() == ip) return e;
  return nullptr;
}

struct Fixture {
  Services s;
  TempDir dir;
  std::string path = dir.Path() + "/wonID_db1.wdb";
  CWonIDDatabase db{s.Get()};
  Fixture() {
    Fill(db);
    db.Save(path);
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_Save(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    if (!f.db.Save(f.path)) state.SkipWithError("save failed");
  }
  state.counters["entries"] = f.db.CountEntries();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  Fixture& f = Shared();
  Services s;
  CWonIDDatabase db(s.Get());
  for (auto _ : state) {
    if (!db.Load(f.path, true, WonIDRules::kPlainLoad)) state.SkipWithError("load failed");
  }
  state.counters["entries"] = db.CountEntries();
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// Every record of a load merged as the chains alone allow: walk, then push.
void BM_MergeAllPlainWalk(benchmark::State& state) {
  for (auto _ : state) {
    Services s;
    CWonIDDatabase db(s.Get());
    for (const Player& p : Players()) {
      if (!PlainFind(db, p.key, p.ip)) db.CreateEntry(p.key, p.ip ? WonIDFlag::kIp : 0, p.names[0], "");
    }
    benchmark::DoNotOptimize(db.CountEntries());
  }
}
BENCHMARK(BM_MergeAllPlainWalk)->Unit(benchmark::kMillisecond);

void BM_MergeAllIndexed(benchmark::State& state) {
  for (auto _ : state) {
    Services s;
    CWonIDDatabase db(s.Get());
    for (const Player& p : Players()) {
      if (!db.FindEntry(p.key, p.ip)) db.CreateEntry(p.key, p.ip ? WonIDFlag::kIp : 0, p.names[0], "");
    }
    benchmark::DoNotOptimize(db.CountEntries());
  }
}
BENCHMARK(BM_MergeAllIndexed)->Unit(benchmark::kMillisecond);

template <bool kHit, bool kPlain>
void BM_Find(benchmark::State& state) {
  Fixture& f = Shared();
  const std::vector<Player>& players = Players();
  size_t i = 0;
  for (auto _ : state) {
    const Player& p = players[i++ % players.size()];
    // A miss: a key of the same bucket (low bits kept) that no player has.
    const uint32_t key = kHit ? p.key : p.key + 0x80000000u;
    WonIDEntry* e = kPlain ? PlainFind(f.db, key, p.ip) : f.db.FindEntry(key, p.ip);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_Find<true, false>)->Name("BM_FindEntryHit");
BENCHMARK(BM_Find<false, false>)->Name("BM_FindEntryMiss");
BENCHMARK(BM_Find<true, true>)->Name("BM_FindEntryHit_PlainWalk");
BENCHMARK(BM_Find<false, true>)->Name("BM_FindEntryMiss_PlainWalk");

}  // namespace

BENCHMARK_MAIN();

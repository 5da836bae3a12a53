// One 32-player answer matched against the buddy list (stale marks, every
// player against every nickname, stale hits removed) at 100 and 1 000
// nickname buddies with two nicknames each and mixed match types. Beside it
// the plain form: both texts upper-cased anew at every comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "players/BuddyList.h"

namespace {

constexpr uint32_t kServer = 0x0100007F;  // 127.0.0.1
constexpr int32_t kPort = 27015;

std::string RandomName(std::mt19937& rng, int minLen, int maxLen) {
  std::uniform_int_distribution<int> length(minLen, maxLen), letter(0, 51);
  std::string s(static_cast<size_t>(length(rng)), 'x');
  for (char& c : s) {
    int v = letter(rng);
    c = static_cast<char>(v < 26 ? 'a' + v : 'A' + v - 26);
  }
  return s;
}

void FillList(CBuddyList& list, int buddies) {
  std::mt19937 rng(27);
  for (int i = 0; i < buddies; ++i) {
    BuddyRecord r;
    r.SetNickname(0, RandomName(rng, 4, 12), (i * 2) % 8);
    r.SetNickname(1, RandomName(rng, 3, 8), (i * 3 + 1) % 8);
    list.AddNicknameBuddy(std::move(r));
  }
}

std::vector<std::string> Answer(const CBuddyList& list) {
  std::mt19937 rng(32);
  std::vector<std::string> players;
  for (int i = 0; i < 32; ++i) players.push_back(RandomName(rng, 5, 20));
  // A few real buddies on the server.
  auto it = list.head.begin();
  for (int i = 0; i < 3 && it != list.head.end(); ++i, ++it) players[i * 7] = it->nicknames[0] + "x";
  return players;
}

// The plain form: upper-cases both texts at every comparison.
int PlainMatch(const std::string& name, const std::string& nickname, int type) {
  std::string n = name, k = nickname;
  if (!(type & 1)) {
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  }
  switch (type & ~1) {
    case 0: return n == k;
    case 2: return n.find(k) != std::string::npos;
    case 4: return n.compare(0, k.size(), k) == 0;
    case 6: {
      size_t at = n.find(k);
      return at != std::string::npos && at == n.size() - k.size() && k.size() < n.size();
    }
    default: return 0;
  }
}

void BM_BuddyAnswer(benchmark::State& state) {
  CBuddyList list;
  FillList(list, static_cast<int>(state.range(0)));
  const std::vector<std::string> players = Answer(list);
  const std::string server = "Loopback server";
  int hits = 0;
  for (auto _ : state) {
    list.MarkBuddyHitsStale(kServer, kPort);
    for (const std::string& p : players) hits += list.MatchPlayerToBuddies(std::string_view(p), kServer, kPort, server);
    list.RemoveStaleBuddyHits(kServer, kPort);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_BuddyAnswerPlain(benchmark::State& state) {
  CBuddyList list;
  FillList(list, static_cast<int>(state.range(0)));
  const std::vector<std::string> players = Answer(list);
  const std::string server = "Loopback server";
  int hits = 0;
  for (auto _ : state) {
    list.MarkBuddyHitsStale(kServer, kPort);
    for (const std::string& p : players)
      for (BuddyRecord& r : list.head)
        for (int i = 0; i < kBuddyNicknames; ++i)
          if (!r.nicknames[i].empty() && PlainMatch(p, r.nicknames[i], r.matchTypes[i])) {
            AddBuddyHit(r, kServer, kPort, server);
            ++hits;
          }
    list.RemoveStaleBuddyHits(kServer, kPort);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_BuddyAnswer)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuddyAnswerPlain)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

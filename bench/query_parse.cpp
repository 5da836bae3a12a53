// Parse throughput of each answer kind of the query protocol.
#include <benchmark/benchmark.h>

#include "core/QueryReplies.h"
#include "core/SplitReassembler.h"
#include "support/GameServerReplies.h"

namespace {

std::vector<std::pair<std::string, std::string>> TypicalRules() {
  std::vector<std::pair<std::string, std::string>> rules{
      {"cdrequired", "1"},         {"cdversion", "4.3"},      {"sv_contact", "admin PB REQ"},
      {"mp_timeleft", "1234"},     {"public_slots_free", "3"}, {"mp_friendlyfire", "0"},
      {"admin_mod_version", "2.50"}, {"hlguard_version", "1.6"}, {"hlguard_cfgversion", "3"}};
  for (int i = 0; i < 60; ++i) rules.emplace_back("sv_rule_" + std::to_string(i), std::to_string(i * 7));
  return rules;
}

std::vector<fake::Player> Players(int n) {
  std::vector<fake::Player> p;
  for (int i = 0; i < n; ++i) p.push_back({"Player number " + std::to_string(i), i, 100.5f * i});
  return p;
}

std::vector<fake::Identity> Identities(int n) {
  std::vector<fake::Identity> p;
  for (int i = 0; i < n; ++i)
    p.push_back({"Player " + std::to_string(i), i, 30 + i, 100000u + i, static_cast<uint16_t>(i + 1), 1 + i % 2});
  return p;
}

void BM_InfoBinary(benchmark::State& state) {
  const std::string d = fake::InfoAnswerM(fake::ServerInfo{});
  ServerRecord r;
  for (auto _ : state) benchmark::DoNotOptimize(ParseServerInfoAnswer(d, r));
  state.SetBytesProcessed(state.iterations() * d.size());
}
BENCHMARK(BM_InfoBinary);

void BM_InfoText(benchmark::State& state) {
  const std::string d = fake::InfoAnswerText(fake::ServerInfo{});
  ServerRecord r;
  for (auto _ : state) benchmark::DoNotOptimize(ParseInfoStringResponse(d, r));
  state.SetBytesProcessed(state.iterations() * d.size());
}
BENCHMARK(BM_InfoText);

void BM_Rules69(benchmark::State& state) {
  const std::string d = fake::RulesAnswer(TypicalRules());
  ServerRecord r;
  std::vector<RulePair> shown;
  for (auto _ : state) {
    shown.clear();
    ParseRulesText(RulesTextOf(d), r, state.range(0) ? &shown : nullptr);
    benchmark::DoNotOptimize(r.addonSummary);
  }
  state.SetBytesProcessed(state.iterations() * d.size());
}
BENCHMARK(BM_Rules69)->Arg(0)->Arg(1);

void BM_Players32(benchmark::State& state) {
  const std::string d = fake::PlayersAnswer(Players(32));
  for (auto _ : state) benchmark::DoNotOptimize(ParsePlayersAnswer(d));
  state.SetBytesProcessed(state.iterations() * d.size());
}
BENCHMARK(BM_Players32);

void BM_Friends32(benchmark::State& state) {
  const std::string d = fake::FriendsAnswer(Identities(32));
  for (auto _ : state) {
    std::string_view text;
    ExamineFriendsDatagram(d, text);
    benchmark::DoNotOptimize(ParseFriendsText(text));
  }
  state.SetBytesProcessed(state.iterations() * d.size());
}
BENCHMARK(BM_Friends32);

void BM_Pellux32(benchmark::State& state) {
  const bool second = state.range(0);
  const std::string d = fake::PelluxAnswer(27015, second, Identities(32));
  for (auto _ : state) benchmark::DoNotOptimize(ParsePelluxStatus(d, 27015, second));
  state.SetBytesProcessed(state.iterations() * d.size());
}
BENCHMARK(BM_Pellux32)->Arg(0)->Arg(1);

void BM_SplitRules(benchmark::State& state) {
  const std::vector<std::string> parts = fake::Split(fake::RulesAnswer(TypicalRules()), 5, state.range(0));
  const Endpoint from{0x0100007F, 27015};
  SplitReassembler r;
  size_t bytes = 0;
  for (const auto& p : parts) bytes += p.size();
  for (auto _ : state)
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) benchmark::DoNotOptimize(r.Add(*it, from));
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_SplitRules)->Arg(2)->Arg(3)->Arg(15);

}  // namespace

BENCHMARK_MAIN();

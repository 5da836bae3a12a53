#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "chess/Search.h"
#include "common/Probe.h"

// chess-probe search FEN DEPTH: the engine's move, score, nodes and time.
namespace {

int Run(const ProbeArgs& args) {
  if (args.size() != 2) {
    JsonLine().Str("error", "usage: search FEN DEPTH").Print();
    return 1;
  }
  engine::Position pos;
  const std::string why = pos.SetFen(args[0]);
  if (!why.empty()) {
    JsonLine().Str("error", why).Print();
    return 1;
  }
  const int depth = std::atoi(args[1].c_str());
  if (depth < 1 || depth > 30) {
    JsonLine().Str("error", "depth must be 1..30").Print();
    return 1;
  }
  auto searcher = std::make_unique<engine::Searcher>();
  std::atomic<bool> stop{false};
  const auto start = std::chrono::steady_clock::now();
  const engine::SearchResult r = searcher->Think(pos, depth, stop);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::vector<std::string> pv;
  for (engine::Move m : r.pv) pv.push_back(JsonQuote(engine::MoveText(m)));
  JsonLine()
      .Str("fen", args[0])
      .Str("best", r.best == engine::kNoMove ? "" : engine::MoveText(r.best))
      .Int("score", r.score)
      .Int("depth", r.depth)
      .Int("nodes", int64_t(r.nodes))
      .Num("ms", ms)
      .Num("nps", ms > 0 ? r.nodes / ms * 1000.0 : 0)
      .Raw("pv", JsonArray(pv))
      .Print();
  return 0;
}

}  // namespace

static ProbeCommand reg("search", "search FEN DEPTH          the engine's move, score, nodes and time", Run);

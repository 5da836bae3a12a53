// Engine speed: perft and search nodes per second, time per search depth,
// the start position to depth 8, how fast a search stops; and, in the same
// run, stockfish's own perft speed on the same positions.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/MoveGen.h"
#include "chess/Search.h"
#include "support/StockfishPipe.h"

namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// The usual perft positions, at the depths bench/chess_vs_stockfish.sh uses too.
constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr const char* kPosition3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
constexpr const char* kPosition4 = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
constexpr const char* kPosition5 = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
constexpr const char* kPosition6 = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
// Middlegame positions for the search figures.
const char* const kMiddlegames[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "r2q1rk1/1b1nbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 11",
    kPosition6,
};

engine::Position FromFen(const char* fen) {
  engine::Position pos;
  pos.SetFen(fen);
  return pos;
}

void BM_Perft(benchmark::State& state, const char* fen, int depth) {
  engine::Position pos = FromFen(fen);
  uint64_t nodes = 0;
  for (auto _ : state) nodes += engine::Perft(pos, depth);
  state.counters["nodes_per_s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_Perft, start_d6, kStart, 6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Perft, kiwipete_d5, kKiwipete, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Perft, position3_d7, kPosition3, 7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Perft, position4_d5, kPosition4, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Perft, position5_d5, kPosition5, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Perft, position6_d5, kPosition6, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Search to a fixed depth over the middlegame set; time is per position.
void BM_SearchDepth(benchmark::State& state) {
  const int depth = int(state.range(0));
  auto searcher = std::make_unique<engine::Searcher>();
  std::atomic<bool> stop{false};
  uint64_t nodes = 0, searches = 0;
  double worstMs = 0, totalMs = 0;
  for (auto _ : state) {
    for (const char* fen : kMiddlegames) {
      const engine::Position pos = FromFen(fen);
      const auto t0 = std::chrono::steady_clock::now();
      nodes += searcher->Think(pos, depth, stop).nodes;
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      totalMs += ms;
      worstMs = std::max(worstMs, ms);
      ++searches;
    }
  }
  state.counters["nodes_per_s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
  state.counters["ms_per_move"] = totalMs / double(searches);
  state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_SearchDepth)->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole search from the start position to depth 8.
void BM_StartToDepth8(benchmark::State& state) {
  auto searcher = std::make_unique<engine::Searcher>();
  std::atomic<bool> stop{false};
  const engine::Position pos = FromFen(kStart);
  uint64_t nodes = 0;
  for (auto _ : state) nodes += searcher->Think(pos, 8, stop).nodes;
  state.counters["nodes_per_s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StartToDepth8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A crowded placement without a quick mate, where a single quiescence search
// can run for minutes: the stop must be served inside it.
constexpr const char* kCrowded = "RQbQ2B1/Qn4PP/nb1Bq1k1/P1Qq1NN1/1Rp1Q1K1/bp1N2QB/1qbq1pp1/RQ1Q3Q b - - 0 1";

// From the board's stop request to Thinking being false, while a deep search runs.
void BM_StopLatency(benchmark::State& state, const char* fen) {
  FenPosition p;
  ParseFen(fen, p);
  TChessBoard board;
  board.SetUpPosition(p.info, 1, p.whiteToMove);
  board.set_SearchDepth(10);
  double worstMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    board.MoveNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    board.CancelThinking();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    worstMs = std::max(worstMs, ms);
  }
  state.counters["worst_ms"] = worstMs;
}
BENCHMARK_CAPTURE(BM_StopLatency, middlegame, kMiddlegames[1])->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK_CAPTURE(BM_StopLatency, crowded, kCrowded)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_StockfishPerft(benchmark::State& state, const char* fen, int depth) {
  // Stockfish over pipes: "go perft N" on the same positions.
  StockfishPipe sf;
  if (!sf.Start()) {
    state.SkipWithError("stockfish not available");
    return;
  }
  sf.Send("position fen " + std::string(fen));
  sf.Send("isready");
  sf.ReadUntil("readyok");
  uint64_t nodes = 0;
  for (auto _ : state) {
    sf.Send("go perft " + std::to_string(depth));
    auto lines = sf.ReadUntil("Nodes searched", 60);
    if (!lines) {
      state.SkipWithError("no answer from stockfish");
      return;
    }
    const std::string& line = lines->back();
    nodes += std::stoull(line.substr(line.find(':') + 1));
  }
  state.counters["nodes_per_s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_StockfishPerft, start_d6, kStart, 6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StockfishPerft, kiwipete_d5, kKiwipete, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StockfishPerft, position3_d7, kPosition3, 7)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StockfishPerft, position4_d5, kPosition4, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StockfishPerft, position5_d5, kPosition5, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StockfishPerft, position6_d5, kPosition6, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

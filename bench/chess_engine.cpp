// Engine speed: perft and search nodes per second, time per search depth,
// the default depth on middlegame moves, how fast a search stops; and, in
// the same run, stockfish's own perft speed on the same positions.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/MoveGen.h"
#include "chess/Search.h"

namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// Middlegame positions for the search figures.
const char* const kMiddlegames[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "r2q1rk1/1b1nbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 11",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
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
BENCHMARK_CAPTURE(BM_Perft, start_d5, kStart, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Perft, kiwipete_d4, kKiwipete, 4)->Unit(benchmark::kMillisecond);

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

// From the board's stop request to Thinking being false, while a deep search runs.
void BM_StopLatency(benchmark::State& state) {
  FenPosition p;
  ParseFen(kMiddlegames[1], p);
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
BENCHMARK(BM_StopLatency)->Unit(benchmark::kMicrosecond)->Iterations(50);

// Stockfish over pipes: "go perft N" on the same positions.
class Stockfish {
 public:
  Stockfish() {
    if (access("/usr/games/stockfish", X_OK) != 0) return;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl("/usr/games/stockfish", "stockfish", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    signal(SIGPIPE, SIG_IGN);
    Send("uci");
    ok_ = ReadUntil("uciok");
  }
  ~Stockfish() {
    if (pid_ <= 0) return;
    Send("quit");
    close(to_);
    close(from_);
    int status;
    waitpid(pid_, &status, 0);
  }
  bool ok() const { return ok_; }
  void Send(const std::string& line) {
    const std::string l = line + "\n";
    if (write(to_, l.data(), l.size()) < 0) ok_ = false;
  }
  // Returns the last line read (the one starting with prefix), "" on timeout.
  bool ReadUntil(const std::string& prefix, std::string* last = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      size_t nl;
      while ((nl = buf_.find('\n')) != std::string::npos) {
        std::string line = buf_.substr(0, nl);
        buf_.erase(0, nl + 1);
        if (line.rfind(prefix, 0) == 0) {
          if (last) *last = line;
          return true;
        }
      }
      const long left = long(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
      pollfd pfd{from_, POLLIN, 0};
      if (left <= 0 || poll(&pfd, 1, int(left)) <= 0) return false;
      char chunk[4096];
      const ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buf_.append(chunk, size_t(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  bool ok_ = false;
  std::string buf_;
};

void BM_StockfishPerft(benchmark::State& state, const char* fen, int depth) {
  Stockfish sf;
  if (!sf.ok()) {
    state.SkipWithError("stockfish not available");
    return;
  }
  sf.Send("position fen " + std::string(fen));
  sf.Send("isready");
  sf.ReadUntil("readyok");
  uint64_t nodes = 0;
  for (auto _ : state) {
    sf.Send("go perft " + std::to_string(depth));
    std::string line;
    if (!sf.ReadUntil("Nodes searched", &line)) {
      state.SkipWithError("no answer from stockfish");
      return;
    }
    nodes += std::stoull(line.substr(line.find(':') + 1));
  }
  state.counters["nodes_per_s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_StockfishPerft, start_d5, kStart, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StockfishPerft, kiwipete_d4, kKiwipete, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

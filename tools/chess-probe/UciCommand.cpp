#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "chess/Search.h"
#include "chess/UciReader.h"
#include "common/Probe.h"

// chess-probe uci: a UCI front end to the engine, so that it can play
// matches under a tournament manager. Searches run on their own thread so
// that "stop" and "isready" are answered at once.
namespace {

// A found mate in moves, as UCI counts them, else centipawns. Mating with the
// p-th ply is (p + 1) / 2 own moves; being mated at ply p, p / 2 of them, and
// "mate 0" for a side that is mated already.
std::string ScoreText(int score) {
  if (!engine::IsMateScore(score)) return "cp " + std::to_string(score);
  const int plies = engine::kMateScore - std::abs(score);
  if (score > 0) return "mate " + std::to_string((plies + 1) / 2);
  return plies < 2 ? "mate 0" : "mate -" + std::to_string(plies / 2);
}

class UciSession {
 public:
  UciSession() : searcher_(std::make_unique<engine::Searcher>()) { position_.SetFen(engine::kStartFen); }
  ~UciSession() { StopSearch(); }

  // End of input: a bounded search may finish and report, an open-ended one
  // (and "go mate N" still looking for its mate) stops.
  void Finish() {
    if (!bounded_) StopSearch();
    if (worker_.joinable()) worker_.join();
    StopSearch();
  }

  bool Handle(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "uci") {
      Say("id name Pawnix engine");
      Say("id author the Pawnix developers");
      Say("uciok");
    } else if (cmd == "isready") {
      Say("readyok");
    } else if (cmd == "ucinewgame") {
      StopSearch();
      position_.SetFen(engine::kStartFen);
    } else if (cmd == "position") {
      StopSearch();
      std::string rest;
      std::getline(in, rest);
      const std::string refusal = engine::ReadPosition(rest, position_);
      if (!refusal.empty()) Say("info string " + refusal);
    } else if (cmd == "go") {
      StopSearch();
      std::string rest;
      std::getline(in, rest);
      Go(engine::ReadGo(rest, position_.side));
    } else if (cmd == "stop") {
      StopSearch();
    } else if (cmd == "d") {
      Say("Fen: " + position_.Fen());
    } else if (cmd == "quit") {
      return false;
    }
    return true;
  }

 private:
  void Say(const std::string& text) {
    std::lock_guard<std::mutex> lock(outMutex_);
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
  }

  void Go(const engine::GoRequest& go) {
    bounded_ = go.bounded;
    stop_ = false;
    done_ = false;
    const engine::Position root = position_;
    worker_ = std::thread([this, root, go] { Search(root, go); });
    if (go.moveTimeMs >= 0) {
      timer_ = std::thread([this, moveTime = go.moveTimeMs] {
        std::unique_lock<std::mutex> lock(waitMutex_);
        if (!wake_.wait_for(lock, std::chrono::milliseconds(moveTime), [this] { return done_; })) stop_ = true;
      });
    }
  }

  void Search(const engine::Position& root, const engine::GoRequest& go) {
    const auto start = std::chrono::steady_clock::now();
    auto report = [&](const engine::SearchResult& r) {
      const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      std::string pv;
      for (engine::Move m : r.pv) pv += " " + engine::MoveText(m);
      Say("info depth " + std::to_string(r.depth) + " score " + ScoreText(r.score) + " nodes " + std::to_string(r.nodes) + " time " +
          std::to_string(ms) + " pv" + pv);
    };
    engine::SearchResult r = searcher_->Think(root, go.depth, stop_, nullptr, report, go.limits);
    const bool mateFound = !r.stopped && go.limits.MateFound(r.score);
    if (!go.bounded && !(mateFound && !go.infinite)) {
      // The deepening may end at a proven mate or the deepest ply, but an
      // unbounded search is answered only once the GUI says "stop" (or quits).
      std::unique_lock<std::mutex> lock(waitMutex_);
      wake_.wait(lock, [this] { return stop_.load(); });
    }
    engine::Move best = r.best;
    if (best == engine::kNoMove) {
      // Ended before it scored a move (a node limit, the time, stop, the end
      // of input): one ply without limits, a few milliseconds even on a
      // crowded board, so the answer is still a move a search scored and a
      // mate in one is never missed. No move there: the side to move has none.
      const std::atomic<bool> unstopped{false};
      best = searcher_->Think(root, 1, unstopped).best;
    }
    Say(best == engine::kNoMove ? "bestmove 0000" : "bestmove " + engine::MoveText(best));
    {
      std::lock_guard<std::mutex> lock(waitMutex_);
      done_ = true;
    }
    wake_.notify_all();
  }

  void StopSearch() {
    {
      std::lock_guard<std::mutex> lock(waitMutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    {
      std::lock_guard<std::mutex> lock(waitMutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (timer_.joinable()) timer_.join();
  }

  std::unique_ptr<engine::Searcher> searcher_;
  engine::Position position_;
  std::atomic<bool> stop_{false};
  std::mutex outMutex_;
  // Guards done_ and the setting of stop_, so that the move-time timer and an
  // unbounded search waiting for "stop" both wake.
  std::mutex waitMutex_;
  std::condition_variable wake_;
  bool done_ = true;
  bool bounded_ = true;
  std::thread worker_, timer_;
};

int Run(const ProbeArgs&) {
  UciSession session;
  std::string line;
  while (std::getline(std::cin, line))
    if (!session.Handle(line)) return 0;
  session.Finish();
  return 0;
}

}  // namespace

static ProbeCommand reg("uci", "uci                       UCI engine on stdin/stdout", Run);

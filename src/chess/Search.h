#pragma once
// Iterative deepening alpha-beta with check extension and a bounded
// quiescence; the deepening ends early once a mate is proven shortest.
// One Searcher owns all its stacks, so a search allocates nothing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "chess/EnginePosition.h"
#include "chess/Evaluate.h"
#include "chess/MoveGen.h"

namespace engine {

constexpr int kPvBonus = 10000000;

// Own moves to the mate `score` proves for the side to move; 0 when it proves none.
constexpr int MovesToMate(int score) { return score > 0 && IsMateScore(score) ? (kMateScore - score + 1) / 2 : 0; }

// Limits besides the depth, for a UCI front end; the computer opponent sets none.
struct SearchLimits {
  uint64_t nodes = 0;  // the search ends once about this many nodes are searched (0: no limit)
  int mateMoves = 0;   // the search ends at a mate in this many moves or fewer for the side to move (0: none)

  // `score` proves the mate asked for.
  constexpr bool MateFound(int score) const {
    const int moves = MovesToMate(score);
    return moves > 0 && moves <= mateMoves;
  }
};

struct SearchResult {
  // The last completed iteration's move; kNoMove when none was completed (the
  // stop request or the node limit ended the first) or the root has no legal move.
  Move best = kNoMove;
  int score = 0;
  int depth = 0;          // last completed iteration (0: none)
  uint64_t nodes = 0;
  bool stopped = false;   // the stop request ended an iteration; best is the last whole one's
                          // (the chess window plays none)
  bool outOfNodes = false; // the node limit ended an iteration; best is the last whole one's
  std::vector<Move> pv;
};

class Searcher {
 public:
  using IterationReport = std::function<void(const SearchResult&)>;

  // Searches `root` to `depth` plies. `liveDepth`, when given, is read again
  // before each iteration (the user may change it while the engine thinks).
  SearchResult Think(const Position& root, int depth, const std::atomic<bool>& stop,
                     const std::atomic<int>* liveDepth = nullptr, const IterationReport& report = {},
                     const SearchLimits& limits = {});

 private:
  int Search(int alpha, int beta, int depth);
  // `qply`: plies since the quiescence search began.
  int Quiesce(int alpha, int beta, int qply);
  int PickMove(int i, int end, int bound);
  void MarkPvMove(int first, int end);
  void UpdatePv(Move m);
  bool AtLimit() const;
  bool Halted();

  Position pos_;
  EvalTables tables_;
  ScoredMove moves_[kMaxStackMoves];
  int firstMove_[kMaxPly + 1];
  HistoryTable history_;
  Move pv_[kMaxPly][kMaxPly];
  int pvLength_[kMaxPly];
  bool followPv_ = false;
  uint64_t nodes_ = 0;
  uint64_t nodeLimit_ = UINT64_MAX;
  bool outOfNodes_ = false;
  const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace engine

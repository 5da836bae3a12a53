#include "chess/Search.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Pieces whose moves might leave the own king attacked: all of them in check.
uint64_t UnsafeMovers(const Position& p, bool inCheck) { return inCheck ? ~uint64_t(0) : p.Pinned(p.side); }

// A move that cannot leave the own king attacked, so MakeMove need not look.
bool KnownLegal(const Position& p, Move m, uint64_t unsafe) {
  const int from = MoveFrom(m);
  return !(unsafe & Bit(from)) && p.piece[from] != King && !(MoveFlags(m) & (kEnPassant | kCastle));
}

// Bounds of the quiescence search, counted in plies from where it starts. On
// a crowded board checks answer checks and captures answer captures for
// dozens of plies, and a search that follows every one of them takes minutes
// at depth 1. Past the first plies a check is met like any other position
// (stand pat, captures), the captures narrow to the best-ordered few, and at
// the end the evaluation stands. Measured on random crowded placements with a
// mate in one (the worst of 3000 took 2.3 M nodes at depth 1) and on the
// bench's positions at depths 1 to 6, where 3 moves of 336 changed (one for
// a move of equal score).
constexpr int kEvasionPlies = 4;      // a check is answered with every evasion before this ply
constexpr int kAllCapturesPlies = 2;  // every capture is tried before this ply
constexpr int kCapturesTried = 3;     // captures tried per position from then on
constexpr int kQuiescencePlies = 10;  // the evaluation from this ply on

}  // namespace

SearchResult Searcher::Think(const Position& root, int depth, const std::atomic<bool>& stop,
                             const std::atomic<int>* liveDepth, const IterationReport& report,
                             const SearchLimits& limits) {
  pos_ = root;
  pos_.ply = 0;
  stop_ = &stop;
  nodes_ = 0;
  nodeLimit_ = limits.nodes > 0 ? limits.nodes : UINT64_MAX;
  outOfNodes_ = false;
  BuildEvalTables(pos_, tables_);
  pos_.SetTables(&tables_.pst);
  std::memset(history_, 0, sizeof history_);
  std::memset(pv_, 0, sizeof pv_);
  std::memset(pvLength_, 0, sizeof pvLength_);
  firstMove_[0] = 0;

  SearchResult result;
  for (int d = 1;; ++d) {
    int maxDepth = liveDepth ? liveDepth->load(std::memory_order_relaxed) : depth;
    if (d > maxDepth) break;
    // A budget spent to the node by the last iteration leaves none for another.
    if (nodes_ >= nodeLimit_) {
      result.outOfNodes = true;
      break;
    }
    followPv_ = true;
    int score = Search(-kInfinity, kInfinity, d);
    if (stop.load(std::memory_order_relaxed)) {
      result.stopped = true;
      break;
    }
    if (outOfNodes_) {
      result.outOfNodes = true;
      break;
    }
    result.score = score;
    result.depth = d;
    result.best = pvLength_[0] > 0 ? pv_[0][0] : kNoMove;
    result.pv.assign(pv_[0], pv_[0] + pvLength_[0]);
    result.nodes = nodes_;
    if (report) report(result);
    // A mate this iteration searched every line up to proves the shortest
    // there is; deeper iterations would only find it again.
    if (IsMateScore(score) && d >= kMateScore - std::abs(score)) break;
    // Asked for a mate within some moves: one found is proven (every reply of
    // the mated side was searched), however short a shorter one might be.
    if (limits.MateFound(score)) break;
  }
  result.nodes = nodes_;
  return result;
}

// The stop request, or the node limit reached: the iteration under way is
// given up (its values are not to be trusted past this point).
bool Searcher::Halted() {
  if (nodes_ >= nodeLimit_) outOfNodes_ = true;
  return outOfNodes_ || stop_->load(std::memory_order_relaxed);
}

// Room for one more ply of moves and of variation.
bool Searcher::AtLimit() const {
  return pos_.ply >= kMaxPly - 2 || firstMove_[pos_.ply] + kMaxMovesPerPosition > kMaxStackMoves;
}

// No move left scores above the one picked before (`bound`), so the first
// move that reaches it is the first highest and the scan can stop there.
int Searcher::PickMove(int i, int end, int bound) {
  ScoredMove* const list = moves_;
  int best = i;
  int bestScore = list[i].score;
  for (int j = i + 1; j < end && bestScore != bound; ++j) {
    if (list[j].score > bestScore) {
      best = j;
      bestScore = list[j].score;
    }
  }
  if (best != i) std::swap(list[i], list[best]);
  return bestScore;
}

// While the previous iteration's variation is being followed, its move for
// this ply is tried first.
void Searcher::MarkPvMove(int first, int end) {
  followPv_ = false;
  const Move want = pv_[0][pos_.ply];
  for (int i = first; i < end; ++i) {
    if (moves_[i].move == want) {
      followPv_ = true;
      moves_[i].score += kPvBonus;
      return;
    }
  }
}

void Searcher::UpdatePv(Move m) {
  const int ply = pos_.ply;
  pv_[ply][ply] = m;
  for (int j = ply + 1; j < pvLength_[ply + 1]; ++j) pv_[ply][j] = pv_[ply + 1][j];
  pvLength_[ply] = pvLength_[ply + 1];
}

int Searcher::Search(int alpha, int beta, int depth) {
  if (depth == 0) return Quiesce(alpha, beta, 0);
  ++nodes_;
  const int ply = pos_.ply;
  pvLength_[ply] = ply;
  if (AtLimit()) return Evaluate(pos_, tables_);

  const bool inCheck = pos_.InCheck(pos_.side);
  const int first = firstMove_[ply];
  const int end = first + GenerateMoves(pos_, moves_ + first, &history_);
  firstMove_[ply + 1] = end;
  if (followPv_) MarkPvMove(first, end);
  const uint64_t unsafe = UnsafeMovers(pos_, inCheck);

  bool anyLegal = false;
  int bound = INT_MAX;
  for (int i = first; i < end; ++i) {
    bound = PickMove(i, end, bound);
    const Move m = moves_[i].move;
    if (!pos_.MakeMove(m, KnownLegal(pos_, m, unsafe))) continue;
    if (Halted()) {
      pos_.TakeBack();
      return -1;
    }
    const int value = -Search(-beta, -alpha, inCheck ? depth : depth - 1);
    pos_.TakeBack();
    anyLegal = true;
    // The root keeps a move to play even when its first move fails low or a
    // move beats the window (neither happens with the bounded evaluation).
    if (ply == 0 && (pvLength_[0] == 0 || value >= beta)) UpdatePv(m);
    if (value > alpha) {
      history_[MoveFrom(m)][MoveTo(m)] += depth + (inCheck ? 1 : 0);
      if (value >= beta) return beta;
      alpha = value;
      UpdatePv(m);
    }
  }
  if (!anyLegal) return inCheck ? ply - kMateScore : 0;
  if (pos_.fifty > 100) return 0;
  return alpha;
}

int Searcher::Quiesce(int alpha, int beta, int qply) {
  ++nodes_;
  const int ply = pos_.ply;
  pvLength_[ply] = ply;
  if (AtLimit() || qply >= kQuiescencePlies) return Evaluate(pos_, tables_);

  const bool inCheck = pos_.InCheck(pos_.side);
  const bool evade = inCheck && qply < kEvasionPlies;
  const int first = firstMove_[ply];
  int end;
  if (evade) {
    end = first + GenerateMoves(pos_, moves_ + first, &history_);
  } else {
    const int standPat = Evaluate(pos_, tables_);
    if (standPat >= beta) return beta;
    end = first + GenerateCaptures(pos_, moves_ + first);
    if (standPat > alpha) alpha = standPat;
  }
  firstMove_[ply + 1] = end;
  if (followPv_) MarkPvMove(first, end);
  const uint64_t unsafe = end > first ? UnsafeMovers(pos_, inCheck) : 0;
  const int width = evade || qply < kAllCapturesPlies ? INT_MAX : kCapturesTried;

  int tried = 0;
  int bound = INT_MAX;
  for (int i = first; i < end && tried < width; ++i) {
    bound = PickMove(i, end, bound);
    const Move m = moves_[i].move;
    if (!pos_.MakeMove(m, KnownLegal(pos_, m, unsafe))) continue;
    // Captures can go on for long on a crowded board: a stop is served here too.
    if (Halted()) {
      pos_.TakeBack();
      return -1;
    }
    const int value = -Quiesce(-beta, -alpha, qply + 1);
    pos_.TakeBack();
    ++tried;
    if (value > alpha) {
      if (value >= beta) return beta;
      alpha = value;
      UpdatePv(m);
    }
  }
  if (evade && tried == 0) return ply - kMateScore;
  return alpha;
}

}  // namespace engine

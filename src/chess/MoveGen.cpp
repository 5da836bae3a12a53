#include "chess/MoveGen.h"

namespace engine {
namespace {

constexpr int kCaptureBase = 1000000;
constexpr int kStepCount[6] = {0, 8, 4, 4, 8, 8};
constexpr bool kSlides[6] = {false, false, true, true, true, false};
constexpr int kSteps[6][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {-21, -19, -12, -8, 8, 12, 19, 21},
    {-11, -9, 9, 11, 0, 0, 0, 0},
    {-10, -1, 1, 10, 0, 0, 0, 0},
    {-11, -10, -9, -1, 1, 9, 10, 11},
    {-11, -10, -9, -1, 1, 9, 10, 11},
};

class Generator {
 public:
  Generator(const Position& pos, ScoredMove* out, const HistoryTable* history)
      : p_(pos), out_(out), history_(history) {}

  int count() const { return n_; }

  void Add(int from, int to, uint32_t flags) {
    int score;
    if (flags & kCapture) {
      int victim = (flags & kEnPassant) ? NoPiece : p_.piece[to];
      score = kCaptureBase + 10 * victim - p_.piece[from];
    } else {
      score = history_ ? (*history_)[from][to] : 0;
    }
    out_[n_++] = ScoredMove{MakeMove(from, to, 0, flags), score};
  }

  // A pawn move; onto the last rank it becomes four promotions.
  void AddPawn(int from, int to, uint32_t flags) {
    if (to < 8 || to >= 56) {
      for (int promo = Knight; promo <= Queen; ++promo) {
        int score = (flags & kCapture) ? kCaptureBase + 10 * p_.piece[to] - engine::Pawn : kCaptureBase + 10 * promo;
        out_[n_++] = ScoredMove{MakeMove(from, to, promo, flags | kPromotion), score};
      }
    } else {
      Add(from, to, flags);
    }
  }

  void Pawn(int sq, bool capturesOnly) {
    const int side = p_.side, xside = p_.xside;
    const int dir = side == White ? -8 : 8;
    const int file = FileOf(sq);
    // Captures towards the left file and the right file.
    const int left = sq + dir - 1, right = sq + dir + 1;
    if (file != 0 && p_.color[left] == xside) AddPawn(sq, left, kCapture | kPawnMove);
    if (file != 7 && p_.color[right] == xside) AddPawn(sq, right, kCapture | kPawnMove);
    const int one = sq + dir;
    if (p_.color[one] != NoColor) return;
    const bool promotes = one < 8 || one >= 56;
    if (capturesOnly && !promotes) return;
    AddPawn(sq, one, kPawnMove);
    if (capturesOnly) return;
    const bool onStartRank = side == White ? RowOf(sq) == 6 : RowOf(sq) == 1;
    if (onStartRank && p_.color[one + dir] == NoColor) Add(sq, one + dir, kPawnMove | kDoubleStep);
  }

  void Piece(int sq, bool capturesOnly) {
    const int kind = p_.piece[sq];
    const int xside = p_.xside;
    if (capturesOnly && !(Reach(kind, sq) & p_.occ[xside])) return;  // nothing to take from here
    for (int d = 0; d < kStepCount[kind]; ++d) {
      const int step = kSteps[kind][d];
      for (int f = kMailbox64[sq] + step;; f += step) {
        const int t = kMailbox[f];
        if (t < 0) break;
        if (p_.color[t] != NoColor) {
          if (p_.color[t] == xside) Add(sq, t, kCapture);
          break;
        }
        if (!capturesOnly) Add(sq, t, 0);
        if (!kSlides[kind]) break;
      }
    }
  }

  static uint64_t Reach(int kind, int sq) {
    const AttackMasks& m = Masks();
    switch (kind) {
      case Knight: return m.knight[sq];
      case Bishop: return m.diagonal[sq];
      case Rook: return m.straight[sq];
      case Queen: return m.diagonal[sq] | m.straight[sq];
      default: return m.king[sq];
    }
  }

  // Only with king and rook on their squares; the path and attacks are
  // checked when the move is made.
  void Castling() {
    const Position& p = p_;
    auto at = [&](int sq, int c, int kind) { return p.color[sq] == c && p.piece[sq] == kind; };
    auto empty = [&](int sq) { return p.color[sq] == NoColor; };
    if (p.side == White) {
      if (!at(60, White, King)) return;
      if ((p.castle & 1) && at(63, White, Rook) && empty(61) && empty(62)) Add(60, 62, kCastle);
      if ((p.castle & 2) && at(56, White, Rook) && empty(57) && empty(58) && empty(59)) Add(60, 58, kCastle);
    } else {
      if (!at(4, Black, King)) return;
      if ((p.castle & 4) && at(7, Black, Rook) && empty(5) && empty(6)) Add(4, 6, kCastle);
      if ((p.castle & 8) && at(0, Black, Rook) && empty(1) && empty(2) && empty(3)) Add(4, 2, kCastle);
    }
  }

  void EnPassant() {
    const int ep = p_.ep;
    if (ep == kNoSquare) return;
    const int side = p_.side;
    // The capturing pawn stands diagonally behind the target square.
    const int behind = side == White ? ep + 8 : ep - 8;
    const int file = FileOf(ep);
    if (file != 0 && p_.color[behind - 1] == side && p_.piece[behind - 1] == engine::Pawn)
      Add(behind - 1, ep, kCapture | kEnPassant | kPawnMove);
    if (file != 7 && p_.color[behind + 1] == side && p_.piece[behind + 1] == engine::Pawn)
      Add(behind + 1, ep, kCapture | kEnPassant | kPawnMove);
  }

  void All(bool capturesOnly) {
    for (uint64_t own = p_.occ[p_.side]; own;) {
      const int sq = PopSquare(own);
      if (p_.piece[sq] == engine::Pawn)
        Pawn(sq, capturesOnly);
      else
        Piece(sq, capturesOnly);
    }
    if (!capturesOnly) Castling();
    EnPassant();
  }

 private:
  const Position& p_;
  ScoredMove* out_;
  const HistoryTable* history_;
  int n_ = 0;
};

}  // namespace

int GenerateMoves(const Position& pos, ScoredMove* out, const HistoryTable* history) {
  Generator g(pos, out, history);
  g.All(false);
  return g.count();
}

int GenerateCaptures(const Position& pos, ScoredMove* out) {
  Generator g(pos, out, nullptr);
  g.All(true);
  return g.count();
}

uint64_t Perft(Position& pos, int depth) {
  if (depth <= 0) return 1;
  ScoredMove moves[kMaxMovesPerPosition];
  const int n = GenerateMoves(pos, moves, nullptr);
  uint64_t nodes = 0;
  for (int i = 0; i < n; ++i) {
    if (!pos.MakeMove(moves[i].move)) continue;
    nodes += depth == 1 ? 1 : Perft(pos, depth - 1);
    pos.TakeBack();
  }
  return nodes;
}

}  // namespace engine

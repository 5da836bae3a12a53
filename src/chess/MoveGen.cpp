#include "chess/MoveGen.h"

namespace engine {
namespace {

constexpr int kCaptureBase = 1000000;

// The ray directions of each slider in its mailbox step order (bishop -11,
// -9, 9, 11; rook -10, -1, 1, 10; queen all eight, ascending), so moves come
// out in the order the mailbox walk gave them.
struct SliderDirections {
  int count;
  int d[8];
};
constexpr SliderDirections kSliderDirections[6] = {
    {0, {}}, {0, {}}, {4, {0, 1, 2, 3}}, {4, {4, 5, 6, 7}}, {8, {0, 4, 1, 5, 6, 2, 7, 3}}, {0, {}},
};

const HistoryTable kNoHistory = {};

class Generator {
 public:
  Generator(const Position& pos, ScoredMove* out, const HistoryTable* history)
      : p_(pos), out_(out), history_(history ? *history : kNoHistory) {}

  int count() const { return n_; }

  void Add(int from, int to, uint32_t flags) {
    int score;
    if (flags & kCapture) {
      int victim = (flags & kEnPassant) ? int(NoPiece) : int(p_.piece[to]);
      score = kCaptureBase + 10 * victim - p_.piece[from];
    } else {
      score = history_[from][to];
    }
    out_[n_++] = ScoredMove{MakeMove(from, to, 0, flags), score};
  }

  void AddQuiet(int from, int to) { out_[n_++] = ScoredMove{MakeMove(from, to, 0, 0), history_[from][to]}; }
  void AddCapture(int from, int to) {
    out_[n_++] = ScoredMove{MakeMove(from, to, 0, kCapture), kCaptureBase + 10 * p_.piece[to] - p_.piece[from]};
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

  template <bool capturesOnly>
  void Pawn(int sq) {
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
    if constexpr (capturesOnly) return;
    const bool onStartRank = side == White ? RowOf(sq) == 6 : RowOf(sq) == 1;
    if (onStartRank && p_.color[one + dir] == NoColor) Add(sq, one + dir, kPawnMove | kDoubleStep);
  }

  template <bool capturesOnly>
  void Piece(int sq) {
    const int kind = p_.piece[sq];
    const AttackMasks& m = Masks();
    const uint64_t enemy = p_.occ[p_.xside];
    if (kind == Knight || kind == King) {
      // Leaper steps in ascending mailbox order are ascending squares.
      uint64_t targets = (kind == Knight ? m.knight[sq] : m.king[sq]) & ~p_.occ[p_.side];
      if constexpr (capturesOnly) targets &= enemy;
      while (targets) {
        const int t = PopSquare(targets);
        if (enemy & Bit(t))
          AddCapture(sq, t);
        else
          AddQuiet(sq, t);
      }
      return;
    }
    const uint64_t all = enemy | p_.occ[p_.side];
    if constexpr (capturesOnly) {
      // Mostly nothing or one thing to take; only several need the direction order.
      uint64_t targets = 0;
      if (kind != Rook && (m.diagonal[sq] & enemy)) targets |= DiagonalAttacks(m, sq, all);
      if (kind != Bishop && (m.straight[sq] & enemy)) targets |= StraightAttacks(m, sq, all);
      targets &= enemy;
      if (!(targets & (targets - 1))) {
        if (targets) AddCapture(sq, __builtin_ctzll(targets));
        return;
      }
    }
    const SliderDirections& dirs = kSliderDirections[kind];
    for (int i = 0; i < dirs.count; ++i) {
      const int d = dirs.d[i];
      const uint64_t ray = m.ray[sq][d];
      const uint64_t blockers = ray & all;
      const int stop = blockers ? NearestOnRay(blockers, d) : -1;
      if constexpr (!capturesOnly) {
        // Outwards from the piece, up to the first blocker.
        uint64_t quiet = blockers ? ray & ~m.ray[stop][d] & ~Bit(stop) : ray;
        if (RunsDown(d)) {
          while (quiet) {
            const int t = TopSquare(quiet);
            quiet &= ~Bit(t);
            AddQuiet(sq, t);
          }
        } else {
          while (quiet) AddQuiet(sq, PopSquare(quiet));
        }
      }
      if (stop >= 0 && (enemy & Bit(stop))) AddCapture(sq, stop);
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

  // Pawns that have a capture or a promotion: the others add nothing to a
  // captures-only list.
  uint64_t ActivePawns() const {
    constexpr uint64_t kFileA = 0x0101010101010101ull, kFileH = kFileA << 7;
    const uint64_t pawns = p_.bb[p_.side][engine::Pawn], enemy = p_.occ[p_.xside];
    if (p_.side == White)
      return pawns & (((enemy << 9) & ~kFileA) | ((enemy << 7) & ~kFileH) | 0xff00ull);
    return pawns & (((enemy >> 7) & ~kFileA) | ((enemy >> 9) & ~kFileH) | (0xffull << 48));
  }

  template <bool capturesOnly>
  void All() {
    uint64_t own = p_.occ[p_.side];
    if constexpr (capturesOnly) own ^= p_.bb[p_.side][engine::Pawn] ^ ActivePawns();
    while (own) {
      const int sq = PopSquare(own);
      if (p_.piece[sq] == engine::Pawn)
        Pawn<capturesOnly>(sq);
      else
        Piece<capturesOnly>(sq);
    }
    if constexpr (!capturesOnly) Castling();
    EnPassant();
  }

 private:
  const Position& p_;
  ScoredMove* out_;
  const HistoryTable& history_;
  int n_ = 0;
};

}  // namespace

int GenerateMoves(const Position& pos, ScoredMove* out, const HistoryTable* history) {
  Generator g(pos, out, history);
  g.All<false>();
  return g.count();
}

int GenerateCaptures(const Position& pos, ScoredMove* out) {
  Generator g(pos, out, nullptr);
  g.All<true>();
  return g.count();
}

namespace {

// Legal moves for perft, without playing them: pin rays from the king and a
// check-evasion mask decide the other pieces' moves; the king's targets are
// tested against attacks with the king lifted off its square; castling by
// the same tests as MakeMove; en passant (two pieces leave a rank) is played
// and taken back. Each piece's targets go to the sink as one set.
template <class Sink>
void ForEachLegal(Position& p, Sink& sink) {
  const AttackMasks& m = Masks();
  const int us = p.side, them = p.xside, k = p.kingSq[us];
  const uint64_t own = p.occ[us], enemy = p.occ[them], all = own | enemy;
  const uint64_t* eb = p.bb[them];
  const uint64_t diagonal = eb[Bishop] | eb[Queen], straight = eb[Rook] | eb[Queen];
  const uint64_t checkers = (m.pawnFrom[them][k] & eb[Pawn]) | (m.knight[k] & eb[Knight]) |
                            (DiagonalAttacks(m, k, all) & diagonal) | (StraightAttacks(m, k, all) & straight);

  uint64_t kingTargets = 0;
  for (uint64_t t = m.king[k] & ~own; t;) {
    const int sq = PopSquare(t);
    if (!p.AttackedThrough(sq, them, all ^ Bit(k))) kingTargets |= Bit(sq);
  }
  sink.Targets(k, kingTargets);
  if (checkers & (checkers - 1)) return;  // double check: only the king moves

  // Where the other pieces may go: anywhere not their own side's, or in check
  // onto the checker or between it and the king.
  uint64_t allowed = ~own;
  if (checkers) {
    allowed = checkers;
    for (int d = 0; d < 8; ++d)
      if (m.ray[k][d] & checkers) allowed = m.ray[k][d] & ~m.ray[__builtin_ctzll(checkers)][d];
  }

  uint64_t pinLine[64];  // set only for pinned squares
  const uint64_t pinned = PinsOf(m, k, own, all, diagonal, straight, pinLine);

  for (uint64_t pieces = own & ~p.bb[us][Pawn] & ~Bit(k); pieces;) {
    const int sq = PopSquare(pieces);
    uint64_t t;
    switch (p.piece[sq]) {
      case Knight: t = m.knight[sq]; break;
      case Bishop: t = DiagonalAttacks(m, sq, all); break;
      case Rook: t = StraightAttacks(m, sq, all); break;
      default: t = DiagonalAttacks(m, sq, all) | StraightAttacks(m, sq, all); break;
    }
    t &= allowed;
    if (pinned & Bit(sq)) t &= pinLine[sq];
    sink.Targets(sq, t);
  }

  const int step = us == White ? -8 : 8;
  const int startRow = us == White ? 6 : 1;
  for (uint64_t pawns = p.bb[us][Pawn]; pawns;) {
    const int sq = PopSquare(pawns);
    uint64_t t = m.pawnFrom[them][sq] & enemy;  // a pawn attacks where an enemy pawn would attack it from
    const int one = sq + step;
    if (!(all & Bit(one))) {
      t |= Bit(one);
      if (RowOf(sq) == startRow && !(all & Bit(one + step))) t |= Bit(one + step);
    }
    t &= allowed;
    if (pinned & Bit(sq)) t &= pinLine[sq];
    sink.PawnTargets(sq, t);
  }

  if (p.ep != kNoSquare) {
    for (uint64_t from = m.pawnFrom[us][p.ep] & p.bb[us][Pawn]; from;) {
      const Move mv = MakeMove(PopSquare(from), p.ep, 0, kCapture | kEnPassant | kPawnMove);
      if (!p.MakeMove(mv)) continue;
      p.TakeBack();
      sink.One(mv);
    }
  }

  if (checkers) return;
  auto empty = [&](uint64_t set) { return !(all & set); };
  auto safe = [&](int a, int b) { return !p.Attacked(a, them) && !p.Attacked(b, them); };
  const int home = us == White ? 56 : 0;  // a-file square of the back rank
  const int kingSide = us == White ? 1 : 4, queenSide = us == White ? 2 : 8;
  if (k != home + 4) return;
  if ((p.castle & kingSide) && (p.bb[us][Rook] & Bit(home + 7)) && empty(Bit(home + 5) | Bit(home + 6)) &&
      safe(home + 5, home + 6))
    sink.One(MakeMove(k, home + 6, 0, kCastle));
  if ((p.castle & queenSide) && (p.bb[us][Rook] & Bit(home)) &&
      empty(Bit(home + 1) | Bit(home + 2) | Bit(home + 3)) && safe(home + 2, home + 3))
    sink.One(MakeMove(k, home + 2, 0, kCastle));
}

constexpr uint64_t kLastRanks = 0xff000000000000ffull;

struct LegalCounter {
  uint64_t n = 0;
  void Targets(int, uint64_t t) { n += uint64_t(__builtin_popcountll(t)); }
  // A pawn reaching the last rank counts four promotions.
  void PawnTargets(int, uint64_t t) { n += uint64_t(__builtin_popcountll(t) + 3 * __builtin_popcountll(t & kLastRanks)); }
  void One(Move) { ++n; }
};

struct LegalLister {
  const Position& p;
  Move* out;
  int n = 0;
  void Targets(int from, uint64_t t) {
    while (t) {
      const int to = PopSquare(t);
      out[n++] = MakeMove(from, to, 0, p.color[to] != NoColor ? uint32_t(kCapture) : 0u);
    }
  }
  void PawnTargets(int from, uint64_t t) {
    while (t) {
      const int to = PopSquare(t);
      uint32_t flags = kPawnMove;
      if (p.color[to] != NoColor) flags |= kCapture;
      if (to - from == 16 || from - to == 16) flags |= kDoubleStep;
      if (Bit(to) & kLastRanks) {
        for (int promo = Knight; promo <= Queen; ++promo) out[n++] = MakeMove(from, to, promo, flags | kPromotion);
      } else {
        out[n++] = MakeMove(from, to, 0, flags);
      }
    }
  }
  void One(Move mv) { out[n++] = mv; }
};

}  // namespace

// Leaves are counted, not played; inner moves are known legal, so making
// them skips the king test.
uint64_t Perft(Position& pos, int depth) {
  if (depth <= 0) return 1;
  if (depth == 1) {
    LegalCounter counter;
    ForEachLegal(pos, counter);
    return counter.n;
  }
  Move moves[kMaxMovesPerPosition];
  LegalLister list{pos, moves};
  ForEachLegal(pos, list);
  uint64_t nodes = 0;
  for (int i = 0; i < list.n; ++i) {
    pos.MakeMove(moves[i], true);
    nodes += Perft(pos, depth - 1);
    pos.TakeBack();
  }
  return nodes;
}

}  // namespace engine

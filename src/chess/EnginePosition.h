#pragma once
// The engine's own position: colour and piece kind per square, with the same
// placement as bit sets for the ray masks. Cheap make and take back (the
// material sums come back from the undo record); no allocation.
#include <bit>
#include <cstdint>
#include <string>

#include "chess/EngineTypes.h"

namespace engine {

extern const int kCastleMask[64];

constexpr uint64_t Bit(int sq) { return uint64_t(1) << sq; }
// Pops the lowest square of a set.
inline int PopSquare(uint64_t& set) {
  const int sq = __builtin_ctzll(set);
  set &= set - 1;
  return sq;
}

// Highest square of a non-empty set.
inline int TopSquare(uint64_t set) { return 63 - __builtin_clzll(set); }

// Ray directions: 0-3 diagonal (mailbox steps -11, -9, 9, 11), 4-7 straight
// (-10, -1, 1, 10). Directions 0, 1, 4 and 5 run towards lower squares.
constexpr bool RunsDown(int d) { return (d & 2) == 0; }

// Attack masks, worked out at compile time from the mailbox steps written as
// (row, file) steps; row 0 is rank 8.
struct AttackMasks {
  uint64_t knight[64], king[64];
  uint64_t pawnFrom[2][64];  // squares from which a pawn of that colour attacks the square
  uint64_t ray[64][8];       // per direction: squares up to the edge
  uint64_t diagonal[64], straight[64];

  constexpr AttackMasks() : knight{}, king{}, pawnFrom{}, ray{}, diagonal{}, straight{} {
    constexpr int kKnight[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
    constexpr int kRay[8][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (int sq = 0; sq < 64; ++sq) {
      const int row = sq >> 3, file = sq & 7;
      auto at = [&](int dr, int df) -> uint64_t {
        const int r = row + dr, f = file + df;
        return r >= 0 && r < 8 && f >= 0 && f < 8 ? uint64_t(1) << (r * 8 + f) : 0;
      };
      for (const auto& k : kKnight) knight[sq] |= at(k[0], k[1]);
      for (const auto& k : kRay) king[sq] |= at(k[0], k[1]);
      pawnFrom[0][sq] = at(1, -1) | at(1, 1);    // a white pawn attacks upwards
      pawnFrom[1][sq] = at(-1, -1) | at(-1, 1);  // a black pawn downwards
      for (int d = 0; d < 8; ++d) {
        for (int n = 1; n < 8; ++n) ray[sq][d] |= at(kRay[d][0] * n, kRay[d][1] * n);
        (d < 4 ? diagonal[sq] : straight[sq]) |= ray[sq][d];
      }
    }
  }
};
inline constexpr AttackMasks kAttackMasks{};
inline const AttackMasks& Masks() { return kAttackMasks; }

// The counts behind kMaxMovesPerPosition: the lines leaving all squares (king
// steps) sum to 420, every square has 3 or more, and none has more knight steps.
constexpr bool MoveBoundCountsHold() {
  int lines = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const int here = std::popcount(kAttackMasks.king[sq]);
    if (here < 3 || std::popcount(kAttackMasks.knight[sq]) > here) return false;
    lines += here;
  }
  return lines == 420;
}
static_assert(MoveBoundCountsHold());

// The first occupied square along a ray set (nearest to its origin).
inline int NearestOnRay(uint64_t blockers, int d) {
  return RunsDown(d) ? TopSquare(blockers) : __builtin_ctzll(blockers);
}
// The squares a slider on `sq` reaches in direction `d`, the first blocker
// included. Without a blocker the corner where the direction ends (a8 or h1,
// whose ray that way is empty) stands in for one, so there is no branch.
inline uint64_t RayAttacks(const AttackMasks& m, int sq, int d, uint64_t all) {
  const uint64_t ray = m.ray[sq][d];
  const uint64_t blockers = (ray & all) | (RunsDown(d) ? Bit(0) : Bit(63));
  return ray ^ m.ray[NearestOnRay(blockers, d)][d];
}
inline uint64_t DiagonalAttacks(const AttackMasks& m, int sq, uint64_t all) {
  return RayAttacks(m, sq, 0, all) | RayAttacks(m, sq, 1, all) | RayAttacks(m, sq, 2, all) |
         RayAttacks(m, sq, 3, all);
}
inline uint64_t StraightAttacks(const AttackMasks& m, int sq, uint64_t all) {
  return RayAttacks(m, sq, 4, all) | RayAttacks(m, sq, 5, all) | RayAttacks(m, sq, 6, all) |
         RayAttacks(m, sq, 7, all);
}

// The pieces of `mine` that stand alone between the king on `k` and an enemy
// slider (`diagonal`: bishops and queens, `straight`: rooks and queens). With
// `line`, line[sq] of each such piece gets the squares it may still move to:
// from the king to the pinner, the pinner included.
inline uint64_t PinsOf(const AttackMasks& m, int k, uint64_t mine, uint64_t all, uint64_t diagonal, uint64_t straight,
                       uint64_t* line) {
  uint64_t pinned = 0;
  for (int d = 0; d < 8; ++d) {
    const uint64_t sliders = d < 4 ? diagonal : straight;
    if (!(m.ray[k][d] & sliders)) continue;
    const uint64_t first = m.ray[k][d] & all;
    if (!first) continue;
    const int own = NearestOnRay(first, d);
    if (!(mine & Bit(own))) continue;
    const uint64_t second = m.ray[own][d] & all;
    if (!second) continue;
    const int pinner = NearestOnRay(second, d);
    if (!(sliders & Bit(pinner))) continue;
    pinned |= Bit(own);
    if (line) line[own] = m.ray[k][d] & ~m.ray[pinner][d];
  }
  return pinned;
}

// Material plus position per colour, kind and square.
using PieceSquareTable = int[2][6][64];

class Position {
 public:
  Position();

  // Takes a placement of 64 characters (a8 first, "PNBRQKpnbrqk", blanks
  // empty), side to move, castling bits (1 K, 2 Q, 4 k, 8 q) and the
  // en-passant square (engine square or -1; dropped unless a capture onto it
  // could be possible). Returns "" or why the engine cannot search it.
  std::string SetUp(const char* placement64, bool whiteToMove, int castleBits, int epSquare);
  // FEN (placement, side, castling, en passant; counters optional).
  std::string SetFen(const std::string& fen);
  std::string Fen() const;

  // Keeps `material` as the sum of this table over the pieces (the table
  // must outlive the position's use of it). Without a table the sums are 0.
  void SetTables(const PieceSquareTable* pst);

  bool Attacked(int sq, int bySide) const { return AttackedThrough(sq, bySide, occ[White] | occ[Black]); }
  // The same with the given occupancy (a king stepping away no longer blocks).
  // Looks back from the target square: the leaper masks answer at once, and
  // sliders only when one stands on a line through the square.
  bool AttackedThrough(int sq, int bySide, uint64_t all) const {
    const AttackMasks& m = Masks();
    const uint64_t* b = bb[bySide];
    if ((m.pawnFrom[bySide][sq] & b[Pawn]) | (m.knight[sq] & b[Knight]) | (m.king[sq] & b[King])) return true;
    const uint64_t diagonal = b[Bishop] | b[Queen], straight = b[Rook] | b[Queen];
    if ((m.diagonal[sq] & diagonal) && (DiagonalAttacks(m, sq, all) & diagonal)) return true;
    return (m.straight[sq] & straight) && (StraightAttacks(m, sq, all) & straight);
  }
  bool InCheck(int s) const { return Attacked(kingSq[s], s ^ 1); }
  // Pieces of side s that stand alone between their king and an enemy slider.
  uint64_t Pinned(int s) const {
    return PinsOf(Masks(), kingSq[s], occ[s], occ[White] | occ[Black], bb[s ^ 1][Bishop] | bb[s ^ 1][Queen],
                  bb[s ^ 1][Rook] | bb[s ^ 1][Queen], nullptr);
  }

  // Plays a pseudo-legal move; false (and nothing changed) when it is illegal
  // or the ply stack is full. `knownLegal`: the caller has shown that the move
  // cannot leave the king attacked (not in check, mover not pinned, neither a
  // king move, castling nor en passant), so the test afterwards is skipped.
  bool MakeMove(Move m, bool knownLegal = false);
  void TakeBack();
  // Plays a move for good (a game line): the take-back stack starts afresh.
  bool Play(Move m) {
    if (!MakeMove(m)) return false;
    ply = 0;
    return true;
  }
  // The legal move with this "e2e4" / "e7e8q" text (the promotion letter in
  // either case), or kNoMove.
  Move FindMove(const std::string& written) const;

  uint8_t color[64];
  uint8_t piece[64];
  int kingSq[2];
  // The same placement as bit sets (bit = engine square), kept in step with
  // the arrays so that generation and the attack test skip empty squares.
  uint64_t bb[2][6];
  uint64_t occ[2];
  int material[2] = {0, 0};
  int side = White;
  int xside = Black;
  int castle = 0;
  int ep = kNoSquare;
  int fifty = 0;
  int ply = 0;

 private:
  const PieceSquareTable* pst_;
  inline void Put(int sq, int c, int kind) __attribute__((always_inline));
  inline void Remove(int sq) __attribute__((always_inline));
  // The same without the material sums (take back restores those by copy).
  inline void Drop(int sq, int c, int kind) __attribute__((always_inline));
  inline void Lift(int sq) __attribute__((always_inline));
  struct Undo {
    Move move;
    int captured;
    int castle;
    int ep;
    int fifty;
    int material[2];
  };
  Undo undo_[kMaxPly];
};

}  // namespace engine

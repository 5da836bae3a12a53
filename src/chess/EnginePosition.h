#pragma once
// The engine's own position: colour and piece kind per square, walked with
// the 10 x 12 mailbox. Cheap make and take back; no allocation.
#include <cstdint>
#include <string>

#include "chess/EngineTypes.h"

namespace engine {

// 10 x 12 frame: -1 off the board, else the engine square.
extern const int kMailbox[120];
extern const int kMailbox64[64];  // engine square -> frame index
extern const int kCastleMask[64];

constexpr uint64_t Bit(int sq) { return uint64_t(1) << sq; }
// Pops the lowest square of a set.
inline int PopSquare(uint64_t& set) {
  const int sq = __builtin_ctzll(set);
  set &= set - 1;
  return sq;
}

// Attack masks built once from the mailbox steps.
struct AttackMasks {
  uint64_t knight[64], king[64];
  uint64_t pawnFrom[2][64];  // squares from which a pawn of that colour attacks the square
  uint64_t ray[64][8];       // per direction (4 diagonal, then 4 straight): squares up to the edge
  uint64_t diagonal[64], straight[64];
  AttackMasks();
};
const AttackMasks& Masks();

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

  bool Attacked(int sq, int bySide) const;
  bool InCheck(int s) const { return Attacked(kingSq[s], s ^ 1); }

  // Plays a pseudo-legal move; false (and nothing changed) when it is illegal
  // or the ply stack is full.
  bool MakeMove(Move m);
  void TakeBack();
  // Plays a move for good (a game line): the take-back stack starts afresh.
  bool Play(Move m) {
    if (!MakeMove(m)) return false;
    ply = 0;
    return true;
  }
  // The legal move with this "e2e4" / "e7e8q" text, or kNoMove.
  Move FindMove(const std::string& text) const;

  int color[64];
  int piece[64];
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
  struct Undo {
    Move move;
    int captured;
    int castle;
    int ep;
    int fifty;
  };
  Undo undo_[kMaxPly];
};

}  // namespace engine

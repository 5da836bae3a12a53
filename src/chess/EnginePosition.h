#pragma once
// The engine's own position: colour and piece kind per square, walked with
// the 10 x 12 mailbox. Cheap make and take back; no allocation.
#include <string>

#include "chess/EngineTypes.h"

namespace engine {

// 10 x 12 frame: -1 off the board, else the engine square.
extern const int kMailbox[120];
extern const int kMailbox64[64];  // engine square -> frame index
extern const int kCastleMask[64];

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
  int side = White;
  int xside = Black;
  int castle = 0;
  int ep = kNoSquare;
  int fifty = 0;
  int ply = 0;

 private:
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

#pragma once
// One entry of the game record: a position and the move made from it.
#include <cstring>

#include "chess/Square.h"

struct MoveInfo {
  char board[kBoardTextSize];  // board text of the position
  CastleSet castling;          // castling rights in that position
  Square from;                 // move made from this position
  Square to;
  Square enPassant;            // en-passant square in that position

  MoveInfo() : castling(CastleSet::All()), from(Square::None), to(Square::None), enPassant(Square::None) {
    std::memcpy(board, kStartBoardText, sizeof board);
  }
};
static_assert(sizeof(MoveInfo) == 70, "MoveInfo is packed byte by byte");

#pragma once
// FEN text to and from the board model's record entry, for tools and tests.
#include <string>

#include "chess/MoveInfo.h"

class TChessBoard;

struct FenPosition {
  MoveInfo info;        // board text, castling rights, en-passant square
  bool whiteToMove = true;
  int moveNumber = 1;
};

// False for a malformed text (placement, side, castling or en-passant field).
bool ParseFen(const std::string& fen, FenPosition& out);
// Placement, side, castling and en-passant field of the board's position.
std::string BoardFen(const TChessBoard& board);

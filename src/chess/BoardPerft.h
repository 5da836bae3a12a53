#pragma once
// Move enumeration and perft through the board's own rules (MoveIsLegal and
// Move), used to cross-check the board against the engine and other programs.
#include <cstdint>
#include <string>
#include <vector>

#include "chess/Square.h"

class TChessBoard;

struct BoardMove {
  Square from;
  Square to;
  char promotion;  // 0, or 'q', 'r', 'b', 'n'
};

std::vector<BoardMove> BoardLegalMoves(TChessBoard& board);
std::string BoardMoveText(const BoardMove& m);  // "e2e4", "e7e8q"
// Plays each move with Move and steps back with MoveBackward.
uint64_t BoardPerft(TChessBoard& board, int depth);

#pragma once
// Static evaluation: material and piece-square tables plus a few pawn and
// rook terms, from the side to move's point of view.
#include "chess/EnginePosition.h"

namespace engine {

constexpr int kPieceValue[6] = {100, 300, 300, 500, 900, 10000};
constexpr int kDoubledPawnPenalty = 5;
constexpr int kIsolatedPawnPenalty = 20;
constexpr int kIsolatedOnOpenFilePenalty = 10;  // extra, when no enemy pawn is on its file
constexpr int kPassedPawnFactor = 2;            // times the pawn's table value
constexpr int kRookSemiOpenFileBonus = 10;
constexpr int kRookOpenFileBonus = 5;           // extra, when the file has no pawn at all
constexpr int kEndgameMaterialLimit = 1400;     // enemy pieces worth at most this: end-game king

// The pawn terms of one pawn layout, and the files each side has pawns on
// (bit f = file f) for the rook terms.
struct PawnEntry {
  uint64_t pawns[2];  // the layout; both full = empty slot (no layout has that)
  int score[2];
  unsigned files[2];
};
constexpr int kPawnCacheBits = 12;
constexpr int kPawnCacheSize = 1 << kPawnCacheBits;

// Material plus position per colour, kind and square, built for each search,
// and the pawn terms found so far with those tables.
struct EvalTables {
  PieceSquareTable pst;
  PawnEntry pawnCache[kPawnCacheSize];
};

// Also empties the pawn cache: its passed-pawn terms come from the tables.
void BuildEvalTables(const Position& pos, EvalTables& tables);
// `pos` must carry `tables` (Position::SetTables): its material sums are used.
// The result lies within +-kEvalLimit.
int Evaluate(const Position& pos, EvalTables& tables);

}  // namespace engine

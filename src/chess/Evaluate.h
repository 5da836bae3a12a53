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

// Material plus position per colour, kind and square, built for each search.
struct EvalTables {
  PieceSquareTable pst;
};

void BuildEvalTables(const Position& pos, EvalTables& tables);
// `pos` must carry `tables` (Position::SetTables): its material sums are used.
int Evaluate(const Position& pos, const EvalTables& tables);

}  // namespace engine

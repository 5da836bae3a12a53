#include "chess/Evaluate.h"

namespace engine {
namespace {

// From white's point of view, rank 8 first (engine square order).
constexpr int kPawnTable[64] = {
     0,  0,  0,   0,   0,  0,  0,  0,
     5, 10, 15,  20,  20, 15, 10,  5,
     4,  8, 12,  16,  16, 12,  8,  4,
     3,  6,  9,  12,  12,  9,  6,  3,
     2,  4,  6,   8,   8,  6,  4,  2,
     1,  2,  3,   4,   4,  3,  2,  1,
     0,  0,  0, -20, -20,  0,  0,  0,
     0,  0,  0,   0,   0,  0,  0,  0,
};

constexpr int kMinorTable[64] = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -20, -20, -20, -20, -20, -20, -20, -20,
};

constexpr int kKingMiddleTable[64] = {
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -10,   0,  10, -20,   0, -20,  10,   0,
};

constexpr int kKingEndTable[64] = {
    -5, -5, -5, -5, -5, -5, -5, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  5,  5,  5,  5,  0, -5,
    -5,  0,  5, 10, 10,  5,  0, -5,
    -5,  0,  5, 10, 10,  5,  0, -5,
    -5,  0,  5,  5,  5,  5,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5, -5, -5, -5, -5, -5, -5, -5,
};

// Pawn shelter in front of a king castled on the king side (files f-h).
constexpr int kShelterKingSide[64] = {
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  5,  5,  5,
    0, 0, 0, 0, 0, 10, 10, 10,
    0, 0, 0, 0, 0, 20, 20, 20,
    0, 0, 0, 0, 0,  0,  0,  0,
};

// The same on the queen side (files a-c).
constexpr int kShelterQueenSide[64] = {
     0,  0,  0, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
     5,  5,  5, 0, 0, 0, 0, 0,
    10, 10, 10, 0, 0, 0, 0, 0,
    20, 20, 20, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
};

}  // namespace

void BuildEvalTables(const Position& pos, EvalTables& t) {
  int pieceMaterial[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq) {
    int kind = pos.piece[sq];
    if (kind >= Knight && kind <= Queen) pieceMaterial[pos.color[sq]] += kPieceValue[kind];
  }
  for (int c = White; c <= Black; ++c) {
    const int kingFile = FileOf(pos.kingSq[c]);
    const bool endgame = pieceMaterial[c ^ 1] <= kEndgameMaterialLimit;
    for (int sq = 0; sq < 64; ++sq) {
      const int s = c == White ? sq : Flip(sq);
      int pawn = kPieceValue[Pawn] + kPawnTable[s];
      if (!endgame && kingFile >= 5) pawn += kShelterKingSide[s];
      if (!endgame && kingFile <= 2) pawn += kShelterQueenSide[s];
      t.pst[c][Pawn][sq] = pawn;
      t.pst[c][Knight][sq] = kPieceValue[Knight] + kMinorTable[s];
      t.pst[c][Bishop][sq] = kPieceValue[Bishop] + kMinorTable[s];
      t.pst[c][Rook][sq] = kPieceValue[Rook];
      t.pst[c][Queen][sq] = kPieceValue[Queen];
      t.pst[c][King][sq] = endgame ? kKingEndTable[s] : kKingMiddleTable[s];
    }
  }
}

int Evaluate(const Position& pos, const EvalTables& t) {
  int score[2] = {pos.material[White], pos.material[Black]};
  // Pawns per file, with a spare empty file on each side.
  int pawns[2][10] = {};
  for (int c = White; c <= Black; ++c) {
    for (uint64_t set = pos.bb[c][Pawn]; set;) ++pawns[c][FileOf(PopSquare(set)) + 1];
  }
  for (int c = White; c <= Black; ++c) {
    const int* own = pawns[c];
    const int* enemy = pawns[c ^ 1];
    for (uint64_t set = pos.bb[c][Pawn]; set;) {
      const int sq = PopSquare(set);
      const int f = FileOf(sq) + 1;
      if (own[f] > 1) score[c] -= kDoubledPawnPenalty;
      if (own[f - 1] == 0 && own[f + 1] == 0) {
        score[c] -= kIsolatedPawnPenalty;
        if (enemy[f] == 0) score[c] -= kIsolatedOnOpenFilePenalty;
      }
      if (enemy[f - 1] == 0 && enemy[f] == 0 && enemy[f + 1] == 0) score[c] += kPassedPawnFactor * t.pst[c][Pawn][sq];
    }
    for (uint64_t set = pos.bb[c][Rook]; set;) {
      const int f = FileOf(PopSquare(set)) + 1;
      if (own[f] == 0) {
        score[c] += kRookSemiOpenFileBonus;
        if (enemy[f] == 0) score[c] += kRookOpenFileBonus;
      }
    }
  }
  return score[pos.side] - score[pos.xside];
}

}  // namespace engine

#include "chess/Evaluate.h"

#include <algorithm>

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
  for (PawnEntry& e : t.pawnCache) e.pawns[White] = e.pawns[Black] = ~uint64_t(0);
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

namespace {

PawnEntry ScorePawns(const Position& pos, const EvalTables& t) {
  PawnEntry e;
  // Pawns per file, with a spare empty file on each side.
  int pawns[2][10] = {};
  for (int c = White; c <= Black; ++c) {
    e.pawns[c] = pos.bb[c][Pawn];
    e.score[c] = 0;
    e.files[c] = 0;
    for (uint64_t set = pos.bb[c][Pawn]; set;) {
      const int f = FileOf(PopSquare(set));
      ++pawns[c][f + 1];
      e.files[c] |= 1u << f;
    }
  }
  for (int c = White; c <= Black; ++c) {
    const int* own = pawns[c];
    const int* enemy = pawns[c ^ 1];
    for (uint64_t set = pos.bb[c][Pawn]; set;) {
      const int sq = PopSquare(set);
      const int f = FileOf(sq) + 1;
      if (own[f] > 1) e.score[c] -= kDoubledPawnPenalty;
      if (own[f - 1] == 0 && own[f + 1] == 0) {
        e.score[c] -= kIsolatedPawnPenalty;
        if (enemy[f] == 0) e.score[c] -= kIsolatedOnOpenFilePenalty;
      }
      if (enemy[f - 1] == 0 && enemy[f] == 0 && enemy[f + 1] == 0) e.score[c] += kPassedPawnFactor * t.pst[c][Pawn][sq];
    }
  }
  return e;
}

}  // namespace

int Evaluate(const Position& pos, EvalTables& t) {
  const uint64_t white = pos.bb[White][Pawn], black = pos.bb[Black][Pawn];
  // Any mix of the two layouts will do: the entry keeps the full layout, so a
  // collision only costs a recount.
  PawnEntry& e = t.pawnCache[((white ^ (black >> 8)) * 0x9E3779B97F4A7C15ull) >> (64 - kPawnCacheBits)];
  if (e.pawns[White] != white || e.pawns[Black] != black) e = ScorePawns(pos, t);
  int score[2] = {pos.material[White] + e.score[White], pos.material[Black] + e.score[Black]};
  for (int c = White; c <= Black; ++c) {
    for (uint64_t set = pos.bb[c][Rook]; set;) {
      const unsigned file = 1u << FileOf(PopSquare(set));
      if (!(e.files[c] & file)) {
        score[c] += kRookSemiOpenFileBonus;
        if (!(e.files[c ^ 1] & file)) score[c] += kRookOpenFileBonus;
      }
    }
  }
  return std::clamp(score[pos.side] - score[pos.xside], -kEvalLimit, kEvalLimit);
}

}  // namespace engine

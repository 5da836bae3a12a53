#pragma once
// Pseudo-legal move generation over the engine position. `out` must have
// room for kMaxMovesPerPosition moves; the functions return the count.
#include <cstdint>

#include "chess/EnginePosition.h"

namespace engine {

// Ordering history, indexed [from][to]; may be null (scores 0).
using HistoryTable = int[64][64];

int GenerateMoves(const Position& pos, ScoredMove* out, const HistoryTable* history);
// Captures, en-passant captures and promotions only (for quiescence).
int GenerateCaptures(const Position& pos, ScoredMove* out);

// Leaf count of the legal move tree to `depth`.
uint64_t Perft(Position& pos, int depth);

}  // namespace engine

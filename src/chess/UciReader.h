#pragma once
// The UCI commands that carry more than a word, "position" and "go", read
// into what the engine needs. chess-probe's UCI front end reads them here.
#include <string>

#include "chess/EnginePosition.h"
#include "chess/Search.h"

namespace engine {

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr int kMaxUciDepth = kMaxPly - 4;
// The least a search takes from a clock: half the clock at most, but never
// less than this.
constexpr long kMinClockShareMs = 10;

struct GoRequest {
  int depth = kMaxUciDepth;  // 1 to kMaxUciDepth
  long moveTimeMs = -1;      // -1: no time limit
  SearchLimits limits;
  bool infinite = false;
  // Answers by itself once a limit is reached (a depth, a move time or clock,
  // a node count), unless "infinite" says to wait for "stop". Without one,
  // and for "go mate N" until it finds its mate, the answer waits for "stop".
  bool bounded = false;
};

// The words after "go", for `side` to move.
GoRequest ReadGo(const std::string& words, int side);

// The words after "position": "startpos" or "fen <FEN>", then "moves <move>...".
// Returns "" with `position` set; a refused FEN leaves `position` as it was and
// returns "position refused"; a move that is not legal there ends the list
// ("illegal move <move>"), and the moves before it stay played.
std::string ReadPosition(const std::string& words, Position& position);

}  // namespace engine

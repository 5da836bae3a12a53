#include "chess/UciReader.h"

#include <algorithm>
#include <sstream>

namespace engine {
namespace {

// Times beyond this (some 31 years) are taken as this, so no sum of them, and
// no wait for them, runs past what a clock can hold.
constexpr long kMaxMs = 1000000000000L;

long Ms(long value) { return std::clamp(value, 0L, kMaxMs); }

}  // namespace

GoRequest ReadGo(const std::string& words, int side) {
  GoRequest go;
  std::istringstream in(words);
  long moveTime = -1, wtime = -1, btime = -1, winc = 0, binc = 0, movesToGo = 30;
  long long nodes = -1;
  int mate = 0;
  bool depthGiven = false, moveTimeGiven = false, wtimeGiven = false, btimeGiven = false, nodesGiven = false;
  std::string word;
  while (in >> word) {
    if (word == "depth") {
      in >> go.depth;
      depthGiven = true;
    } else if (word == "movetime") {
      in >> moveTime;
      moveTimeGiven = true;
    } else if (word == "wtime") {
      in >> wtime;
      wtimeGiven = true;
    } else if (word == "btime") {
      in >> btime;
      btimeGiven = true;
    } else if (word == "nodes") {
      in >> nodes;
      nodesGiven = true;
    } else if (word == "winc") {
      in >> winc;
    } else if (word == "binc") {
      in >> binc;
    } else if (word == "movestogo") {
      in >> movesToGo;
    } else if (word == "mate") {
      in >> mate;
    } else if (word == "infinite") {
      go.infinite = true;
    }
  }
  go.depth = std::max(1, std::min(go.depth, kMaxUciDepth));
  if (nodesGiven) go.limits.nodes = uint64_t(std::max(1LL, nodes));
  go.limits.mateMoves = std::max(0, mate);
  // Only the mover's own clock limits this search; the other side's says nothing about it.
  const bool clockGiven = side == White ? wtimeGiven : btimeGiven;
  if (moveTimeGiven) {
    go.moveTimeMs = Ms(moveTime);
  } else if (clockGiven) {
    const long myTime = Ms(side == White ? wtime : btime), myInc = Ms(side == White ? winc : binc);
    go.moveTimeMs = std::max(10L, std::min(myTime / 2, myTime / std::max(1L, movesToGo) + myInc / 2));
  }
  // "mate" is no such limit: without its mate the search would never end.
  go.bounded = (depthGiven || moveTimeGiven || clockGiven || nodesGiven) && !go.infinite;
  return go;
}

std::string ReadPosition(const std::string& words, Position& position) {
  std::istringstream in(words);
  std::string word, fen;
  in >> word;
  if (word == "startpos") {
    fen = kStartFen;
    in >> word;
  } else if (word == "fen") {
    while (in >> word && word != "moves") fen += (fen.empty() ? "" : " ") + word;
  }
  Position pos;
  if (!pos.SetFen(fen).empty()) return "position refused";
  std::string refusal;
  if (word == "moves") {
    while (in >> word) {
      const Move m = pos.FindMove(word);
      if (m == kNoMove || !pos.Play(m)) {
        refusal = "illegal move " + word;
        break;
      }
    }
  }
  position = pos;
  return refusal;
}

}  // namespace engine

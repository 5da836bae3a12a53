// The UCI front end's reader of "position" and "go" (chess/UciReader), over
// lines of UCI text: "position ..." and "go ..." lines are read in turn, the
// position carried from one to the next.
//
// Checks, for "position": a refused FEN leaves the position as it was; what is
// read is a position whose FEN reads back to itself; when every move is taken,
// the side to move has changed once per move; a refused move is one of the
// moves given. For "go": a search that answers by itself has a limit it keeps
// (a depth, a node count or a time, each given in the words; "mate" is none,
// nor the other side's clock), an "infinite" one never answers by itself, the
// depth stays within the engine's and a time within what a clock holds; the
// time taken from a clock is at most half the mover's clock (never below the
// floor), and the other side's clock and increment words change nothing; and,
// where the node limit is small enough to search here, the search keeps to it
// and plays a legal move.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "chess/MoveGen.h"
#include "chess/Search.h"
#include "chess/UciReader.h"

namespace {

constexpr size_t kMaxLines = 64;
constexpr uint64_t kMaxNodesSearched = 3000;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool Has(const std::vector<std::string>& words, const char* word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

void CheckPosition(const std::string& text, engine::Position& pos) {
  const std::string before = pos.Fen();
  const std::string refusal = engine::ReadPosition(text, pos);
  if (refusal == "position refused") {
    Check(pos.Fen() == before);
    return;
  }
  engine::Position again;
  Check(again.SetFen(pos.Fen()).empty() && again.Fen() == pos.Fen());

  const std::vector<std::string> words = Words(text);
  std::vector<std::string> moves;
  std::string side = "w";  // as a FEN without one says
  if (!words.empty() && words[0] == "startpos") {
    if (words.size() > 1 && words[1] == "moves") moves.assign(words.begin() + 2, words.end());
  } else if (!words.empty() && words[0] == "fen") {
    const auto at = std::find(words.begin() + 1, words.end(), "moves");
    if (at - words.begin() > 2) side = words[2];
    if (at != words.end()) moves.assign(at + 1, words.end());
  } else {
    Check(false);  // neither form is any position
  }
  if (refusal.empty()) {
    // The side to move of the FEN read, changed once per move.
    Check(side == "w" || side == "b");
    const int first = side == "w" ? engine::White : engine::Black;
    Check(pos.side == (first ^ int(moves.size() % 2)));
  } else {
    const std::string prefix = "illegal move ";
    Check(refusal.rfind(prefix, 0) == 0);
    Check(std::find(moves.begin(), moves.end(), refusal.substr(prefix.size())) != moves.end());
  }
}

bool IsLegal(const engine::Position& root, engine::Move m) {
  engine::Position pos = root;
  engine::ScoredMove list[engine::kMaxMovesPerPosition];
  const int n = engine::GenerateMoves(pos, list, nullptr);
  for (int i = 0; i < n; ++i) {
    if (list[i].move != m || !pos.MakeMove(m)) continue;
    pos.TakeBack();
    return true;
  }
  return false;
}

// The share of a clock, read again with clock words put after the text (the
// last of a word counts): the other side's, with any values, change nothing;
// the mover's, without a move time, bound the share.
void CheckClockShare(const std::string& text, int side, const engine::GoRequest& go) {
  const bool white = side == engine::White;
  const std::string mine = white ? "wtime" : "btime";
  const std::string theirs = white ? "btime" : "wtime", theirIncrement = white ? "binc" : "winc";
  const long clocks[] = {0, 1000, 1000000000000L};
  for (long value : clocks) {
    const std::string v = " " + std::to_string(value);
    const engine::GoRequest other = engine::ReadGo(text + " " + theirs + v + " " + theirIncrement + v, side);
    Check(other.moveTimeMs == go.moveTimeMs && other.bounded == go.bounded);
  }
  if (Has(Words(text), "movetime")) return;  // a move time is no share of a clock
  for (long clock : clocks) {
    const engine::GoRequest own = engine::ReadGo(text + " " + mine + " " + std::to_string(clock), side);
    Check(own.moveTimeMs >= engine::kMinClockShareMs);
    Check(own.moveTimeMs <= std::max(engine::kMinClockShareMs, clock / 2));
  }
}

void CheckGo(const std::string& text, const engine::Position& pos, engine::Searcher& searcher) {
  const engine::GoRequest go = engine::ReadGo(text, pos.side);
  const std::vector<std::string> words = Words(text);
  const char* myClock = pos.side == engine::White ? "wtime" : "btime";

  Check(go.depth >= 1 && go.depth <= engine::kMaxUciDepth);
  Check(go.moveTimeMs >= -1 && go.moveTimeMs <= 1000000000000L);
  if (go.moveTimeMs >= 0) Check(Has(words, "movetime") || Has(words, myClock));
  if (go.limits.nodes > 0) Check(Has(words, "nodes"));
  if (go.limits.mateMoves > 0) Check(Has(words, "mate"));
  if (go.infinite) Check(!go.bounded);
  // Answering by itself needs a limit the search keeps; a depth given in the
  // words is one, the deepest the engine goes when none is given is not.
  if (go.bounded) Check(go.moveTimeMs >= 0 || go.limits.nodes > 0 || Has(words, "depth"));
  CheckClockShare(text, pos.side, go);

  if (go.limits.nodes == 0 || go.limits.nodes > kMaxNodesSearched) return;
  std::atomic<bool> stop{false};
  const engine::SearchResult r = searcher.Think(pos, go.depth, stop, nullptr, {}, go.limits);
  Check(!r.stopped);
  Check(r.nodes <= go.limits.nodes);
  if (r.best != engine::kNoMove) Check(IsLegal(pos, r.best));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<engine::Searcher> searcher = std::make_unique<engine::Searcher>();
  engine::Position pos;
  pos.SetFen(engine::kStartFen);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t from = 0, lines = 0;
  while (from < input.size() && lines++ < kMaxLines) {
    size_t end = input.find('\n', from);
    if (end == std::string_view::npos) end = input.size();
    const std::string line(input.substr(from, end - from));
    from = end + 1;
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    std::getline(in, rest);
    if (command == "position") CheckPosition(rest, pos);
    else if (command == "go") CheckGo(rest, pos, *searcher);
  }
  return 0;
}

#include "chess/UciReader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// Times beyond this (some 31 years) are taken as this, so no sum of them, and
// no wait for them, runs past what a clock can hold.
constexpr long kMaxMs = 1000000000000L;

long Ms(long long value) { return long(std::clamp(value, 0LL, (long long)kMaxMs)); }

// A whole word of decimal digits, with a minus sign if below zero; one too
// large for the number is taken as the largest of its sign.
bool ReadNumber(const std::string& word, long long& value) {
  const char* end = word.data() + word.size();
  const auto [at, error] = std::from_chars(word.data(), end, value);
  if (at != end || word.empty()) return false;
  if (error == std::errc::result_out_of_range) {
    value = word[0] == '-' ? LLONG_MIN : LLONG_MAX;
    return true;
  }
  return error == std::errc();
}

}  // namespace

GoRequest ReadGo(const std::string& text, int side) {
  // The words that take a number; each counts as given only with one.
  static const char* const kNumbered[] = {"depth", "movetime", "wtime", "btime", "winc",
                                          "binc",  "movestogo", "nodes", "mate"};
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  std::map<std::string, long long> given;
  GoRequest go;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "infinite") go.infinite = true;
    long long value;
    const bool numbered = std::find(std::begin(kNumbered), std::end(kNumbered), words[i]) != std::end(kNumbered);
    if (numbered && i + 1 < words.size() && ReadNumber(words[i + 1], value)) {
      given[words[i]] = value;
      ++i;
    }
  }
  auto number = [&](const char* word, long long otherwise) {
    const auto it = given.find(word);
    return it == given.end() ? otherwise : it->second;
  };
  go.depth = int(std::clamp(number("depth", kMaxUciDepth), 1LL, (long long)kMaxUciDepth));
  if (given.count("nodes")) go.limits.nodes = uint64_t(std::max(1LL, number("nodes", 1)));
  go.limits.mateMoves = int(std::clamp(number("mate", 0), 0LL, (long long)kMaxPly));
  // Only the mover's own clock limits this search; the other side's says nothing about it.
  const char* clock = side == White ? "wtime" : "btime";
  const char* increment = side == White ? "winc" : "binc";
  if (given.count("movetime")) {
    go.moveTimeMs = Ms(number("movetime", 0));
  } else if (given.count(clock)) {
    const long myTime = Ms(number(clock, 0)), myInc = Ms(number(increment, 0));
    const long movesToGo = long(std::clamp(number("movestogo", 30), 1LL, 1000LL));
    go.moveTimeMs = std::max(kMinClockShareMs, std::min(myTime / 2, myTime / movesToGo + myInc / 2));
  }
  // "mate" is no such limit: without its mate the search would never end.
  const bool limited = given.count("depth") || given.count("movetime") || given.count(clock) || given.count("nodes");
  go.bounded = limited && !go.infinite;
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

#pragma once
// Server log lines written from the public log format ("L <date> - <time>:
// <message>", player tokens "name<userid><wonid><team>"), for tests, fuzz
// seeds and the benchmark. Numeric WonIDs; names with blanks and "<".
#include <cstdint>
#include <string>
#include <vector>

struct GeneratedLogLine {
  std::string line;
  int kind;  // what the parser must make of it
};

// One line of every kind a log line can produce, in the order of a map
// (loading, start, joins, rounds, kills, ... disconnects).
std::vector<GeneratedLogLine> GenerateLogMap();
// `count` lines cycling through a map's lines with changing players and
// times (deterministic).
std::vector<std::string> GenerateLogLines(size_t count);
// The token of player `i` of the generator's cast.
std::string GeneratedToken(int i, const std::string& team);

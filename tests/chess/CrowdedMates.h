#pragma once
// Placements whose material lead passes the mate score, each with a mate for
// the side with the material; walls of pawns keep the mates in two from being
// mates in one.
namespace chess_test {

struct CrowdedMate {
  const char* name;
  const char* fen;
  int moves;  // mates in this many moves and no fewer
};

inline constexpr CrowdedMate kCrowdedMates[] = {
    {"15 white queens, mate in one", "7k/5ppp/8/r7/8/8/QQQQQQQQ/KQQQQQQ1 w - - 0 1", 1},
    {"15 black queens, mate in one", "kqqqqqq1/qqqqqqqq/8/8/R7/8/5PPP/7K b - - 0 1", 1},
    {"16 white queens behind pawns, mate in two", "7k/8/8/8/K7/PPPPPPPP/QQQQQQQQ/QQQQQQQQ w - - 0 1", 2},
    {"16 black queens behind pawns, mate in two", "qqqqqqqq/qqqqqqqq/pppppppp/k7/8/8/8/7K b - - 0 1", 2},
};

}  // namespace chess_test

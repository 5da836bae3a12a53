#pragma once
// Placements whose material lead passes the mate score, each with a mate for
// the side with the material; walls of pawns keep the mates in two from being
// mates in one.
#include <cctype>
#include <string>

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

// Crowded placements where checks answer checks and captures answer captures
// for dozens of plies: from users' reports and from random set-ups (the
// heaviest found). Each has a forced mate found from `seenFrom` on.
struct CrowdedPlacement {
  const char* name;
  const char* fen;
  int moves;     // the mate's length in moves
  int seenFrom;  // the smallest depth that finds it
};

inline constexpr CrowdedPlacement kCrowdedPlacements[] = {
    {"queens in contact, mate in one", "2Q3QR/1K1bqqn1/1Q2P2q/Rq2q3/qqP1rQQ1/6r1/1r1pN2k/r6q w - - 0 1", 1, 1},
    {"queens in contact, black mates in one", "R6Q/1R1Pn2K/6R1/QQp1Rqq1/rQ2Q3/1q2p2Q/1k1BQQN1/2q3qr b - - 0 1", 1, 1},
    {"two black queens against none, mate in three", "5b1b/3pNbPn/2P1BP2/3Bk2P/p6r/r3q2q/1pKP1PPp/1B3b2 b - - 0 1", 3,
     3},
    {"nine white queens, mate in one", "2Q5/PbpP3p/Qp2bppk/2Q2R2/1Q2Q3/K1p1b1nP/4Rq1P/4QQqQ w - - 0 1", 1, 1},
    {"rooks in contact, mate in one", "1q1nRN2/1pn2rPb/2RKQr1p/npP1PP1R/3N1n1R/r1kP1B1R/1nNpRr2/3Rrqrr b - - 0 1", 1, 1},
    {"queens of both sides, mate in one", "KQ3r2/pQ1qQQ1Q/4Q3/2Qqq3/1PQ3q1/1qp1B3/1QQqr1kN/8 b - - 0 1", 1, 1},
    {"eleven white queens, mate in one", "1RQq1q2/kp2QqQ1/PnP3pq/3Q4/rQQp2QR/1r6/PPQqB2Q/1rq1Q1K1 w - - 0 1", 1, 1},
    {"twenty queens, mate in one", "QQ1q2bq/Q2QqRq1/q3r1Q1/1Q1rq1Q1/p1bnQ1q1/2P1K1QQ/3QnQ2/k1BQ1bQ1 w - - 0 1", 1, 1},
    {"queens and rooks, black mates in one", "r1RQ1Rr1/QQ4NP/PQQqq1k1/2q3q1/1pnRn3/Q1qb1KPp/4PN2/Qbr1rqNr b - - 0 1", 1,
     1},
};

// The same placement with the colours swapped: ranks mirrored, pieces of the
// other colour, the other side to move.
inline std::string MirrorFen(const std::string& fen) {
  const size_t space = fen.find(' ');
  const std::string placement = fen.substr(0, space);
  std::string mirrored;
  for (size_t end = placement.size(); end != std::string::npos;) {
    const size_t slash = placement.rfind('/', end == 0 ? 0 : end - 1);
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    for (size_t i = begin; i < end; ++i) {
      const char c = placement[i];
      mirrored += std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
    }
    if (slash == std::string::npos) break;
    mirrored += '/';
    end = slash;
  }
  std::string rest = fen.substr(space);
  rest[1] = rest[1] == 'w' ? 'b' : 'w';
  // Castling letters change case; an en-passant square changes rank.
  for (size_t i = 3; i < rest.size() && rest[i] != ' '; ++i)
    if (std::isalpha(static_cast<unsigned char>(rest[i])))
      rest[i] = std::isupper(static_cast<unsigned char>(rest[i])) ? char(std::tolower(rest[i])) : char(std::toupper(rest[i]));
  const size_t ep = rest.find(' ', 3) + 1;
  if (rest[ep] != '-') rest[ep + 1] = char('1' + '8' - rest[ep + 1]);
  return mirrored + rest;
}

}  // namespace chess_test

// The search's exact behaviour at a fixed depth: node count, move and score
// on fifty positions (openings, middlegames, endgames, mates, stalemate,
// castling, en passant, promotions, a nearly spent fifty-move count). The
// moves and most scores were recorded from the engine before its speed work;
// the node counts since its quiescence was bounded. Any change of move order,
// pruning or evaluation shows here first.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "chess/Search.h"

namespace {

constexpr int kDepth = 5;

struct Recorded {
  const char* fen;
  const char* best;  // "" when the side to move has no move
  int score;
  uint64_t nodes;
  int depth = kDepth;  // last iteration: a proven shortest mate ends the deepening early
};

const Recorded kRecorded[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", 25, 37907},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "b4c4", -33, 26880},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", "d7c8r", 407, 102423},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "d2d4", 26, 142522},
    {"4k3/8/8/3r4/8/8/3Q4/4K3 w - - 0 1", "d2d5", 900, 68046},
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 9999, 18, 1},
    {"6bq/5Ppk/6pp/8/8/8/8/K7 w - - 0 1", "f7f8n", 9999, 14, 1},
    {"1r5k/8/8/Ppp5/K7/7r/8/8 w - b6 0 2", "a5b6", -9994, 39033},
    {"8/8/8/8/4ppp1/4pkp1/8/2N1K2R w K - 0 1", "e1g1", 9999, 20, 1},
    {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1", 9999, 18, 1},
    {"6rk/6pp/8/6N1/8/8/8/K2Q4 w - - 0 1", "g5f7", 9999, 31, 1},
    {"q3k3/8/8/3N4/8/8/8/4K3 w - - 0 1", "d5c7", 280, 5597},
    {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", 0, 5},
    {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "", -10000, 1, 1},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", 1020, 19198},
    {"r3k2r/8/8/8/8/5b2/8/R3K2R w KQkq - 0 1", "h1h8", 505, 16995},
    {"8/8/4k3/8/8/4K3/4P3/8 w - - 0 1", "e3d4", 311, 1433},
    {"8/5k2/8/8/8/8/1p6/4K3 b - - 0 1", "b2b1q", 905, 20522},
    {"4k3/8/8/8/8/8/4P3/4K2R w K - 98 80", "e2e4", 811, 19599},
    {"8/8/8/8/8/8/6k1/4K2R w K - 0 1", "h1f1", 515, 3745},
    {"3k4/3P4/3K4/8/8/8/8/8 w - - 0 1", "d6e6", 895, 657},
    {"rnbqkbnr/pp1ppppp/8/8/2pPP3/8/PPP2PPP/RNBQKBNR b KQkq d3 0 3", "d7d5", -44, 80388},
    {"8/8/3k4/8/2pP4/8/8/4K3 b - d3 0 1", "d6d5", 311, 1817},
    {"rnbqk1nr/pp2ppbp/8/2p3P1/3p2P1/1PN5/P1PPP2P/R1BQKBNR w KQkq - 0 6", "c3e4", 9, 54133},
    {"r1bqkbr1/p1pppp1p/p6n/6p1/4P3/1PP4P/P2P1PP1/RNBQK1NR w KQq - 0 6", "g1f3", 103, 51628},
    {"r1bqkb1r/1p1p1ppp/n3pn2/p1P5/P7/3PP3/2P2PPP/RNBQKBNR w KQkq - 0 6", "d3d4", 53, 49458},
    {"rn1qkbnr/1p2pppp/3p4/p7/1p6/P3PN1P/2PP1P1P/RNBQKB1R w KQkq - 0 6", "a3b4", 271, 53271},
    {"rnbqk1n1/pp1pppbr/2p3pp/8/2P5/PP2PN2/3P1PPP/RNBQKB1R w KQq - 2 6", "d2d4", 54, 42367},
    {"r2qkb1r/3bnppp/ppn1p3/2ppP2P/P2P2P1/2P2N1R/1P1N1P2/R1BQKB2 b Qkq - 2 11", "c5d4", 21, 45903},
    {"2rqkb1r/p1n1pp1p/1pp3pn/3p4/3PP2P/2N2B2/PPP1QP2/R1B1K2R b KQk - 2 11", "c7e6", 180, 52845},
    {"1r3rk1/p2pp2p/p4n2/N7/3pp1p1/2P5/PP2N1PP/2R1K2R w K - 0 17", "c3d4", -27, 41412},
    {"2rqkb1r/1p1n1ppp/p2p1n2/1Pp1p3/P7/2PPPN1P/5PP1/RNBQ1RK1 b k - 0 11", "d8a5", -19, 56914},
    {"r3r1k1/2p2p1p/6p1/p2pP1Bn/6b1/P4N2/P1P2PP1/R3K2R w KQ - 0 17", "f3d4", -275, 56341},
    {"2k1r1r1/p7/1pN4p/6p1/7P/1PP3P1/P2R4/R5K1 b - - 0 31", "g5h4", -26, 44627},
    {"r1b5/1pb3k1/3P1npp/p7/P1B5/1P6/2PP3K/5R2 b - - 2 31", "c7d6", 802, 50865},
    {"7k/p2p4/8/3Pp2p/Nr2p3/4N3/P6R/R1Kb4 b - - 1 31", "d1f3", -298, 32943},
    {"2r1k1r1/p4n2/3B3p/pb1Pp1p1/N1P1PpP1/5P1P/3N4/R2K1Q2 b - - 2 31", "b5c4", -465, 23403},
    {"r1r5/R3Rppk/3p4/3n4/p1p5/2P2P1P/P2N1P2/2B3K1 w - - 1 24", "a7a8", 63, 26229},
    {"8/p1r2pkp/1p1Qpbpn/7P/P3B3/2P5/1P3P2/5K2 b - - 6 31", "c7c4", 123, 43582},
    {"5kR1/2n2p2/p4Bp1/2pp2P1/8/5P2/P1P1PK2/1R6 b - - 0 31", "f8g8", -9996, 6863, 4},
    {"5n2/8/5R2/pk4P1/1p5p/7P/6PK/8 b - - 6 51", "f8h7", -156, 5929},
    {"8/5pk1/1Q2pbp1/p1r5/P7/2P5/1P3P2/5K2 b - - 0 41", "c5f5", -115, 43797},
    {"1R6/6p1/2r3k1/2BppnN1/6Kp/3p3P/6P1/8 b - - 1 41", "d3d2", 882, 28786},
    {"2r3k1/8/6pp/2PpppP1/P7/1P5P/8/1KR1B3 b - - 1 51", "h6g5", -127, 17904},
    {"5r2/Q4pk1/4p1p1/p2pP1Pp/P3q2P/3B1R2/5PK1/8 b - - 17 41", "e4a4", 116, 44948},
    {"6k1/7P/8/3p2P1/r4PK1/p6R/8/8 b - - 0 66", "g8h8", -386, 21447},
    {"5r2/2P5/8/8/6k1/3K2p1/2R3B1/8 b - - 2 66", "g4f4", -526, 19263},
    {"8/5k2/3P1P2/1b6/4pK2/1r2P3/8/8 b - - 4 66", "b5c6", 686, 25851},
    {"8/7p/5b1P/p4p2/k4P2/8/3K4/8 b - - 1 66", "f6e7", 821, 3827},
    {"8/4r3/8/8/3R1pk1/6p1/8/6K1 b - - 3 66", "e7e1", 667, 28766},
};

TEST(ChessSearchTable, DepthFiveAsRecorded) {
  auto searcher = std::make_unique<engine::Searcher>();
  for (const Recorded& r : kRecorded) {
    engine::Position pos;
    ASSERT_EQ(pos.SetFen(r.fen), "") << r.fen;
    std::atomic<bool> stop{false};
    const engine::SearchResult got = searcher->Think(pos, kDepth, stop);
    EXPECT_EQ(got.best == engine::kNoMove ? std::string() : engine::MoveText(got.best), r.best) << r.fen;
    EXPECT_EQ(got.score, r.score) << r.fen;
    EXPECT_EQ(got.nodes, r.nodes) << r.fen;
    EXPECT_EQ(got.depth, r.depth) << r.fen;
  }
}

}  // namespace

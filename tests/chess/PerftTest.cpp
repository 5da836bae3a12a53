// Move generation of the engine and of the board's rules against the
// published leaf counts of the usual test positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chess/BoardPerft.h"
#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/MoveGen.h"

namespace {

// Deep counts only in optimised builds without sanitizers.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kEngineDepthLimit = 5;
constexpr int kBoardDepthLimit = 3;
#else
constexpr int kEngineDepthLimit = 3;
constexpr int kBoardDepthLimit = 2;
#endif

struct PerftCase {
  const char* name;
  const char* fen;
  std::vector<uint64_t> counts;  // depth 1, 2, ...
  int engineDepth;               // deepest depth worth running
};

const PerftCase kCases[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281, 4865609}, 5},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     {48, 2039, 97862, 4085603}, 4},
    {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238, 674624}, 5},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467, 422333}, 4},
    {"mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", {6, 264, 9467, 422333}, 4},
    {"talkchess", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379, 2103487}, 4},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     {46, 2079, 89890, 3894594}, 4},
};

TEST(ChessPerft, EngineGenerator) {
  for (const PerftCase& c : kCases) {
    engine::Position pos;
    ASSERT_EQ(pos.SetFen(c.fen), "") << c.name;
    const std::string before = pos.Fen();
    const int depth = std::min<int>(c.engineDepth, kEngineDepthLimit);
    for (int d = 1; d <= depth; ++d) EXPECT_EQ(engine::Perft(pos, d), c.counts[d - 1]) << c.name << " depth " << d;
    EXPECT_EQ(pos.Fen(), before) << c.name << ": take back restores the position";
  }
}

TEST(ChessPerft, BoardRules) {
  for (const PerftCase& c : kCases) {
    FenPosition p;
    ASSERT_TRUE(ParseFen(c.fen, p)) << c.name;
    TChessBoard board;
    ASSERT_TRUE(board.SetUpPosition(p.info, 1, p.whiteToMove)) << c.name;
    for (int d = 1; d <= kBoardDepthLimit; ++d) EXPECT_EQ(BoardPerft(board, d), c.counts[d - 1]) << c.name << " depth " << d;
  }
}

}  // namespace

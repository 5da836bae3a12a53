// Move generation of the engine and of the board's rules against the
// published leaf counts of the usual test positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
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

// Every generated move played and the king looked at: the count the engine's
// perft gave before it counted leaves without playing them.
uint64_t PlayedPerft(engine::Position& pos, int depth) {
  if (depth == 0) return 1;
  engine::ScoredMove moves[engine::kMaxMovesPerPosition];
  const int n = engine::GenerateMoves(pos, moves, nullptr);
  uint64_t nodes = 0;
  for (int i = 0; i < n; ++i) {
    if (!pos.MakeMove(moves[i].move)) continue;
    nodes += PlayedPerft(pos, depth - 1);
    pos.TakeBack();
  }
  return nodes;
}

// Perft decides legality by pin rays and the check mask: it agrees with
// playing every move, on positions where that is hard (a pawn pinned along
// the rank of an en-passant capture, double check, checks that a pinned piece
// could otherwise answer, castling through attack) and along seeded random games.
TEST(ChessPerft, CountedLeavesMatchPlayedMoves) {
  const char* const kHard[] = {
      "8/8/8/K1pP3r/8/8/8/7k w - c6 0 1",           // en passant would uncover the rook
      "8/8/8/8/k1pP3Q/8/8/7K b - d3 0 1",           // the same for black
      "4r1k1/8/8/8/8/3n4/8/4K3 w - - 0 1",          // double check
      "4k3/4r3/8/b7/8/8/3B4/4K3 w - - 0 1",         // check; the pinned bishop may not block
      "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
      "r3k2r/8/8/8/5b2/8/8/R3K2R w KQkq - 0 1",     // castling through an attacked square
      "4k3/1P6/8/8/8/8/6p1/4K2R w K - 0 1",        // promotions both ways
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  };
  auto agree = [](engine::Position& pos, int depth, const std::string& where) {
    const std::string before = pos.Fen();
    for (int d = 1; d <= depth; ++d) ASSERT_EQ(engine::Perft(pos, d), PlayedPerft(pos, d)) << where << " depth " << d;
    ASSERT_EQ(pos.Fen(), before) << where;
  };
  for (const char* fen : kHard) {
    engine::Position pos;
    ASSERT_EQ(pos.SetFen(fen), "") << fen;
    agree(pos, kEngineDepthLimit - 1, fen);
  }
  std::mt19937 rng(44);
  for (int game = 0; game < 6; ++game) {
    engine::Position pos;
    ASSERT_EQ(pos.SetFen(kCases[0].fen), "");
    for (int ply = 0; ply < 120; ++ply) {
      agree(pos, 2, pos.Fen());
      engine::ScoredMove moves[engine::kMaxMovesPerPosition];
      std::vector<engine::Move> legal;
      const int n = engine::GenerateMoves(pos, moves, nullptr);
      for (int i = 0; i < n; ++i) {
        if (!pos.MakeMove(moves[i].move)) continue;
        pos.TakeBack();
        legal.push_back(moves[i].move);
      }
      if (legal.empty()) break;
      ASSERT_TRUE(pos.Play(legal[rng() % legal.size()]));
    }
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

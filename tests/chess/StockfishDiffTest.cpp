// The board's rules and the engine's generator against Debian's stockfish on
// positions from seeded random games: the same legal moves, the same check,
// mate and stalemate.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chess/BoardPerft.h"
#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/MoveGen.h"
#include "support/StockfishPipe.h"

namespace {

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kGames = 10;
#else
constexpr int kGames = 4;
#endif
constexpr int kMaxPlies = 160;

// Talks UCI to a stockfish child over pipes; every read has a deadline.
class Stockfish : public StockfishPipe {
 public:
  struct Answer {
    std::set<std::string> moves;
    bool check = false;
  };
  std::optional<Answer> Ask(const std::string& fen) {
    Answer a;
    // One write: "d" answers at once, the perft follows.
    Send("position fen " + fen + "\nd\ngo perft 1");
    auto board = ReadUntil("Checkers:");
    if (!board) return std::nullopt;
    const std::string& checkers = board->back();
    a.check = checkers.find_first_not_of(' ', std::strlen("Checkers:")) != std::string::npos;
    auto perft = ReadUntil("Nodes searched");
    if (!perft) return std::nullopt;
    for (const std::string& line : *perft) {
      const size_t colon = line.find(':');
      if (colon >= 4 && colon <= 5 && line.rfind("Nodes", 0) != 0) a.moves.insert(line.substr(0, colon));
    }
    return a;
  }
};

std::set<std::string> EngineMoves(const std::string& fen, bool& check) {
  engine::Position pos;
  std::set<std::string> out;
  if (!pos.SetFen(fen).empty()) return out;
  engine::ScoredMove list[engine::kMaxMovesPerPosition];
  const int n = engine::GenerateMoves(pos, list, nullptr);
  for (int i = 0; i < n; ++i) {
    if (!pos.MakeMove(list[i].move)) continue;
    pos.TakeBack();
    out.insert(engine::MoveText(list[i].move));
  }
  check = pos.InCheck(pos.side);
  return out;
}

struct Verdict {
  std::vector<BoardMove> legal;  // the board's moves
  bool ended = false;            // no legal move
  bool check = false;
};

// Compares board, engine and stockfish on one position set up from scratch.
void Compare(Stockfish& sf, const std::string& fen, Verdict& v) {
  TChessBoard fresh;
  FenPosition parsed;
  ASSERT_TRUE(ParseFen(fen, parsed)) << fen;
  ASSERT_TRUE(fresh.SetUpPosition(parsed.info, 1, parsed.whiteToMove)) << fen;
  v.legal = BoardLegalMoves(fresh);
  std::set<std::string> boardMoves;
  for (const BoardMove& m : v.legal) boardMoves.insert(BoardMoveText(m));
  const bool boardCheck = parsed.whiteToMove ? fresh.WhiteInCheckAfter(Square::None, Square::None)
                                             : fresh.BlackInCheckAfter(Square::None, Square::None);
  bool engineCheck = false;
  const std::set<std::string> engineMoves = EngineMoves(fen, engineCheck);
  auto answer = sf.Ask(fen);
  ASSERT_TRUE(answer.has_value()) << "stockfish did not answer for " << fen;
  ASSERT_EQ(boardMoves, answer->moves) << "board: " << fen;
  ASSERT_EQ(engineMoves, answer->moves) << "engine: " << fen;
  ASSERT_EQ(boardCheck, answer->check) << fen;
  ASSERT_EQ(engineCheck, answer->check) << fen;
  ASSERT_EQ(fresh.LegalMoveAvailable(), !answer->moves.empty()) << fen;
  v.ended = answer->moves.empty();
  v.check = answer->check;
}

// Mates, stalemates and en-passant corners that random games rarely reach.
TEST(ChessStockfish, EndingsAndCornersAgree) {
  Stockfish sf;
  if (!sf.Start()) GTEST_SKIP() << "stockfish not available";
  struct Case {
    const char* fen;
    bool ended, check;
  } cases[] = {
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", true, true},
      {"6rk/5Npp/8/8/8/8/8/K7 b - - 0 1", true, true},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", true, false},
      {"k7/P7/K7/8/8/8/8/8 b - - 0 1", true, false},
      {"8/8/8/8/8/8/6k1/4K2R w K - 0 1", false, false},
      {"1r5k/8/8/Ppp5/K7/7r/8/8 w - b6 0 2", false, true},
      {"8/8/8/K2pP2r/8/8/8/4k3 w - d6 0 1", false, false},
      {"8/8/3k4/8/2pP4/8/8/3KB3 b - d3 0 1", false, false},
      {"r3k2r/8/8/8/8/8/8/R3K1r1 w Qkq - 0 1", false, true},
  };
  for (const Case& c : cases) {
    Verdict v;
    Compare(sf, c.fen, v);
    if (HasFatalFailure()) return;
    EXPECT_EQ(v.ended, c.ended) << c.fen;
    EXPECT_EQ(v.check, c.check) << c.fen;
  }
}

TEST(ChessStockfish, RandomGamesAgree) {
  Stockfish sf;
  if (!sf.Start()) GTEST_SKIP() << "stockfish not available";
  int positions = 0, mates = 0, stalemates = 0, enPassant = 0;
  for (int game = 0; game < kGames; ++game) {
    std::mt19937 rng(1000 + game);
    TChessBoard play;
    bool bareKings = false;
    play.OnOnlyTwoKingsLeft = [&](TChessBoard*) { bareKings = true; };
    for (int ply = 0; ply < kMaxPlies && !bareKings; ++ply) {
      const std::string fen = BoardFen(play) + " 0 1";
      Verdict v;
      Compare(sf, fen, v);
      if (HasFatalFailure()) {
        ADD_FAILURE() << "game " << game << " ply " << ply;
        return;
      }
      ++positions;
      if (v.ended) {
        (v.check ? mates : stalemates)++;
        break;
      }
      // Random, but often a capture, so games reach the end-game and the
      // rarer rules (en passant taken whenever offered) come up.
      const std::vector<BoardMove>& legal = v.legal;
      const BoardMove* pick = &legal[rng() % legal.size()];
      std::vector<const BoardMove*> captures;
      for (const BoardMove& m : legal)
        if (play.PieceAt(m.to) != ' ') captures.push_back(&m);
      if (!captures.empty() && rng() % 3 != 0) pick = captures[rng() % captures.size()];
      for (const BoardMove& m : legal)
        if (m.to == play.EnPassant() && std::toupper(static_cast<unsigned char>(play.PieceAt(m.from))) == 'P') {
          pick = &m;
          ++enPassant;
        }
      ASSERT_TRUE(play.Move(pick->from, pick->to, pick->promotion)) << fen << " " << BoardMoveText(*pick);
      // The board refuses every move after a threefold repetition: that ends the game.
      if (play.CheckForThreefoldPosition()) break;
    }
  }
  std::printf("stockfish agreed on %d positions of %d games (%d mates, %d stalemates, %d en-passant captures)\n",
              positions, kGames, mates, stalemates, enPassant);
  EXPECT_GT(positions, 100);
}

}  // namespace

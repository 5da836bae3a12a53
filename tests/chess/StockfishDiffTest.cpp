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

// Moves (in coordinate text) after which the other side has no legal move:
// mates and stalemates, found by the engine's generator.
std::set<std::string> EndingMoves(const std::string& fen) {
  engine::Position pos;
  std::set<std::string> out;
  if (!pos.SetFen(fen).empty()) return out;
  engine::ScoredMove list[engine::kMaxMovesPerPosition];
  const int n = engine::GenerateMoves(pos, list, nullptr);
  for (int i = 0; i < n; ++i) {
    if (!pos.MakeMove(list[i].move)) continue;
    engine::ScoredMove replies[engine::kMaxMovesPerPosition];
    const int r = engine::GenerateMoves(pos, replies, nullptr);
    bool anyReply = false;
    for (int j = 0; j < r && !anyReply; ++j) {
      if (!pos.MakeMove(replies[j].move)) continue;
      pos.TakeBack();
      anyReply = true;
    }
    pos.TakeBack();
    if (!anyReply) out.insert(engine::MoveText(list[i].move));
  }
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

// Seeded random games from the start position and from positions that lead
// into the rarer rules: the usual perft positions (castling, promotions, en
// passant) and mating nets, where random play soon mates or stalemates.
TEST(ChessStockfish, RandomGamesAgree) {
  Stockfish sf;
  if (!sf.Start()) GTEST_SKIP() << "stockfish not available";
  struct Start {
    const char* name;
    const char* fen;
    int games;
    bool endWhenPossible;  // a mating net: take a move that ends the game when there is one
  };
  const Start starts[] = {
      {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", kGames, false},
      {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, false},
      {"perft 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 3, false},
      {"perft 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 2, false},
      {"perft 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2, false},
      {"black pawns pass white's", "4k3/pppppppp/8/PPPPPPPP/8/8/8/4K3 b - - 0 1", 3, false},
      {"white pawns pass black's", "4k3/8/8/8/pppppppp/8/PPPPPPPP/4K3 w - - 0 1", 3, false},
      {"queen and king against king", "7k/8/5K2/8/8/8/8/6Q1 w - - 0 1", 4, true},
      {"two rooks against king", "6k1/8/8/8/8/8/R7/1R4K1 w - - 0 1", 4, true},
      {"back rank", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 4, true},
      {"pawn race to a corner", "k7/2K5/1P6/8/8/8/8/8 w - - 0 1", 4, true},
  };
  int positions = 0, mates = 0, stalemates = 0, enPassant = 0;
  for (const Start& start : starts) {
    for (int game = 0; game < start.games; ++game) {
      std::mt19937 rng(1000 + game);
      TChessBoard play;
      FenPosition parsed;
      ASSERT_TRUE(ParseFen(start.fen, parsed)) << start.name;
      ASSERT_TRUE(play.SetUpPosition(parsed.info, 1, parsed.whiteToMove)) << start.name;
      bool bareKings = false;
      play.OnOnlyTwoKingsLeft = [&](TChessBoard*) { bareKings = true; };
      for (int ply = 0; ply < kMaxPlies && !bareKings; ++ply) {
        const std::string fen = BoardFen(play) + " 0 1";
        Verdict v;
        Compare(sf, fen, v);
        if (HasFatalFailure()) {
          ADD_FAILURE() << start.name << " game " << game << " ply " << ply;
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
        if (start.endWhenPossible) {
          const std::set<std::string> ending = EndingMoves(fen);
          for (const BoardMove& m : legal)
            if (ending.count(BoardMoveText(m))) pick = &m;
        }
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
  }
  std::printf("stockfish agreed on %d positions (%d mates, %d stalemates, %d en-passant captures)\n", positions,
              mates, stalemates, enPassant);
  EXPECT_GT(positions, 100);
  // The games must have reached the rules that random play from the start misses.
  EXPECT_GE(mates, 3);
  EXPECT_GE(stalemates, 3);
  EXPECT_GE(enPassant, 3);
}

}  // namespace

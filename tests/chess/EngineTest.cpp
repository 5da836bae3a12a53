// The computer opponent: tactics with one answer, and the worker thread's
// hand-over, cancelling and refusal paths through the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/Search.h"
#include "CrowdedMates.h"

namespace {

using S = Square;
using chess_test::CrowdedMate;
using chess_test::CrowdedPlacement;
using chess_test::kCrowdedMates;
using chess_test::kCrowdedPlacements;
using chess_test::MirrorFen;

struct Tactic {
  const char* name;
  const char* fen;
  const char* answer;
  int minDepth;  // found from this depth on
};

const Tactic kTactics[] = {
    {"queen takes loose rook", "4k3/8/8/3r4/8/8/3Q4/4K3 w - - 0 1", "d2d5", 1},
    {"back-rank mate", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 1},
    {"knight promotion mates", "6bq/5Ppk/6pp/8/8/8/8/K7 w - - 0 1", "f7f8n", 1},
    {"en-passant evasion", "1r5k/8/8/Ppp5/K7/7r/8/8 w - b6 0 2", "a5b6", 1},
    {"castling mates", "8/8/8/8/4ppp1/4pkp1/8/2N1K2R w K - 0 1", "e1g1", 1},
    {"black mates on the back rank", "r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1", 1},
    {"smothered mate", "6rk/6pp/8/6N1/8/8/8/K2Q4 w - - 0 1", "g5f7", 1},
    {"knight fork wins the queen", "q3k3/8/8/3N4/8/8/8/4K3 w - - 0 1", "d5c7", 2},
};

std::unique_ptr<engine::Searcher> g_searcher = std::make_unique<engine::Searcher>();

TEST(ChessEngine, TacticsHaveOneAnswer) {
  for (const Tactic& t : kTactics) {
    engine::Position pos;
    ASSERT_EQ(pos.SetFen(t.fen), "") << t.name;
    for (int depth = t.minDepth; depth <= t.minDepth + 2; ++depth) {
      std::atomic<bool> stop{false};
      const engine::SearchResult r = g_searcher->Think(pos, depth, stop);
      EXPECT_EQ(engine::MoveText(r.best), t.answer) << t.name << " at depth " << depth;
      EXPECT_FALSE(r.stopped);
    }
  }
}

TEST(ChessEngine, MateScoresCountPlies) {
  engine::Position pos;
  ASSERT_EQ(pos.SetFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"), "");
  std::atomic<bool> stop{false};
  EXPECT_EQ(g_searcher->Think(pos, 2, stop).score, engine::kMateScore - 1);
}

std::vector<engine::Move> LegalMoves(engine::Position& pos) {
  engine::ScoredMove list[engine::kMaxMovesPerPosition];
  std::vector<engine::Move> legal;
  const int n = engine::GenerateMoves(pos, list, nullptr);
  for (int i = 0; i < n; ++i) {
    if (!pos.MakeMove(list[i].move)) continue;
    pos.TakeBack();
    legal.push_back(list[i].move);
  }
  return legal;
}

// Whether `m` mates within `moves` moves against every defence, by the move
// generator alone (no search).
bool ForcesMate(engine::Position& pos, engine::Move m, int moves) {
  if (m == engine::kNoMove || !pos.MakeMove(m)) return false;
  const std::vector<engine::Move> replies = LegalMoves(pos);
  bool forced = replies.empty() ? pos.InCheck(pos.side) : moves > 1;
  for (size_t i = 0; forced && i < replies.size(); ++i) {
    pos.MakeMove(replies[i]);
    const std::vector<engine::Move> next = LegalMoves(pos);
    forced = std::any_of(next.begin(), next.end(), [&](engine::Move n) { return ForcesMate(pos, n, moves - 1); });
    pos.TakeBack();
  }
  pos.TakeBack();
  return forced;
}

TEST(ChessEngine, MatesWhateverTheMaterial) {
  for (const CrowdedMate& c : kCrowdedMates) {
    SCOPED_TRACE(c.name);
    engine::Position pos;
    ASSERT_EQ(pos.SetFen(c.fen), "");
    if (c.moves > 1) {
      const std::vector<engine::Move> legal = LegalMoves(pos);
      ASSERT_FALSE(std::any_of(legal.begin(), legal.end(), [&](engine::Move m) { return ForcesMate(pos, m, 1); }));
    }
    const int firstDepth = 2 * c.moves - 1;
    for (int depth = firstDepth; depth <= firstDepth + 3; ++depth) {
      std::atomic<bool> stop{false};
      const engine::SearchResult r = g_searcher->Think(pos, depth, stop);
      EXPECT_TRUE(ForcesMate(pos, r.best, c.moves)) << engine::MoveText(r.best) << " at depth " << depth;
      EXPECT_EQ(r.score, engine::kMateScore - (2 * c.moves - 1)) << "at depth " << depth;
      ASSERT_FALSE(r.pv.empty());
      EXPECT_EQ(r.pv[0], r.best);
    }
  }
}

// What a search may spend on a crowded placement at depth 1 or 3 (the worst
// of 3000 random placements with a mate in one took 2.3 M nodes).
constexpr uint64_t kCrowdedNodeBudget = 4000000;

// Each placement and its colour mirror at depth 1 and 3: within the budget,
// and a mate in reach of the depth is played and scored as a mate.
TEST(ChessEngine, CrowdedPlacementsWithinTheNodeBudget) {
  for (const CrowdedPlacement& c : kCrowdedPlacements) {
    for (const std::string& fen : {std::string(c.fen), MirrorFen(c.fen)}) {
      SCOPED_TRACE(std::string(c.name) + ": " + fen);
      engine::Position pos;
      ASSERT_EQ(pos.SetFen(fen), "");
      for (int depth : {1, 3}) {
        std::atomic<bool> stop{false};
        const engine::SearchResult r = g_searcher->Think(pos, depth, stop);
        EXPECT_LE(r.nodes, kCrowdedNodeBudget) << "at depth " << depth;
        if (depth < c.seenFrom) continue;
        EXPECT_TRUE(ForcesMate(pos, r.best, c.moves)) << engine::MoveText(r.best) << " at depth " << depth;
        EXPECT_EQ(r.score, engine::kMateScore - (2 * c.moves - 1)) << "at depth " << depth;
      }
    }
  }
}

// The deepening ends with the iteration that proves a mate shortest: a mate
// in N from depth 2N-1 on, being mated in N from depth 2N on; a mate seen
// earlier (through check extensions) is searched on until then.
TEST(ChessEngine, DeepeningEndsOnceAMateIsProvenShortest) {
  struct Case {
    const char* name;
    const char* fen;
    int depth;
    int lastIteration;
    int score;
  } cases[] = {
      {"mate in one", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 10, 1, engine::kMateScore - 1},
      {"mate in one on a crowded board", kCrowdedPlacements[0].fen, 10, 1, engine::kMateScore - 1},
      {"mate in two", kCrowdedMates[2].fen, 6, 3, engine::kMateScore - 3},
      {"mated in two", "5kR1/2n2p2/p4Bp1/2pp2P1/8/5P2/P1P1PK2/1R6 b - - 0 1", 6, 4, 4 - engine::kMateScore},
      {"mated in three", "1r5k/8/8/Ppp5/K7/7r/8/8 w - b6 0 2", 7, 6, 6 - engine::kMateScore},
      {"mated already", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 5, 1, -engine::kMateScore},
      {"no mate: every iteration", "q3k3/8/8/3N4/8/8/8/4K3 w - - 0 1", 5, 5, 280},
  };
  for (const Case& c : cases) {
    engine::Position pos;
    ASSERT_EQ(pos.SetFen(c.fen), "") << c.name;
    std::atomic<bool> stop{false};
    const engine::SearchResult r = g_searcher->Think(pos, c.depth, stop);
    EXPECT_EQ(r.depth, c.lastIteration) << c.name;
    EXPECT_EQ(r.score, c.score) << c.name;
  }
}

// Crowded placements without a mate in one, where a single quiescence search
// can run for minutes: a stop set while the search is under way ends it at once.
const char* const kLongSearches[] = {
    "Q4rkr/1q2P3/6n1/1Q1pQ3/3nrP2/1Q3P2/4P1b1/KBR1Q1R1 b - - 0 1",
    "RQbQ2B1/Qn4PP/nb1Bq1k1/P1Qq1NN1/1Rp1Q1K1/bp1N2QB/1qbq1pp1/RQ1Q3Q b - - 0 1",
};

// How long a stopped search may take to end. Without the stop in the
// captures the second ran on for more than two minutes.
constexpr auto kStopBound = std::chrono::seconds(5);

TEST(ChessEngine, StopIsServedInQuiescence) {
  for (const char* fen : kLongSearches) {
    SCOPED_TRACE(fen);
    engine::Position pos;
    ASSERT_EQ(pos.SetFen(fen), "");
    std::atomic<bool> stop{false};
    auto searcher = std::make_unique<engine::Searcher>();
    std::future<engine::SearchResult> search =
        std::async(std::launch::async, [&] { return searcher->Think(pos, 10, stop); });
    ASSERT_EQ(search.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    stop = true;
    EXPECT_EQ(search.wait_for(kStopBound), std::future_status::ready);
    const engine::SearchResult r = search.get();
    EXPECT_TRUE(r.stopped);
  }
}

TEST(ChessEngine, PromotionsAndNoCastlingThroughAttack) {
  engine::ScoredMove moves[engine::kMaxMovesPerPosition];
  engine::Position pos;
  ASSERT_EQ(pos.SetFen("4k3/P7/8/8/8/8/1P6/4K3 w - - 0 1"), "");
  int promotions = 0, quiet = 0;
  const int n = engine::GenerateMoves(pos, moves, nullptr);
  for (int i = 0; i < n; ++i) {
    if (engine::MoveFlags(moves[i].move) & engine::kPromotion) ++promotions;
    if (engine::MoveText(moves[i].move) == "b2b3") ++quiet;
  }
  EXPECT_EQ(promotions, 4);
  EXPECT_EQ(quiet, 1);
  // A castling right without the rook in place generates nothing.
  ASSERT_EQ(pos.SetFen("4k3/8/8/8/8/8/8/4K3 w KQ - 0 1"), "");
  EXPECT_EQ(pos.FindMove("e1g1"), engine::kNoMove);
  // Through an attacked square, or out of check: no castling.
  ASSERT_EQ(pos.SetFen("4k3/8/8/8/8/5r2/8/4K2R w K - 0 1"), "");
  EXPECT_EQ(pos.FindMove("e1g1"), engine::kNoMove);
  ASSERT_EQ(pos.SetFen("4k3/8/8/8/4r3/8/8/4K2R w K - 0 1"), "");
  EXPECT_EQ(pos.FindMove("e1g1"), engine::kNoMove);
  ASSERT_EQ(pos.SetFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1"), "");
  EXPECT_NE(pos.FindMove("e1g1"), engine::kNoMove);
}

// The take-back stack holds kMaxPly moves; one more is refused, not written past the end.
TEST(ChessEngine, PlyStackIsBounded) {
  engine::Position pos;
  ASSERT_EQ(pos.SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), "");
  const char* shuffle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int i = 0; i < engine::kMaxPly; ++i) ASSERT_TRUE(pos.MakeMove(pos.FindMove(shuffle[i % 4]))) << i;
  engine::Position fresh = pos;
  fresh.ply = 0;  // only to find the move
  const engine::Move next = fresh.FindMove(shuffle[engine::kMaxPly % 4]);
  ASSERT_NE(next, engine::kNoMove);
  EXPECT_FALSE(pos.MakeMove(next));
  for (int i = 0; i < engine::kMaxPly; ++i) pos.TakeBack();
  EXPECT_EQ(pos.Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
}

TEST(ChessEngine, PositionsItCannotSearch) {
  struct Case {
    const char* fen;
    const char* why;
  } cases[] = {
      {"8/8/8/8/8/8/8/4K3 w - - 0 1", "each side needs exactly one king"},
      {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "each side needs exactly one king"},
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn stands on the first or last rank"},
      {"4k3/8/8/8/8/8/8/4K2p w - - 0 1", "a pawn stands on the first or last rank"},
      {"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
  };
  for (const Case& c : cases) {
    engine::Position pos;
    EXPECT_EQ(pos.SetFen(c.fen), c.why) << c.fen;
  }
}

// --- through the board and its worker thread ---

bool Load(TChessBoard& b, const char* fen) {
  FenPosition p;
  return ParseFen(fen, p) && b.SetUpPosition(p.info, 1, p.whiteToMove);
}

// Signals when the worker has left a result (without picking it up).
struct Wakeup {
  std::mutex m;
  std::condition_variable cv;
  int count = 0;
  void Attach(TChessBoard& b) {
    b.SetEngineWakeup([this] {
      std::lock_guard<std::mutex> lock(m);
      ++count;
      cv.notify_all();
    });
  }
  bool Wait(int n) {
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, std::chrono::seconds(20), [&] { return count >= n; });
  }
};

TEST(ChessComputer, PlaysTheEnginesPromotionPiece) {
  TChessBoard b;
  bool mated = false;
  b.OnMate = [&](TChessBoard*, Square, Square) { mated = true; };
  ASSERT_TRUE(Load(b, "6bq/5Ppk/6pp/8/8/8/8/K7 w - - 0 1"));
  b.set_ComputerPlaysWhite(true);
  b.MoveNow();
  EXPECT_TRUE(b.Thinking());
  ASSERT_TRUE(b.WaitForEngine(20000));
  EXPECT_FALSE(b.Thinking());
  EXPECT_EQ(b.PieceAt(S::F8), 'N');
  EXPECT_EQ(b.PromotionPiece(), 'q');
  EXPECT_TRUE(mated);
}

// The mate in one through the board and its worker thread, as a game file
// opened with the computer to move would have it.
TEST(ChessComputer, MatesOnACrowdedBoard) {
  for (const CrowdedMate& c : kCrowdedMates) {
    if (c.moves != 1) continue;
    SCOPED_TRACE(c.name);
    TChessBoard b;
    bool mated = false;
    b.OnMate = [&](TChessBoard*, Square, Square) { mated = true; };
    ASSERT_TRUE(Load(b, c.fen));
    b.set_ComputerPlaysWhite(b.WhiteToMove());
    b.set_ComputerPlaysBlack(!b.WhiteToMove());
    b.MoveNow();
    ASSERT_TRUE(b.WaitForEngine(20000));
    EXPECT_TRUE(mated);
  }
}

// Cancelling the computer on a crowded board (Stop, New Game, Back, a close)
// returns at once, plays nothing and leaves the board as it was.
TEST(ChessComputer, CancelOnACrowdedBoardReturnsAtOnce) {
  for (const char* fen : kLongSearches) {
    SCOPED_TRACE(fen);
    TChessBoard b;
    ASSERT_TRUE(Load(b, fen));
    const std::string before = b.Position();
    const bool whiteToMove = b.WhiteToMove();
    b.set_SearchDepth(10);
    b.set_ComputerPlaysWhite(whiteToMove);
    b.set_ComputerPlaysBlack(!whiteToMove);
    b.MoveNow();
    ASSERT_TRUE(b.Thinking());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The board is not touched here until the cancel has returned.
    std::future<void> cancel = std::async(std::launch::async, [&] { b.CancelThinking(); });
    EXPECT_EQ(cancel.wait_for(kStopBound), std::future_status::ready);
    cancel.get();
    EXPECT_FALSE(b.Thinking());
    EXPECT_FALSE(b.PollEngine());
    EXPECT_EQ(b.Position(), before);
    EXPECT_EQ(b.WhiteToMove(), whiteToMove);
    EXPECT_TRUE(b.GetMoveList().empty());
  }
}

TEST(ChessComputer, PlaysBothSides) {
  TChessBoard b;
  b.set_SearchDepth(2);
  b.set_ComputerPlaysWhite(true);
  b.set_ComputerPlaysBlack(true);
  b.MoveNow();
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(b.WaitForEngine(20000)) << i;
  EXPECT_EQ(b.GetMoveList().size(), 6u);
  EXPECT_TRUE(b.Thinking());
  b.CancelThinking();
  EXPECT_FALSE(b.Thinking());
}

TEST(ChessComputer, CancelPlaysNothing) {
  TChessBoard b;
  b.set_SearchDepth(10);
  const std::string before = b.Position();
  b.MoveNow();
  EXPECT_TRUE(b.Thinking());
  b.CancelThinking();
  EXPECT_FALSE(b.Thinking());
  EXPECT_FALSE(b.PollEngine());
  EXPECT_EQ(b.Position(), before);
  EXPECT_TRUE(b.WhiteToMove());
}

// A search that finished before the position changed is dropped.
TEST(ChessComputer, ResultForAnOldPositionIsDropped) {
  TChessBoard b;
  Wakeup w;
  w.Attach(b);
  b.set_SearchDepth(1);
  ASSERT_TRUE(b.Move(S::E2, S::E4));
  b.MoveNow();
  ASSERT_TRUE(w.Wait(1));
  ASSERT_TRUE(b.MoveBackward());
  EXPECT_FALSE(b.Thinking());
  b.PollEngine();
  EXPECT_TRUE(b.WhiteToMove());
  EXPECT_EQ(b.PieceAt(S::E2), 'P');
  EXPECT_EQ(b.GetMoveList().size(), 1u);
}

TEST(ChessComputer, DeclinesPositionsItCannotSearch) {
  struct Case {
    const char* fen;
  } cases[] = {{"8/8/8/8/8/8/8/4K3 w - - 0 1"}, {"4k3/8/8/8/8/8/8/4K2p w - - 0 1"}, {"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1"}};
  for (const Case& c : cases) {
    TChessBoard b;
    std::string status;
    b.OnStatusText = [&](const std::string& s) { status = s; };
    ASSERT_TRUE(Load(b, c.fen)) << c.fen;
    b.set_ComputerPlaysWhite(true);
    b.CheckComputerTurn();
    EXPECT_FALSE(b.Thinking()) << c.fen;
    EXPECT_NE(status.find("Computer cannot play this position"), std::string::npos) << c.fen;
    // Paused: the next event does not try again.
    status.clear();
    b.CheckComputerTurn();
    EXPECT_EQ(status, "") << c.fen;
  }
}

TEST(ChessComputer, NoStartWhenStalemated) {
  TChessBoard b;
  ASSERT_TRUE(Load(b, "7k/8/6Q1/8/8/8/8/K7 b - - 0 1"));
  b.set_ComputerPlaysBlack(true);
  b.MoveNow();
  EXPECT_FALSE(b.Thinking());
}

// The board refuses the engine's move (here the castling right was taken
// away while it thought): one report, then the computer pauses.
TEST(ChessComputer, RefusedMoveIsReportedOnceAndPauses) {
  TChessBoard b;
  Wakeup w;
  w.Attach(b);
  std::vector<std::string> errors;
  b.OnEngineError = [&](const std::string& text, const std::string& caption) { errors.push_back(caption + ": " + text); };
  ASSERT_TRUE(Load(b, "8/8/8/8/4ppp1/4pkp1/8/2N1K2R w K - 0 1"));
  b.set_SearchDepth(1);
  b.set_ComputerPlaysWhite(true);
  b.CheckComputerTurn();
  ASSERT_TRUE(b.Thinking());
  ASSERT_TRUE(w.Wait(1));
  b.set_CastlingAllowed(CastleSet{});
  EXPECT_TRUE(b.PollEngine());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Error: Engine tried to perform Illegal Move");
  EXPECT_FALSE(b.Thinking());
  EXPECT_TRUE(b.ComputerPaused());
  b.CheckComputerTurn();
  EXPECT_FALSE(b.Thinking());
  EXPECT_EQ(errors.size(), 1u);
  // A change of the players resumes it.
  b.set_ComputerPlaysWhite(true);
  b.CheckComputerTurn();
  EXPECT_TRUE(b.Thinking());
  b.CancelThinking();
}

// The hold on the computer: stepping through the record keeps it, a move, a
// new game or position and a change of the players lift it.
TEST(ChessComputer, PauseHoldsUntilTheGameChanges) {
  struct Case {
    const char* name;
    std::function<void(TChessBoard&)> change;
    bool lifts;
  };
  const Case cases[] = {
      {"step back", [](TChessBoard& b) { b.MoveBackward(); }, false},
      {"move", [](TChessBoard& b) { b.Move(S::E7, S::E5); }, true},
      {"new game", [](TChessBoard& b) { b.NewGame(); }, true},
      {"position", [](TChessBoard& b) { b.set_PosStr("init"); }, true},
      {"set up", [](TChessBoard& b) { b.SetUpPosition(MoveInfo(), 1, true); }, true},
      {"side to move", [](TChessBoard& b) { b.set_WhiteToMove(true); }, true},
      {"players", [](TChessBoard& b) { b.set_ComputerPlaysBlack(true); }, true},
  };
  for (const Case& c : cases) {
    TChessBoard b;
    b.set_SearchDepth(1);
    ASSERT_TRUE(b.Move(S::E2, S::E4));
    b.PauseComputer();
    b.set_ComputerPlaysWhite(true);  // a change of the players lifts it: pause again
    b.PauseComputer();
    c.change(b);
    EXPECT_EQ(b.ComputerPaused(), !c.lifts) << c.name;
    b.CancelThinking();
  }
  // A pause taken by a handler inside the move keeps the reply from starting.
  TChessBoard b;
  b.set_ComputerPlaysBlack(true);
  b.OnLegalMove = [](TChessBoard* sender, Square, Square) { sender->PauseComputer(); };
  ASSERT_TRUE(b.Move(S::E2, S::E4));
  EXPECT_FALSE(b.Thinking());
  EXPECT_TRUE(b.ComputerPaused());
}

// Stepping back in the record only looks: the computer waits there until the
// user plays from it, and goes on once the record's last position is back.
// Another hold (Stop) stays.
TEST(ChessComputer, SteppingHoldsTheComputerUntilTheRecordsEnd) {
  struct Case {
    const char* name;
    bool stopped;  // held by Stop before stepping
    std::function<void(TChessBoard&)> back, toTheEnd;
  };
  const auto backTwice = [](TChessBoard& b) {
    ASSERT_TRUE(b.MoveBackward());
    b.CheckComputerTurn();  // white to move here
    ASSERT_TRUE(b.MoveBackward());
  };
  const auto forwardTwice = [](TChessBoard& b) {
    ASSERT_TRUE(b.MoveForward());
    b.CheckComputerTurn();
    EXPECT_FALSE(b.Thinking());
    ASSERT_TRUE(b.MoveForward());
  };
  const Case cases[] = {
      {"back and forward", false, backTwice, forwardTwice},
      {"to a move and to the last", false, [](TChessBoard& b) { ASSERT_TRUE(b.GotoMove(1, false)); },
       [](TChessBoard& b) { ASSERT_TRUE(b.GotoMove(b.LastMove(), b.LastWhiteToMove())); }},
      {"stopped first", true, backTwice, forwardTwice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TChessBoard b;
    b.set_SearchDepth(10);
    for (auto [from, to] : {std::pair{S::E2, S::E4}, {S::E7, S::E5}, {S::G1, S::F3}}) ASSERT_TRUE(b.Move(from, to));
    b.set_ComputerPlaysBlack(true);  // black to move: the computer thinks
    b.CheckComputerTurn();
    ASSERT_TRUE(b.Thinking());
    if (c.stopped) b.PauseComputer();
    c.back(b);  // after 1. e4, black to move
    ASSERT_EQ(b.PieceAt(S::E7), 'p');
    ASSERT_FALSE(b.WhiteToMove());
    b.CheckComputerTurn();
    EXPECT_FALSE(b.Thinking());
    EXPECT_TRUE(b.ComputerPaused());
    c.toTheEnd(b);
    ASSERT_EQ(b.PieceAt(S::F3), 'N');
    b.CheckComputerTurn();
    EXPECT_EQ(b.Thinking(), !c.stopped);
    EXPECT_EQ(b.ComputerPaused(), c.stopped);
    b.CancelThinking();
  }
  // The user's own move from a position stepped back to lifts the hold.
  TChessBoard b;
  b.set_SearchDepth(10);
  ASSERT_TRUE(b.Move(S::E2, S::E4));
  ASSERT_TRUE(b.Move(S::E7, S::E5));
  b.set_ComputerPlaysBlack(true);
  ASSERT_TRUE(b.MoveBackward());
  ASSERT_TRUE(b.MoveBackward());
  ASSERT_TRUE(b.Move(S::D2, S::D4));
  EXPECT_FALSE(b.ComputerPaused());
  EXPECT_TRUE(b.Thinking());
  b.CancelThinking();
}

TEST(ChessComputer, SearchDepthIsClamped) {
  TChessBoard b;
  b.set_SearchDepth(0);
  EXPECT_EQ(b.SearchDepth(), 1);
  b.set_SearchDepth(12);
  EXPECT_EQ(b.SearchDepth(), 10);
}

// After a threefold repetition the computer does not start.
TEST(ChessComputer, NoStartAfterThreefold) {
  TChessBoard b;
  for (int i = 0; i < 2; ++i)
    for (auto [from, to] : {std::pair{S::G1, S::F3}, {S::G8, S::F6}, {S::F3, S::G1}, {S::F6, S::G8}})
      ASSERT_TRUE(b.Move(from, to));
  ASSERT_TRUE(b.CheckForThreefoldPosition());
  b.set_ComputerPlaysWhite(true);
  b.MoveNow();
  EXPECT_FALSE(b.Thinking());
}

}  // namespace

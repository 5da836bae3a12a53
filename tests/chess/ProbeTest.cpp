// chess-probe's front doors: perft, legal and the UCI loop; and the engine
// behind them on free placements with more moves than any game reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "chess/BoardPerft.h"
#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/Search.h"
#include "support/RunTool.h"
#include "support/UciPipe.h"
#include "CrowdedMates.h"

namespace {

// What `chess-probe ARGS...` prints, with `input` on its stdin.
std::string Probe(const std::vector<std::string>& args, const std::string& input = "") {
  ToolRun run = RunTool(BuildProgram("chess-probe"), args, nullptr, input);
  return run.out + run.err;
}

TEST(ChessProbe, PerftThroughEngineAndBoard) {
  const std::string fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  EXPECT_NE(Probe({"perft", fen, "2"}).find("\"nodes\":2039"), std::string::npos);
  EXPECT_NE(Probe({"perft", fen, "2", "--board"}).find("\"nodes\":2039"), std::string::npos);
  EXPECT_NE(Probe({"perft", "nonsense", "2"}).find("\"error\""), std::string::npos);
}

TEST(ChessProbe, LegalReportsMate) {
  const std::string out = Probe({"legal", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"});
  EXPECT_NE(out.find("\"count\":0"), std::string::npos) << out;
  EXPECT_NE(out.find("\"mate\":true"), std::string::npos) << out;
}

TEST(ChessProbe, UciPlaysFromAPosition) {
  const std::string out =
      Probe({"uci"}, "uci\nisready\nposition fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo depth 3\n");
  EXPECT_NE(out.find("uciok"), std::string::npos) << out;
  EXPECT_NE(out.find("readyok"), std::string::npos) << out;
  EXPECT_NE(out.find("score mate 1"), std::string::npos) << out;
  EXPECT_NE(out.find("bestmove a1a8"), std::string::npos) << out;
  // The losing side's scores: mated in one move, and mated already.
  const std::string losing = Probe({"uci"}, "position fen k7/8/1K6/8/8/8/8/7R b - - 0 1\ngo depth 4\n");
  EXPECT_NE(losing.find("score mate -1"), std::string::npos) << losing;
  const std::string mated = Probe({"uci"}, "position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo depth 3\n");
  EXPECT_NE(mated.find("score mate 0 "), std::string::npos) << mated;
  EXPECT_EQ(mated.find("mate -0"), std::string::npos) << mated;
  EXPECT_NE(mated.find("bestmove 0000"), std::string::npos) << mated;
  const std::string moves = Probe({"uci"}, "position startpos moves e2e4 e7e5 g1f3\nd\n");
  EXPECT_NE(moves.find("Fen: rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 1"), std::string::npos)
      << moves;
}

// A GUI's session: an unbounded search ("go infinite", or "go" with no limit)
// answers only after "stop", however early its deepening ends, and a "quit" or
// the end of input ends it; a search with a limit (depth, move time, nodes)
// answers by itself, also when the input ends while it runs. "go mate N"
// answers by itself once it finds a mate within N moves; until then it
// searches on like "go infinite". Whatever ends a search before it has scored
// a move, the answer is a move a search scored.
TEST(ChessProbe, UciAnswersAnUnboundedSearchOnlyWhenAsked) {
  const std::string mateInOne = "fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
  const std::string mateInTwo = "fen k7/8/2K5/8/8/8/8/7R w - - 0 1";
  // Only the knight mates; the first move generated takes on b8.
  const std::string knightMate = "fen bn6/kpP5/p7/8/8/8/8/7K w - - 0 1";
  // After the promotion black has one move.
  const std::string capitalPromotion = "fen 7k/4P1pp/8/8/8/K7/8/5r2 w - - 0 1 moves e7e8Q";
  enum class End { kStop, kQuit, kEndOfInput };
  struct Case {
    const char* name;
    std::string position;
    const char* go;
    bool byItself;  // answers without "stop"
    End end;
    const char* best;              // the move, where there is only one good one
    long maxNodes = 0;             // the node count no reported iteration passes (0: no limit)
    const char* seen = "info depth 1 ";  // before an unanswered search is asked "isready"
  } cases[] = {
      {"infinite, mate in one, stop", mateInOne, "go infinite", false, End::kStop, "a1a8"},
      {"infinite, mate in one, quit", mateInOne, "go infinite", false, End::kQuit, nullptr},
      {"infinite, mate in one, end of input", mateInOne, "go infinite", false, End::kEndOfInput, "a1a8"},
      {"no limit, mate in one, stop", mateInOne, "go", false, End::kStop, "a1a8"},
      {"infinite, start, stop", "startpos", "go infinite", false, End::kStop, nullptr},
      {"infinite, start, quit", "startpos", "go infinite", false, End::kQuit, nullptr},
      {"depth, mate in one", mateInOne, "go depth 3", true, End::kStop, "a1a8"},
      {"move time, mate in one", mateInOne, "go movetime 600000", true, End::kStop, "a1a8"},
      {"nodes, start", "startpos", "go nodes 20000", true, End::kStop, nullptr, 20000},
      {"nodes, start, end of input at once", "startpos", "go nodes 1000", true, End::kEndOfInput, nullptr, 1000},
      {"nodes, mate in one", mateInOne, "go nodes 5000", true, End::kStop, "a1a8", 5000},
      {"mate 2, mate in one", mateInOne, "go mate 2", true, End::kStop, "a1a8"},
      {"mate 2, mate in two", mateInTwo, "go mate 2", true, End::kStop, nullptr},
      // The mate in two is proven at depth 3, and is not what was asked for.
      {"mate 1, mate in two, stop", mateInTwo, "go mate 1", false, End::kStop, nullptr, 0, "info depth 3 "},
      {"mate 2, start, stop", "startpos", "go mate 2", false, End::kStop, nullptr},
      {"mate 2, start, end of input", "startpos", "go mate 2", false, End::kEndOfInput, nullptr},
      {"mate 2 infinite, mate in one, stop", mateInOne, "go mate 2 infinite", false, End::kStop, "a1a8"},
      // White to move: black's clock says nothing of this search.
      {"the other side's clock, start, end of input", "startpos", "go btime 1000", false, End::kEndOfInput, nullptr},
      {"a move time below zero, start", "startpos", "go movetime -5", true, End::kStop, nullptr},
      // Limits that end the search before its first iteration.
      {"nodes 1, mate in one", mateInOne, "go nodes 1", true, End::kStop, "a1a8", 1},
      {"nodes 10, mate in one", mateInOne, "go nodes 10", true, End::kStop, "a1a8", 10},
      {"move time 0, mate in one", mateInOne, "go movetime 0", true, End::kStop, "a1a8"},
      // Piped: the input ends at once and stops the search for the mate.
      {"mate 1, knight mate, end of input at once", knightMate, "go mate 1", true, End::kEndOfInput, "c7c8n"},
      {"a capital promotion letter", capitalPromotion, "go depth 1", true, End::kStop, "f1f8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UciPipe engine;
    ASSERT_TRUE(engine.Start(BuildProgram("chess-probe"), {"uci"}));
    std::vector<std::string> said;
    auto hear = [&](const std::string& prefix) {
      auto lines = engine.ReadUntil(prefix);
      if (lines) said.insert(said.end(), lines->begin(), lines->end());
      return lines.has_value();
    };
    auto bestMoves = [&] {
      std::vector<std::string> moves;
      for (const std::string& line : said)
        if (line.rfind("bestmove ", 0) == 0) moves.push_back(line.substr(9));
      return moves;
    };
    engine.Send("position " + c.position);
    engine.Send(c.go);
    if (c.byItself && c.end == End::kEndOfInput) {
      // The input ends while the search runs: it goes on to its limit.
    } else if (c.byItself) {
      ASSERT_TRUE(hear("bestmove ")) << "a search with a limit answers by itself";
    } else {
      ASSERT_TRUE(hear(c.seen));
      engine.Send("isready");
      ASSERT_TRUE(hear("readyok"));
      EXPECT_EQ(bestMoves(), std::vector<std::string>{}) << "answered before it was asked";
    }
    switch (c.end) {
      case End::kStop:
        engine.Send("stop");
        if (!c.byItself) {
          EXPECT_TRUE(hear("bestmove "));
        }
        engine.Send("isready");  // after all that "stop" brings
        EXPECT_TRUE(hear("readyok"));
        engine.Send("quit");
        break;
      case End::kQuit:
        engine.Send("quit");  // the input stays open: the quit alone ends it
        break;
      case End::kEndOfInput:
        engine.CloseInput();
        break;
    }
    std::vector<std::string> rest;
    EXPECT_TRUE(engine.WaitForEnd(10, rest)) << "still running";
    said.insert(said.end(), rest.begin(), rest.end());
    const std::vector<std::string> moves = bestMoves();
    if (c.end == End::kQuit) {
      EXPECT_LE(moves.size(), 1u);
    } else {
      ASSERT_EQ(moves.size(), 1u);
      if (c.best) {
        EXPECT_EQ(moves[0], c.best);
      }
    }
    if (c.maxNodes > 0) {
      for (const std::string& line : said) {
        const size_t at = line.find(" nodes ");
        if (line.rfind("info depth ", 0) != 0 || at == std::string::npos) continue;
        EXPECT_LE(std::stol(line.substr(at + 7)), c.maxNodes) << line;
      }
    }
  }
}

// On a board whose material lead passes the mate score, a found mate is
// reported in moves for the side that mates, and a side is never "mated"
// while it still has a move.
TEST(ChessProbe, UciScoresMatesWhateverTheMaterial) {
  auto infoLines = [](const std::string& out) {
    std::vector<std::string> lines;
    for (size_t at = out.find("info depth "); at != std::string::npos; at = out.find("info depth ", at + 1))
      lines.push_back(out.substr(at, out.find('\n', at) - at));
    return lines;
  };
  for (const chess_test::CrowdedMate& c : chess_test::kCrowdedMates) {
    SCOPED_TRACE(c.name);
    const std::string out = Probe({"uci"}, "position fen " + std::string(c.fen) + "\ngo depth 4\n");
    const std::vector<std::string> lines = infoLines(out);
    // The iteration that proves the mate shortest is the last one.
    ASSERT_EQ(lines.size(), size_t(2 * c.moves - 1)) << out;
    EXPECT_NE(lines.back().find(" score mate " + std::to_string(c.moves) + " "), std::string::npos) << out;
    EXPECT_EQ(out.find("mate 0"), std::string::npos) << out;
    EXPECT_EQ(out.find("bestmove 0000"), std::string::npos) << out;
  }
  // The side without the material, to move: mated in two moves after its best.
  const std::string losing = Probe({"uci"}, "position fen 7k/5ppp/8/r7/8/8/QQQQQQQQ/KQQQQQQ1 b - - 0 1\ngo depth 4\n");
  EXPECT_NE(losing.find("info depth 4 score mate -2 "), std::string::npos) << losing;
  EXPECT_EQ(losing.find("mate 0"), std::string::npos) << losing;
  EXPECT_EQ(losing.find("bestmove 0000"), std::string::npos) << losing;
}

// Every list of moves has room for these: the engine agrees with the board's
// rules on the count, the leaves at depth 2, each move's text and a search.
TEST(ChessProbe, CrowdedPlacementsKeepEveryMove) {
  struct Case {
    const char* name;
    const char* fen;
    int legal;         // the board's count
    uint64_t depth2;   // perft --board
  } cases[] = {
      {"26 queens", "knQQQQQQ/ppQ4Q/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1", 263, 254},
      {"26 queens, colours swapped", "qqqqqqqk/q6q/q6q/q6q/q6q/qq5q/PPq4q/KNqqqqqq b - - 0 1", 263, 254},
      {"knights and rooks", "k2r3N/1n4RN/N2NN2N/N2NN2N/N2NN2N/N2NN2R/R4R2/NRR3RK w - - 0 1", 142, 1604},
  };
  auto searcher = std::make_unique<engine::Searcher>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FenPosition parsed;
    TChessBoard board;
    ASSERT_TRUE(ParseFen(c.fen, parsed));
    ASSERT_TRUE(board.SetUpPosition(parsed.info, 1, parsed.whiteToMove));
    std::vector<std::string> boardMoves;
    for (const BoardMove& m : BoardLegalMoves(board)) boardMoves.push_back(BoardMoveText(m));
    ASSERT_EQ(int(boardMoves.size()), c.legal);

    engine::Position pos;
    ASSERT_EQ(pos.SetFen(c.fen), "");
    EXPECT_EQ(engine::Perft(pos, 1), uint64_t(c.legal));
    EXPECT_EQ(engine::Perft(pos, 2), c.depth2);
    for (const std::string& text : boardMoves) {
      const engine::Move m = pos.FindMove(text);
      EXPECT_EQ(m == engine::kNoMove ? "none" : engine::MoveText(m), text);
    }
    // The same count, moves and check flags as the board's listing.
    auto fromCount = [](const std::string& out) {
      const size_t at = out.find("\"count\":");
      return at == std::string::npos ? out : out.substr(at);
    };
    const std::string listed = fromCount(Probe({"legal", c.fen, "--engine"}));
    EXPECT_EQ(listed.rfind("\"count\":" + std::to_string(c.legal) + ",", 0), 0u) << listed;
    EXPECT_EQ(listed, fromCount(Probe({"legal", c.fen})));

    std::atomic<bool> stop{false};
    const engine::SearchResult r = searcher->Think(pos, 2, stop);
    EXPECT_TRUE(r.depth == 2 || (r.depth == 1 && engine::IsMateScore(r.score))) << r.depth;
    EXPECT_NE(pos.FindMove(engine::MoveText(r.best)), engine::kNoMove) << engine::MoveText(r.best);
  }
}

}  // namespace

// chess-probe's front doors: perft, legal and the UCI loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunTool.h"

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
  const std::string moves = Probe({"uci"}, "position startpos moves e2e4 e7e5 g1f3\nd\n");
  EXPECT_NE(moves.find("Fen: rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 1"), std::string::npos)
      << moves;
}

}  // namespace

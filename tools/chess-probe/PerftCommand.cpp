#include <chrono>
#include <cstdlib>

#include "chess/BoardPerft.h"
#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/MoveGen.h"
#include "common/Probe.h"

// chess-probe perft FEN DEPTH [--board] [--divide]: leaf count of the legal
// move tree, by the engine's generator or through the board's rules.
namespace {

using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Fail(const std::string& why) {
  JsonLine().Str("error", why).Print();
  return 1;
}

int RunBoard(const std::string& fen, int depth, bool divide) {
  FenPosition parsed;
  if (!ParseFen(fen, parsed)) return Fail("bad FEN");
  TChessBoard board;
  if (!board.SetUpPosition(parsed.info, 1, parsed.whiteToMove)) return Fail("the board refuses this position");
  const auto start = Clock::now();
  uint64_t total = 0;
  if (divide && depth > 0) {
    for (const BoardMove& m : BoardLegalMoves(board)) {
      if (!board.Move(m.from, m.to, m.promotion)) continue;
      uint64_t n = BoardPerft(board, depth - 1);
      board.MoveBackward();
      JsonLine().Str("move", BoardMoveText(m)).Int("nodes", int64_t(n)).Print();
      total += n;
    }
  } else {
    total = BoardPerft(board, depth);
  }
  const double ms = MillisSince(start);
  JsonLine().Str("fen", fen).Str("generator", "board").Int("depth", depth).Int("nodes", int64_t(total))
      .Num("ms", ms).Num("nps", ms > 0 ? total / ms * 1000.0 : 0).Print();
  return 0;
}

int RunEngine(const std::string& fen, int depth, bool divide) {
  engine::Position pos;
  const std::string why = pos.SetFen(fen);
  if (!why.empty()) return Fail(why);
  const auto start = Clock::now();
  uint64_t total = 0;
  if (divide && depth > 0) {
    engine::ScoredMove moves[engine::kMaxMovesPerPosition];
    const int n = engine::GenerateMoves(pos, moves, nullptr);
    for (int i = 0; i < n; ++i) {
      if (!pos.MakeMove(moves[i].move)) continue;
      uint64_t count = engine::Perft(pos, depth - 1);
      pos.TakeBack();
      JsonLine().Str("move", engine::MoveText(moves[i].move)).Int("nodes", int64_t(count)).Print();
      total += count;
    }
  } else {
    total = engine::Perft(pos, depth);
  }
  const double ms = MillisSince(start);
  JsonLine().Str("fen", fen).Str("generator", "engine").Int("depth", depth).Int("nodes", int64_t(total))
      .Num("ms", ms).Num("nps", ms > 0 ? total / ms * 1000.0 : 0).Print();
  return 0;
}

int Run(const ProbeArgs& in) {
  ProbeArgs args = in;
  const bool board = TakeFlag(args, "--board");
  const bool divide = TakeFlag(args, "--divide");
  if (args.size() != 2) return Fail("usage: perft FEN DEPTH [--board] [--divide]");
  const int depth = std::atoi(args[1].c_str());
  if (depth < 0 || depth > 12) return Fail("depth must be 0..12");
  return board ? RunBoard(args[0], depth, divide) : RunEngine(args[0], depth, divide);
}

}  // namespace

static ProbeCommand reg("perft", "perft FEN DEPTH [--board] [--divide]  count the legal move tree", Run);

#include <algorithm>

#include "chess/BoardPerft.h"
#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/MoveGen.h"
#include "common/Probe.h"

// chess-probe legal FEN [--engine]: the legal moves (sorted) and whether the
// side to move is in check, mated or stalemated.
namespace {

int Run(const ProbeArgs& in) {
  ProbeArgs args = in;
  const bool useEngine = TakeFlag(args, "--engine");
  if (args.size() != 1) {
    JsonLine().Str("error", "usage: legal FEN [--engine]").Print();
    return 1;
  }
  std::vector<std::string> moves;
  bool check = false;
  if (useEngine) {
    engine::Position pos;
    const std::string why = pos.SetFen(args[0]);
    if (!why.empty()) {
      JsonLine().Str("error", why).Print();
      return 1;
    }
    engine::ScoredMove list[engine::kMaxMovesPerPosition];
    const int n = engine::GenerateMoves(pos, list, nullptr);
    for (int i = 0; i < n; ++i) {
      if (!pos.MakeMove(list[i].move)) continue;
      pos.TakeBack();
      moves.push_back(engine::MoveText(list[i].move));
    }
    check = pos.InCheck(pos.side);
  } else {
    FenPosition parsed;
    TChessBoard board;
    if (!ParseFen(args[0], parsed) || !board.SetUpPosition(parsed.info, 1, parsed.whiteToMove)) {
      JsonLine().Str("error", "bad FEN").Print();
      return 1;
    }
    for (const BoardMove& m : BoardLegalMoves(board)) moves.push_back(BoardMoveText(m));
    check = parsed.whiteToMove ? board.WhiteInCheckAfter(Square::None, Square::None)
                               : board.BlackInCheckAfter(Square::None, Square::None);
  }
  std::sort(moves.begin(), moves.end());
  std::vector<std::string> quoted;
  for (const auto& m : moves) quoted.push_back(JsonQuote(m));
  JsonLine()
      .Str("fen", args[0])
      .Str("generator", useEngine ? "engine" : "board")
      .Int("count", int64_t(moves.size()))
      .Raw("moves", JsonArray(quoted))
      .Bool("check", check)
      .Bool("mate", check && moves.empty())
      .Bool("stalemate", !check && moves.empty())
      .Print();
  return 0;
}

}  // namespace

static ProbeCommand reg("legal", "legal FEN [--engine]      legal moves, check, mate, stalemate", Run);

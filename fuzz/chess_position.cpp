// Game files (*.chs) are assigned to the board's Position text as they
// stand; FEN text reaches the tools. Neither may crash the board or engine,
// and from one FEN both find the same legal moves.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chess/BoardPerft.h"
#include "chess/ChessBoard.h"
#include "chess/Fen.h"
#include "chess/MoveGen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static TChessBoard* board = new TChessBoard;  // one worker thread for the whole run
  board->set_PosStr(text);
  if (board->Position().size() != 64) std::abort();
  for (char c : board->Position())
    if (!std::strchr(" PNBRQKpnbrqk", c) || c == 0) std::abort();
  BoardLegalMoves(*board);
  engine::Position pos;
  if (pos.SetUp(board->Position().c_str(), board->WhiteToMove(), 15, -1).empty()) engine::Perft(pos, 2);

  FenPosition fen;
  if (ParseFen(text, fen) && board->SetUpPosition(fen.info, 1, fen.whiteToMove)) {
    BoardPerft(*board, 1);
    engine::Position fromFen;
    if (fromFen.SetFen(text).empty()) {
      engine::Perft(fromFen, 2);
      // Where both take the position, the engine's legal moves are the board's.
      std::vector<std::string> boardMoves, engineMoves;
      for (const BoardMove& m : BoardLegalMoves(*board)) boardMoves.push_back(BoardMoveText(m));
      engine::ScoredMove list[engine::kMaxMovesPerPosition];
      const int n = engine::GenerateMoves(fromFen, list, nullptr);
      for (int i = 0; i < n; ++i) {
        if (!fromFen.MakeMove(list[i].move)) continue;
        fromFen.TakeBack();
        engineMoves.push_back(engine::MoveText(list[i].move));
      }
      std::sort(boardMoves.begin(), boardMoves.end());
      std::sort(engineMoves.begin(), engineMoves.end());
      if (boardMoves != engineMoves) std::abort();
    }
  }
  board->NewGame();
  return 0;
}

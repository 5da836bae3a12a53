#include "chess/BoardPerft.h"

#include "chess/ChessBoard.h"

std::vector<BoardMove> BoardLegalMoves(TChessBoard& board) {
  std::vector<BoardMove> moves;
  for (int f = 1; f <= 64; ++f) {
    for (int t = 1; t <= 64; ++t) {
      const Square from = Square(f), to = Square(t);
      if (!board.MoveIsLegal(from, to)) continue;
      const char p = board.PieceAt(from);
      const int rank = SquareRank(to);
      if ((p == 'P' && rank == 8) || (p == 'p' && rank == 1)) {
        for (char promo : {'q', 'r', 'b', 'n'}) moves.push_back({from, to, promo});
      } else {
        moves.push_back({from, to, 0});
      }
    }
  }
  return moves;
}

std::string BoardMoveText(const BoardMove& m) {
  std::string s;
  for (Square sq : {m.from, m.to}) {
    s += char('a' + SquareFile(sq) - 1);
    s += char('0' + SquareRank(sq));
  }
  if (m.promotion) s += m.promotion;
  return s;
}

uint64_t BoardPerft(TChessBoard& board, int depth) {
  if (depth <= 0) return 1;
  const std::vector<BoardMove> moves = BoardLegalMoves(board);
  if (depth == 1) return moves.size();
  uint64_t nodes = 0;
  for (const BoardMove& m : moves) {
    if (!board.Move(m.from, m.to, m.promotion)) continue;
    nodes += BoardPerft(board, depth - 1);
    board.MoveBackward();
  }
  return nodes;
}

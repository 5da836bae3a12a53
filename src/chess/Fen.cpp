#include "chess/Fen.h"

#include <cstring>
#include <sstream>

#include "chess/ChessBoard.h"

bool ParseFen(const std::string& fen, FenPosition& out) {
  std::istringstream in(fen);
  std::string placement, side = "w", castling = "-", ep = "-";
  int halfMoves = 0, moveNumber = 1;
  in >> placement >> side >> castling >> ep >> halfMoves >> moveNumber;
  MoveInfo info;
  int sq = 1;
  for (char c : placement) {
    if (c == '/') continue;
    if (c >= '1' && c <= '8') {
      for (int k = 0; k < c - '0'; ++k) {
        if (sq > 64) return false;
        info.board[sq++] = ' ';
      }
    } else if (std::strchr(kPieceLetters, c) && c != 0 && sq <= 64) {
      info.board[sq++] = c;
    } else {
      return false;
    }
  }
  if (sq != 65 || (side != "w" && side != "b")) return false;
  info.castling = CastleSet{};
  for (char c : castling) {
    if (c == 'K') info.castling.Include(CanStillCastle::WhiteKingSide);
    else if (c == 'Q') info.castling.Include(CanStillCastle::WhiteQueenSide);
    else if (c == 'k') info.castling.Include(CanStillCastle::BlackKingSide);
    else if (c == 'q') info.castling.Include(CanStillCastle::BlackQueenSide);
    else if (c != '-') return false;
  }
  info.enPassant = Square::None;
  if (ep != "-") {
    if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] < '1' || ep[1] > '8') return false;
    info.enPassant = SquareAt(ep[0] - 'a' + 1, ep[1] - '0');
  }
  out.info = info;
  out.whiteToMove = side == "w";
  out.moveNumber = moveNumber > 0 ? moveNumber : 1;
  return true;
}

std::string BoardFen(const TChessBoard& board) {
  std::string out;
  for (int rank = 8; rank >= 1; --rank) {
    int empty = 0;
    for (int file = 1; file <= 8; ++file) {
      char c = board.PieceAt(SquareAt(file, rank));
      if (c == ' ') {
        ++empty;
        continue;
      }
      if (empty) out += char('0' + empty);
      empty = 0;
      out += c;
    }
    if (empty) out += char('0' + empty);
    if (rank > 1) out += '/';
  }
  out += board.WhiteToMove() ? " w " : " b ";
  std::string c;
  CastleSet cs = board.CastlingAllowed();
  if (cs.Contains(CanStillCastle::WhiteKingSide)) c += 'K';
  if (cs.Contains(CanStillCastle::WhiteQueenSide)) c += 'Q';
  if (cs.Contains(CanStillCastle::BlackKingSide)) c += 'k';
  if (cs.Contains(CanStillCastle::BlackQueenSide)) c += 'q';
  out += c.empty() ? "-" : c;
  out += ' ';
  Square ep = board.EnPassant();
  if (ep == Square::None) {
    out += '-';
  } else {
    out += char('a' + SquareFile(ep) - 1);
    out += char('0' + SquareRank(ep));
  }
  return out;
}

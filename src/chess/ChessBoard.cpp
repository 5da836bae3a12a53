#include "chess/ChessBoard.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "chess/ChessThread.h"

namespace {

constexpr const char* kPlaceable = " PNBRQKpnbrqk";
constexpr const char* kPromotionPieces = "NBRQnbrq";
constexpr const char* kEngineDeclinedText = "Computer cannot play this position: ";

bool OnBoard(Square s) { return SquareIndex(s) >= 1 && SquareIndex(s) <= 64; }
bool IsPromotionPiece(char c) { return c != 0 && std::strchr(kPromotionPieces, c) != nullptr; }
bool IsPlaceable(char c) { return c != 0 && std::strchr(kPlaceable, c) != nullptr; }

char At(const char* board, int file, int rank) {
  Square s = SquareAt(file, rank);
  return s == Square::None ? '\0' : board[SquareIndex(s)];
}

// Whether the king of that colour stands attacked on this board text. A
// board without that king is not in check.
bool KingAttackedOn(const char* b, bool whiteKing) {
  const char king = whiteKing ? 'K' : 'k';
  int s = 1;
  while (s <= 64 && b[s] != king) ++s;
  if (s > 64) return false;
  const int f = SquareFile(Square(s)), r = SquareRank(Square(s));
  const char pawn = whiteKing ? 'p' : 'P', knight = whiteKing ? 'n' : 'N', bishop = whiteKing ? 'b' : 'B';
  const char rook = whiteKing ? 'r' : 'R', queen = whiteKing ? 'q' : 'Q', enemyKing = whiteKing ? 'k' : 'K';
  const int pawnRank = whiteKing ? r + 1 : r - 1;
  if (At(b, f - 1, pawnRank) == pawn || At(b, f + 1, pawnRank) == pawn) return true;
  static const int kKnight[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (const auto& d : kKnight)
    if (At(b, f + d[0], r + d[1]) == knight) return true;
  static const int kLines[8][3] = {{1, 1, 1}, {1, -1, 1}, {-1, 1, 1}, {-1, -1, 1},
                                   {1, 0, 0},  {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
  for (const auto& d : kLines) {
    const bool diagonal = d[2] != 0;
    for (int k = 1; k <= 7; ++k) {
      const char c = At(b, f + k * d[0], r + k * d[1]);
      if (c == '\0') break;  // off the board
      if (c == ' ') continue;
      if (c == queen || c == (diagonal ? bishop : rook) || (c == enemyKing && k == 1)) return true;
      break;
    }
  }
  return false;
}

int NiceOf(ThreadPriority p) {
  switch (p) {
    case ThreadPriority::tpIdle: return 19;
    case ThreadPriority::tpLowest: return 10;
    case ThreadPriority::tpLower: return 5;
    default: return 0;
  }
}

}  // namespace

TChessBoard::TChessBoard() {
  std::memcpy(FBoard, kStartBoardText, sizeof FBoard);
  RefreshPosition();
  FThread = std::make_unique<ChessThread>(FSearchDepth);
  FThread->SetNice(NiceOf(FThinkingPriority));
}

TChessBoard::~TChessBoard() {
  CancelThinking();
  FThread.reset();
}

int TChessBoard::ColorOfPieceChar(char c) {
  if (c >= 'B' && c <= 'R') return 1;
  if (c >= 'b' && c <= 'r') return 0;
  return -1;
}

int TChessBoard::ColorOfSquare(Square s) {
  const int i = SquareIndex(s);
  return (i % 2) ^ (((i - 1) / 8) % 2);
}

void TChessBoard::Promotion(Square, Square, char& newPiece) {
  if (!IsPromotionPiece(newPiece)) newPiece = 'q';
  FPromotionPiece = newPiece;
}

// --- helpers ---------------------------------------------------------------

void TChessBoard::RefreshPosition() { FPosition.assign(FBoard + 1, 64); }

void TChessBoard::Redraw(Square s) {
  if (OnRedrawSquare) OnRedrawSquare(s);
}

void TChessBoard::Repaint() {
  if (OnRepaint) OnRepaint();
}

void TChessBoard::Status(const std::string& text) {
  if (OnStatusText) OnStatusText(text);
}

void TChessBoard::PlacePiece(Square s, char piece) {
  FBoard[SquareIndex(s)] = piece;
  Redraw(s);
}

void TChessBoard::StoreCurrent(MoveInfo& e) const {
  std::memcpy(e.board, FBoard, sizeof e.board);
  e.castling = FCastlingAllowed;
  e.enPassant = FEnPassant;
}

void TChessBoard::StoreRecordPosition() {
  MoveInfo& e = FHistory[RecordIndex(FCurrentMove, FWhiteToMove)];
  StoreCurrent(e);
  e.from = e.to = Square::None;
}

bool TChessBoard::RecordFull() const { return FCurrentMove >= kMaxMoveNumber && !FWhiteToMove; }

bool TChessBoard::InRecord(int n, bool white) const {
  if (n > FLastMove || n < FFirstMove) return false;
  if (n == FLastMove && FLastWhiteToMove && !white) return false;
  if (n == FFirstMove && !FFirstWhiteToMove && white) return false;
  return true;
}

// The en-passant square counts only where a pawn of the other side has just
// skipped it: rank 6 with white to move, rank 3 with black.
bool TChessBoard::EnPassantUsable() const {
  if (FEnPassant == Square::None || SquareIndex(FEnPassant) > 64) return false;
  const int i = SquareIndex(FEnPassant);
  if (FWhiteToMove) return SquareRank(FEnPassant) == 6 && FBoard[i + 8] == 'p';
  return SquareRank(FEnPassant) == 3 && FBoard[i - 8] == 'P';
}

bool TChessBoard::IsEnPassantCapture(Square from, Square to) const {
  const char p = FBoard[SquareIndex(from)];
  return (p == 'P' || p == 'p') && to == FEnPassant && SquareFile(from) != SquareFile(to) && EnPassantUsable();
}

bool TChessBoard::KingAttackedAfter(bool whiteKing, Square from, Square to) const {
  char copy[kBoardTextSize];
  std::memcpy(copy, FBoard, sizeof copy);
  if (OnBoard(from) && OnBoard(to) && from != to) {
    // The pawn taken en passant leaves the board as well.
    if (IsEnPassantCapture(from, to)) copy[SquareIndex(to) + (FBoard[SquareIndex(from)] == 'P' ? 8 : -8)] = ' ';
    copy[SquareIndex(to)] = copy[SquareIndex(from)];
    copy[SquareIndex(from)] = ' ';
  }
  return KingAttackedOn(copy, whiteKing);
}

bool TChessBoard::WhiteInCheckAfter(Square from, Square to) const { return KingAttackedAfter(true, from, to); }
bool TChessBoard::BlackInCheckAfter(Square from, Square to) const { return KingAttackedAfter(false, from, to); }

// --- movement rules ---------------------------------------------------------

bool TChessBoard::CheckLegalPawnMove(Square from, Square to) const {
  if (!OnBoard(from) || !OnBoard(to)) return false;
  const char p = FBoard[SquareIndex(from)];
  const bool white = p == 'P';
  const int ff = SquareFile(from), fr = SquareRank(from), tf = SquareFile(to), tr = SquareRank(to);
  const int d = std::abs(tf - ff);
  const int dir = white ? 1 : -1;
  const char target = FBoard[SquareIndex(to)];
  if (tr == fr + dir) {
    if (d == 0) return target == ' ';
    if (d == 1) return ColorOfPieceChar(target) == (white ? 0 : 1) || (to == FEnPassant && EnPassantUsable());
    return false;
  }
  const int startRank = white ? 2 : 7;
  if (d == 0 && fr == startRank && tr == startRank + 2 * dir) {
    const Square between = SquareAt(ff, fr + dir);
    return target == ' ' && FBoard[SquareIndex(between)] == ' ';
  }
  return false;
}

bool TChessBoard::CheckLegalKnightMove(Square from, Square to) const {
  if (!OnBoard(from) || !OnBoard(to)) return false;
  const int dx = std::abs(SquareFile(to) - SquareFile(from)), dy = std::abs(SquareRank(to) - SquareRank(from));
  return (dx == 2 && dy == 1) || (dx == 1 && dy == 2);
}

namespace {
// Walks the given directions from `from`; `to` is reachable when it is met
// before any piece and holds no piece of the mover's colour.
bool SlideReaches(const char* b, Square from, Square to, const int (*dirs)[2], int count) {
  const int mover = TChessBoard::ColorOfPieceChar(b[SquareIndex(from)]);
  const int f = SquareFile(from), r = SquareRank(from);
  for (int i = 0; i < count; ++i) {
    for (int k = 1; k <= 7; ++k) {
      const Square s = SquareAt(f + k * dirs[i][0], r + k * dirs[i][1]);
      if (s == Square::None) break;
      const char c = b[SquareIndex(s)];
      if (s == to) return c == ' ' || TChessBoard::ColorOfPieceChar(c) != mover;
      if (c != ' ') break;
    }
  }
  return false;
}
constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kStraights[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
}  // namespace

bool TChessBoard::CheckLegalBishopMove(Square from, Square to) const {
  if (!OnBoard(from) || !OnBoard(to)) return false;
  return SlideReaches(FBoard, from, to, kDiagonals, 4);
}

bool TChessBoard::CheckLegalRookMove(Square from, Square to) const {
  if (!OnBoard(from) || !OnBoard(to)) return false;
  return SlideReaches(FBoard, from, to, kStraights, 4);
}

bool TChessBoard::CheckLegalQueenMove(Square from, Square to) const {
  return CheckLegalBishopMove(from, to) || CheckLegalRookMove(from, to);
}

bool TChessBoard::CanCastle(bool white, bool kingSide) const {
  using S = Square;
  const char rook = white ? 'R' : 'r';
  const CanStillCastle right = white ? (kingSide ? CanStillCastle::WhiteKingSide : CanStillCastle::WhiteQueenSide)
                                     : (kingSide ? CanStillCastle::BlackKingSide : CanStillCastle::BlackQueenSide);
  if (!FCastlingAllowed.Contains(right)) return false;
  const S kingSq = white ? S::E1 : S::E8;
  if (FBoard[SquareIndex(kingSq)] != (white ? 'K' : 'k')) return false;
  auto blank = [&](S s) { return FBoard[SquareIndex(s)] == ' '; };
  auto attackedAt = [&](S s) { return KingAttackedAfter(white, kingSq, s); };
  if (kingSide) {
    const S rookSq = white ? S::H1 : S::H8, f = white ? S::F1 : S::F8, g = white ? S::G1 : S::G8;
    return FBoard[SquareIndex(rookSq)] == rook && blank(f) && blank(g) && !KingAttackedOn(FBoard, white) &&
           !attackedAt(f) && !attackedAt(g);
  }
  const S rookSq = white ? S::A1 : S::A8, b = white ? S::B1 : S::B8, c = white ? S::C1 : S::C8,
          d = white ? S::D1 : S::D8;
  return FBoard[SquareIndex(rookSq)] == rook && blank(b) && blank(c) && blank(d) && !KingAttackedOn(FBoard, white) &&
         !attackedAt(d) && !attackedAt(c);
}

bool TChessBoard::CheckLegalKingMove(Square from, Square to) const {
  if (!OnBoard(from) || !OnBoard(to)) return false;
  const int dx = std::abs(SquareFile(to) - SquareFile(from)), dy = std::abs(SquareRank(to) - SquareRank(from));
  if (dx <= 1 && dy <= 1) return true;
  if (from == Square::E1 && to == Square::G1) return CanCastle(true, true);
  if (from == Square::E1 && to == Square::C1) return CanCastle(true, false);
  if (from == Square::E8 && to == Square::G8) return CanCastle(false, true);
  if (from == Square::E8 && to == Square::C8) return CanCastle(false, false);
  return false;
}

// --- legality ----------------------------------------------------------------

bool TChessBoard::RulesAllow(Square from, Square to) const {
  const int fi = SquareIndex(from), ti = SquareIndex(to);
  if (fi < 1 || fi > 64 || ti < 1 || ti > 64) return false;
  const int mover = ColorOfPieceChar(FBoard[fi]);
  if (mover != (FWhiteToMove ? 1 : 0)) return false;
  if (ColorOfPieceChar(FBoard[ti]) == mover) return false;
  bool allowed;
  switch (std::toupper(static_cast<unsigned char>(FBoard[fi]))) {
    case 'P': allowed = CheckLegalPawnMove(from, to); break;
    case 'N': allowed = CheckLegalKnightMove(from, to); break;
    case 'B': allowed = CheckLegalBishopMove(from, to); break;
    case 'R': allowed = CheckLegalRookMove(from, to); break;
    case 'Q': allowed = CheckLegalQueenMove(from, to); break;
    case 'K': allowed = CheckLegalKingMove(from, to); break;
    default: allowed = false; break;
  }
  return allowed && !KingAttackedAfter(mover == 1, from, to);
}

bool TChessBoard::MoveIsLegal(Square from, Square to) {
  const int fi = SquareIndex(from), ti = SquareIndex(to);
  if (fi < 1 || fi > 64 || ti < 1 || ti > 64) return false;
  if (Thinking()) return false;
  if (CheckForThreefoldPosition()) return false;
  return RulesAllow(from, to);
}

// Mate and stalemate ask the rules alone: a threefold repetition does not
// take the moves away.
bool TChessBoard::AnyLegalMove() const {
  for (int f = 1; f <= 64; ++f) {
    if (ColorOfPieceChar(FBoard[f]) != (FWhiteToMove ? 1 : 0)) continue;
    for (int t = 1; t <= 64; ++t)
      if (RulesAllow(Square(f), Square(t))) return true;
  }
  return false;
}

bool TChessBoard::LegalMoveAvailable() { return AnyLegalMove(); }

// --- repetition ----------------------------------------------------------------

bool TChessBoard::EnPassantCapturePossible(const MoveInfo& e, bool white) const {
  const Square ep = e.enPassant;
  const int i = SquareIndex(ep);
  if (i < 1 || i > 64) return false;
  const char victim = white ? 'p' : 'P', own = white ? 'P' : 'p';
  const int victimIndex = white ? i + 8 : i - 8;
  if (SquareRank(ep) != (white ? 6 : 3) || e.board[victimIndex] != victim) return false;
  const int f = SquareFile(ep);
  for (int df : {-1, 1}) {
    const Square from = SquareAt(f + df, SquareRank(Square(victimIndex)));
    if (from == Square::None || e.board[SquareIndex(from)] != own) continue;
    char copy[kBoardTextSize];
    std::memcpy(copy, e.board, sizeof copy);
    copy[i] = own;
    copy[SquareIndex(from)] = ' ';
    copy[victimIndex] = ' ';
    if (!KingAttackedOn(copy, white)) return true;
  }
  return false;
}

bool TChessBoard::SameForRepetition(const MoveInfo& a, const MoveInfo& b, bool white) const {
  if (std::memcmp(a.board + 1, b.board + 1, 64) != 0 || !(a.castling == b.castling)) return false;
  const Square epA = EnPassantCapturePossible(a, white) ? a.enPassant : Square::None;
  const Square epB = EnPassantCapturePossible(b, white) ? b.enPassant : Square::None;
  return epA == epB;
}

// Counts earlier positions of this record with the same side to move.
bool TChessBoard::CheckForThreefoldPosition() const {
  MoveInfo current;
  StoreCurrent(current);
  int repeats = 0;
  for (int n = FCurrentMove - 1; n >= FFirstMove && n >= 0; --n) {
    if (!InRecord(n, FWhiteToMove)) break;
    if (SameForRepetition(FHistory[RecordIndex(n, FWhiteToMove)], current, FWhiteToMove) && ++repeats >= 2)
      return true;
  }
  return false;
}

// --- playing a move ----------------------------------------------------------------

bool TChessBoard::Move(Square from, Square to, char promotion) {
  if (!MoveIsLegal(from, to)) return false;
  if (RecordFull()) {
    Status(kRecordFullText);
    return false;
  }
  FComputerHold = ComputerHold::kNone;
  const bool enPassantCapture = IsEnPassantCapture(from, to);
  const char moving = FBoard[SquareIndex(from)];

  MoveInfo& entry = FHistory[RecordIndex(FCurrentMove, FWhiteToMove)];
  StoreCurrent(entry);
  entry.from = from;
  entry.to = to;
  if (!FWhiteToMove) ++FCurrentMove;
  FWhiteToMove = !FWhiteToMove;
  FLastMove = FCurrentMove;
  FLastWhiteToMove = FWhiteToMove;

  const char captured = FBoard[SquareIndex(to)];
  FBoard[SquareIndex(to)] = moving;
  FBoard[SquareIndex(from)] = ' ';
  Redraw(from);
  Redraw(to);
  RefreshPosition();
  if (OnLegalMove) OnLegalMove(this, from, to);
  if (captured != ' ' && OnCapture) OnCapture(this, from, to, captured);

  const char arrived = FBoard[SquareIndex(to)];
  const int toRank = SquareRank(to);
  if ((arrived == 'P' || arrived == 'p') && (toRank == 8 || toRank == 1)) {
    if (IsPromotionPiece(promotion)) {
      // The engine's choice, for this move only.
      char piece = char(toRank == 8 ? std::toupper(promotion) : std::tolower(promotion));
      PlacePiece(to, piece);
      RefreshPosition();
    } else {
      char piece = FPromotionPiece;
      if (OnPromotion) OnPromotion(this, from, to, piece);
      if (!IsPromotionPiece(piece)) piece = 'q';
      FPromotionPiece = piece;
      DoPromotion(to);
    }
  }

  if (enPassantCapture) {
    const Square victim = Square(SquareIndex(to) + (moving == 'P' ? 8 : -8));
    if (OnCapture) OnCapture(this, from, to, FBoard[SquareIndex(victim)]);
    PlacePiece(victim, ' ');
  }

  const int fromRank = SquareRank(from);
  if ((moving == 'P' && fromRank == 2 && toRank == 4) || (moving == 'p' && fromRank == 7 && toRank == 5))
    FEnPassant = Square((SquareIndex(from) + SquareIndex(to)) / 2);
  else
    FEnPassant = Square::None;

  struct RookHop { char king; Square kingFrom, kingTo, rookFrom, rookTo; };
  static const RookHop kHops[4] = {
      {'K', Square::E1, Square::G1, Square::H1, Square::F1}, {'K', Square::E1, Square::C1, Square::A1, Square::D1},
      {'k', Square::E8, Square::G8, Square::H8, Square::F8}, {'k', Square::E8, Square::C8, Square::A8, Square::D8}};
  for (const RookHop& h : kHops) {
    if (moving == h.king && from == h.kingFrom && to == h.kingTo) {
      const char rook = FBoard[SquareIndex(h.rookFrom)];
      PlacePiece(h.rookFrom, ' ');
      PlacePiece(h.rookTo, rook);
      RefreshPosition();
      if (OnCastle) OnCastle(this, from, to);
    }
  }

  for (Square s : {from, to}) {
    using C = CanStillCastle;
    switch (s) {
      case Square::A8: FCastlingAllowed.Exclude(C::BlackQueenSide); break;
      case Square::E8: FCastlingAllowed.Exclude(C::BlackQueenSide); FCastlingAllowed.Exclude(C::BlackKingSide); break;
      case Square::H8: FCastlingAllowed.Exclude(C::BlackKingSide); break;
      case Square::A1: FCastlingAllowed.Exclude(C::WhiteQueenSide); break;
      case Square::E1: FCastlingAllowed.Exclude(C::WhiteQueenSide); FCastlingAllowed.Exclude(C::WhiteKingSide); break;
      case Square::H1: FCastlingAllowed.Exclude(C::WhiteKingSide); break;
      default: break;
    }
  }

  const bool inCheck = KingAttackedOn(FBoard, FWhiteToMove);
  const bool canMove = AnyLegalMove();
  if (inCheck) {
    if (OnCheck) OnCheck(this, from, to);
    if (!canMove && OnMate) OnMate(this, from, to);
  } else if (!canMove) {
    if (OnStaleMate) OnStaleMate(this, from, to);
  }

  bool onlyKings = true;
  for (int i = 1; i <= 64; ++i)
    if (FBoard[i] != ' ' && FBoard[i] != 'k' && FBoard[i] != 'K') onlyKings = false;
  if (onlyKings && OnOnlyTwoKingsLeft) OnOnlyTwoKingsLeft(this);

  // A handler above may have started a new game: record what stands now.
  StoreCurrent(FHistory[RecordIndex(FCurrentMove, FWhiteToMove)]);
  FLastMove = FCurrentMove;
  FLastWhiteToMove = FWhiteToMove;
  RefreshPosition();

  if (CheckForThreefoldPosition() && OnThreefoldPosition) OnThreefoldPosition(this);

  // A handler above may have paused the computer (a game end to show first).
  if (!Thinking() && !ComputerPaused() && ComputerToMove()) MoveNow();
  return true;
}

void TChessBoard::DoPromotion(Square sq) {
  const int rank = SquareRank(sq);
  char piece = FPromotionPiece;
  piece = char(rank == 8 ? std::toupper(static_cast<unsigned char>(piece)) : std::tolower(static_cast<unsigned char>(piece)));
  PlacePiece(sq, piece);
  RefreshPosition();
}

// --- game management ------------------------------------------------------------------

void TChessBoard::NewGame() {
  CancelThinking();
  std::memcpy(FBoard, kStartBoardText, sizeof FBoard);
  FWhiteToMove = true;
  FCurrentMove = 1;
  FFirstMove = FLastMove = 1;
  FFirstWhiteToMove = FLastWhiteToMove = true;
  FEnPassant = Square::None;
  FCastlingAllowed = CastleSet::All();
  FComputerHold = ComputerHold::kNone;
  StoreRecordPosition();
  RefreshPosition();
  Repaint();
}

bool TChessBoard::GotoMove(int n, bool white) {
  CancelThinking();
  if (!InRecord(n, white)) return false;
  char previous[kBoardTextSize];
  std::memcpy(previous, FBoard, sizeof previous);
  const MoveInfo& e = FHistory[RecordIndex(n, white)];
  FCurrentMove = n;
  FWhiteToMove = white;
  std::memcpy(FBoard, e.board, sizeof FBoard);
  FEnPassant = e.enPassant;
  FCastlingAllowed = e.castling;
  RefreshPosition();
  for (int i = 1; i <= 64; ++i)
    if (previous[i] != FBoard[i]) Redraw(Square(i));
  // Stepping through the record only looks: the computer waits until the user
  // plays from here, or steps on to where the game stood, where it goes on.
  if (n == FLastMove && white == FLastWhiteToMove) {
    if (FComputerHold == ComputerHold::kLooking) FComputerHold = ComputerHold::kNone;
  } else if (FComputerHold == ComputerHold::kNone) {
    FComputerHold = ComputerHold::kLooking;
  }
  return true;
}

bool TChessBoard::MoveBackward() {
  return FWhiteToMove ? GotoMove(FCurrentMove - 1, false) : GotoMove(FCurrentMove, true);
}

bool TChessBoard::MoveForward() {
  return FWhiteToMove ? GotoMove(FCurrentMove, false) : GotoMove(FCurrentMove + 1, true);
}

MoveInfo TChessBoard::GetMove(int n, bool white) const {
  if (InRecord(n, white)) return FHistory[RecordIndex(n, white)];
  MoveInfo outside;
  std::memset(outside.board, 0, sizeof outside.board);
  std::memcpy(outside.board, "init", 4);
  return outside;
}

std::vector<std::string> TChessBoard::GetMoveList() const {
  std::vector<std::string> lines;
  int n = FFirstMove;
  bool white = FFirstWhiteToMove;
  bool first = true;
  while (!(n == FLastMove && white == FLastWhiteToMove) && n <= kMaxMoveNumber) {
    const MoveInfo& e = FHistory[RecordIndex(n, white)];
    const std::string move = std::string(SquareName(e.from)) + "-" + SquareName(e.to);
    if (white) {
      lines.push_back(std::to_string(n) + ". " + move);
    } else {
      if (first) lines.push_back(std::to_string(n) + ". " + " ...   ");
      lines.push_back(std::string(14, ' ') + move);
      ++n;
    }
    white = !white;
    first = false;
  }
  return lines;
}

bool TChessBoard::SetUpPosition(const MoveInfo& info, int n, bool white) {
  CancelThinking();
  // Negative numbers would index before the record.
  if (n > kMaxSetUpMoveNumber || n < 0) return false;
  const int ep = SquareIndex(info.enPassant);
  if (ep > 64) return false;
  if (ep != 0 && SquareRank(info.enPassant) != 3 && SquareRank(info.enPassant) != 6) return false;
  for (int i = 1; i <= 64; ++i)
    if (!IsPlaceable(info.board[i])) return false;
  std::memcpy(FBoard + 1, info.board + 1, 64);
  FBoard[0] = '_';
  FBoard[65] = '\0';
  FCastlingAllowed = CastleSet{uint8_t(info.castling.bits & 15)};
  FEnPassant = info.enPassant;
  FWhiteToMove = white;
  FCurrentMove = n;
  FFirstMove = FLastMove = n;
  FFirstWhiteToMove = FLastWhiteToMove = white;
  FComputerHold = ComputerHold::kNone;
  StoreRecordPosition();
  RefreshPosition();
  Repaint();
  return true;
}

// --- property writers ------------------------------------------------------------------

void TChessBoard::set_PosStr(const std::string& text) {
  CancelThinking();
  std::string lower = text;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "init" || lower == "newgame") {
    std::memcpy(FBoard, kStartBoardText, sizeof FBoard);
  } else {
    for (int i = 1; i <= 64; ++i) FBoard[i] = ' ';
    for (size_t i = 0; i < text.size() && i < 64; ++i)
      if (IsPlaceable(text[i])) FBoard[i + 1] = text[i];
  }
  FComputerHold = ComputerHold::kNone;
  RefreshPosition();
  Repaint();
}

void TChessBoard::set_WhiteToMove(bool white) {
  CancelThinking();
  FWhiteToMove = white;
  FComputerHold = ComputerHold::kNone;
}

void TChessBoard::set_EnPassant(Square sq) {
  CancelThinking();
  const int i = SquareIndex(sq);
  if (i >= 1 && i <= 64 && (SquareRank(sq) == 6 || SquareRank(sq) == 3)) FEnPassant = sq;
}

void TChessBoard::set_SearchDepth(int depth) {
  FSearchDepth = std::clamp(depth, kMinSearchDepth, kMaxSearchDepth);
}

void TChessBoard::set_ComputerPlaysWhite(bool on) {
  CancelThinking();
  FComputerPlaysWhite = on;
  FComputerHold = ComputerHold::kNone;
}

void TChessBoard::set_ComputerPlaysBlack(bool on) {
  CancelThinking();
  FComputerPlaysBlack = on;
  FComputerHold = ComputerHold::kNone;
}

void TChessBoard::set_ThinkingPriority(ThreadPriority p) {
  FThinkingPriority = std::min(p, ThreadPriority::tpNormal);
  if (FThread) FThread->SetNice(NiceOf(FThinkingPriority));
}

// --- computer opponent ------------------------------------------------------------------

bool TChessBoard::ComputerToMove() const {
  return FWhiteToMove ? FComputerPlaysWhite : FComputerPlaysBlack;
}

void TChessBoard::CancelThinking() {
  if (FThread) FThread->StopSearch();
  ++FGeneration;  // any result still on its way is for an old position
  FThinking = false;
}

void TChessBoard::MoveNow() {
  CancelThinking();
  if (RecordFull()) {
    Status(kRecordFullText);
    FComputerHold = ComputerHold::kHeld;
    return;
  }
  if (CheckForThreefoldPosition() || !AnyLegalMove()) {
    FComputerHold = ComputerHold::kHeld;
    return;
  }
  engine::Position pos;
  const std::string why = pos.SetUp(FBoard + 1, FWhiteToMove, FCastlingAllowed.bits, SquareIndex(FEnPassant) - 1);
  if (!why.empty()) {
    Status(kEngineDeclinedText + why);
    FComputerHold = ComputerHold::kHeld;
    return;
  }
  FComputerHold = ComputerHold::kNone;
  ++FGeneration;
  FThinking = true;
  FThread->Start(FGeneration, pos);
}

void TChessBoard::PauseComputer() {
  CancelThinking();
  FComputerHold = ComputerHold::kHeld;
}

void TChessBoard::CheckComputerTurn() {
  if (!Thinking() && !ComputerPaused() && ComputerToMove()) MoveNow();
}

void TChessBoard::SetEngineWakeup(std::function<void()> wakeup) { FThread->SetWakeup(std::move(wakeup)); }

bool TChessBoard::PollEngine() {
  EngineResult result;
  if (!FThread || !FThread->TakeResult(result)) return false;
  if (result.generation != FGeneration || !Thinking()) return true;  // for a position since left
  FThinking = false;
  const engine::Move m = result.search.best;
  char promotion = 0;
  const int promo = engine::MovePromo(m);
  if ((engine::MoveFlags(m) & engine::kPromotion) && promo >= engine::Knight && promo <= engine::Queen)
    promotion = "?nbrq"[promo];
  const bool played = m != engine::kNoMove &&
                      Move(Square(engine::MoveFrom(m) + 1), Square(engine::MoveTo(m) + 1), promotion);
  if (!played) {
    // Reported once; the computer waits until the position or the players change.
    FComputerHold = ComputerHold::kHeld;
    if (OnEngineError) OnEngineError(kIllegalEngineMoveText, kIllegalEngineMoveCaption);
  }
  return true;
}

bool TChessBoard::WaitForEngine(int timeoutMs) {
  if (!Thinking() || !FThread) return false;
  if (!FThread->WaitResult(timeoutMs)) return false;
  return PollEngine();
}

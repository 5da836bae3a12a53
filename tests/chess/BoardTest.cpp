// Rules and record of the board model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/ChessBoard.h"
#include "chess/Fen.h"

namespace {

using S = Square;

// Records the events a board raises, in order.
struct EventLog {
  std::vector<std::string> events;
  explicit EventLog(TChessBoard& b) {
    auto pair = [this](const char* name) {
      return [this, name](TChessBoard*, Square from, Square to) {
        events.push_back(std::string(name) + " " + SquareName(from) + SquareName(to));
      };
    };
    b.OnLegalMove = pair("legal");
    b.OnCheck = pair("check");
    b.OnMate = pair("mate");
    b.OnStaleMate = pair("stalemate");
    b.OnCastle = pair("castle");
    b.OnOnlyTwoKingsLeft = [this](TChessBoard*) { events.push_back("twokings"); };
    b.OnThreefoldPosition = [this](TChessBoard*) { events.push_back("threefold"); };
    b.OnCapture = [this](TChessBoard*, Square, Square, char c) { events.push_back(std::string("capture ") + c); };
  }
  bool Has(const std::string& e) const {
    for (const auto& x : events)
      if (x == e) return true;
    return false;
  }
};

bool Load(TChessBoard& b, const std::string& fen, int moveNumber = 1) {
  FenPosition p;
  return ParseFen(fen, p) && b.SetUpPosition(p.info, moveNumber, p.whiteToMove);
}

bool Play(TChessBoard& b, std::initializer_list<std::pair<Square, Square>> moves) {
  for (auto [from, to] : moves)
    if (!b.Move(from, to)) return false;
  return true;
}

TEST(ChessSquares, ArithmeticAndColours) {
  EXPECT_EQ(TChessBoard::XPos(S::A8), 1);
  EXPECT_EQ(TChessBoard::YPos(S::A8), 8);
  EXPECT_EQ(TChessBoard::XPos(S::H1), 8);
  EXPECT_EQ(TChessBoard::YPos(S::H1), 1);
  EXPECT_EQ(TChessBoard::MouseToSquare(5, 2), S::E2);
  EXPECT_EQ(TChessBoard::MouseToSquare(0, 2), S::None);
  EXPECT_EQ(TChessBoard::MouseToSquare(5, 9), S::None);
  EXPECT_EQ(TChessBoard::ColorOfSquare(S::A8), 1);
  EXPECT_EQ(TChessBoard::ColorOfSquare(S::A1), 0);
  EXPECT_EQ(TChessBoard::ColorOfSquare(S::H1), 1);
  EXPECT_EQ(TChessBoard::ColorOfPieceChar('K'), 1);
  EXPECT_EQ(TChessBoard::ColorOfPieceChar('p'), 0);
  EXPECT_EQ(TChessBoard::ColorOfPieceChar(' '), -1);
  EXPECT_EQ(TChessBoard::ColorOfPieceChar('_'), -1);
  TChessBoard b;
  EXPECT_EQ(b.ColorOfPiece(S::None), -1);  // the guard character
}

TEST(ChessBoard, FirstMovesRecordAndList) {
  TChessBoard b;
  EventLog log(b);
  ASSERT_TRUE(b.Move(S::E2, S::E4));
  EXPECT_EQ(b.EnPassant(), S::E3);
  MoveInfo first = b.GetMove(1, true);
  EXPECT_EQ(first.from, S::E2);
  EXPECT_EQ(first.to, S::E4);
  EXPECT_EQ(std::string(first.board), std::string(kStartBoardText));
  EXPECT_EQ(b.GetMoveList(), std::vector<std::string>{"1. E2-E4"});
  ASSERT_TRUE(b.Move(S::E7, S::E5));
  EXPECT_EQ(b.GetMoveList(), (std::vector<std::string>{"1. E2-E4", "              E7-E5"}));
  EXPECT_EQ(b.CurrentMove(), 2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"legal E2E4", "legal E7E5"}));
  EXPECT_EQ(b.Position().size(), 64u);
  EXPECT_EQ(b.Position()[SquareIndex(S::E4) - 1], 'P');
}

TEST(ChessBoard, IllegalMovesChangeNothing) {
  TChessBoard b;
  EventLog log(b);
  const std::string before = b.Position();
  for (auto [from, to] : std::vector<std::pair<S, S>>{{S::E2, S::E5}, {S::E7, S::E5}, {S::A1, S::A3},
                                                     {S::G1, S::G3}, {S::None, S::E4}, {S::E1, S::E2}}) {
    EXPECT_FALSE(b.Move(from, to)) << SquareName(from) << SquareName(to);
  }
  EXPECT_EQ(b.Position(), before);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(b.WhiteToMove());
}

TEST(ChessBoard, EnPassantCaptureRemovesPawn) {
  TChessBoard b;
  EventLog log(b);
  ASSERT_TRUE(Play(b, {{S::E2, S::E4}, {S::A7, S::A6}, {S::E4, S::E5}, {S::D7, S::D5}}));
  EXPECT_EQ(b.EnPassant(), S::D6);
  ASSERT_TRUE(b.Move(S::E5, S::D6));
  EXPECT_EQ(b.PieceAt(S::D5), ' ');
  EXPECT_EQ(b.PieceAt(S::D6), 'P');
  EXPECT_TRUE(log.Has("capture p"));
}

// A stale en-passant square (set by hand, no pawn beside it) gives nothing.
TEST(ChessBoard, EnPassantSquareNeedsAPawnThatSkippedIt) {
  TChessBoard b;
  ASSERT_TRUE(Load(b, "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1"));
  b.set_EnPassant(S::D6);
  EXPECT_EQ(b.EnPassant(), S::D6);
  EXPECT_FALSE(b.MoveIsLegal(S::E5, S::D6));
}

TEST(ChessBoard, EnPassantSetterTakesOnlyRanksThreeAndSix) {
  TChessBoard b;
  b.set_EnPassant(S::E4);
  EXPECT_EQ(b.EnPassant(), S::None);
  b.set_EnPassant(S::E3);
  EXPECT_EQ(b.EnPassant(), S::E3);
  b.set_EnPassant(S::None);
  EXPECT_EQ(b.EnPassant(), S::E3);
}

// The king-safety test of an en-passant capture removes the taken pawn too:
// here it exposes the king along the rank, so the capture is illegal.
TEST(ChessBoard, EnPassantThatUncoversTheKingIsRefused) {
  TChessBoard b;
  ASSERT_TRUE(Load(b, "8/8/8/K2pP2r/8/8/8/4k3 w - d6 0 1"));
  EXPECT_FALSE(b.MoveIsLegal(S::E5, S::D6));
  // And the capture that removes the checking pawn is an evasion.
  ASSERT_TRUE(Load(b, "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1"));
  EXPECT_TRUE(b.MoveIsLegal(S::E4, S::D3));
}

TEST(ChessBoard, CastlingKingSide) {
  const char* ready = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
  TChessBoard b;
  EventLog log(b);
  ASSERT_TRUE(Load(b, ready));
  ASSERT_TRUE(b.Move(S::E1, S::G1));
  EXPECT_EQ(b.PieceAt(S::F1), 'R');
  EXPECT_EQ(b.PieceAt(S::H1), ' ');
  EXPECT_TRUE(log.Has("castle E1G1"));
  EXPECT_FALSE(b.CastlingAllowed().Contains(CanStillCastle::WhiteKingSide));
  EXPECT_FALSE(b.CastlingAllowed().Contains(CanStillCastle::WhiteQueenSide));

  struct Case {
    const char* fen;
    bool allowed;
    const char* why;
  } cases[] = {
      {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", true, "ready"},
      {"r3k2r/pppppppp/8/8/2b5/8/PPPP1PPP/R3K2R w KQkq - 0 1", false, "f1 attacked"},
      {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2N w KQkq - 0 1", false, "no rook on h1"},
      {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w Qkq - 0 1", false, "right lost"},
      {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3KB1R w KQkq - 0 1", false, "f1 occupied"},
      {"r3k2r/pppppppp/8/8/8/8/PPPP1PPP/R3K2R w KQkq - 0 1", true, "open e-file, no checker"},
      {"r3kr2/pppp1ppp/8/8/8/8/PPPPPP1P/R3K2R w KQq - 0 1", true, "rook eyes f-file, blocked"},
      {"r3k2r/pppp1ppp/8/8/4r3/8/PPPP1PPP/R3K2R w KQkq - 0 1", false, "in check"},
      {"r3k2r/pppppppp/8/8/8/8/PPPPPP1P/R3K1rR w KQkq - 0 1", false, "g1 occupied"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Load(b, c.fen)) << c.why;
    EXPECT_EQ(b.MoveIsLegal(S::E1, S::G1), c.allowed) << c.why << " " << c.fen;
  }
}

TEST(ChessBoard, CastlingRightsGoWithKingAndRookMoves) {
  TChessBoard b;
  ASSERT_TRUE(Load(b, "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1"));
  ASSERT_TRUE(Play(b, {{S::H1, S::G1}, {S::A8, S::B8}, {S::G1, S::H1}, {S::B8, S::A8}}));
  EXPECT_FALSE(b.MoveIsLegal(S::E1, S::G1));
  EXPECT_TRUE(b.MoveIsLegal(S::E1, S::C1));
  // Capturing the rook on its corner removes that right too.
  // Pawn moves beside the corners keep every right.
  ASSERT_TRUE(Load(b, "r3k2r/p6p/8/8/8/8/P6P/R3K2R w KQkq - 0 1"));
  ASSERT_TRUE(Play(b, {{S::A2, S::A3}, {S::H7, S::H6}}));
  EXPECT_EQ(b.CastlingAllowed(), CastleSet::All());
  EXPECT_TRUE(b.MoveIsLegal(S::E1, S::G1));
  EXPECT_TRUE(b.MoveIsLegal(S::E1, S::C1));
  ASSERT_TRUE(Load(b, "r3k2r/1p5p/8/8/8/8/1P5P/R3K2R w KQkq - 0 1"));
  ASSERT_TRUE(b.Move(S::A1, S::A8));
  EXPECT_FALSE(b.CastlingAllowed().Contains(CanStillCastle::BlackQueenSide));
  EXPECT_FALSE(b.CastlingAllowed().Contains(CanStillCastle::WhiteQueenSide));
  EXPECT_TRUE(b.CastlingAllowed().Contains(CanStillCastle::BlackKingSide));
}

TEST(ChessBoard, PromotionPiece) {
  struct Case {
    char answer;
    char expected;
  } cases[] = {{0, 'Q'}, {'n', 'N'}, {'x', 'Q'}, {'R', 'R'}};
  for (const Case& c : cases) {
    TChessBoard b;
    ASSERT_TRUE(Load(b, "7k/P7/8/8/8/8/8/4K3 w - - 0 1"));
    if (c.answer) b.OnPromotion = [&](TChessBoard*, Square, Square, char& piece) { piece = c.answer; };
    ASSERT_TRUE(b.Move(S::A7, S::A8));
    EXPECT_EQ(b.PieceAt(S::A8), c.expected) << c.answer;
  }
}

TEST(ChessBoard, ExplicitPromotionIsForThisMoveOnly) {
  TChessBoard b;
  ASSERT_TRUE(Load(b, "7k/P7/8/8/8/8/7p/4K3 w - - 0 1"));
  bool asked = false;
  b.OnPromotion = [&](TChessBoard*, Square, Square, char&) { asked = true; };
  ASSERT_TRUE(b.Move(S::A7, S::A8, 'n'));
  EXPECT_EQ(b.PieceAt(S::A8), 'N');
  EXPECT_FALSE(asked);
  EXPECT_EQ(b.PromotionPiece(), 'q');
  ASSERT_TRUE(b.Move(S::H2, S::H1));
  EXPECT_EQ(b.PieceAt(S::H1), 'q');
  EXPECT_TRUE(asked);
}

TEST(ChessBoard, FoolsMate) {
  TChessBoard b;
  EventLog log(b);
  ASSERT_TRUE(Play(b, {{S::F2, S::F3}, {S::E7, S::E5}, {S::G2, S::G4}, {S::D8, S::H4}}));
  ASSERT_GE(log.events.size(), 3u);
  EXPECT_EQ(log.events[log.events.size() - 2], "check D8H4");
  EXPECT_EQ(log.events.back(), "mate D8H4");
  EXPECT_FALSE(b.LegalMoveAvailable());
}

TEST(ChessBoard, Stalemate) {
  TChessBoard b;
  EventLog log(b);
  ASSERT_TRUE(Load(b, "7k/8/5Q2/8/8/8/8/K7 w - - 0 1"));
  ASSERT_TRUE(b.Move(S::F6, S::G6));
  EXPECT_TRUE(log.Has("stalemate F6G6"));
  EXPECT_FALSE(log.Has("check F6G6"));
}

TEST(ChessBoard, OnlyTwoKingsLeft) {
  TChessBoard b;
  EventLog log(b);
  ASSERT_TRUE(Load(b, "8/8/8/8/3r4/3K4/8/7k w - - 0 1"));
  ASSERT_TRUE(b.Move(S::D3, S::D4));
  EXPECT_TRUE(log.Has("twokings"));
}

TEST(ChessBoard, ThreefoldRepetition) {
  TChessBoard b;
  EventLog log(b);
  auto shuffle = [&] { return Play(b, {{S::G1, S::F3}, {S::G8, S::F6}, {S::F3, S::G1}, {S::F6, S::G8}}); };
  ASSERT_TRUE(shuffle());
  EXPECT_FALSE(log.Has("threefold"));
  ASSERT_TRUE(shuffle());
  EXPECT_TRUE(log.Has("threefold"));
  EXPECT_TRUE(b.CheckForThreefoldPosition());
  EXPECT_FALSE(b.MoveIsLegal(S::E2, S::E4));
  // Not a mate or stalemate: moves exist by the rules.
  EXPECT_TRUE(b.LegalMoveAvailable());
  ASSERT_TRUE(b.MoveBackward());
  EXPECT_TRUE(b.MoveIsLegal(S::F6, S::G8));
}

// A position only repeats with the same side to move and castling rights.
TEST(ChessBoard, RepetitionNeedsSameRights) {
  TChessBoard b;
  EventLog log(b);
  ASSERT_TRUE(Load(b, "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1"));
  // The first king trip loses the rights: the start position counts no more.
  ASSERT_TRUE(Play(b, {{S::E1, S::F1}, {S::E8, S::F8}, {S::F1, S::E1}, {S::F8, S::E8},
                       {S::E1, S::F1}, {S::E8, S::F8}, {S::F1, S::E1}, {S::F8, S::E8}}));
  EXPECT_FALSE(log.Has("threefold"));
  // Kings on f1 and f8 without rights: third time now.
  ASSERT_TRUE(Play(b, {{S::E1, S::F1}, {S::E8, S::F8}}));
  EXPECT_TRUE(log.Has("threefold"));
}

TEST(ChessBoard, SteppingThroughTheRecord) {
  TChessBoard b;
  EXPECT_FALSE(b.MoveBackward());
  EXPECT_FALSE(b.MoveForward());
  ASSERT_TRUE(Play(b, {{S::E2, S::E4}, {S::E7, S::E5}, {S::G1, S::F3}}));
  const std::string after = b.Position();
  ASSERT_TRUE(b.MoveBackward());
  ASSERT_TRUE(b.MoveBackward());
  EXPECT_EQ(b.CurrentMove(), 1);
  EXPECT_FALSE(b.WhiteToMove());
  EXPECT_EQ(b.EnPassant(), S::E3);
  ASSERT_TRUE(b.MoveForward());
  ASSERT_TRUE(b.MoveForward());
  EXPECT_EQ(b.Position(), after);
  EXPECT_FALSE(b.MoveForward());
  EXPECT_EQ(std::string(b.GetMove(5, true).board), "init");
  // Playing from an earlier position cuts the record there.
  ASSERT_TRUE(b.GotoMove(1, false));
  ASSERT_TRUE(b.Move(S::C7, S::C5));
  EXPECT_EQ(b.GetMoveList(), (std::vector<std::string>{"1. E2-E4", "              C7-C5"}));
  EXPECT_FALSE(b.GotoMove(2, false));
}

TEST(ChessBoard, PositionWriter) {
  TChessBoard b;
  b.set_PosStr("");
  EXPECT_EQ(b.Position(), std::string(64, ' '));
  b.set_PosStr("NEWGAME");
  EXPECT_EQ(b.Position(), std::string(kStartBoardText + 1, 64));
  b.set_PosStr("rnxqkbnr");
  EXPECT_EQ(b.PieceAt(S::C8), ' ');
  EXPECT_EQ(b.PieceAt(S::D8), 'q');
  b.set_PosStr("init");
  EXPECT_EQ(b.PieceAt(S::C8), 'b');
}

TEST(ChessBoard, SetUpPositionChecks) {
  TChessBoard b;
  MoveInfo info;
  EXPECT_FALSE(b.SetUpPosition(info, 201, true));
  EXPECT_FALSE(b.SetUpPosition(info, -1, true));
  EXPECT_TRUE(b.SetUpPosition(info, 200, true));
  info.enPassant = S::E4;
  EXPECT_FALSE(b.SetUpPosition(info, 1, true));
  info.enPassant = S::E6;
  EXPECT_TRUE(b.SetUpPosition(info, 1, true));
  info.board[5] = 'x';
  EXPECT_FALSE(b.SetUpPosition(info, 1, true));
}

TEST(ChessBoard, BlackStartsTheMoveList) {
  TChessBoard b;
  ASSERT_TRUE(Load(b, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
  ASSERT_TRUE(Play(b, {{S::E7, S::E5}, {S::G1, S::F3}}));
  EXPECT_EQ(b.GetMoveList(), (std::vector<std::string>{"1.  ...   ", "              E7-E5", "2. G1-F3"}));
  EXPECT_FALSE(b.GotoMove(1, true));
  EXPECT_TRUE(b.GotoMove(1, false));
}

// The record ends at move 255: the move that would need move 256 is refused
// with a status text, while MoveIsLegal still holds (no false mate).
TEST(ChessBoard, RecordEndRefusesMoves) {
  TChessBoard b;
  EventLog log(b);
  std::vector<std::string> status;
  b.OnStatusText = [&](const std::string& s) { status.push_back(s); };
  // Two rooks cycle over 7 and 8 squares: no position repeats within 56 moves.
  ASSERT_TRUE(Load(b, "8/8/2p4k/2P5/2p5/2P4K/8/Rr6 w - - 0 1", 200));
  for (int i = 0; i < 56; ++i) {
    ASSERT_TRUE(b.Move(SquareAt(1, i % 7 + 1), SquareAt(1, (i + 1) % 7 + 1))) << i;
    const Square from = SquareAt(2, i % 8 + 1), to = SquareAt(2, (i + 1) % 8 + 1);
    if (i < 55) {
      ASSERT_TRUE(b.Move(from, to)) << i;
      continue;
    }
    EXPECT_EQ(b.CurrentMove(), 255);
    EXPECT_TRUE(b.MoveIsLegal(from, to));
    EXPECT_FALSE(b.Move(from, to));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0], TChessBoard::kRecordFullText);
    b.set_ComputerPlaysBlack(true);
    b.MoveNow();
    EXPECT_FALSE(b.Thinking());
    EXPECT_EQ(status.size(), 2u);
  }
  EXPECT_FALSE(log.Has("threefold"));
  EXPECT_EQ(b.GetMoveList().size(), 111u);
}

}  // namespace

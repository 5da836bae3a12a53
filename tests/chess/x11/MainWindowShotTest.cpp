#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSpinBox>

#include "chess/ui/ChessBoardView.h"
#include "chess/ui/MainForm.h"
#include "chess/ui/MouseHelpers.h"
#include "chess/ui/OptionsForm.h"
#include "chess/ui/ScriptedDialogs.h"

namespace {
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Checks that the board squares in `image` (the board's corner at `origin`)
// show the board's position: an empty square is its plain colour, an occupied
// one carries a piece image. Squares inside `covered` are skipped. Returns
// how many squares were checked.
int CheckSquares(const QImage& image, QPoint origin, const QRect& covered, TForm1& form, const char* what) {
  TChessBoardView* view = form.BoardView();
  int checked = 0;
  for (int sq = 1; sq <= 64; ++sq) {
    const QRect r = view->SquareRect(sq).translated(origin);
    if (r.intersects(covered) || !image.rect().contains(r)) continue;
    const int column = (sq - 1) % 8, row = (sq - 1) / 8;  // white at the bottom
    const QColor colour = (column + row) % 2 == 0 ? view->SquareColorLight() : view->SquareColorDark();
    int differing = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != (colour.rgb() & 0xFFFFFF)) ++differing;
    const char piece = form.Board().PieceAt(Square(sq));
    if (piece == ' ')
      EXPECT_EQ(differing, 0) << what << ": empty " << SquareName(Square(sq));
    else
      EXPECT_GT(differing, r.width() * r.height() / 16) << what << ": " << piece << " on " << SquareName(Square(sq));
    ++checked;
  }
  return checked;
}

}  // namespace

// Shows the main window on a real (virtual) X display, plays two moves with
// the mouse and keeps a screenshot of the screen in the build folder.
TEST(ChessOnX11, MainWindowShowsAndTakesMoves) {
  ScriptedDialogs dialogs;
  TForm1 form(nullptr, &dialogs);
  form.show();
  form.Options1Click();
  Pump(300);
  TChessBoardView* view = form.BoardView();
  auto drag = [view](Square from, Square to) {
    mouse::Drag(view, view->SquareCenter(SquareIndex(from)), view->SquareCenter(SquareIndex(to)));
  };
  drag(Square::E2, Square::E4);
  drag(Square::E7, Square::E5);
  drag(Square::G1, Square::F3);
  Pump(300);
  EXPECT_EQ(form.Board().PieceAt(Square::F3), 'N');

  // Now against the computer, which plays black (Player 1).
  form.Options()->DepthBox()->setValue(2);
  form.SetPlayer(1, true);
  auto waitForWhite = [&] {
    QElapsedTimer t;
    t.start();
    while (!form.Board().WhiteToMove() && t.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return form.Board().WhiteToMove();
  };
  ASSERT_TRUE(waitForWhite());
  drag(Square::D2, Square::D4);
  EXPECT_FALSE(form.Board().WhiteToMove());
  ASSERT_TRUE(waitForWhite());
  EXPECT_EQ(form.Board().CurrentMove(), 4);
  EXPECT_TRUE(dialogs.messages.isEmpty());
  Pump(300);

  QScreen* screen = QApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  QPixmap shot = screen->grabWindow(0);
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(ORV_BINARY_DIR "/chess-screen.png"));
  QPixmap window = form.grab();
  EXPECT_TRUE(window.save(ORV_BINARY_DIR "/chess-main-window.png"));

  // The window as drawn, and the screen where the options window covers part of the board.
  EXPECT_EQ(CheckSquares(window.toImage(), view->mapTo(&form, QPoint(0, 0)), QRect(), form, "window"), 64);
  const QRect options = form.Options()->frameGeometry().translated(-screen->geometry().topLeft());
  const QPoint onScreen = view->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
  EXPECT_GE(CheckSquares(shot.toImage(), onScreen, options, form, "screen"), 16);
}

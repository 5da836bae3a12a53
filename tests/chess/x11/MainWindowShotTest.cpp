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
  EXPECT_TRUE(form.grab().save(ORV_BINARY_DIR "/chess-main-window.png"));
}

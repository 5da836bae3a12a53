#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "chess/ui/ChessApp.h"
#include "chess/ui/MainForm.h"
#include "chess/ui/OptionsForm.h"
#include "chess/ui/ScriptedDialogs.h"
#include "platform/WindowSystem.h"

namespace {

// The caption the window manager shows: the title property on the X server.
std::string CaptionOnTheServer(WindowSystem& windows, const QWidget& w) {
  for (const WindowInfo& info : windows.TopLevelWindows())
    if (info.id == WindowId(w.winId())) return info.title;
  return "(no such window)";
}

}  // namespace

// The application is set up as main() does it; the captions on the server are
// the windows' own texts, with nothing appended by the toolkit.
TEST(ChessOnX11, CaptionsAreExactlyTheWindowTexts) {
  PrepareChessApplication(*qApp);
  EXPECT_EQ(QApplication::applicationName(), "Pawnix!");
  ScriptedDialogs dialogs;
  TForm1 form(nullptr, &dialogs);
  form.show();
  form.Options1Click();
  auto windows = MakeX11WindowSystem();
  QElapsedTimer t;
  t.start();
  while (CaptionOnTheServer(*windows, *form.Options()) == "(no such window)" && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(CaptionOnTheServer(*windows, form), "Pawnix! 2.0");
  EXPECT_EQ(CaptionOnTheServer(*windows, *form.Options()), "Options");
}

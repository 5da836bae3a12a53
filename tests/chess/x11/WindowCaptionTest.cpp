#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "chess/ui/ChessApp.h"
#include "chess/ui/MainForm.h"
#include "chess/ui/OptionsForm.h"
#include "chess/ui/ScriptedDialogs.h"
#include "platform/WindowSystem.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

namespace {

// The caption the window manager shows: the title property on the X server.
std::string CaptionOnTheServer(WindowSystem& windows, const QWidget& w) {
  for (const WindowInfo& info : windows.TopLevelWindows())
    if (info.id == WindowId(w.winId())) return info.title;
  return "(no such window)";
}

// A 32-bit property of a window as the window manager reads it.
std::vector<long> Property32(Display* display, unsigned long window, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<long> values;
  const Atom atom = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, atom, 0, 64, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32)
    values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) XFree(data);
  return values;
}

}  // namespace

// The Options window asks the window manager for a fixed frame with only the
// close button and the system menu: no minimise or maximise function or button.
TEST(ChessOnX11, OptionsWindowHasOnlyTheCloseButton) {
  enum : long { kFunctions = 1, kDecorations = 2 };
  enum : long { kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
  enum : long { kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64, kDecorAll = 1 };
  PrepareChessApplication(*qApp);
  ScriptedDialogs dialogs;
  TForm1 form(nullptr, &dialogs);
  form.show();
  form.Options1Click();
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  ASSERT_TRUE(display);
  const unsigned long window = form.Options()->winId();
  std::vector<long> motif;
  QElapsedTimer t;
  t.start();
  while ((motif = Property32(display.get(), window, "_MOTIF_WM_HINTS")).size() < 3 && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_GE(motif.size(), 3u);
  ASSERT_TRUE(motif[0] & kFunctions);
  EXPECT_TRUE(motif[1] & kFuncClose);
  EXPECT_FALSE(motif[1] & (kFuncMinimize | kFuncMaximize));
  ASSERT_TRUE(motif[0] & kDecorations);
  EXPECT_FALSE(motif[2] & (kDecorAll | kDecorMinimize | kDecorMaximize));
  EXPECT_TRUE(motif[2] & kDecorMenu);
  // A single, fixed border: the smallest and the largest size are the same.
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(display.get(), window, &hints, &supplied));
  ASSERT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize));
  EXPECT_EQ(hints.min_width, hints.max_width);
  EXPECT_EQ(hints.min_height, hints.max_height);
  // A dialog of the main window, not a second main window.
  Window owner = 0;
  ASSERT_TRUE(XGetTransientForHint(display.get(), window, &owner));
  EXPECT_EQ(owner, form.winId());
}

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

// Hover and focus of the controls with real pointer input on an X server
// (xvfb-run, no window manager): the pointer is moved and clicked through
// XTest, so the events come from the server as a user's would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

#include "controls/ConsoleEdit.h"
#include "controls/ImageButton.h"

// Last: Xlib's macros clash with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

// Pumps events until `done` holds or two seconds pass.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Counts the mouse releases a widget receives.
struct ReleaseCounter : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease) ++count;
    return false;
  }
};

class RealPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    if (display) XCloseDisplay(display);
  }
  void MoveTo(QPoint global) {
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), 0);
    XFlush(display);
  }
  void Click(QPoint global) {
    MoveTo(global);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
  }
  // Shows the window and waits until it is mapped and active.
  void ShowActive(QWidget& window) {
    window.move(40, 40);
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    window.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return window.isActiveWindow(); }));
  }

  Display* display = nullptr;
};

TEST_F(RealPointer, FlatImageButtonHoversWhileThePointerIsOverIt) {
  QWidget window;
  window.resize(200, 120);
  auto* b = new CImageButton(&window);
  b->setGeometry(20, 20, 40, 40);
  b->SetBitmaps(CImageButton::FilterPinImage(true), 0xFFFFFF, CImageButton::FilterPinImage(false), 0xFFFFFF);
  ShowActive(window);

  MoveTo(b->mapToGlobal(QPoint(20, 20)));
  EXPECT_TRUE(WaitFor([b] { return b->IsHovering(); }));
  MoveTo(window.mapToGlobal(QPoint(150, 100)));
  EXPECT_TRUE(WaitFor([b] { return !b->IsHovering(); }));

  // A click on a check box made from the button toggles it each time.
  auto* box = new CImageButton(&window, true);
  box->setGeometry(100, 20, 40, 40);
  box->show();
  Click(box->mapToGlobal(QPoint(20, 20)));
  EXPECT_TRUE(WaitFor([box] { return box->GetCheck() == 1; }));
  Click(box->mapToGlobal(QPoint(20, 20)));
  EXPECT_TRUE(WaitFor([box] { return box->GetCheck() == 0; }));
}

TEST_F(RealPointer, ClickingIntoTheConsoleLeavesTheFocusWhereItWas) {
  QWidget window;
  auto* line = new QLineEdit(&window);
  auto* console = new CConsoleEdit(&window);
  console->AppendText("reply one\nreply two");
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(line);
  layout->addWidget(console);
  window.resize(300, 200);
  ShowActive(window);
  line->setFocus();
  ASSERT_TRUE(WaitFor([line] { return line->hasFocus(); }));

  ReleaseCounter releases;
  console->viewport()->installEventFilter(&releases);
  Click(console->mapToGlobal(QPoint(30, 30)));
  ASSERT_TRUE(WaitFor([&] { return releases.count == 1; }));
  QApplication::processEvents();
  EXPECT_TRUE(line->hasFocus());
  EXPECT_FALSE(console->hasFocus());

  console->SetFocusAllowed(true);
  Click(console->mapToGlobal(QPoint(30, 30)));
  EXPECT_TRUE(WaitFor([console] { return console->hasFocus(); }));
}

}  // namespace

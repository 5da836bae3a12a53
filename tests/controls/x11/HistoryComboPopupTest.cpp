// A history combo's drop-down opened and closed with real keys (XTest under
// xvfb-run) beside a window-wide Return action: the key that picks in the
// list and the key after it belong to the combo, never to the window.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <string>

#include "controls/HistoryComboBox.h"
#include "support/ui/WaitUntil.h"

// Last: Xlib's macros clash with Qt names.
#include "support/ui/RealInput.h"

TEST(HistoryComboPopup, EnterInAndAfterTheDropDownIsNoWindowShortcut) {
  if (!std::getenv("DISPLAY") || QGuiApplication::platformName() != "xcb")
    GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  RealInput keys;
  ASSERT_TRUE(keys.Ok());
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* combo = new CHistoryComboBox(&window);
  layout->addWidget(combo);
  int windowReturns = 0, sends = 0;
  auto* start = new QAction(&window);  // the main window's "Start game"
  start->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  start->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(start, &QAction::triggered, [&] { ++windowReturns; });
  window.addAction(start);
  combo->callbackData = &sends;
  combo->enterCallback = [](void* data) { ++*static_cast<int*>(data); };
  window.move(0, 0);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(WaitUntil([&] { return window.isActiveWindow(); }));

  const struct {
    const char* name;
    KeySym pick, send;
  } rows[] = {{"Return, Return", XK_Return, XK_Return}, {"Enter, Return", XK_KP_Enter, XK_Return},
              {"Return, Enter", XK_Return, XK_KP_Enter}, {"Enter, Enter", XK_KP_Enter, XK_KP_Enter}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    combo->ResetContent();
    combo->AddItem("de_dust2");
    combo->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return combo->hasFocus(); }));
    const int sent = sends;
    keys.KeyWith(XK_Alt_L, XK_Down);
    ASSERT_TRUE(WaitUntil([&] { return combo->view()->isVisible(); }));
    keys.Key(XK_Down);
    keys.Key(row.pick);
    ASSERT_TRUE(WaitUntil([&] { return !combo->view()->isVisible(); })) << "the list closes";
    EXPECT_EQ(combo->lineEdit()->text(), "de_dust2");
    EXPECT_EQ(sends, sent) << "picking sends nothing";
    keys.Key(row.send);
    EXPECT_TRUE(WaitUntil([&] { return sends == sent + 1; }));
    EXPECT_EQ(windowReturns, 0);
  }
}

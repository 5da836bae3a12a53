#pragma once
// Keys the way a user's arrive: at the top-level window, through its shortcut
// map and the focus proxies, to the widget that has the focus (never sent
// straight to a line edit, which would pass the widgets that real keys meet).
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "support/ui/WaitUntil.h"

namespace windowkeys {

// Makes the widget's window the active one and gives the widget the focus.
inline bool Focus(QWidget* w) {
  QWidget* top = w->window();
  top->show();
  QApplication::setActiveWindow(top);
  top->activateWindow();
  w->setFocus(Qt::OtherFocusReason);
  return WaitUntil([&] { return QApplication::activeWindow() == top; }, 2000);
}

inline void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(w->window()->windowHandle(), key, mods);
}

// Types printable ASCII text one key at a time.
inline void Type(QWidget* w, const char* text) {
  for (const char* c = text; *c; ++c) QTest::keyClick(w->window()->windowHandle(), *c);
}

}  // namespace windowkeys

#pragma once
// Input through the X server (XTest), for tests under Xvfb: the events take
// the same road as a user's, through Qt's window and grab handling.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <QPoint>
#include <QWidget>

#include "support/ui/WaitUntil.h"

class RealInput {
 public:
  RealInput() : m_display(XOpenDisplay(nullptr)) {}
  ~RealInput() {
    if (m_display) XCloseDisplay(m_display);
  }
  RealInput(const RealInput&) = delete;
  RealInput& operator=(const RealInput&) = delete;
  bool Ok() const { return m_display != nullptr; }

  void MoveTo(QWidget* w, QPoint local) { MoveToScreen(w->mapToGlobal(local)); }
  // A place on the screen, such as another program's window (a tray).
  void MoveToScreen(QPoint g) {
    XTestFakeMotionEvent(m_display, -1, g.x(), g.y(), CurrentTime);
    Flush();
  }
  void Button(unsigned button, bool down) {
    XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
    Flush();
  }
  void Key(KeySym sym) {
    KeyCode code = XKeysymToKeycode(m_display, sym);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    Flush();
  }
  // A key with a modifier held (Alt+Down).
  void KeyWith(KeySym modifier, KeySym sym) {
    const KeyCode mod = XKeysymToKeycode(m_display, modifier), code = XKeysymToKeycode(m_display, sym);
    XTestFakeKeyEvent(m_display, mod, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XTestFakeKeyEvent(m_display, mod, False, CurrentTime);
    Flush();
  }

 private:
  // Let the X server deliver and Qt handle what was sent.
  void Flush() {
    XSync(m_display, False);
    WaitUntil([] { return false; }, 60);
  }
  Display* m_display;
};

#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <functional>

// Runs the event loop until the condition holds or the limit has passed
// (for real-display tests, where the window system answers when it will).
inline bool WaitUntil(const std::function<bool()>& condition, int limitMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

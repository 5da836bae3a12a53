#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Synthetic mouse input delivered straight to a widget (no window system needed).
namespace mouse {

inline void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QPointF local(pos);
  QPointF global(w->mapToGlobal(pos));
  QMouseEvent e(type, local, local, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

inline void Press(QWidget* w, QPoint pos) {
  Send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}
inline void Move(QWidget* w, QPoint pos, bool held = true) {
  Send(w, QEvent::MouseMove, pos, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton);
}
inline void Release(QWidget* w, QPoint pos) {
  Send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}
// A whole drag in a few steps, as a hand would do it.
inline void Drag(QWidget* w, QPoint from, QPoint to) {
  Press(w, from);
  Move(w, from + QPoint(6, 6));
  Move(w, (from + to) / 2);
  Move(w, to);
  Release(w, to);
}

}  // namespace mouse

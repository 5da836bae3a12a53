#pragma once
#include <QPointer>
#include <QWidget>

// Notes the active window and its focused widget, and hands the keyboard back
// to them later: a window that opens and closes (or opens beside another)
// must not keep it.
class CFocusReturn {
 public:
  CFocusReturn();
  // Activates the noted window again and focuses the noted widget, when both
  // are still there and shown; `except` never counts as the noted window.
  void Restore(const QWidget* except = nullptr) const;

 private:
  QPointer<QWidget> m_window;
  QPointer<QWidget> m_focus;
};

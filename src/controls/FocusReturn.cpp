#include "controls/FocusReturn.h"

#include <QApplication>

CFocusReturn::CFocusReturn() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}

void CFocusReturn::Restore(const QWidget* except) const {
  if (!m_window || m_window == except || !m_window->isVisible()) return;
  m_window->activateWindow();
  if (m_focus && m_focus->window() == m_window) m_focus->setFocus(Qt::ActiveWindowFocusReason);
}

#include "mainwin/ui/EditKeyClaim.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool IsEditable(const QObject* o) {
  if (const auto* line = qobject_cast<const QLineEdit*>(o)) return !line->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(o)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(o)) return !plain->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(o)) return !spin->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(o)) return combo->isEditable();
  return false;
}

// Read-only text views still copy and select on their own.
bool IsReadOnlyText(const QObject* o) {
  if (const auto* line = qobject_cast<const QLineEdit*>(o)) return line->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(o)) return text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(o)) return plain->isReadOnly();
  return false;
}

}  // namespace

CEditKeyClaim::CEditKeyClaim(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

CEditKeyClaim::~CEditKeyClaim() {
  if (qApp) qApp->removeEventFilter(this);
}

bool CEditKeyClaim::IsEditKey(int key, Qt::KeyboardModifiers modifiers) {
  const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
  switch (key) {
    case Qt::Key_Delete: return mods == Qt::NoModifier || mods == Qt::ControlModifier;
    case Qt::Key_Return:
    case Qt::Key_Enter: return mods == Qt::NoModifier;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X: return mods == Qt::ControlModifier;
    default: return false;
  }
}

bool CEditKeyClaim::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!IsEditKey(key->key(), key->modifiers())) return false;
  const bool copyOrSelect =
      key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_A || key->key() == Qt::Key_C);
  const bool ownKey = IsEditable(watched) || (copyOrSelect && IsReadOnlyText(watched));
  const auto* widget = qobject_cast<const QWidget*>(watched);
  const bool quiet = !ownKey && widget && m_quiet && m_quiet(widget);
  if (type == QEvent::ShortcutOverride) {
    if (ownKey || quiet) event->accept();
    return false;
  }
  // Kept from the window's shortcuts, the key gains no meaning of its own
  // either (a list's Enter, Ctrl+A or Ctrl+C, a default button's Enter).
  return quiet;
}

#include "controls/ConsoleEdit.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>

#include "platform/ui/TextCodec.h"

namespace {

// The stored form: every "\n" becomes "\r\n".
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The shown form: line breaks only, no carriage returns.
QString ForDisplay(const std::string& stored) {
  QString text = ToQString(stored);
  text.remove(QLatin1Char('\r'));
  return text;
}

}  // namespace

CConsoleEdit::CConsoleEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);  // the console grows for the life of the page
  setLineWrapMode(QPlainTextEdit::NoWrap);
  SetFocusAllowed(false);
  connect(qApp, &QApplication::focusChanged, this, &CConsoleEdit::OnFocusChanged);
}

// A pane that goes while it has the focus gives the focus up in QWidget's
// destructor, which announces the change: by then this part of it is gone.
CConsoleEdit::~CConsoleEdit() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

void CConsoleEdit::SetFocusAllowed(bool allowed) {
  m_focusAllowed = allowed;
  setFocusPolicy(allowed ? Qt::StrongFocus : Qt::NoFocus);
}

void CConsoleEdit::OnFocusChanged(QWidget* old, QWidget* now) {
  if (now != this || m_focusAllowed) return;
  if (old && old != this)
    old->setFocus(Qt::OtherFocusReason);
  else
    clearFocus();
}

void CConsoleEdit::AppendText(const std::string& text) {
  const std::string stored = WithCrLf(text);
  const bool first = m_text.empty();
  if (!first) m_text += "\r\n";
  m_text += stored;

  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(first ? ForDisplay(stored) : QStringLiteral("\n") + ForDisplay(stored));
  ScrollToEnd();
}

void CConsoleEdit::RefreshText() {
  setPlainText(ForDisplay(m_text));
  ScrollToEnd();
}

void CConsoleEdit::Clear() {
  m_text.clear();
  clear();
}

void CConsoleEdit::ScrollToEnd() {
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->maximum());
}

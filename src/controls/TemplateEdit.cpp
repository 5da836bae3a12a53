#include "controls/TemplateEdit.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>

#include "base/PlaceholderMenu.h"
#include "platform/ui/TextCodec.h"

CTemplateEdit::CTemplateEdit(QWidget* parent, bool multiLine) : QPlainTextEdit(parent), m_multiLine(multiLine) {
  if (!multiLine) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(2);
  }
}

QSize CTemplateEdit::sizeHint() const {
  QSize size = QPlainTextEdit::sizeHint();
  if (!m_multiLine) size.setHeight(minimumSizeHint().height());
  return size;
}

QSize CTemplateEdit::minimumSizeHint() const {
  if (m_multiLine) return QPlainTextEdit::minimumSizeHint();
  const int height = fontMetrics().lineSpacing() + 2 * static_cast<int>(document()->documentMargin()) +
                     2 * frameWidth() + 2;
  return {60, height};
}

std::string CTemplateEdit::Text() const { return FromQString(toPlainText()); }

void CTemplateEdit::SetText(const std::string& text) {
  QString shown = ToQString(text);
  if (!m_multiLine) shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
  setPlainText(shown);
}

void CTemplateEdit::InsertAtCaret(const std::string& text) {
  // One undo step per insert, not merged with the typing around it.
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.insertText(ToQString(text));
  cursor.endEditBlock();
  setTextCursor(cursor);
}

void CTemplateEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  if ((mods & Qt::ControlModifier) && !(mods & (Qt::AltModifier | Qt::MetaModifier)) && event->key() >= Qt::Key_A &&
      event->key() <= Qt::Key_Z) {
    const std::string_view tag = TemplateTagForCtrlKey(static_cast<char>('A' + (event->key() - Qt::Key_A)));
    if (!tag.empty()) {
      InsertAtCaret(std::string(tag));
      event->accept();
      return;
    }
  }
  if (!m_multiLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    event->ignore();  // the dialog's default button
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void CTemplateEdit::insertFromMimeData(const QMimeData* source) {
  if (m_multiLine || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  QString text = source->text();
  text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  textCursor().insertText(text);
}

QMenu* CTemplateEdit::BuildMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  for (const PlaceholderMenuItem& item : BuildPlaceholderMenu(noTags != 0, triggerPlaceholders != 0,
                                                              !defaultText.empty())) {
    if (item.id == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ToQString(std::string(item.label)));
    action->setData(item.id);
  }
  return menu;
}

void CTemplateEdit::OnMenuCommand(int id) {
  if (id == kSetToDefaultCommand) {
    if (!defaultText.empty()) SetText(defaultText);
    return;
  }
  const std::string_view text = PlaceholderTextForCommand(id);
  if (!text.empty()) InsertAtCaret(std::string(text));
}

void CTemplateEdit::PopUpAt(const QPoint& globalPos) {
  QMenu* menu = BuildMenu(this);
  int id = 0;
  connect(menu, &QMenu::triggered, menu, [&id](QAction* action) { id = action->data().toInt(); });
  menu->exec(globalPos);
  delete menu;
  if (id) OnMenuCommand(id);
}

void CTemplateEdit::ShowPlaceholderMenu() { PopUpAt(QCursor::pos()); }

void CTemplateEdit::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  PopUpAt(event->globalPos());
}

#include "controls/HistoryComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/Prompt.h"
#include "platform/ui/QtPrompt.h"
#include "platform/ui/TextCodec.h"

namespace {

// The list operations shared by the history combo and plain combo boxes.
namespace combo {

int Count(const QComboBox& c) { return c.count(); }
std::string ItemText(const QComboBox& c, int i) {
  return i >= 0 && i < c.count() ? FromQString(c.itemText(i)) : std::string();
}
int AddItem(QComboBox& c, const std::string& text, std::intptr_t data) {
  // Qt selects the first item added to an empty list; adding selects nothing here.
  const bool none = c.currentIndex() < 0;
  const QString edit = c.isEditable() ? c.lineEdit()->text() : QString();
  c.addItem(ToQString(text), QVariant::fromValue<qlonglong>(data));
  if (none && c.currentIndex() >= 0) {
    c.setCurrentIndex(-1);
    if (c.isEditable()) c.lineEdit()->setText(edit);
  }
  return c.count() - 1;
}
void DeleteItem(QComboBox& c, int i) {
  if (i < 0 || i >= c.count()) return;
  // Removing the current item must not rewrite what the edit field holds.
  const QString edit = c.isEditable() ? c.lineEdit()->text() : QString();
  const bool wasCurrent = i == c.currentIndex();
  c.removeItem(i);
  if (wasCurrent) c.setCurrentIndex(-1);
  if (c.isEditable()) c.lineEdit()->setText(edit);
}
void ResetContent(QComboBox& c) {
  c.clear();
  if (c.isEditable()) c.lineEdit()->clear();
}
void SetCurSel(QComboBox& c, int i) {
  c.setCurrentIndex(i >= 0 && i < c.count() ? i : -1);
  // The edit field shows the item even when it was current already.
  if (c.isEditable() && c.currentIndex() >= 0) c.lineEdit()->setText(c.itemText(c.currentIndex()));
}
std::string EditText(const QComboBox& c) { return FromQString(c.currentText()); }
void SetEditText(QComboBox& c, const std::string& text) {
  if (c.isEditable()) c.lineEdit()->setText(ToQString(text));
}

}  // namespace combo

// Return, or the keypad's Enter.
bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

CHistoryComboBox::CHistoryComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);  // the completion is our own
  lineEdit()->installEventFilter(this);  // the right click lands on the edit; keys come through the combo
  // While the drop-down is open its list has the focus: Enter there picks
  // the entry and closes the list, and is no window shortcut. The list's
  // own handler picks on the shortcut check but leaves it unclaimed, so the
  // window's Enter ("Start game") would run as well. Installed after the
  // list's own filter (view() makes it), this one sees the key first.
  view()->installEventFilter(this);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { OnEditUpdate(); });
  // A chosen item goes into the edit field.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) lineEdit()->setText(itemText(index));
  });
}

int CHistoryComboBox::Count() const { return combo::Count(*this); }
std::string CHistoryComboBox::ItemText(int index) const { return combo::ItemText(*this, index); }
int CHistoryComboBox::AddItem(const std::string& text, std::intptr_t data) { return combo::AddItem(*this, text, data); }
void CHistoryComboBox::DeleteItem(int index) { combo::DeleteItem(*this, index); }
void CHistoryComboBox::ResetContent() { combo::ResetContent(*this); }
int CHistoryComboBox::CurSel() const { return currentIndex(); }
void CHistoryComboBox::SetCurSel(int index) { combo::SetCurSel(*this, index); }
std::string CHistoryComboBox::EditText() const { return combo::EditText(*this); }
void CHistoryComboBox::SetEditText(const std::string& text) { combo::SetEditText(*this, text); }

int ComboBoxList::Count() const { return combo::Count(m_combo); }
std::string ComboBoxList::ItemText(int index) const { return combo::ItemText(m_combo, index); }
int ComboBoxList::AddItem(const std::string& text, std::intptr_t data) { return combo::AddItem(m_combo, text, data); }
void ComboBoxList::DeleteItem(int index) { combo::DeleteItem(m_combo, index); }
void ComboBoxList::ResetContent() { combo::ResetContent(m_combo); }
int ComboBoxList::CurSel() const { return m_combo.currentIndex(); }
void ComboBoxList::SetCurSel(int index) { combo::SetCurSel(m_combo, index); }
std::string ComboBoxList::EditText() const { return combo::EditText(m_combo); }
void ComboBoxList::SetEditText(const std::string& text) { combo::SetEditText(m_combo, text); }

// Keys reach the combo, never the line edit's filters: the combo is the line
// edit's focus proxy and hands every key to the line edit's event() itself.
// So the key handling lives here, in the one place real keys pass.
bool CHistoryComboBox::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsEnterKey(static_cast<QKeyEvent*>(event)->key()) && enterCallback) {
    // With an owner's function, Enter is the line's: it comes here before
    // any window shortcut (the main window's "Start game") can take it.
    event->accept();
    return true;
  }
  return QComboBox::event(event);
}

void CHistoryComboBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = IsEnterKey(event->key()) && enterCallback;
  OnKeyPress(event->key());
  QComboBox::keyPressEvent(event);
  // The owner has acted on this Enter: no dialog's default button or window
  // shortcut gets it as well.
  if (enter) event->accept();
}

bool CHistoryComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::ShortcutOverride &&
      IsEnterKey(static_cast<QKeyEvent*>(event)->key())) {
    event->accept();  // claimed; the list's handler still picks the entry
    return false;
  }
  if (watched == lineEdit()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && OfferDelete()) return true;
        break;
      case QEvent::ContextMenu:
        if (m_eatContextMenu) {
          m_eatContextMenu = false;
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void CHistoryComboBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && OfferDelete()) return;
  QComboBox::mousePressEvent(event);
}

void CHistoryComboBox::OnKeyPress(int key) {
  completionArmed = 1;
  if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && !restrictToList) completionArmed = 0;
  if (IsEnterKey(key) && enterCallback) enterCallback(callbackData);
}

void CHistoryComboBox::OnEditUpdate() {
  if (!completionArmed) return;
  QLineEdit* edit = lineEdit();
  const QString typed = edit->text();
  const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
  const int selEnd = edit->hasSelectedText() ? selStart + static_cast<int>(edit->selectedText().size()) : selStart;
  int typedLength = static_cast<int>(typed.size());

  const std::string typedBytes = FromQString(typed);
  if (SelectPrefix(-1, typedBytes) >= 0) {
    lastValidText = typedBytes;
  } else if (restrictToList) {
    SetEditText(lastValidText);
    SelectPrefix(-1, lastValidText);
    typedLength = static_cast<int>(ToQString(lastValidText).size());
  } else {
    edit->setText(typed);
  }
  const int length = static_cast<int>(edit->text().size());
  if (selEnd < typedLength)
    edit->setSelection(selStart, selEnd - selStart);
  else
    edit->setSelection(typedLength, length - typedLength);
}

bool CHistoryComboBox::OfferDelete() {
  if (!deleteByRightClick) return false;
  const std::string text = EditText();
  if (text.empty() || SelectPrefix(-1, text) < 0) return false;
  m_eatContextMenu = true;
  QtPrompt boxes(this);
  Prompt& ask = prompt ? *prompt : boxes;
  if (ask.YesNo("Delete Item \"" + text + "\"?", "Delete Item")) DeleteItem(CurSel());
  SetEditText(text);  // the search showed the whole entry; the user's text stays
  return true;
}

#include "rcon/ui/RconHistoryCombo.h"

#include <QLineEdit>

#include "platform/ui/TextCodec.h"
#include "rcon/RconConsole.h"

CRconHistoryCombo::CRconHistoryCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(20);
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] {
    if (onEnter) onEnter();
  });
}

void CRconHistoryCombo::FillFromHistory(const std::string* history, int count) {
  clear();
  for (int i = 0; i < count && !history[i].empty(); ++i) addItem(ToQString(history[i]));
  setEditText(QString());
}

std::string CRconHistoryCombo::Text() const { return FromQString(currentText()); }

std::string CRconHistoryCombo::AddToHistory(std::string* history, int count) {
  std::string text = Text();
  text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
  if (text.empty()) return text;
  if (findText(ToQString(text), Qt::MatchFixedString) < 0) addItem(ToQString(text));
  AddHistoryEntry(history, count, text);
  return text;
}

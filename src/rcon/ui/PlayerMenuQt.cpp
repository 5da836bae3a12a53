#include "rcon/ui/PlayerMenuQt.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "platform/ui/TextCodec.h"
#include "rcon/PlayerTable.h"

namespace {
// "&&" in the menu texts is a literal ampersand, as Qt reads it too.
void Fill(QMenu& menu, const std::vector<PlayerMenuItem>& items) {
  for (const PlayerMenuItem& item : items) {
    if (item.separator) {
      menu.addSeparator();
    } else if (item.popup) {
      QMenu* sub = menu.addMenu(ToQString(item.text));
      sub->setEnabled(item.enabled);
      Fill(*sub, item.children);
    } else {
      QAction* a = menu.addAction(ToQString(item.text));
      a->setData(item.id);
      a->setEnabled(item.enabled);
      if (item.checked) {
        a->setCheckable(true);
        a->setChecked(true);
      }
    }
  }
}
}  // namespace

int ExecPlayerMenu(const std::vector<PlayerMenuItem>& items, const QPoint& globalPos, QWidget* parent) {
  QMenu menu(parent);
  menu.setObjectName("playerMenu");
  Fill(menu, items);
  const QPoint at(globalPos.x() - menu.sizeHint().width() / 2, globalPos.y());
  QAction* chosen = menu.exec(at);
  return chosen ? chosen->data().toInt() : 0;
}

int QtSayTargetCombo::Count() const { return m_combo->count(); }
std::string QtSayTargetCombo::Text(int i) const { return FromQString(m_combo->itemText(i)); }
int64_t QtSayTargetCombo::Data(int i) const {
  const QVariant v = m_combo->itemData(i);
  return v.isValid() ? v.toLongLong() : 0;
}
int QtSayTargetCombo::Selected() const { return m_combo->currentIndex(); }
void QtSayTargetCombo::Select(int i) { m_combo->setCurrentIndex(i); }
void QtSayTargetCombo::Clear() { m_combo->clear(); }
void QtSayTargetCombo::Add(const std::string& text, int64_t data) {
  m_combo->addItem(ToQString(text), QVariant::fromValue<qlonglong>(data));
}
void QtSayTargetCombo::SetRedraw(bool on) {
  m_combo->setUpdatesEnabled(on);
  if (on) m_combo->update();
}

#include "session/ui/OptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "controls/LinkLabel.h"

void COptionsPage::Activate() {
  if (m_initialised) return;
  m_initialised = true;
  Init();
}

namespace optui {

QCheckBox* Check(const char* text, const char* name, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromUtf8(text), parent);
  box->setObjectName(name);
  return box;
}

QComboBox* List(const char* const* items, int count, const char* name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  for (int i = 0; i < count; ++i) combo->addItem(QString::fromUtf8(items[i]));
  return combo;
}

QLabel* Link(const char* text, const std::string& address, const char* name, const OptionsServices& services,
             QWidget* parent) {
  QLabel* label = nullptr;
  if (!address.empty() && services.urls && services.prompt) {
    auto* link = new CLinkLabel(QString::fromUtf8(text), *services.urls, *services.prompt, parent);
    link->SetURL(address, UrlSource::OwnSettings);
    label = link;
  } else {
    label = new QLabel(QString::fromUtf8(text), parent);
  }
  label->setObjectName(name);
  return label;
}

void SetChecked(QCheckBox* box, bool on) {
  const QSignalBlocker block(box);
  box->setChecked(on);
}

}  // namespace optui

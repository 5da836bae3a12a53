#include "session/ui/OptionsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "controls/LinkLabel.h"
#include "controls/TemplateEdit.h"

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

CTemplateEdit* TemplateEdit(const char* name, bool multiLine, QWidget* parent) {
  auto* edit = new CTemplateEdit(parent, multiLine);
  edit->setObjectName(name);
  return edit;
}

QPushButton* PlaceholderButton(const char* name, QWidget* parent) {
  auto* button = new QPushButton("...", parent);
  button->setObjectName(name);
  return button;
}

void ConnectClientExit(QWidget* page, QCheckBox* minimize, QCheckBox* quit, ClientExitChoice& choice,
                       std::function<void()> pull, std::function<void()> push) {
  QObject::connect(minimize, &QCheckBox::clicked, page, [&choice, pull, push] {
    pull();
    choice.MinimizeClicked();
    push();
  });
  QObject::connect(quit, &QCheckBox::clicked, page, [&choice, pull, push] {
    pull();
    choice.QuitClicked();
    push();
  });
}

}  // namespace optui

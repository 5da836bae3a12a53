#include "core/ui/ServerOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/TextCodec.h"

namespace {

QLineEdit* Edit(QWidget* parent, const char* name, const std::string& text, bool password = false) {
  auto* e = new QLineEdit(ToQString(text), parent);
  e->setObjectName(name);
  if (password) e->setEchoMode(QLineEdit::Password);
  return e;
}

}  // namespace

CServerOptionsDlg::CServerOptionsDlg(QWidget* parent, const std::string& title, const ServerHold& server,
                                     bool rconEnabled, bool needsPassword, Prompt* notice)
    : QDialog(parent), m_logic(server, rconEnabled, needsPassword, notice) {
  setWindowTitle("Server Options (Passwords,..)");
  auto* titleLabel = new QLabel(ToQString(title), this);
  titleLabel->setObjectName("title");
  auto* needs = new QLabel("needs a Password!", this);
  needs->setObjectName("needsPassword");
  needs->setStyleSheet("color: #C00000; font-weight: bold;");
  needs->setVisible(needsPassword);

  m_joinPassword = Edit(this, "joinPassword", m_logic.joinPassword);
  m_public = new QCheckBox("Public password (for ICQ && IRC message)", this);
  m_public->setObjectName("publicPassword");
  m_public->setChecked(m_logic.publicPassword);
  m_alias = Edit(this, "alias", m_logic.alias);
  m_rconLabel = new QLabel("Rcon Password:", this);
  m_rconPassword = Edit(this, "rconPassword", m_logic.rconPassword, true);
  m_rconLabel->setEnabled(rconEnabled);
  m_rconPassword->setEnabled(rconEnabled);
  m_adminKey = Edit(this, "adminModKey", m_logic.adminModKey);
  m_adminPassword = Edit(this, "adminModPassword", m_logic.adminModPassword, true);
  m_clanKey = Edit(this, "clanModKey", m_logic.clanModKey);
  m_clanPassword = Edit(this, "clanModPassword", m_logic.clanModPassword, true);
  m_slots = new QComboBox(this);
  m_slots->setObjectName("slots");
  m_slots->addItem("Don't overwrite");
  for (int i = 1; i <= 32; ++i) m_slots->addItem(QString::number(i));
  m_slots->setCurrentIndex(m_logic.slotOverride);

  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(new QLabel("Server Password :", this), row, 0);
  grid->addWidget(m_joinPassword, row++, 1, 1, 2);
  grid->addWidget(m_public, row++, 1, 1, 2);
  grid->addWidget(new QLabel("Allways view this Name:", this), row, 0);
  grid->addWidget(m_alias, row++, 1, 1, 2);
  grid->addWidget(m_rconLabel, row, 0);
  grid->addWidget(m_rconPassword, row++, 1, 1, 2);
  grid->addWidget(new QLabel("AdminMod Password:", this), row, 0);
  grid->addWidget(m_adminKey, row, 1);
  grid->addWidget(m_adminPassword, row++, 2);
  grid->addWidget(new QLabel("ClanMod Password:", this), row, 0);
  grid->addWidget(m_clanKey, row, 1);
  grid->addWidget(m_clanPassword, row++, 2);
  grid->addWidget(new QLabel("Public slots:", this), row, 0);
  grid->addWidget(m_slots, row++, 1);
  auto* note = new QLabel(
      "The reserved slots of the admin plug-ins cannot be detected: a 16-slot server with 2 reserved slots "
      "has 14 public slots.",
      this);
  note->setWordWrap(true);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("ok");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titleLabel);
  layout->addWidget(needs);
  layout->addLayout(grid);
  layout->addWidget(note);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CServerOptionsDlg::~CServerOptionsDlg() = default;

void CServerOptionsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_joinPassword->setFocus();
  raise();
  activateWindow();
}

void CServerOptionsDlg::OnOk() {
  m_logic.joinPassword = FromQString(m_joinPassword->text());
  m_logic.publicPassword = m_public->isChecked();
  m_logic.alias = FromQString(m_alias->text());
  m_logic.rconPassword = FromQString(m_rconPassword->text());
  m_logic.adminModKey = FromQString(m_adminKey->text());
  m_logic.adminModPassword = FromQString(m_adminPassword->text());
  m_logic.clanModKey = FromQString(m_clanKey->text());
  m_logic.clanModPassword = FromQString(m_clanPassword->text());
  m_logic.slotOverride = std::max(0, m_slots->currentIndex());
  if (m_logic.Accept())
    accept();
  else
    reject();
}

#include "core/ui/FindServerDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <span>

#include "core/ServerListView.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "platform/ui/TextCodec.h"

namespace {

constexpr int kHistory = 10;

// Editable combo filled with a history array, oldest first, up to its first gap.
QComboBox* HistoryCombo(QWidget* parent, const std::string* history, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setMinimumContentsLength(30);
  for (int i = 0; i < kHistory && !history[i].empty(); ++i) combo->addItem(ToQString(history[i]));
  combo->setEditText(QString());
  return combo;
}

// The combo's text added to the history array and to the combo's own list.
void Remember(QComboBox* combo, std::string* history) {
  const std::string text = FromQString(combo->currentText());
  const std::string added = AddToTextHistory(std::span<std::string>(history, kHistory), text);
  if (!added.empty() && combo->findText(ToQString(added), Qt::MatchFixedString) < 0)
    combo->addItem(ToQString(added));
}

}  // namespace

CFindServerDlg::CFindServerDlg(QWidget* parent, CSettingsRecord& settings) : QDialog(parent), m_settings(settings) {
  setWindowTitle("Search in Server List");
  m_byName = new QRadioButton("Name:", this);
  m_byAddress = new QRadioButton("IP Adress:", this);
  m_names = HistoryCombo(this, settings.m_SearchNames, "nameCombo");
  m_addresses = HistoryCombo(this, settings.m_SearchIPs, "addressCombo");
  m_case = new QCheckBox("Case sensitive", this);
  m_case->setChecked(settings.m_SearchCase != 0);

  auto* grid = new QGridLayout;
  grid->addWidget(m_byName, 0, 0);
  grid->addWidget(m_names, 0, 1);
  grid->addWidget(m_case, 1, 1);
  grid->addWidget(m_byAddress, 2, 0);
  grid->addWidget(m_addresses, 2, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  connect(m_byName, &QRadioButton::clicked, this, [this] { SetMode(true); });
  connect(m_byAddress, &QRadioButton::clicked, this, [this] { SetMode(false); });
  // Enter in either combo confirms the dialog.
  for (QComboBox* combo : {m_names, m_addresses})
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this, &CFindServerDlg::accept);
  SetMode(settings.m_SearchName != 0);
}

void CFindServerDlg::SetMode(bool byName) {
  m_byName->setChecked(byName);
  m_byAddress->setChecked(!byName);
  m_names->setEnabled(byName);
  m_case->setEnabled(byName);
  m_addresses->setEnabled(!byName);
  (byName ? m_names : m_addresses)->setFocus();
}

void CFindServerDlg::accept() {
  if (!isVisible() && result() == QDialog::Accepted) return;  // Enter reached us twice
  const bool byName = m_byName->isChecked();
  m_settings.m_SearchCase = m_case->isChecked() ? 1 : 0;
  m_settings.m_SearchName = byName ? 1 : 0;
  Remember(m_names, m_settings.m_SearchNames);
  Remember(m_addresses, m_settings.m_SearchIPs);
  m_result = FromQString((byName ? m_names : m_addresses)->currentText());
  if (m_result.empty()) return;
  QDialog::accept();
}

void CFindServerDlg::FindCommand(QWidget* parent, CServerManager& manager) {
  CFindServerDlg dlg(parent, manager.Settings());
  if (dlg.exec() != QDialog::Accepted) return;
  manager.findPosition = 0;
  manager.findText = dlg.ResultText();
  manager.FindNextServer(manager.findText, manager.Settings().m_SearchCase != 0,
                         manager.Settings().m_SearchName != 0);
}

void CFindServerDlg::ContinueFindCommand(QWidget* parent, CServerManager& manager) {
  if (manager.findText.empty()) {
    FindCommand(parent, manager);
    return;
  }
  manager.FindNextServer(manager.findText, manager.Settings().m_SearchCase != 0,
                         manager.Settings().m_SearchName != 0);
}

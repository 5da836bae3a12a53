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

#include "controls/HistoryComboBox.h"
#include "core/ServerListView.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "platform/ui/TextCodec.h"

namespace {

constexpr int kHistory = 10;

// History combo filled from a history array, oldest first, up to its first
// gap; Enter in it confirms the dialog.
CHistoryComboBox* HistoryCombo(CFindServerDlg* dlg, std::string* history, const char* name) {
  auto* combo = new CHistoryComboBox(dlg);
  combo->setObjectName(name);
  combo->setMinimumContentsLength(30);
  FillComboFromHistory(*combo, std::span<const std::string>(history, kHistory));
  combo->callbackData = dlg;
  combo->enterCallback = [](void* data) { static_cast<CFindServerDlg*>(data)->accept(); };
  return combo;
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
  const std::string name = AddComboHistory(m_names, std::span<std::string>(m_settings.m_SearchNames, kHistory), 0);
  const std::string address =
      AddComboHistory(m_addresses, std::span<std::string>(m_settings.m_SearchIPs, kHistory), 0);
  m_result = byName ? name : address;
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

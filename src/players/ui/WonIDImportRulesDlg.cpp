#include "players/ui/WonIDImportRulesDlg.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "players/WonIDEditor.h"
#include "players/ui/WonIDDialogFrame.h"

CWonIDImportRulesDlg::CWonIDImportRulesDlg(QWidget* parent, bool times) : QDialog(parent), m_times(times) {
  auto* layout = StartWonIDDialog(*this, "Import WonID/IP database");
  replace = new QRadioButton("Replace existing entries", this);
  keep = new QRadioButton("Keep existing entries", this);
  older = new QRadioButton("Replace older existing entries only", this);
  promptEach = new QCheckBox("Prompt for each", this);
  olderCheck = new QCheckBox("Replace older existing entries only", this);
  for (QWidget* w : std::initializer_list<QWidget*>{replace, keep, older, promptEach, olderCheck}) layout->addWidget(w);
  (times ? older : replace)->setChecked(true);
  layout->addWidget(WonIDDialogButtons(*this, true));
  connect(promptEach, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  UpdateControls();
}

void CWonIDImportRulesDlg::UpdateControls() {
  const bool ask = promptEach->isChecked();
  replace->setEnabled(!ask);
  keep->setEnabled(!ask);
  older->setEnabled(!ask && m_times);
  // The check box takes the radio button's place while asking for each.
  older->setVisible(!ask);
  olderCheck->setVisible(ask);
  olderCheck->setEnabled(m_times);
}

int CWonIDImportRulesDlg::Result() const {
  const int radio = older->isChecked() ? 2 : keep->isChecked() ? 1 : 0;
  return ImportRulesResult(promptEach->isChecked(), olderCheck->isChecked(), radio, m_times);
}

std::optional<int> CWonIDImportRulesDlg::Ask(QWidget* parent, bool times) {
  CWonIDImportRulesDlg dlg(parent, times);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Result();
}

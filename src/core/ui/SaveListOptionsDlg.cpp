#include "core/ui/SaveListOptionsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "core/ServerListFile.h"

namespace {
QCheckBox* AddBox(QDialog* dlg, QVBoxLayout* layout, int id, const char* text, bool checked) {
  auto* box = new QCheckBox(text, dlg);
  box->setObjectName(QString("check%1").arg(id));
  box->setChecked(checked);
  layout->addWidget(box);
  return box;
}
}  // namespace

CSaveListOptionsDlg::CSaveListOptionsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("dialog2011");
  setWindowTitle("Save serverlist without passwords");
  auto* layout = new QVBoxLayout(this);
  m_join = AddBox(this, layout, 5030, "Don not save server password (join pw)", false);
  m_plugins = AddBox(this, layout, 1080, "Do not save ClanMod and AdminMod passwords", true);
  m_rcon = AddBox(this, layout, 1300, "Do not save rcon passwords", true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

uint32_t CSaveListOptionsDlg::OmissionBits() const {
  uint32_t bits = 0;
  if (m_join->isChecked()) bits |= ServerListFile::kOmitJoinPasswords;
  if (m_plugins->isChecked()) bits |= ServerListFile::kOmitPluginPasswords;
  if (m_rcon->isChecked()) bits |= ServerListFile::kOmitRconPasswords;
  return bits;
}

std::optional<uint32_t> CSaveListOptionsDlg::Ask(QWidget* parent) {
  CSaveListOptionsDlg dlg(parent);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.OmissionBits();
}

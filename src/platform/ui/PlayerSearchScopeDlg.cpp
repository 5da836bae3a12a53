#include "platform/ui/PlayerSearchScopeDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CPlayerSearchScopeDlg::CPlayerSearchScopeDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Search for Players");
  auto* group = new QGroupBox("Search Mode", this);
  m_shown = new QRadioButton("Search on the viewed servers", group);
  m_shown->setObjectName("shownServers");
  m_all = new QRadioButton("Search on all servers", group);
  m_all->setObjectName("allServers");
  auto* gv = new QVBoxLayout(group);
  gv->addWidget(m_shown);
  gv->addWidget(m_all);
  m_retry = new QCheckBox("Retry a server if it fails", this);
  m_retry->hide();
  m_shown->setChecked(true);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(m_retry);
  layout->addWidget(buttons);
}

void CPlayerSearchScopeDlg::accept() {
  m_result = m_all->isChecked() ? 0 : 1;
  QDialog::accept();
}

#include "session/ui/WaitProcessDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "session/WaitProcess.h"

CWaitProcessDlg::CWaitProcessDlg(CWaitProcess& wait, QWidget* parent) : QDialog(parent), m_wait(wait) {
  setWindowTitle("Waiting");
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(this);
  text->setObjectName("1292");
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &CWaitProcessDlg::reject);
  layout->addWidget(buttons);
}

void CWaitProcessDlg::reject() {
  m_wait.Cancel();
  QDialog::reject();
}

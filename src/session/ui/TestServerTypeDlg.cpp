#include "session/ui/TestServerTypeDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/TextCodec.h"
#include "session/MessengerOptionsLogic.h"

CTestServerTypeDlg::CTestServerTypeDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Test");
  auto* group = new QGroupBox("Server type for the test", this);
  auto* g = new QVBoxLayout(group);
  const char* texts[4] = {"P&ublic dummy server without password", "P&assword protected dummy server",
                          "P&ublic password protected dummy server", "&Current server"};
  const char* names[4] = {"publicDummy", "passwordDummy", "publicPasswordDummy", "currentServer"};
  for (int i = 0; i < 4; ++i) {
    m_buttons[i] = new QRadioButton(texts[i], group);
    m_buttons[i]->setObjectName(names[i]);
    g->addWidget(m_buttons[i]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &CTestServerTypeDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
}

int CTestServerTypeDlg::exec() {
  m_buttons[3]->setText(ToQString(TestServerTypeChoice::CurrentCaption(description)));
  m_buttons[3]->setEnabled(TestServerTypeChoice::CurrentEnabled(description));
  m_buttons[TestServerTypeChoice::InitialButton(serverType)]->setChecked(true);
  return QDialog::exec();
}

void CTestServerTypeDlg::accept() {
  serverType = m_buttons[1]->isChecked() ? 1 : m_buttons[2]->isChecked() ? 2 : m_buttons[3]->isChecked() ? 3 : 0;
  QDialog::accept();
}

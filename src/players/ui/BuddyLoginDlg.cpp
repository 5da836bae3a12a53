#include "players/ui/BuddyLoginDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/BuddyTrackerClient.h"
#include "players/BuddyTrackerForms.h"

CBuddyLoginDlg::CBuddyLoginDlg(QWidget* parent, Prompt& prompt, int id, const std::string& password, int flags)
    : QDialog(parent), m_prompt(prompt), m_dontSaveWasSet(flags & 1) {
  setObjectName("BuddyLoginDlg");
  setWindowTitle("Change current buddy tracker user");
  KeepTitleWhole(this);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  idEdit = new QLineEdit(id != 0 ? QString::number(id) : QString(), this);
  passwordEdit = new QLineEdit(ToQString(password), this);
  passwordEdit->setEchoMode(QLineEdit::Password);
  form->addRow("Buddy ID:", idEdit);
  form->addRow("Password:", passwordEdit);
  layout->addLayout(form);
  askAtStart = new QCheckBox("Ask me for the password when i start ORV", this);
  dontSave = new QCheckBox("Don't save my password", this);
  askAtStart->setChecked(flags & 2);
  dontSave->setChecked(flags & 1);
  layout->addWidget(askAtStart);
  layout->addWidget(dontSave);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CBuddyLoginDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CBuddyLoginDlg::Flags(int flags) const {
  flags &= ~3;
  if (dontSave->isChecked()) flags |= 1;
  if (askAtStart->isChecked()) flags |= 2;
  return flags;
}

void CBuddyLoginDlg::accept() {
  const uint32_t id = static_cast<uint32_t>(DecimalValue(FromQString(idEdit->text())));
  const std::string password = FromQString(passwordEdit->text());
  if (std::string problem = CheckLoginForm(id, password); !problem.empty()) {
    m_prompt.Message(problem, kTrackerCaption, PromptIcon::Error);
    return;
  }
  if (dontSave->isChecked() && !m_dontSaveWasSet &&
      !m_prompt.YesNo("Please not that you would have to log in manualy everytime you want to use the buddytracker\n"
                      "if you choose \"Don't save my password\"!\n\nDo you want to continue?",
                      kTrackerCaption))
    return;
  m_id = id;
  m_password = password;
  QDialog::accept();
}

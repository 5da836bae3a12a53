#include "players/ui/EditNicknameDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/BuddyRecord.h"

CEditNicknameDlg::CEditNicknameDlg(QWidget* parent, Prompt& prompt, const std::string& nickname, int type, bool add)
    : QDialog(parent), m_prompt(prompt), m_nickname(nickname), m_type(type) {
  setObjectName("EditNicknameDlg");
  setWindowTitle(add ? "Add nickname" : "Edit Nickname");
  KeepTitleWhole(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Nickname:", this));
  nicknameEdit = new QLineEdit(ToQString(nickname), this);
  nicknameEdit->setMaxLength(static_cast<int>(kMaxBuddyNicknameLength));
  layout->addWidget(nicknameEdit);
  exact = new QRadioButton("Match exactly", this);
  substring = new QRadioButton("Substring match", this);
  beginning = new QRadioButton("Match at the beginning of the name", this);
  end = new QRadioButton("Match at the end of the name", this);
  caseSensitive = new QCheckBox("Case sensitive", this);
  for (QWidget* w : std::initializer_list<QWidget*>{exact, substring, beginning, end, caseSensitive})
    layout->addWidget(w);
  QRadioButton* const byKind[] = {exact, substring, beginning, end};
  byKind[(type >> 1) & 3]->setChecked(true);
  caseSensitive->setChecked(type & 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CEditNicknameDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CEditNicknameDlg::accept() {
  const std::string text = FromQString(nicknameEdit->text());
  if (text.empty()) return;  // nothing to keep: the dialog stays
  if (std::string problem = CheckBuddyNickname(text); !problem.empty()) {
    m_prompt.Message(problem, "Buddys Nicknames", PromptIcon::Error);
    return;
  }
  int type = kMatchExact;
  if (substring->isChecked()) type = kMatchContains;
  if (beginning->isChecked()) type = kMatchBegins;
  if (end->isChecked()) type = kMatchEnds;
  if (caseSensitive->isChecked()) type |= kMatchCaseSensitive;
  m_nickname = text;
  m_type = type;
  QDialog::accept();
}

bool CEditNicknameDlg::Edit(QWidget* parent, Prompt& prompt, std::string& nickname, int& type, bool add) {
  CEditNicknameDlg dlg(parent, prompt, nickname, type, add);
  if (dlg.exec() != QDialog::Accepted) return false;
  nickname = dlg.Nickname();
  type = dlg.Type();
  return true;
}

#include "players/ui/BuddyAuthDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"
#include "platform/ui/WindowFit.h"
#include "players/BuddyTrackerClient.h"
#include "players/BuddyTrackerForms.h"

CBuddyAuthDlg::CBuddyAuthDlg(QWidget* parent, Prompt& prompt, int mode, const std::string& nickname, uint32_t id,
                             const std::string& reason, bool addAllowed)
    : QDialog(parent), m_prompt(prompt), m_mode(mode), m_id(id) {
  setObjectName("BuddyAuthDlg");
  const std::string who = nickname + " (" + std::to_string(id) + ")";
  const QString title = ToQString(mode == kRequest ? "Add " + who + " to my buddy list"
                                                   : who + " wants to add you to his/her buddy list!");
  setWindowTitle(title);
  KeepTitleWhole(this);
  auto* layout = new QVBoxLayout(this);
  auto* first = new QLabel(title, this);
  first->setTextFormat(Qt::PlainText);
  layout->addWidget(first);
  layout->addWidget(new QLabel(mode == kRequest ? "Reason:" : "Request:", this));
  reasonEdit = new QPlainTextEdit(this);
  reasonEdit->setPlainText(mode == kRequest ? QString("Please authorize me to add you to my buddy list!")
                                            : ToQString(reason));
  reasonEdit->setReadOnly(mode == kAnswer);
  layout->addWidget(reasonEdit);
  auto* row = new QHBoxLayout;
  okButton = new QPushButton(mode == kRequest ? "Request authorization" : "Authorize && Add", this);
  authorizeButton = new QPushButton("Authorize", this);
  declineButton = new QPushButton("Decline", this);
  infoButton = new QPushButton("Information", this);
  cancelButton = new QPushButton("Cancel", this);
  for (QPushButton* b : {okButton, authorizeButton, declineButton, infoButton, cancelButton}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  layout->addLayout(row);
  const bool answer = mode == kAnswer;
  authorizeButton->setVisible(answer);
  declineButton->setVisible(answer);
  infoButton->setVisible(answer);
  cancelButton->setVisible(!answer);
  okButton->setEnabled(!answer || addAllowed);
  connect(okButton, &QPushButton::clicked, this, &CBuddyAuthDlg::accept);
  connect(authorizeButton, &QPushButton::clicked, this, [this] {
    m_result = 0;
    QDialog::accept();
  });
  connect(declineButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(infoButton, &QPushButton::clicked, this, [this] {
    if (onInformation) onInformation(m_id);
  });
}

void CBuddyAuthDlg::accept() {
  if (!okButton->isEnabled()) return;
  const std::string reason = FromQString(reasonEdit->toPlainText());
  if (m_mode == kRequest && reason.size() > kMaxAuthReason) {
    m_prompt.Message(kAuthReasonTooLong, kTrackerCaption, PromptIcon::Error);
    return;
  }
  m_reason = reason;
  m_result = 1;
  QDialog::accept();
}

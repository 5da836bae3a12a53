#include "rcon/ui/GuardRuleDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "platform/ui/QtPrompt.h"
#include "platform/ui/TextCodec.h"
#include "rcon/ui/GuardSoundPlayerQt.h"

CGuardRuleDlg::CGuardRuleDlg(QWidget* parent, Prompt* prompt, GuardSoundPlayer* sounds)
    : QDialog(parent), m_prompt(prompt), m_sounds(sounds) {
  setObjectName("guardRuleDlg");
  auto* grid = new QGridLayout(this);
  m_word = new QLineEdit(this);
  m_word->setObjectName("guardWord");
  m_message = new QComboBox(this);
  m_message->setObjectName("guardMessage");
  m_test = new QPushButton(this);
  m_test->setObjectName("guardTestSound");
  m_test->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
  m_test->setToolTip("Play the sound");
  m_command = new QLineEdit(this);
  m_command->setObjectName("guardCommand");
  grid->addWidget(new QLabel("Word:", this), 0, 0);
  grid->addWidget(m_word, 0, 1, 1, 2);
  grid->addWidget(new QLabel("Message:", this), 1, 0);
  grid->addWidget(m_message, 1, 1);
  grid->addWidget(m_test, 1, 2);
  grid->addWidget(new QLabel("Command:", this), 2, 0);
  grid->addWidget(m_command, 2, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  m_ok = new QPushButton("OK", this);
  m_ok->setDefault(true);
  auto* cancel = new QPushButton("Abbrechen", this);
  buttons->addStretch(1);
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 3, 0, 1, 3);
  for (std::string_view name : kGuardSoundNames) m_message->addItem(ToQString(std::string(name)));
  m_message->addItem("No message");
  connect(m_message, &QComboBox::currentIndexChanged, this, [this](int index) { messageIndex = index; });
  connect(m_test, &QPushButton::clicked, this, [this] { OnTestSound(); });
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CGuardRuleDlg::~CGuardRuleDlg() = default;

void CGuardRuleDlg::SetRule(const GuardRule& rule) {
  word = rule.word;
  command = rule.command;
  messageIndex = rule.message.empty() ? kGuardNoMessageIndex : GuardMessageIndex(rule.message);
}

void CGuardRuleDlg::InitDialog() {
  m_message->setCurrentIndex(messageIndex >= 0 && messageIndex <= kGuardNoMessageIndex ? messageIndex : 0);
  setWindowTitle(ToQString(caption));
  m_word->setText(ToQString(word));
  m_command->setText(ToQString(command));
  okResult = 0;
}

void CGuardRuleDlg::OnTestSound() {
  QtGuardSoundPlayer desktop;
  GuardSoundPlayer& player = m_sounds ? *m_sounds : desktop;
  PlayGuardSound(player, GuardMessageForIndex(m_message->currentIndex()));
}

void CGuardRuleDlg::OnOK() {
  word = FromQString(m_word->text());
  command = FromQString(m_command->text());
  // A word or command that would break the stored list is refused like an
  // empty word.
  const std::string error = GuardRuleFieldError(word, command);
  if (!error.empty()) {
    QtPrompt boxes(this);
    Prompt& prompt = m_prompt ? *m_prompt : boxes;
    prompt.Message(error, "Error", PromptIcon::Error);
    return;
  }
  messageIndex = m_message->currentIndex();
  okResult = 1;
  accept();
}

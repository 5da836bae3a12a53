#include "session/ui/MessengerOptionsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/TemplateEdit.h"
#include "platform/ui/TextCodec.h"

using namespace optui;

namespace {
void Select(QComboBox* combo, int index) {
  const QSignalBlocker block(combo);
  combo->setCurrentIndex(index);
}
}  // namespace

// --- Instant Messenger -------------------------------------------------------

CPDOptionsICQ::CPDOptionsICQ(const OptionsServices& services, QWidget* parent)
    : COptionsPage(parent), m_services(services), m_logic(*services.settings) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Currently supported: ICQ, Trillian, Miranda, MSN Messenger, AIM and Yahoo Messenger",
                               this));
  m_minimize = Check("Minimize Instant Messenger(s) on connecting", "icqMinimize", this);
  m_quit = Check("Quit Instant Messenger(s) on connecting", "icqQuit", this);
  layout->addWidget(m_minimize);
  layout->addWidget(m_quit);

  auto* icq = new QGroupBox("Set state for ICQ / Trillian / Miranda", this);
  auto* icqGrid = new QGridLayout(icq);
  m_icq = Check("Enable for ICQ", "enableIcq", icq);
  m_trillian = Check("Enable for Trillian", "enableTrillian", icq);
  m_miranda = Check("Enable for Miranda", "enableMiranda", icq);
  m_stateLabel = new QLabel("Change &state on connecting", icq);
  m_status = List(kIcqStates, 7, "icqStatus", icq);
  m_stateLabel->setBuddy(m_status);
  m_returnBox = Check("Change &state on return", "icqChangeOnReturn", icq);
  m_status2 = List(kIcqStates, 7, "icqStatus2", icq);
  icqGrid->addWidget(m_icq, 0, 0);
  icqGrid->addWidget(m_trillian, 0, 1);
  icqGrid->addWidget(m_miranda, 0, 2);
  icqGrid->addWidget(m_stateLabel, 1, 0);
  icqGrid->addWidget(m_status, 1, 1);
  icqGrid->addWidget(m_returnBox, 2, 0);
  icqGrid->addWidget(m_status2, 2, 1);
  layout->addWidget(icq);

  auto* msn = new QGroupBox("Set state for MSN Messenger and Yahoo! Messenger", this);
  auto* msnGrid = new QGridLayout(msn);
  m_msn = Check("Change MSN state on connecting", "enableMsn", msn);
  m_msnStatus = List(kMsnStates, 7, "msnStatus", msn);
  m_yahoo = Check("Change Yahoo state on connecting", "enableYahoo", msn);
  m_yahooState = List(kYahooStates, 11, "yahooState", msn);
  m_yahooBackBox = Check("Change Yahoo &state on return", "yahooBackOn", msn);
  m_yahooBack = List(kYahooStates, 11, "yahooBack", msn);
  msnGrid->addWidget(m_msn, 0, 0);
  msnGrid->addWidget(m_msnStatus, 0, 1);
  msnGrid->addWidget(m_yahoo, 1, 0);
  msnGrid->addWidget(m_yahooState, 1, 1);
  msnGrid->addWidget(m_yahooBackBox, 2, 0);
  msnGrid->addWidget(m_yahooBack, 2, 1);
  layout->addWidget(msn);

  auto* message = new QGroupBox("Change ICQ/Trillian/Miranda/MSN/AIM message on connecting", this);
  auto* messageLayout = new QVBoxLayout(message);
  auto* boxes = new QHBoxLayout;
  m_setMessage = Check("Change ICQ/Trillian/Miranda/MSN message", "setMessage", message);
  m_aim = Check("Change AIM message", "enableAim", message);
  boxes->addWidget(m_setMessage);
  boxes->addWidget(m_aim);
  messageLayout->addLayout(boxes);
  m_kindGroup = new QGroupBox("Set Message for", message);
  auto* kinds = new QHBoxLayout(m_kindGroup);
  const char* kindTexts[3] = {"&Public server", "P&assword protected server", "P&ublic password protected server"};
  const char* kindNames[3] = {"kindPublic", "kindPassword", "kindPublicPassword"};
  for (int i = 0; i < 3; ++i) {
    m_kinds[i] = new QRadioButton(kindTexts[i], m_kindGroup);
    m_kinds[i]->setObjectName(kindNames[i]);
    kinds->addWidget(m_kinds[i]);
    connect(m_kinds[i], &QRadioButton::clicked, this, [this] { SwitchMessageKind(); });
  }
  messageLayout->addWidget(m_kindGroup);
  auto* editRow = new QHBoxLayout;
  m_messageLabel = new QLabel("Edit Message:", message);
  m_placeholders = PlaceholderButton("messagePlaceholders", message);
  editRow->addWidget(m_messageLabel);
  editRow->addStretch(1);
  editRow->addWidget(m_placeholders);
  messageLayout->addLayout(editRow);
  m_message = TemplateEdit("message", true, message);
  messageLayout->addWidget(m_message);
  layout->addWidget(message);

  auto* test = new QPushButton("Test", this);
  test->setObjectName("test");
  auto* testRow = new QHBoxLayout;
  testRow->addStretch(1);
  testRow->addWidget(test);
  layout->addLayout(testRow);

  for (QCheckBox* box : {m_icq, m_trillian, m_miranda, m_returnBox, m_msn, m_yahoo, m_yahooBackBox, m_aim,
                         m_setMessage})
    connect(box, &QCheckBox::clicked, this, [this] { UpdateControls(); });
  for (QComboBox* combo : {m_status, m_msnStatus})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  ConnectClientExit(this, m_minimize, m_quit, m_logic, [this] { Pull(); }, [this] { Push(); });
  connect(m_placeholders, &QPushButton::clicked, this, [this] { m_message->ShowPlaceholderMenu(); });
  connect(test, &QPushButton::clicked, this, [this] { Test(); });
}

void CPDOptionsICQ::Init() {
  m_logic.Init();
  m_message->noTags = 1;
  m_kinds[0]->setChecked(true);
  m_message->SetText(ToEditLineBreaks(m_logic.editText));
  m_message->defaultText = ToEditLineBreaks(m_logic.DefaultMessage());
  Push();
}

void CPDOptionsICQ::Pull() {
  CMessengerOptionsLogic& l = m_logic;
  l.minimize = m_minimize->isChecked();
  l.quit = m_quit->isChecked();
  l.enableBits = (m_icq->isChecked() ? kImIcq : 0) | (m_msn->isChecked() ? kImMsn : 0) |
                 (m_trillian->isChecked() ? kImTrillian : 0) | (m_aim->isChecked() ? kImAim : 0) |
                 (m_yahoo->isChecked() ? kImYahoo : 0) | (m_miranda->isChecked() ? kImMiranda : 0);
  l.status = m_status->currentIndex();
  l.changeOnReturn = m_returnBox->isChecked();
  l.status2 = m_status2->currentIndex();
  l.msnStatus = m_msnStatus->currentIndex();
  l.yahooState = m_yahooState->currentIndex();
  l.yahooBackOn = m_yahooBackBox->isChecked();
  l.yahooBack = m_yahooBack->currentIndex();
  l.setMessage = m_setMessage->isChecked();
  l.editText = FromEditLineBreaks(m_message->Text());
}

void CPDOptionsICQ::Push() {
  const CMessengerOptionsLogic& l = m_logic;
  SetChecked(m_minimize, l.minimize);
  SetChecked(m_quit, l.quit);
  SetChecked(m_icq, l.enableBits & kImIcq);
  SetChecked(m_msn, l.enableBits & kImMsn);
  SetChecked(m_trillian, l.enableBits & kImTrillian);
  SetChecked(m_aim, l.enableBits & kImAim);
  SetChecked(m_yahoo, l.enableBits & kImYahoo);
  SetChecked(m_miranda, l.enableBits & kImMiranda);
  Select(m_status, l.status);
  SetChecked(m_returnBox, l.changeOnReturn);
  Select(m_status2, l.status2);
  Select(m_msnStatus, l.msnStatus);
  Select(m_yahooState, l.yahooState);
  SetChecked(m_yahooBackBox, l.yahooBackOn);
  Select(m_yahooBack, l.yahooBack);
  SetChecked(m_setMessage, l.setMessage);

  const MessengerEnabled e = l.Rules();
  for (QWidget* w : std::initializer_list<QWidget*>{m_minimize, m_icq, m_trillian, m_msn, m_stateLabel, m_setMessage,
                                                     m_aim, m_yahoo, m_miranda})
    w->setEnabled(e.others);
  m_status->setEnabled(e.status);
  m_returnBox->setEnabled(e.returnBox);
  m_status2->setEnabled(e.status2);
  m_yahooState->setEnabled(e.yahooState);
  m_yahooBackBox->setEnabled(e.yahooBackBox);
  m_yahooBack->setEnabled(e.yahooBack);
  m_msnStatus->setEnabled(e.msnStatus);
  for (QWidget* w : std::initializer_list<QWidget*>{m_message, m_kindGroup, m_messageLabel, m_placeholders})
    w->setEnabled(e.messageGroup);
}

void CPDOptionsICQ::UpdateControls() {
  if (!Initialised()) return;
  Pull();
  Push();
}

void CPDOptionsICQ::SwitchMessageKind() {
  Pull();
  int kind = m_logic.kind;
  for (int i = 0; i < 3; ++i)
    if (m_kinds[i]->isChecked()) {
      kind = i + 1;
      break;
    }
  m_logic.SwitchMessageKind(kind);
  m_message->SetText(ToEditLineBreaks(m_logic.editText));
  m_message->defaultText = ToEditLineBreaks(m_logic.DefaultMessage());
}

int CPDOptionsICQ::Apply() {
  if (!Initialised()) return 1;
  Pull();
  return m_logic.Apply();
}

void CPDOptionsICQ::Test() {
  Apply();
  if (m_services.messengerTest) m_services.messengerTest(this, m_logic.TestServerType());
}

// --- mIRC/gIRC scripts ----------------------------------------------------------

CPDOptionsIRC_Skripts::CPDOptionsIRC_Skripts(const OptionsServices& services, QWidget* parent)
    : COptionsPage(parent), m_logic(*services.settings, services.deliverToMirc) {
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      "These scripts run inside a running mIRC or gIRC: install or uninstall them here, and set the text the "
      "playing-info trigger answers.",
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto hintRow = [](QGroupBox* group, QPushButton*& button, QLabel*& hint, QPushButton*& refresh,
                        const char* buttonName, const char* hintName, const char* refreshName) {
    auto* row = new QHBoxLayout;
    button = new QPushButton("Install script", group);
    button->setObjectName(buttonName);
    hint = new QLabel("To install / uninstall a skript you have to join at least one channel.", group);
    hint->setObjectName(hintName);
    refresh = new QPushButton("Refresh mIRC status", group);
    refresh->setObjectName(refreshName);
    row->addWidget(button);
    row->addWidget(hint, 1);
    row->addWidget(refresh);
    return row;
  };

  auto* link = new QGroupBox("ORV link tracker   (ORV opens with the server address if you click in mIRC on a orv:// link)",
                             this);
  auto* linkLayout = new QVBoxLayout(link);
  linkLayout->addLayout(hintRow(link, m_linkButton, m_linkHint, m_linkRefresh, "linkButton", "linkHint", "linkRefresh"));
  layout->addWidget(link);

  auto* trigger = new QGroupBox("Playing info trigger", this);
  auto* triggerLayout = new QVBoxLayout(trigger);
  triggerLayout->addLayout(
      hintRow(trigger, m_triggerButton, m_triggerHint, m_triggerRefresh, "triggerButton", "triggerHint", "triggerRefresh"));
  auto* nameRow = new QHBoxLayout;
  m_triggerLabel = new QLabel("Trigger on this text:", trigger);
  m_triggerName = new QComboBox(trigger);
  m_triggerName->setObjectName("triggerName");
  m_triggerName->setEditable(true);
  m_triggerNote = new QLabel("! $+ $me triggers on !YourNickname,\n? $+ $me triggers on ?YourNickName", trigger);
  nameRow->addWidget(m_triggerLabel);
  nameRow->addWidget(m_triggerName, 1);
  nameRow->addWidget(m_triggerNote);
  triggerLayout->addLayout(nameRow);
  auto* responseRow = new QHBoxLayout;
  m_responseLabel = new QLabel("Response with this text:", trigger);
  m_placeholders = PlaceholderButton("responsePlaceholders", trigger);
  responseRow->addWidget(m_responseLabel);
  responseRow->addStretch(1);
  responseRow->addWidget(m_placeholders);
  triggerLayout->addLayout(responseRow);
  m_response = TemplateEdit("triggerResponse", true, trigger);
  triggerLayout->addWidget(m_response);
  auto* nickRow = new QHBoxLayout;
  m_changeNick = Check("Change my nick to", "changeNick", trigger);
  m_nick = new QLineEdit(trigger);
  m_nick->setObjectName("nick");
  nickRow->addWidget(m_changeNick);
  nickRow->addWidget(m_nick, 1);
  triggerLayout->addLayout(nickRow);
  m_logType = Check("Log to status window", "logType", trigger);
  m_logType->setTristate(true);
  triggerLayout->addWidget(m_logType);
  layout->addWidget(trigger);
  layout->addStretch(1);

  connect(m_linkButton, &QPushButton::clicked, this, [this] { UpdateScriptStatus(m_logic.LinkButtonAction()); });
  connect(m_triggerButton, &QPushButton::clicked, this, [this] { UpdateScriptStatus(m_logic.TriggerButtonAction()); });
  connect(m_linkRefresh, &QPushButton::clicked, this, [this] { UpdateScriptStatus(0); });
  connect(m_triggerRefresh, &QPushButton::clicked, this, [this] { UpdateScriptStatus(0); });
  connect(m_placeholders, &QPushButton::clicked, this, [this] { m_response->ShowPlaceholderMenu(); });
  connect(m_changeNick, &QCheckBox::clicked, this, [this] {
    Pull();
    ShowStatus();
  });
  connect(m_logType, &QCheckBox::stateChanged, this, [this](int state) {
    m_logType->setText(ToQString(CScriptOptionsLogic::LogTypeCaption(state == Qt::PartiallyChecked ? 2 : 0)));
  });
}

void CPDOptionsIRC_Skripts::Init() {
  m_logic.Init();
  m_triggerName->clear();
  for (const std::string& item : m_logic.triggerItems) m_triggerName->addItem(ToQString(item));
  m_triggerName->setCurrentIndex(m_logic.triggerIndex);
  const Qt::CheckState states[3] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
  m_logType->setCheckState(states[m_logic.logType]);
  m_logType->setText(ToQString(CScriptOptionsLogic::LogTypeCaption(m_logic.logType)));
  m_response->defaultText = m_logic.DefaultResponse();
  m_response->SetText(m_logic.response);
  m_response->noTags = 0;
  m_response->triggerPlaceholders = 1;
  m_nick->setText(ToQString(m_logic.nick));
  SetChecked(m_changeNick, m_logic.changeNick);
  ShowStatus();
}

void CPDOptionsIRC_Skripts::UpdateScriptStatus(int action) {
  Pull();
  m_logic.UpdateScriptStatus(action);
  ShowStatus();
}

void CPDOptionsIRC_Skripts::ShowStatus() {
  const ScriptPageEnabled e = m_logic.Rules();
  m_linkButton->setEnabled(e.linkButton);
  m_linkButton->setText(ToQString(e.linkButtonText));
  m_triggerButton->setEnabled(e.triggerButton);
  m_triggerButton->setText(ToQString(e.triggerButtonText));
  for (QWidget* w : std::initializer_list<QWidget*>{m_linkHint, m_linkRefresh, m_triggerHint, m_triggerRefresh})
    w->setVisible(e.hintsShown);
  for (QWidget* w : std::initializer_list<QWidget*>{m_placeholders, m_triggerLabel, m_responseLabel, m_triggerNote,
                                                     m_response, m_triggerName, m_changeNick})
    w->setEnabled(e.triggerControls);
  m_nick->setEnabled(e.nickEdit);
}

void CPDOptionsIRC_Skripts::Pull() {
  m_logic.triggerText = FromQString(m_triggerName->currentText());
  m_logic.logType = m_logType->checkState() == Qt::PartiallyChecked ? 2 : m_logType->checkState() == Qt::Checked ? 1 : 0;
  m_logic.response = m_response->Text();
  m_logic.changeNick = m_changeNick->isChecked();
  m_logic.nick = FromQString(m_nick->text());
}

int CPDOptionsIRC_Skripts::Apply() {
  if (!Initialised()) return 1;
  Pull();
  return m_logic.Apply();
}

#include "session/ui/IrcOptionsPage.h"

#include <QCheckBox>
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
#include "core/SettingsRecord.h"
#include "platform/ui/TextCodec.h"

using namespace optui;

namespace {
// Beside a check box in a two-column grid: no wider than its dots.
QPushButton* MenuButton(const char* name, QWidget* parent) {
  QPushButton* button = PlaceholderButton(name, parent);
  button->setFixedWidth(button->fontMetrics().horizontalAdvance("...") + 24);
  return button;
}
}  // namespace

IRC_Settings::IRC_Settings(const OptionsServices& services, COptionsPage* scriptsPage, QWidget* parent)
    : COptionsPage(parent), m_services(services), m_scriptsPage(scriptsPage), m_logic(*services.settings) {
  setWindowTitle("mIRC / gIRC / Polaris / Trillian IRC");
  auto* layout = new QVBoxLayout(this);

  // Top: the server kind on the left, the page-wide switches on the right.
  auto* top = new QHBoxLayout;
  m_kindGroup = new QGroupBox("Set Message for:", this);
  m_kindGroup->setObjectName("kindGroup");
  auto* kinds = new QVBoxLayout(m_kindGroup);
  const char* kindTexts[3] = {"&Public server", "P&assword protected Server", "P&ublic password protected server"};
  const char* kindNames[3] = {"kindPublic", "kindPassword", "kindPublicPassword"};
  for (int i = 0; i < 3; ++i) {
    m_kinds[i] = new QRadioButton(kindTexts[i], m_kindGroup);
    m_kinds[i]->setObjectName(kindNames[i]);
    kinds->addWidget(m_kinds[i]);
    connect(m_kinds[i], &QRadioButton::clicked, this, [this] { OnServerKindChanged(); });
  }
  top->addWidget(m_kindGroup, 1);
  auto* switches = new QVBoxLayout;
  m_support = Check("Enable IRC support", "ircSupport", this);
  m_minimize = Check("Minimize mIRC and gIRC on connecting", "minimizeMirc", this);
  m_quit = Check("Quit mIRC and gIRC on connecting", "quitMirc", this);
  auto* test = new QPushButton("&Test", this);
  test->setObjectName("test");
  switches->addWidget(m_support);
  switches->addWidget(m_minimize);
  switches->addWidget(m_quit);
  auto* testRow = new QHBoxLayout;
  testRow->addStretch(1);
  testRow->addWidget(test);
  switches->addLayout(testRow);
  switches->addStretch(1);
  top->addLayout(switches);
  layout->addLayout(top);

  // The away text: one line.
  m_awayOn = Check("Set Away Message (Not for Trillian)", "awayOn", this);
  layout->addWidget(m_awayOn);
  auto* awayRow = new QHBoxLayout;
  m_away = TemplateEdit("away", false, this);
  m_awayMenu = MenuButton("awayPlaceholders", this);
  awayRow->addWidget(m_away, 1);
  awayRow->addWidget(m_awayMenu);
  layout->addLayout(awayRow);

  // The command texts side by side.
  auto* commands = new QGridLayout;
  m_beforeOn = Check("Run Commands before connecting", "beforeOn", this);
  m_before = TemplateEdit("before", true, this);
  m_beforeMenu = MenuButton("beforePlaceholders", this);
  m_afterOn = Check("Run Commands after disconnecting", "afterOn", this);
  m_after = TemplateEdit("after", true, this);
  m_afterMenu = MenuButton("afterPlaceholders", this);
  commands->addWidget(m_beforeOn, 0, 0);
  commands->addWidget(m_beforeMenu, 0, 1, Qt::AlignRight);
  commands->addWidget(m_before, 1, 0, 1, 2);
  commands->addWidget(m_afterOn, 0, 2);
  commands->addWidget(m_afterMenu, 0, 3, Qt::AlignRight);
  commands->addWidget(m_after, 1, 2, 1, 2);
  commands->setColumnStretch(0, 1);
  commands->setColumnStretch(2, 1);
  commands->setRowStretch(1, 1);
  layout->addLayout(commands, 1);

  // The channel lists.
  auto* lists = new QGridLayout;
  m_whitelistOn = Check("Channel whitelist", "whitelistOn", this);
  m_whitelist = new QLineEdit(this);
  m_whitelist->setObjectName("whitelist");
  m_whitelistNote = new QLabel("ORV will send messages only to these channels, i.e.: #chan1,#chan2,", this);
  m_whitelistNote->setObjectName("whitelistNote");
  m_blacklistLabel = new QLabel("Channel blacklist", this);
  m_blacklistLabel->setObjectName("blacklistLabel");
  m_blacklist = new QLineEdit(this);
  m_blacklist->setObjectName("blacklist");
  m_blacklistLabel->setBuddy(m_blacklist);
  m_blacklistNote = new QLabel("ORV will not send messages to these channels. i.e. #help,#orv,", this);
  m_blacklistNote->setObjectName("blacklistNote");
  lists->addWidget(m_whitelistOn, 0, 0);
  lists->addWidget(m_whitelist, 0, 1);
  lists->addWidget(m_whitelistNote, 1, 1);
  lists->addWidget(m_blacklistLabel, 2, 0);
  lists->addWidget(m_blacklist, 2, 1);
  lists->addWidget(m_blacklistNote, 3, 1);
  lists->setColumnStretch(1, 1);
  layout->addLayout(lists);

  // Every box re-reads the page and applies the enabling rule.
  for (QCheckBox* box : {m_support, m_awayOn, m_beforeOn, m_afterOn, m_whitelistOn})
    connect(box, &QCheckBox::clicked, this, [this] {
      Pull();
      Push();
    });
  ConnectClientExit(this, m_minimize, m_quit, m_logic, [this] { Pull(); }, [this] { Push(); });
  connect(m_awayMenu, &QPushButton::clicked, this, [this] { m_away->ShowPlaceholderMenu(); });
  connect(m_beforeMenu, &QPushButton::clicked, this, [this] { m_before->ShowPlaceholderMenu(); });
  connect(m_afterMenu, &QPushButton::clicked, this, [this] { m_after->ShowPlaceholderMenu(); });
  connect(test, &QPushButton::clicked, this, [this] { OnTest(); });
}

void IRC_Settings::Init() {
  m_logic.Init();
  {
    const QSignalBlocker block(m_kinds[0]);
    m_kinds[0]->setChecked(true);
  }
  ShowDefaults();
  m_away->SetText(ToEditLineBreaks(m_logic.away));
  m_before->SetText(ToEditLineBreaks(m_logic.before));
  m_after->SetText(ToEditLineBreaks(m_logic.after));
  Push();
}

void IRC_Settings::Pull() {
  CIrcOptionsLogic& l = m_logic;
  l.support = m_support->isChecked();
  l.minimize = m_minimize->isChecked();
  l.quit = m_quit->isChecked();
  l.awayOn = m_awayOn->isChecked();
  l.beforeOn = m_beforeOn->isChecked();
  l.afterOn = m_afterOn->isChecked();
  l.away = FromEditLineBreaks(m_away->Text());
  l.before = FromEditLineBreaks(m_before->Text());
  l.after = FromEditLineBreaks(m_after->Text());
  l.whitelistOn = m_whitelistOn->isChecked();
  l.whitelist = FromQString(m_whitelist->text());
  l.blacklist = FromQString(m_blacklist->text());
}

// Switches, lists and the enabling rule; the texts are set where they change.
void IRC_Settings::Push() {
  const CIrcOptionsLogic& l = m_logic;
  SetChecked(m_support, l.support);
  SetChecked(m_minimize, l.minimize);
  SetChecked(m_quit, l.quit);
  SetChecked(m_awayOn, l.awayOn);
  SetChecked(m_beforeOn, l.beforeOn);
  SetChecked(m_afterOn, l.afterOn);
  SetChecked(m_whitelistOn, l.whitelistOn);
  m_whitelist->setText(ToQString(l.whitelist));
  m_blacklist->setText(ToQString(l.blacklist));

  const IrcPageEnabled e = l.Rules();
  for (QWidget* w : std::initializer_list<QWidget*>{m_kindGroup, m_awayOn, m_beforeOn, m_afterOn})
    w->setEnabled(e.kinds);
  m_away->setEnabled(e.away);
  m_awayMenu->setEnabled(e.away);
  m_before->setEnabled(e.before);
  m_beforeMenu->setEnabled(e.before);
  m_after->setEnabled(e.after);
  m_afterMenu->setEnabled(e.after);
  m_whitelist->setEnabled(e.whitelist);
  m_whitelistNote->setEnabled(e.whitelist);
  for (QWidget* w : std::initializer_list<QWidget*>{m_blacklist, m_blacklistLabel, m_blacklistNote})
    w->setEnabled(e.blacklist);
}

void IRC_Settings::ShowDefaults() {
  const IrcDefaultTexts d = m_logic.Defaults();
  m_away->defaultText = d.away;
  m_before->defaultText = d.before;
  m_after->defaultText = d.after;
}

void IRC_Settings::OnServerKindChanged() {
  Pull();
  const int kind = m_kinds[0]->isChecked() ? 0 : m_kinds[1]->isChecked() ? 1 : 2;
  m_logic.SwitchKind(kind);
  ShowDefaults();
  m_away->SetText(ToEditLineBreaks(m_logic.away));
  m_before->SetText(ToEditLineBreaks(m_logic.before));
  m_after->SetText(ToEditLineBreaks(m_logic.after));
  Push();
}

int IRC_Settings::Apply() {
  if (!Initialised()) return 1;
  Pull();
  return m_logic.Apply();
}

void IRC_Settings::OnTest() {
  // The test reads the settings, so it runs on what the pages show now; the
  // record keeps these values even when the window is cancelled.
  Apply();
  if (m_scriptsPage) m_scriptsPage->Apply();
  CSettingsRecord& s = *m_services.settings;
  s.m_joinWinAmpAction = s.m_WinAmpAction;
  if (m_services.ircTest) m_services.ircTest(this, m_logic.Kind());
}

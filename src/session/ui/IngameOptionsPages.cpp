#include "session/ui/IngameOptionsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/SettingsRecord.h"
#include "platform/FileChooser.h"
#include "platform/ui/TextCodec.h"

using namespace optui;

namespace {
QLabel* Text(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setWordWrap(true);
  return label;
}
}  // namespace

// --- InGame control 2 ------------------------------------------------------------

CPDOptionsIngame2::CPDOptionsIngame2(const OptionsServices& services, QWidget* parent)
    : COptionsPage(parent), m_logic(*services.settings) {
  auto* group = new QGroupBox("InGame Control - Detailed online cheater blacklist query", this);
  auto* grid = new QGridLayout(group);
  grid->addWidget(Text("The in-game command \"orvbl\" asks the online cheater blacklist service about the players of "
                       "the server; the service needs a free account.",
                       group),
                  0, 0, 1, 2);
  m_emailLabel = new QLabel("Email:", group);
  m_email = new QLineEdit(group);
  m_email->setObjectName("email");
  m_passwordLabel = new QLabel("Password:", group);
  m_password = new QLineEdit(group);
  m_password->setObjectName("password");
  m_password->setEchoMode(QLineEdit::Password);
  m_sayText = Text("The \"orvoclp\" command has ORV say the lookup result, normally with \"say\"; commands such as "
                   "\"admin_say\" or \"admin_tsay\" work as well.",
                   group);
  m_sayLabel = new QLabel("Say command:", group);
  m_say = new QLineEdit(group);
  m_say->setObjectName("sayCommand");
  grid->addWidget(m_emailLabel, 1, 0);
  grid->addWidget(m_email, 1, 1);
  grid->addWidget(m_passwordLabel, 2, 0);
  grid->addWidget(m_password, 2, 1);
  grid->addWidget(Link("For registration click here! It's free! (German only)",
                       services.settings->m_blacklistRegisterUrl, "registerLink", services, group),
                  3, 0, 1, 2);
  grid->addWidget(m_sayText, 4, 0, 1, 2);
  grid->addWidget(m_sayLabel, 5, 0);
  grid->addWidget(m_say, 5, 1);
  m_disabledNote = new QLabel("Feature disabled. You can enable it in the InGame control 1 options section.", group);
  m_disabledNote->setObjectName("disabledNote");
  m_disabledNote->hide();
  grid->addWidget(m_disabledNote, 6, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addStretch(1);
}

void CPDOptionsIngame2::Init() {
  m_logic.Init();
  m_email->setText(ToQString(m_logic.email));
  m_password->setText(ToQString(m_logic.password));
  m_say->setText(ToQString(m_logic.sayCommand));
}

void CPDOptionsIngame2::EnableBlacklistControls(bool on) {
  if (!Initialised()) return;
  for (QWidget* w : std::initializer_list<QWidget*>{m_email, m_password, m_say, m_emailLabel, m_passwordLabel,
                                                     m_sayLabel, m_sayText})
    w->setEnabled(on);
  m_disabledNote->setVisible(!on);
}

int CPDOptionsIngame2::Apply() {
  if (!Initialised()) return 1;
  m_logic.email = FromQString(m_email->text());
  m_logic.password = FromQString(m_password->text());
  m_logic.sayCommand = FromQString(m_say->text());
  return m_logic.Apply();
}

// --- InGame control ----------------------------------------------------------

CPDOptionsIngame::CPDOptionsIngame(const OptionsServices& services, CPDOptionsIngame2* page2, QWidget* parent)
    : COptionsPage(parent), m_logic(*services.settings, services.groups), m_page2(page2) {
  auto* group = new QGroupBox("InGame Control", this);
  auto* grid = new QGridLayout(group);
  m_enable = Check("Enable ingame commands", "ingameEnable", group);
  grid->addWidget(m_enable, 0, 0, 1, 2);
  m_texts.push_back(Text("ORV enables some WinAmp and WonID database commands in the game.", group));
  m_texts.push_back(Text("Type \"orvhelp\" in the console or open the command menu to list them.", group));
  grid->addWidget(m_texts[0], 1, 0, 1, 2);
  grid->addWidget(m_texts[1], 2, 0, 1, 2);
  static const char* const keys[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  m_key = List(keys, 12, "actionKey", group);
  m_viewTime = List(kViewTimes, 7, "viewTime", group);
  m_group = new QComboBox(group);
  m_group->setObjectName("wonidGroup");
  const char* labels[3] = {"Action key: ", "View time: ", "WonID group:"};
  QComboBox* combos[3] = {m_key, m_viewTime, m_group};
  for (int i = 0; i < 3; ++i) {
    m_texts.push_back(new QLabel(labels[i], group));
    grid->addWidget(m_texts.back(), 3 + i, 0);
    grid->addWidget(combos[i], 3 + i, 1);
  }
  m_keepKeyboardMenu = Check(
      "Don't modify my keybord settings - menue file (kb_act.lst, recommended if you have a lot of custom entries in "
      "this file)",
      "keepKeyboardMenu", group);
  m_keepCommandMenu =
      Check("Don't modify my commandmenu (recommended if your commandmenu is already full)", "keepCommandMenu", group);
  grid->addWidget(m_keepKeyboardMenu, 6, 0, 1, 2);
  grid->addWidget(m_keepCommandMenu, 7, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(Text("Note: this does not work while another tool that uses the game's condump command runs.", this));
  layout->addStretch(1);
  connect(m_enable, &QCheckBox::clicked, this, [this] { EnableRule(); });
}

void CPDOptionsIngame::Init() {
  for (const IngameGroupItem& item : m_logic.groupItems) m_group->addItem(ToQString(item.name), item.group);
  m_logic.Init();
  m_key->setCurrentIndex(m_logic.key);
  m_viewTime->setCurrentIndex(m_logic.viewTime);
  m_group->setCurrentIndex(m_logic.groupItem);
  SetChecked(m_keepCommandMenu, m_logic.keepCommandMenu);
  SetChecked(m_keepKeyboardMenu, m_logic.keepKeyboardMenu);
  SetChecked(m_enable, m_logic.enabled);
  EnableRule();
}

void CPDOptionsIngame::EnableRule() {
  const bool on = m_enable->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{m_key, m_viewTime, m_group, m_keepCommandMenu, m_keepKeyboardMenu})
    w->setEnabled(on);
  for (QLabel* t : m_texts) t->setEnabled(on);
  if (m_page2) m_page2->EnableBlacklistControls(on);
}

int CPDOptionsIngame::Apply() {
  if (!Initialised()) return 1;
  m_logic.enabled = m_enable->isChecked();
  m_logic.key = m_key->currentIndex();
  m_logic.viewTime = m_viewTime->currentIndex();
  m_logic.groupItem = m_group->currentIndex();
  m_logic.keepCommandMenu = m_keepCommandMenu->isChecked();
  m_logic.keepKeyboardMenu = m_keepKeyboardMenu->isChecked();
  return m_logic.Apply();
}

// --- Rcon ----------------------------------------------------------------------

CPDOptionsRcon::CPDOptionsRcon(const OptionsServices& services, QWidget* parent)
    : COptionsPage(parent), m_services(services), m_logic(*services.settings) {
  auto* layout = new QVBoxLayout(this);
  m_autodetect = Check("Automatically set 'admin_command' before AM commands", "autodetectAcmds", this);
  m_restore = Check("Restore mp_logmessages and log on | off when disconnecting", "restoreLogState", this);
  m_stopLogs = Check("Stop receiving logs when joining a game (also stops ORVs IRC Bot)", "stopLogsOnConnect", this);
  m_autoSort = Check("Resort lists automatically (Uses a lot of CPU when limit Log lines is disabled)", "autoSort", this);
  m_checkSource = Check("Check source address when receiving logs (Disable this if you are using 'old' portforwarders)",
                        "checkSource", this);
  for (QWidget* w : std::initializer_list<QWidget*>{m_autodetect, m_restore, m_stopLogs, m_autoSort, m_checkSource})
    layout->addWidget(w);
  auto* limitRow = new QHBoxLayout;
  m_limitOn = Check("Limit Log lines to", "limitOn", this);
  m_limit = new QLineEdit(this);
  m_limit->setObjectName("limitLines");
  m_limit->setMaximumWidth(100);
  limitRow->addWidget(m_limitOn);
  limitRow->addWidget(m_limit);
  limitRow->addStretch(1);
  layout->addLayout(limitRow);

  auto* guard = new QGroupBox("Server Logs Guard", this);
  auto* guardRow = new QHBoxLayout(guard);
  m_guard = new QPushButton("Server Guard....", guard);
  m_guard->setObjectName("serverGuard");
  m_guard->setEnabled(static_cast<bool>(services.editGuardRules));
  guardRow->addWidget(m_guard);
  guardRow->addStretch(1);
  layout->addWidget(guard);

  auto* save = new QGroupBox("Save Logs to a file", this);
  auto* saveRow = new QHBoxLayout(save);
  m_saveLogs = Check("Save logs to file:", "saveLogs", save);
  m_saveLogsFile = new QLineEdit(save);
  m_saveLogsFile->setObjectName("saveLogsFile");
  m_browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), "Browse", save);
  m_browse->setObjectName("saveLogsBrowse");
  saveRow->addWidget(m_saveLogs);
  saveRow->addWidget(m_saveLogsFile, 1);
  saveRow->addWidget(m_browse);
  layout->addWidget(save);
  layout->addStretch(1);

  connect(m_limitOn, &QCheckBox::clicked, this, [this] { Rules(); });
  connect(m_saveLogs, &QCheckBox::clicked, this, [this] { Rules(); });
  connect(m_browse, &QPushButton::clicked, this, [this] { Browse(); });
  connect(m_guard, &QPushButton::clicked, this, [this] { EditGuard(); });
}

void CPDOptionsRcon::Init() {
  m_logic.Init();
  const CRconOptionsLogic& l = m_logic;
  SetChecked(m_checkSource, l.checkSource);
  SetChecked(m_autodetect, l.autodetectAcmds);
  SetChecked(m_restore, l.restoreLogState);
  SetChecked(m_stopLogs, l.stopLogsOnConnect);
  SetChecked(m_limitOn, l.limitOn);
  m_limit->setText(ToQString(l.limitText));
  SetChecked(m_autoSort, l.autoSort);
  m_saveLogsFile->setText(ToQString(l.saveLogsFile));
  SetChecked(m_saveLogs, l.saveLogs);
  Rules();
}

void CPDOptionsRcon::Pull() {
  CRconOptionsLogic& l = m_logic;
  l.autodetectAcmds = m_autodetect->isChecked();
  l.restoreLogState = m_restore->isChecked();
  l.stopLogsOnConnect = m_stopLogs->isChecked();
  l.autoSort = m_autoSort->isChecked();
  l.checkSource = m_checkSource->isChecked();
  l.limitOn = m_limitOn->isChecked();
  l.limitText = FromQString(m_limit->text());
  l.saveLogs = m_saveLogs->isChecked();
  l.saveLogsFile = FromQString(m_saveLogsFile->text());
}

void CPDOptionsRcon::Rules() {
  Pull();
  const bool page = m_services.logPageExists && m_services.logPageExists();
  const bool running = m_services.logRunning && m_services.logRunning();
  m_saveLogs->setEnabled(m_logic.SaveLogsEnabled(page, running));
  m_saveLogsFile->setEnabled(m_logic.SaveLogsFileEnabled(page, running));
  m_browse->setEnabled(m_logic.SaveLogsFileEnabled(page, running));
  m_limit->setEnabled(m_logic.LimitEditEnabled());
}

void CPDOptionsRcon::Browse() {
  if (!m_services.files) return;
  if (std::optional<std::string> path = m_services.files->SaveFile(CRconOptionsLogic::kLogFileFilter, "log",
                                                                    m_saveLogsFile->text().toStdString()))
    m_saveLogsFile->setText(ToQString(*path));
}

void CPDOptionsRcon::EditGuard() {
  if (!m_services.editGuardRules) return;
  m_logic.EditGuardRules([this](GuardRule*& rules) { return m_services.editGuardRules(this, rules); });
}

int CPDOptionsRcon::Apply() {
  if (!Initialised()) return 1;
  Pull();
  return m_logic.Apply();
}

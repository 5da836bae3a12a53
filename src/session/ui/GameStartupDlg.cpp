#include "session/ui/GameStartupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

#include "controls/HistoryComboBox.h"
#include "core/SettingsRecord.h"
#include "platform/FileChooser.h"
#include "platform/Prompt.h"
#include "platform/ui/TextCodec.h"

namespace {
template <class W>
W* Named(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}
}  // namespace

CGameStartupDlg::CGameStartupDlg(QWidget* parent, CSettingsRecord& settings, const ServerHold& server,
                                 const std::string& configFile, Prompt& prompt, FileChooser* files)
    : QDialog(parent), m_settings(settings), m_server(server), m_prompt(prompt), m_files(files) {
  setWindowTitle("Game startup");
  const GameStartupChoices c = InitialStartupChoices(settings, *server.Get(), configFile);
  auto* layout = new QVBoxLayout(this);

  auto* configGroup = new QGroupBox("Edit config", this);
  auto* grid = new QGridLayout(configGroup);
  m_editConfig = Named(new QCheckBox("Edit config", configGroup), 1249);
  m_configLabel = Named(new QLabel("Config File:", configGroup), 1250);
  m_configFile = Named(new QLineEdit(ToQString(c.configFile), configGroup), 1252);
  m_browse = Named(new QPushButton("Browse", configGroup), 1082);
  m_nameLabel = Named(new QLabel("Change Name:", configGroup), 1251);
  m_name = Named(new CHistoryComboBox(configGroup), 1128);
  m_name->setEditable(true);
  m_name->prompt = &prompt;
  grid->addWidget(m_editConfig, 0, 0, 1, 3);
  grid->addWidget(m_configLabel, 1, 0);
  grid->addWidget(m_configFile, 1, 1);
  grid->addWidget(m_browse, 1, 2);
  grid->addWidget(m_nameLabel, 2, 0);
  grid->addWidget(m_name, 2, 1, 1, 2);
  layout->addWidget(configGroup);

  auto* ircGroup = new QGroupBox("ICQ / IRC / Trillian notifications", this);
  auto* irc = new QGridLayout(ircGroup);
  m_publicPassword =
      Named(new QCheckBox("Public Password (Disable this option when starting a clanwar!!)", ircGroup), 5017);
  m_invisible = Named(new QCheckBox("Invisible mode (disable notificaton of buddy tracker, instant messenger and "
                                    "IRC support)",
                                    ircGroup),
                      1300);
  m_ircAway = Named(new QCheckBox("Enable IRC away message(s) ", ircGroup), 1301);
  m_whitelist =
      Named(new QCheckBox("Send IRC message(s) only to specific channels (channel whitelist)", ircGroup), 1081);
  m_channels = Named(new QLineEdit(ircGroup), 1253);
  m_channelsExample = Named(new QLabel("i.e.: #ORV,#Channel2,#Channel3", ircGroup), 5010);
  irc->addWidget(m_publicPassword, 0, 0, 1, 2);
  irc->addWidget(m_invisible, 1, 0, 1, 2);
  irc->addWidget(m_ircAway, 2, 0, 1, 2);
  irc->addWidget(m_whitelist, 3, 0, 1, 2);
  irc->addWidget(Named(new QLabel("Channels:", ircGroup), 5011), 4, 0);
  irc->addWidget(m_channels, 4, 1);
  irc->addWidget(m_channelsExample, 5, 1);
  layout->addWidget(ircGroup);

  auto* winAmpRow = new QHBoxLayout;
  winAmpRow->addWidget(new QLabel("WinAmp control:", this));
  m_winAmp = Named(new QComboBox(this), 1169);
  for (const std::string& a : StartupWinAmpActions()) m_winAmp->addItem(ToQString(a));
  winAmpRow->addWidget(m_winAmp, 1);
  m_winAmpNote = Named(new QLabel("(Applys only for this join)", this), 5089);
  winAmpRow->addWidget(m_winAmpNote);
  layout->addLayout(winAmpRow);
  m_dontShow = Named(
      new QCheckBox("Do not show this dialog again (Change this setting in Options | Extendetd Options)", this), 1256);
  layout->addWidget(m_dontShow);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("Save && Start Game", QDialogButtonBox::AcceptRole)->setObjectName("1");
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("2");
  connect(buttons, &QDialogButtonBox::accepted, this, &CGameStartupDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CGameStartupDlg::reject);
  layout->addWidget(buttons);

  // Initialisation in the dialog's order.
  m_editConfig->setChecked(c.editConfig);
  m_whitelist->setChecked(c.whitelist);
  FillComboFromHistory(*m_name, std::span<const std::string>(settings.m_changenames, 10));
  if (!c.name.empty()) m_name->SelectPrefix(-1, c.name);
  ApplyEditRule();
  m_publicPassword->setChecked(c.publicPassword);
  m_ircAway->setChecked(c.ircAway);
  m_invisible->setChecked(c.invisible);
  m_channels->setText(ToQString(c.channels));
  m_winAmp->setCurrentIndex(c.winAmpAction);
  ApplyIrcRule();

  connect(m_editConfig, &QCheckBox::clicked, this, &CGameStartupDlg::ApplyEditRule);
  connect(m_browse, &QPushButton::clicked, this, &CGameStartupDlg::Browse);
  for (QCheckBox* box : {m_ircAway, m_whitelist, m_invisible})
    connect(box, &QCheckBox::clicked, this, &CGameStartupDlg::ApplyIrcRule);
}

void CGameStartupDlg::ApplyEditRule() {
  const bool on = m_editConfig->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{m_configLabel, m_nameLabel, m_configFile, m_name, m_browse})
    w->setEnabled(on);
}

void CGameStartupDlg::ApplyIrcRule() {
  const GameStartupEnables e = StartupEnables(ReadChoices());
  m_ircAway->setEnabled(e.ircAway);
  m_whitelist->setEnabled(e.whitelist);
  m_channelsExample->setEnabled(e.channels);
  m_channels->setEnabled(e.channels);
  m_winAmpNote->setEnabled(e.channels);
}

void CGameStartupDlg::Browse() {
  if (!m_files) return;
  if (auto path = m_files->OpenFile("Config Files (*.cfg)|*.cfg||", "cfg")) m_configFile->setText(ToQString(*path));
}

std::string CGameStartupDlg::ConfigFile() const { return FromQString(m_configFile->text()); }

GameStartupChoices CGameStartupDlg::ReadChoices() const {
  GameStartupChoices c;
  c.editConfig = m_editConfig->isChecked();
  c.configFile = ConfigFile();
  c.name = FromQString(m_name->currentText());
  c.publicPassword = m_publicPassword->isChecked();
  c.invisible = m_invisible->isChecked();
  c.ircAway = m_ircAway->isChecked();
  c.whitelist = m_whitelist->isChecked();
  c.channels = FromQString(m_channels->text());
  c.winAmpAction = m_winAmp->currentIndex() < 0 ? 0 : m_winAmp->currentIndex();
  c.dontShowAgain = m_dontShow->isChecked();
  return c;
}

void CGameStartupDlg::accept() {
  const GameStartupChoices c = ReadChoices();
  // A name that cannot be a config line is refused before anything is stored.
  if (c.editConfig && PlayerNameLine(c.name).empty()) {
    m_prompt.Message(kBadPlayerNameMessage, "Game startup", PromptIcon::Error);
    return;
  }
  m_confirmed = true;
  StoreStartupChoices(c, m_settings, m_server.Get(), m_name);
  if (c.editConfig && !RewriteConfigNameLine(c.configFile, c.name))
    m_prompt.Message(kEditConfigError, "Game startup", PromptIcon::Error);
  QDialog::accept();
}

std::optional<std::string> CGameStartupDlg::Run(QWidget* parent, CSettingsRecord& settings, const ServerHold& server,
                                                const std::string& configFile, Prompt& prompt, FileChooser* files) {
  if (server.Gone()) return std::nullopt;
  CGameStartupDlg dlg(parent, settings, server, configFile, prompt, files);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.ConfigFile();
}

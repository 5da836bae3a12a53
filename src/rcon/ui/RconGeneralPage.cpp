#include "rcon/ui/ParseLogfilesDlg.h"
#include "rcon/ui/RconGeneralPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/ui/TextCodec.h"
#include "rcon/RconSession.h"

namespace {
void SetText(QLabel* label, const std::string& text) {
  const QString t = ToQString(text);
  if (label->text() != t) label->setText(t);
}
void SetText(QLineEdit* edit, const std::string& text) {
  const QString t = ToQString(text);
  if (edit->text() == t) return;
  const QSignalBlocker block(edit);
  edit->setText(t);
}
QLabel* InfoLabel(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}
}  // namespace

CRconGeneralPage::CRconGeneralPage(CRconSession& session, QWidget* parent) : QWidget(parent), m_session(session) {
  CRconGeneral& g = m_session.General();
  auto* top = new QHBoxLayout(this);

  m_connectGroup = new QGroupBox("Connect", this);
  auto* connectLayout = new QFormLayout(m_connectGroup);
  m_server = InfoLabel(m_connectGroup);
  m_connect = new QPushButton("Connect", m_connectGroup);
  m_password = new QLineEdit(m_connectGroup);
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setObjectName("rconPassword");
  m_remember = new QCheckBox("Remember Password", m_connectGroup);
  connectLayout->addRow("Server:", m_server);
  connectLayout->addRow(m_connect);
  connectLayout->addRow("Password:", m_password);
  connectLayout->addRow(m_remember);
  top->addWidget(m_connectGroup);

  auto* logGroup = new QGroupBox("Log", this);
  auto* logLayout = new QFormLayout(logGroup);
  m_startLog = new QPushButton("Start log", logGroup);
  m_logTo = new QLineEdit(logGroup);
  m_logPort = new QLineEdit(logGroup);
  m_logPort->setValidator(new QIntValidator(0, 65535, m_logPort));
  m_detectLan = new QPushButton("Detect IP(Lan)", logGroup);
  m_detectInternet = new QPushButton("Detect IP(Internet)", logGroup);
  m_parseLog = new QPushButton("Parse Logfile...", logGroup);
  logLayout->addRow(m_startLog);
  logLayout->addRow("Log to IP", m_logTo);
  logLayout->addRow("Port", m_logPort);
  auto* detect = new QHBoxLayout;
  detect->addWidget(m_detectLan);
  detect->addWidget(m_detectInternet);
  logLayout->addRow(detect);
  logLayout->addRow(m_parseLog);
  top->addWidget(logGroup);

  auto* infoGroup = new QGroupBox("Infos", this);
  auto* info = new QFormLayout(infoGroup);
  info->setVerticalSpacing(2);  // eight rows in the page's height
  m_status = InfoLabel(infoGroup);
  m_status->setObjectName("rconStatus");
  m_hostName = InfoLabel(infoGroup);
  m_challenge = InfoLabel(infoGroup);
  m_version = InfoLabel(infoGroup);
  m_adminMod = InfoLabel(infoGroup);
  m_clanMod = InfoLabel(infoGroup);
  m_logAddress = InfoLabel(infoGroup);
  m_pellux = InfoLabel(infoGroup);
  info->addRow("Status", m_status);
  info->addRow("Hostname", m_hostName);
  info->addRow("Challenge", m_challenge);
  info->addRow("Version", m_version);
  info->addRow("Admin Mod:", m_adminMod);
  info->addRow("Clan Mod:", m_clanMod);
  info->addRow("Logaddress:", m_logAddress);
  info->addRow("Pellux:", m_pellux);
  top->addWidget(infoGroup, 1);

  connect(m_connect, &QPushButton::clicked, this, [&g] { g.ToggleConnection(); });
  connect(m_remember, &QCheckBox::clicked, this, [&g] { g.StorePageSettings(); });
  connect(m_password, &QLineEdit::textChanged, this, [&g] { g.OnPasswordChanged(); });
  connect(m_detectInternet, &QPushButton::clicked, this, [&g] { g.OnDetectInternetIp(); });
  connect(m_detectLan, &QPushButton::clicked, this, [&g] { g.OnDetectLanIp(); });
  m_startLog->setObjectName("rconStartLog");
  m_logTo->setObjectName("rconLogTo");
  m_logPort->setObjectName("rconLogPort");
  connect(m_startLog, &QPushButton::clicked, this, [this] { m_session.Log().OnStartStopLog(); });
  connect(m_parseLog, &QPushButton::clicked, this, [this] {
    CParseLogfilesDlg dialog(m_session.Log(), nullptr, this);
    dialog.exec();
    ReadControls();
  });

  g.view = this;
  ShowFields();
}

void CRconGeneralPage::ReadControls() {
  CRconGeneral& g = m_session.General();
  g.password = FromQString(m_password->text());
  g.rememberPassword = m_remember->isChecked() ? 1 : 0;
  g.logToAddress = FromQString(m_logTo->text());
  bool ok = false;
  const uint32_t port = m_logPort->text().toUInt(&ok);
  if (ok && port <= 65535) g.logPort = port;
}

void CRconGeneralPage::ShowFields() {
  const CRconGeneral& g = m_session.General();
  SetText(m_server, g.serverPort >= 0 ? g.serverText : std::string());
  SetText(m_status, g.statusText);
  SetText(m_hostName, g.hostName);
  SetText(m_challenge, g.challengeText);
  SetText(m_version, g.versionText);
  SetText(m_adminMod, g.adminModText);
  SetText(m_clanMod, g.clanModText);
  SetText(m_logAddress, g.logAddressText);
  SetText(m_pellux, g.pelluxText);
  SetText(m_password, g.password);
  SetText(m_logTo, g.logToAddress);
  SetText(m_logPort, std::to_string(g.logPort));
  if (m_remember->isChecked() != (g.rememberPassword != 0)) m_remember->setChecked(g.rememberPassword != 0);
  m_connect->setText(ToQString(g.connectButtonText));
  m_password->setEnabled(g.passwordEnabled);
}

void CRconGeneralPage::ApplyControls(const RconControlStates& s) {
  using C = RconControl;
  m_startLog->setText(s.startLogText);
  m_startLog->setEnabled(s[C::StartLog]);
  m_logTo->setEnabled(s[C::LogToAddress]);
  m_logPort->setEnabled(s[C::LogPort]);
  m_detectInternet->setEnabled(s[C::DetectInternetIp]);
  m_detectLan->setEnabled(s[C::DetectLanIp]);
  m_parseLog->setEnabled(s[C::ParseLogfile]);
  m_password->setEnabled(m_session.General().passwordEnabled);
  m_connect->setText(ToQString(m_session.General().connectButtonText));
  // The other pages follow the same states.
  if (onControls) onControls(s);
}

#include "session/ui/SessionUi.h"

#include <QWidget>

#include "core/ModTable.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "core/ui/GamePathDlg.h"
#include "core/ui/ServerOptionsDlg.h"
#include "platform/DesktopMessaging.h"
#include "platform/Prompt.h"
#include "session/IngameControl.h"
#include "session/IngameTemplates.h"
#include "session/IrcScript.h"
#include "session/MessengerStatus.h"
#include "session/ui/GameStartupDlg.h"
#include "session/ui/TestServerTypeDlg.h"
#include "session/ui/WaitProcessDlg.h"

CSessionUi::CSessionUi(QWidget* parent, CSettingsRecord& settings, Prompt& prompt, FileChooser* files)
    : m_parent(parent), m_settings(settings), m_prompt(prompt), m_files(files) {}

CSessionUi::~CSessionUi() = default;

void CSessionUi::SetUpDesktop(DesktopServices services) {
  m_desktop = MakeLinuxDesktopMessaging();
  m_messengers = std::make_unique<CMessengerStatus>(
      MessengerSeams{m_settings, *m_desktop, services.processes, services.windows, nullptr, nullptr});
  // A failed lookup's message: a notice, which never blocks the tick.
  auto notice = [this](const std::string& text) { m_prompt.Notice(text, "Online cheater lookup"); };
  m_ingame = std::make_unique<CIngameControl>(IngameSeams{m_settings, services.windows, *m_desktop, services.http,
                                                          services.database, nullptr, notice});
}

void CSessionUi::IngameTick(int64_t nowMs, int64_t& lastPollMs) {
  // Without in-game control the game has no key bound to the answers: a
  // press would run whatever the player bound to it.
  if (!m_ingame || !m_settings.m_HL_enable_ingame1 || nowMs - lastPollMs <= 500) return;
  lastPollMs = nowMs;
  m_ingame->PollIngameControl();
}

void CSessionUi::ApplyMessengerStatus(const ServerRecord* record, int joining) {
  if (m_messengers) m_messengers->ApplyMessengerStatus(record, joining);
}

void CSessionUi::DeliverIrcScript(int mode, const ServerRecord* record) {
  if (m_desktop) BuildIrcScript(m_settings, *m_desktop, versionText, mode, record);
}

int CSessionUi::MircStatus(const std::string& command) { return m_desktop ? MircScriptStatus(*m_desktop, command) : 1; }

void CSessionUi::RunStatusTest(QWidget* parent, int kind, int ircFlag) {
  IrcTestSeams seams{m_settings, m_prompt, {}, {}, {}, {}};  // the hooks are set below
  seams.chooseServerType = [parent](const std::string& description, int type) -> std::optional<int> {
    CTestServerTypeDlg dlg(parent);
    dlg.serverType = type;
    dlg.description = description;
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.serverType;
  };
  // A copy: the list may drop the server while a box of the test is open.
  seams.selectedServer = [this]() -> std::optional<ServerRecord> {
    const ServerRecord* r = selectedServer ? selectedServer() : nullptr;
    if (!r) return std::nullopt;
    ServerRecord copy = *r;
    copy.left = copy.right = nullptr;
    return copy;
  };
  seams.buildIrcScript = [this](int mode, const ServerRecord* record) {
    return m_desktop ? BuildIrcScript(m_settings, *m_desktop, versionText, mode, record) : 0;
  };
  seams.applyMessengerStatus = [this](const ServerRecord* record, int joining) {
    return m_messengers ? m_messengers->ApplyMessengerStatus(record, joining) : 0;
  };
  IrcTest(seams, kind, ircFlag);
}

void CSessionUi::InstallIngameTemplates(const std::string& folder) {
  ::InstallIngameTemplates(folder, IngameTemplateFolder(), m_settings, versionText);
}

void CSessionUi::StopBlacklistQuery() {
  if (m_ingame) m_ingame->StopBlacklistQuery();
}

bool CSessionUi::EditServerOptions(const ServerHold& server, const std::string& title, bool rconEditable) {
  if (server.Gone()) return false;
  CServerOptionsDlg dlg(m_parent, title, server, rconEditable, true);
  return dlg.exec() == QDialog::Accepted;
}

// The options window's game page; without one, the path dialog is opened
// for this game directly and OK stores the game's launch entry.
bool CSessionUi::AskGamePath(const std::string& modDir) {
  if (openOptions) return openOptions(1);
  CGamePathDlg dlg(m_parent);
  dlg.SetUp(&m_settings, &m_prompt, 1);
  dlg.modDir = modDir;
  if (dlg.exec() != QDialog::Accepted) return false;
  int index = FindModLaunchEntry(m_settings.m_modLaunch, m_settings.m_modLaunchCount, modDir, nullptr, nullptr);
  if (index < 0) {
    if (m_settings.m_modLaunchCount >= kModLaunchSlots) return false;
    index = m_settings.m_modLaunchCount++;
  }
  m_settings.m_modLaunch[index] = {dlg.workingDir, dlg.programPath, modDir};
  return true;
}

std::optional<std::string> CSessionUi::GameStartupDialog(const ServerHold& server, const std::string& configFile) {
  return CGameStartupDlg::Run(m_parent, m_settings, server, configFile, m_prompt, m_files);
}

void CSessionUi::RunWaitDialog(CWaitProcess& wait) {
  CWaitProcessDlg dlg(wait, m_parent);
  m_waitDlg = &dlg;
  dlg.exec();
  m_waitDlg = nullptr;
}

void CSessionUi::CloseWaitDialog() {
  if (m_waitDlg) m_waitDlg->accept();
}

// The main window's part of the game session: creating it, its commands and
// its tick steps. Every step that may open a dialog or a box is posted, so it
// runs after the tick's handler has returned.
#include <QComboBox>

#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerPlayerList.h"
#include "mainwin/MainCommands.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/ProcessSpawner.h"
#include "platform/WindowSystem.h"
#include "platform/ui/TextCodec.h"
#include "rcon/IrcBot.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "session/GameSession.h"
#include "session/ui/SessionUi.h"

void CMainDlg::CreateSession() {
  m_windowSystem = MakeX11WindowSystem();
  m_sessionUi = std::make_unique<CSessionUi>(this, *m_settings, *m_prompt, m_files);
  CSessionUi& ui = *m_sessionUi;
  ui.readControls = [this] { ReadFilterControls(); };
  ui.readFilterControls = [this] { ReadFilterControls(); };
  ui.refillModCombo = [this] { RefillGameCombo(); };
  ui.disableFilterControls = [this] { SetFilterControlsEnabled(false); };
  ui.switchPlayerColumns = [this] { ShowPlayerExtraColumns(true); };
  ui.minimise = [this] { showMinimized(); };
  ui.quitAfterStart = [this] { RequestQuit(); };
  ui.quitRequested = [this] { return m_quitRequested; };
  ui.rconSessionTo = [this](const ServerRecord& r) { return IsRconPeer(r); };
  // Joining a game stops the log stream ("StopLogsOnConnect").
  ui.rconLogReceiving = [this] { return m_rcon && m_rcon->Session().Log().Running(); };
  ui.stopRconLog = [this] {
    if (m_rcon) m_rcon->Session().Log().StopLog();
  };
  ui.botStopsWhenJoining = [this] { return m_rcon && m_rcon->Bot().Option(IrcFilter::kStopOnJoin); };
  ui.stopIrcBot = [this] {
    if (m_rcon) m_rcon->Bot().StopBot();
  };
  ui.openOptions = [this](int page) { return ShowOptions(page); };
  ui.selectedServer = [this] { return m_manager->SelectedRecord(); };
  ui.setBannerText = [this](const std::string& text) { SetBannerText(text); };
  // The General page shows the launched server's rcon password while the
  // section is shown and not connected.
  ui.copyRconPasswordField = [this](const ServerRecord& r) {
    if (!m_rcon || !TakesRconPassword(false, m_settings->m_view, m_rcon->Session().State())) return;
    CRconGeneral& general = m_rcon->Session().General();
    if (general.view) general.view->ReadControls();
    general.password = r.rconPassword;
    if (general.view) general.view->ShowFields();
  };
  ProcessSpawner& processes = m_options.processes ? *m_options.processes : LinuxProcessSpawner::Instance();
  m_session = std::make_unique<CGameSession>(
      SessionSeams{*m_manager, *m_settings, *m_prompt, processes, *m_windowSystem, SystemClock::Instance(), nullptr,
                   nullptr},
      ui);
  m_session->CleanUpAfterEarlierRun();
  ui.SetUpDesktop({processes, *m_windowSystem, m_options.http ? *m_options.http : CurlHttpClient::Instance(),
                   [this] { return WonIDDatabase(); }});
}

void CMainDlg::RefillGameCombo() {
  const int selected = m_gameCombo->currentData().toInt();
  const QSignalBlocker block(m_gameCombo);
  m_gameCombo->clear();
  m_gameCombo->addItem("", 0);
  for (int i = 1; i < m_settings->m_modTable.count; ++i)
    m_gameCombo->addItem(ToQString(m_settings->m_modTable.descriptions[i]), i);
  m_gameCombo->setCurrentIndex(std::max(0, m_gameCombo->findData(selected)));
}

void CMainDlg::RunSessionCommand(int id) {
  if (!m_session) return;
  switch (id) {
    case Cmd::StartGame: m_session->StartGame(m_manager->SelectedRecord(), 0); break;
    case 32800: m_session->StartAnticheatTool(0, 0x10, false, nullptr); break;
    case 32835: m_session->StartAnticheatTool(2, 0x10, false, nullptr); break;
    default: break;
  }
}

void CMainDlg::RunStartTools() {
  PostModal([this] {
    if (m_session) m_session->RunStartTools();
  });
}

void CMainDlg::StartAnticheatClients() {
  PostModal([this] {
    if (m_session) m_session->StartAnticheatClients();
  });
}

bool CMainDlg::WaitingForTool() const { return m_session && m_session->WaitingForTool(); }

void CMainDlg::PollWaitedTool() {
  if (m_session) m_session->PollWaitedTool();
}

void CMainDlg::RunningGameTick() {
  if (m_session && m_sessionUi) m_sessionUi->IngameTick(SystemClock::Instance().MonotonicMs(), m_session->lastIngamePoll);
  if (m_session && m_session->GameHasEnded()) {
    PostModal([this] {
      if (m_session) m_session->GameEnd();
    });
  }
}

void CMainDlg::LeftGameTick() {
  if (m_session) m_session->LeftGameTick();
}

bool CMainDlg::WaitedServerGone() const { return m_session && m_session->WaitedServerGone(); }

void CMainDlg::StopFreeSlotWait() { Stop(); }

void CMainDlg::StartGameOnFreeSlot() {
  SetFilterControlsEnabled(true);
  PostModal([this] {
    if (m_session) m_session->StartGame(m_manager->SelectedRecord(), 1);
  });
}

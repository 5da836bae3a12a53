// The main window's commands: the dispatch of every menu, toolbar and key
// command, Stop with its side steps, "Set parameters", Settings with its
// after-OK steps and the favourite button's tooltip. The decisions live in
// mainwin/MainCommands and the subsystems; this carries them out on the window.
#include <QAction>
#include <QDialog>

#include "controls/SortListCtrl.h"
#include "controls/WebView.h"
#include "core/AddressDynamic.h"
#include "core/LanSearch.h"
#include "core/LeagueSet.h"
#include "core/ServerListImport.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/FindServerDlg.h"
#include "core/ui/RulesListLeagues.h"
#include "core/ui/LanSearchDlg.h"
#include "core/ui/SaveListOptionsDlg.h"
#include "core/ui/ServerListWidget.h"
#include "core/ui/ServerOptionsDlg.h"
#include "core/ui/ServerPlayerList.h"
#include "mainwin/MainCommands.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/RulesMenuCommands.h"
#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/MainWebParts.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDRelink.h"
#include "players/ui/WonIDEditorDlg.h"
#include "rcon/RconGeneral.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "session/GameSession.h"
#include "session/ui/SessionUi.h"

namespace {

// Stop's side steps: the tracker, messenger and lookup ones go to the
// session's stand-ins, the banner to the window's banner view.
class StopSideSteps final : public SessionSideActions {
 public:
  StopSideSteps(CMainDlg& window, SessionSideActions* session) : m_window(window), m_session(session) {}
  void ResetTrackerCounter() override {
    if (m_session) m_session->ResetTrackerCounter();
  }
  void SendTrackerStatus(char status, const ServerRecord* record) override {
    if (m_session) m_session->SendTrackerStatus(status, record);
  }
  void ApplyMessengerStatus(const ServerRecord* record, int joining) override {
    if (m_session) m_session->ApplyMessengerStatus(record, joining);
  }
  void SetBannerText(const std::string& text) override { m_window.SetBannerText(text); }
  void StopBlacklistQuery() override {
    if (m_session) m_session->StopBlacklistQuery();
  }
  void WatchLeftGame() override {
    if (CGameSession* game = m_window.Session()) game->WatchLeftGame();
  }

 private:
  CMainDlg& m_window;
  SessionSideActions* m_session;
};

}  // namespace

void CMainDlg::RunStopWithSideSteps() {
  StopSideSteps side(*this, m_sessionUi.get());
  ::RunStopCommand(*m_manager, *m_settings, side, [this] { SetFilterControlsEnabled(true); });
}

void CMainDlg::SetParametersCommand() {
  ServerRecord* r = m_manager->SelectedRecord();
  if (!r || m_manager->GetState() != Ready) return;
  const CRconSocket* socket = m_rcon ? &m_rcon->Session().Socket() : nullptr;
  const RconSessionState state = m_rcon ? m_rcon->Session().State() : RconState::NoSocket;
  const bool connected = socket && RconConnectedTo(socket->peerAddress, socket->peerPort, state, *r);
  // The tick goes on while the dialog is open and may take the server out of the list.
  const ServerHold server(m_manager->Table(), *r);
  CServerOptionsDlg dlg(this, ServerParametersTitle(*r), server, !connected, false, m_prompt);
  EnterModal();
  const int result = dlg.exec();
  LeaveModal();
  if (result != QDialog::Accepted || !m_manager || server.Gone()) return;
  const int row = m_manager->FindRecordRow(r);
  if (row >= 0) RowChanged(row);
  if (m_rcon && TakesRconPassword(connected, m_settings->m_view, m_rcon->Session().State())) {
    CRconGeneral& general = m_rcon->Session().General();
    if (general.view) general.view->ReadControls();
    general.password = r->rconPassword;
    if (general.view) general.view->ShowFields();
  }
}

void CMainDlg::SettingsCommand() {
  if (!m_manager || m_manager->GetState() != Ready) return;
  EnterModal();
  const bool ok = ShowOptions(0);
  LeaveModal();
  if (!ok || !m_manager) return;
  RefillGameCombo();
  ShowPlayerExtraColumns(m_settings->m_getwonids != 0 || m_settings->m_getPelluxWonids != 0);
}

void CMainDlg::ShowPlayerExtraColumns(bool on) {
  if (m_playerListLogic) m_playerListLogic->ShowIdentityColumns(on);
}

void CMainDlg::UpdateFavoriteTooltip() {
  QAction* a = Action(Cmd::ToggleFavorite);
  if (!a || !m_manager) return;
  const ServerRecord* r = m_manager->SelectedRecord();
  a->setToolTip(r && r->favorite ? QStringLiteral("Remove from Favourites") : QString(TooltipText(Cmd::ToggleFavorite)));
}

void CMainDlg::RunCommand(int id) {
  if (!m_manager || m_shutdownDone) return;
  CServerManager& mgr = *m_manager;
  const bool ready = mgr.GetState() == Ready;
  ServerRecord* selected = mgr.SelectedRecord();
  auto modal = [this](auto&& fn) {
    EnterModal();
    fn();
    LeaveModal();
  };
  switch (id) {
    case Cmd::GetList:
    case Cmd::PingAll:
    case Cmd::PingShown:
      if (!ready) return;
      ReadFilterControls();
      if (id == Cmd::GetList) {
        mgr.FetchServerList();
      } else {
        modal([&] { mgr.PingServers(id == Cmd::PingShown, std::nullopt); });
      }
      break;
    case Cmd::PingSelected:
      if (ready && !m_settings->m_AutoPing && selected && mgr.Socket(0)) {
        mgr.Socket(0)->StartDetailQuery(selected, mgr.SelectionMark());
        RowChanged(mgr.SelectionMark());
      }
      break;
    case Cmd::Stop: Stop(); break;
    case Cmd::StartGame:
    case 32800:
    case 32835: modal([&] { RunSessionCommand(id); }); break;
    case Cmd::ResolveAllDynamic:
      modal([&] { m_dynamic->ResolveAll(*g_serverTable, *m_prompt); });
      break;
    case Cmd::ResolveDynamic:
      if (selected && !selected->dynamicHost.empty()) m_dynamic->ResolveOne(*selected);
      break;
    case Cmd::AutoPing: m_settings->m_AutoPing = m_settings->m_AutoPing ? 0 : 1; break;
    case Cmd::ToggleFavorite:
      mgr.ToggleFavorite(mgr.SelectionMark());
      UpdateFavoriteTooltip();
      break;
    case Cmd::SetParameters: SetParametersCommand(); break;
    case Cmd::Settings: SettingsCommand(); break;
    case Cmd::DeleteServer: mgr.DeleteServerRow(mgr.SelectionMark()); break;
    case Cmd::Sticky:
      if (selected) {
        selected->flags ^= ServerFlag::kSticky;
        mgr.SortList();
      }
      break;
    case Cmd::DeleteList:
      if (ready) mgr.ClearServerList(true);
      break;
    case Cmd::AddServer:
      if (ready) AddServerCommand();
      break;
    case Cmd::ApplyFilter:
      ReadFilterControls();
      ApplyFilterCommand();
      break;
    case Cmd::Find:
      if (ready) modal([&] { CFindServerDlg::FindCommand(this, mgr); });
      break;
    case Cmd::ContinueFind:
      if (ready) modal([&] { CFindServerDlg::ContinueFindCommand(this, mgr); });
      break;
    case Cmd::About: modal([&] { ShowAbout(); }); break;
    case Cmd::Exit: close(); break;
    case Cmd::CopyIp:
      if (selected) CopyToClipboard(selected->addressText);
      break;
    case Cmd::CopyIpPort:
      if (selected) CopyToClipboard(selected->addressText + ":" + std::to_string(selected->port));
      break;
    case Cmd::CopyName:
      if (selected) CopyToClipboard(m_serverList->GetItemText(mgr.SelectionMark(), 3));
      break;
    case Cmd::CopyRuleName:
    case Cmd::CopyRuleName2: CopyToClipboard(m_ruleName); break;
    case Cmd::CopyRuleValue: CopyToClipboard(m_ruleValue); break;
    case Cmd::CopyRuleNameValue: CopyToClipboard(m_ruleName + " " + m_ruleValue); break;
    case Cmd::CopyAllRules: CopyToClipboard(m_allRules); break;
    case Cmd::LoadList: modal([&] { mgr.CommandLoadList(*m_files); }); break;
    case Cmd::SaveListAs: modal([&] { mgr.CommandSaveListAs(*m_files); }); break;
    case Cmd::NewList: modal([&] { mgr.CommandNewList(*m_files); }); break;
    case Cmd::SaveWithoutPasswords:
      modal([&] { mgr.CommandSaveWithoutPasswords(*m_files, CSaveListOptionsDlg::Ask(this)); });
      break;
    case 32807: modal([&] { ServerListImport::ImportSslfCommand(mgr, *m_prompt, *m_files); }); break;
    case 32806: modal([&] { ServerListImport::ImportFavoritesCommand(mgr, *m_prompt, *m_files); }); break;
    case 35020: modal([&] { mgr.ExportFavorites(*m_files); }); break;
    case 34001:
      if (m_wonidDb)
        modal([&] {
          CWonIDEditorDlg::Open(this, *m_wonidDb, *m_prompt, *m_files, [this] { OnWonIDDatabaseChanged(); });
        });
      break;
    case 34010:
    case 34011:
    case 34012:
    case 2081:
      if (m_wonidDb && ToggleAutoAddCommand(*m_wonidDb, id)) ApplyCommandStates(m_wonidDb->UpdateMenu());
      break;
    case 32931:
      m_settings->m_view ^= 0x80;
      ApplyBuddyView();
      break;
    case 32988: modal([&] { BuddySearchCommand(); }); break;
    case 35021:
    case 35022:
    case 35023:
    case 35024: modal([&] { RunTrackerCommand(id); }); break;
    case 35000:
      modal([&] {
        if (CLanSearchDlg::Edit(*m_settings, this)) m_lanSearch->ApplySettings();
      });
      break;
    default:
      if (RunViewCommand(id)) break;
      if (m_web && m_web->RunLinkCommand(id)) break;
      if (id >= Cmd::Recent1 && id <= Cmd::Recent5) modal([&] { mgr.CommandOpenRecent(id - Cmd::Recent1); });
      if (RulesMenuCommands::Handles(id)) {
        RulesMenuCommands commands(m_leagues.get(), m_rcon ? &m_rcon->Session().Socket() : nullptr, *m_prompt);
        RulesMenuCommands::Outcome outcome = RulesMenuCommands::Outcome::Nothing;
        modal([&] { outcome = commands.Run(id, m_ruleName, m_ruleValue); });
        if (outcome == RulesMenuCommands::Outcome::ColumnToggled && m_leagues)
          m_leagues->ShowColumns(*m_rulesLeagues, m_leagues->CurrentGameDir());
      }
      break;
  }
}

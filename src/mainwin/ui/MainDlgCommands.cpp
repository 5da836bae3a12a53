// The main window's record and settings commands: Stop with its side steps,
// "Set parameters", Settings with its after-OK steps and the favourite
// button's tooltip. The decisions live in
// mainwin/MainCommands; this carries them out on the window.
#include <QAction>
#include <QDialog>

#include "controls/SortListCtrl.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerOptionsDlg.h"
#include "core/ui/ServerPlayerList.h"
#include "mainwin/MainCommands.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "rcon/RconGeneral.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "session/ui/SessionUi.h"

namespace {

// Stop's side steps: the tracker and messenger ones go to the session's
// stand-ins, the banner to the window's banner view.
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
  CServerOptionsDlg dlg(this, ServerParametersTitle(*r), *r, !connected, false);
  EnterModal();
  const int result = dlg.exec();
  LeaveModal();
  if (result != QDialog::Accepted || !m_manager) return;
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

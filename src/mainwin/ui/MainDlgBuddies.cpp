// The main window's part of the buddy list: the buddy window behind the
// "Buddy List" view, its refill from the tick and the buddy search command.
#include <QTimer>

#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Prompt.h"
#include "mainwin/ui/MainDlg.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerClient.h"
#include "players/BuddyTrackerLink.h"
#include "players/BuddyWindowPlan.h"
#include "players/ui/BuddyListDlg.h"

namespace {
constexpr int kBuddyViewBit = 0x80;
}

bool CMainDlg::BuddyWindowOpen() const { return !m_buddyWindow.isNull(); }

CBuddyListDlg* CMainDlg::BuddyWindow() const { return m_buddyWindow.data(); }

BuddyTrackerLink& CMainDlg::TrackerLink() {
  if (m_tracker) return *m_tracker;
  if (!m_trackerLink) m_trackerLink = std::make_unique<StoredTrackerUser>(m_manager->trackerUserId, m_manager->trackerPassword);
  return *m_trackerLink;
}

void CMainDlg::ApplyBuddyView() {
  if (!m_manager || !m_settings || !g_buddyList || m_shutdownDone) return;
  const bool wanted = (m_settings->m_view & kBuddyViewBit) != 0;
  if (!wanted) {
    CloseBuddyWindow();
    return;
  }
  if (m_buddyWindow) {
    m_settings->m_buddy_cx = m_buddyWindow->Width();
    m_settings->m_buddy_cy = m_buddyWindow->Height();
    m_buddyWindow->activateWindow();
    return;
  }
  BuddyWindowServices services{*g_buddyList, *m_settings, *m_prompt, TrackerLink(), {}, {}, {}};
  services.selectServer = [this](uint32_t ip, int32_t port) -> ServerRecord* {
    if (!m_manager || m_shutdownDone) return nullptr;
    ServerRecord* record = nullptr;
    if (m_manager->FindServerRow(ip, port, &record) < 0 || !record)
      record = m_manager->AddServer(BuddyAddressText(ip), port, ip, true);
    if (record) SelectRecordRow(record);
    return record;
  };
  services.mainCommand = [this](int id) { RunCommand(id); };
  services.closed = [this] { OnBuddyListClosed(); };
  m_buddyWindow = new CBuddyListDlg(this, std::move(services), m_settings->m_buddy_cx, m_settings->m_buddy_cy);
  // It opens beside the window whose command opened it, which keeps the keys
  // (a window manager would give them to a new window).
  m_buddyWindow->setAttribute(Qt::WA_ShowWithoutActivating);
  m_buddyWindow->CreateAndShow();
}

void CMainDlg::CloseBuddyWindow() {
  if (!m_buddyWindow) return;
  CBuddyListDlg* window = m_buddyWindow.data();
  m_buddyWindow.clear();
  m_settings->m_buddy_cx = window->Width();
  m_settings->m_buddy_cy = window->Height();
  window->hide();
  window->deleteLater();
}

void CMainDlg::OnBuddyListClosed() {
  if (!m_settings) return;
  m_settings->m_view &= ~kBuddyViewBit;
  CloseBuddyWindow();
}

void CMainDlg::RefillBuddyWindow() {
  if (m_buddyWindow) m_buddyWindow->FillTree();  // paused while a drag runs
}

void CMainDlg::AddPlayerToBuddyList(const std::string& name) {
  if (!m_settings) return;
  if (!m_buddyWindow) {
    m_settings->m_view |= kBuddyViewBit;
    ApplyBuddyView();
  }
  if (m_buddyWindow) m_buddyWindow->AddNicknameBuddy(name);
}

void CMainDlg::BuddySearchCommand() {
  if (!m_manager || m_manager->GetState() != Ready) return;
  const std::optional<SearchScope> scope = m_prompt->AskSearchScope();
  if (!scope) return;
  ReadFilterControls();
  // Any search text marks a buddy search; the players answers do the matching.
  m_manager->PingServers(*scope == SearchScope::ShownServers, std::string());
}

// The main window's tray icon: the selected server's numbers in two digit
// images with its tooltip, else the program's own icon; the buddy window
// goes into the tray with the main window.
#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/TrayImages.h"
#include "players/ui/BuddyListDlg.h"

void CMainDlg::SetUpTray() {
  SetTraySeam(m_options.tray);
  m_programIcon = ProgramIcon();
  setWindowIcon(m_programIcon);
  m_trayReady = true;
  UpdateTrayIcon(nullptr);
}

const TrayIconPlan& CMainDlg::TrayPlan() const { return m_trayPlan; }

void CMainDlg::UpdateTrayIcon(const ServerRecord* record) {
  if (!m_trayReady) return;
  m_trayPlan = PlanTrayIcon(record);
  SetTrayTip(m_trayPlan.tip);
  SetTrayIcon(m_trayPlan.server
                  ? TrayDigitsIcon(m_trayPlan.leftImage, m_trayPlan.rightImage, palette().color(QPalette::Window))
                  : m_programIcon);
  ModifyTrayIcon();
}

void CMainDlg::OnTrayEntered() {
  if (m_buddyWindow) m_buddyWindow->hide();
}

void CMainDlg::OnTrayLeft() {
  if (m_buddyWindow) m_buddyWindow->show();
}

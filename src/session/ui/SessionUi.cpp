#include "session/ui/SessionUi.h"

#include <QWidget>

#include "core/ModTable.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "core/ui/GamePathDlg.h"
#include "core/ui/ServerOptionsDlg.h"
#include "platform/Prompt.h"
#include "session/ui/GameStartupDlg.h"
#include "session/ui/WaitProcessDlg.h"

CSessionUi::CSessionUi(QWidget* parent, CSettingsRecord& settings, Prompt& prompt, FileChooser* files)
    : m_parent(parent), m_settings(settings), m_prompt(prompt), m_files(files) {}

bool CSessionUi::EditServerOptions(ServerRecord& record, const std::string& title, bool rconEditable) {
  CServerOptionsDlg dlg(m_parent, title, record, rconEditable, true);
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

std::optional<std::string> CSessionUi::GameStartupDialog(ServerRecord& record, const std::string& configFile) {
  return CGameStartupDlg::Run(m_parent, m_settings, record, configFile, m_prompt, m_files);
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

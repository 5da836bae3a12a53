#include "session/ui/SessionUi.h"

#include <QWidget>

#include "core/ServerRecord.h"
#include "platform/Prompt.h"
#include "session/ui/GameStartupDlg.h"
#include "session/ui/WaitProcessDlg.h"

CSessionUi::CSessionUi(QWidget* parent, CSettingsRecord& settings, Prompt& prompt, FileChooser* files)
    : m_parent(parent), m_settings(settings), m_prompt(prompt), m_files(files) {}

// Until the server options dialog is there, the join password is asked for
// on its own, under the dialog's title and note.
bool CSessionUi::EditServerOptions(ServerRecord& record, const std::string& title, bool /*rconEditable*/) {
  std::optional<std::string> password =
      m_prompt.AskValue(title, "This Server needs a Password!", record.joinPassword, "Join password:");
  if (!password) return false;
  record.joinPassword = *password;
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

// The main window's way into the options window: the services its pages
// reach (player database groups, the rcon log's state) come from here.
#include "core/SettingsRecord.h"
#include "mainwin/ui/MainDlg.h"
#include "players/WonIDDatabase.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "rcon/ui/ServerGuardDlg.h"
#include "session/ui/OptionsDlg.h"
#include "session/ui/SessionUi.h"

bool CMainDlg::ShowOptions(int startPage) {
  if (m_options.showOptions) return m_options.showOptions(startPage);
  if (!m_settings || !m_prompt) return false;
  OptionsServices services;
  services.settings = m_settings;
  services.prompt = m_prompt;
  services.files = m_files;
  services.urls = &Urls();
  if (m_wonidDb) services.groups = IngameGroupItems(m_wonidDb->Groups());
  services.logPageExists = [this] { return m_rcon != nullptr; };
  services.logRunning = [this] { return m_rcon && m_rcon->Session().Log().Running(); };
  services.editGuardRules = [this](QWidget* parent, GuardRule*& rules) {
    CServerGuardDlg dlg(*m_settings, parent, m_prompt);
    dlg.rules = rules;
    const bool ok = dlg.exec() == QDialog::Accepted;
    rules = dlg.rules;
    return ok;
  };
  if (m_sessionUi) {
    CSessionUi* session = m_sessionUi.get();
    services.deliverToMirc = [session](const std::string& command) { return session->MircStatus(command); };
    services.ircTest = [session](QWidget* parent, int kind) { session->RunStatusTest(parent, kind, 1); };
    services.messengerTest = [session](QWidget* parent, int type) { session->RunStatusTest(parent, type, 0); };
  }
  return ::ShowOptions(this, services, startPage);
}

void CMainDlg::OpenOptions(int startPage) { ShowOptions(startPage); }

#pragma once
// The real main window beside a loopback rcon server (password "s3cret"),
// for the tests of the rcon section and what it drives.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "platform/Clock.h"
#include "platform/ui/QtEventLoop.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "support/FakeRconServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

struct RconWindowHome {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  QtEventLoop serverLoop;
  FakeRconServer server{serverLoop, SystemClock::Instance(), "s3cret"};
  std::unique_ptr<CMainDlg> dlg;

  // The window with the loopback options (changed by `adjust`), without
  // automatic pings, shown.
  void OpenWindow(const std::function<void(CMainDlg::Options&)>& adjust = {}) {
    CMainDlg::Options o = LoopbackOptions(&prompt, resolver);
    if (adjust) adjust(o);
    dlg = std::make_unique<CMainDlg>(o);
    dlg->Settings()->m_AutoPing = 0;
    dlg->show();
  }
  CRconSection& Section() { return *dlg->Rcon(); }
  CRconSheet& Sheet() { return *Section().Sheet(); }
  CRconGeneralPage& General() { return *Sheet().GeneralPage(); }
  QString Status() { return General().StatusLabel()->text(); }

  // Shows the rcon section and adds the loopback server to the list (not
  // selected yet, so a test can fill in its record first).
  ServerRecord* ShowSectionAndAddServer() {
    dlg->RunCommand(32834);  // View rcon section
    return dlg->Manager()->AddServer("127.0.0.1", server.Port(), PackIPv4(127, 0, 0, 1), true);
  }
  // Selects the server and clicks Connect with its password.
  void StartLogIn(ServerRecord* r) {
    dlg->ServerList()->SelectRow(dlg->Manager()->FindRecordRow(r), true);
    General().PasswordEdit()->setText("s3cret");
    General().ConnectButton()->click();
  }
  bool WaitConnected(int limitMs = 5000) {
    return WaitUntil([&] { return Status() == "Connected and Ready"; }, limitMs);
  }
};

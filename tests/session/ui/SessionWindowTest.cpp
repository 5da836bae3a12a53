// The launch inside the real window: the command starts the game, and the
// window's own 100-ms timer notices its end and runs the game end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "session/GameSession.h"
#include "session/LaunchRules.h"
#include "support/FakeProcessSpawner.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/WaitUntil.h"

TEST(SessionWindow, StartGameCommandAndTheTickEndsTheGame) {
  TempDir home;
  setenv("ORV_HOME", home.Path().c_str(), 1);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  FakeProcessSpawner procs;
  CMainDlg::Options o;
  o.prompt = &prompt;
  o.resolver = &resolver;
  o.localAddr = PackIPv4(127, 0, 0, 1);
  o.processes = &procs;
  o.showOptions = [](int) { return false; };  // the first start's options window would wait for OK
  {
    CMainDlg dlg(o);
    CSettingsRecord& s = *dlg.Settings();
    const std::string gameDir = home.Path() + "/hl";
    std::filesystem::create_directories(gameDir + "/cstrike");
    std::ofstream(gameDir + "/cstrike/config.cfg") << "";
    s.m_view_game_options = 0;
    s.m_AutoPing = 0;
    s.m_modLaunch[0] = {"", gameDir + "/hl_linux", "cstrike"};
    s.m_modLaunchCount = 1;
    s.m_tool1_path = "/tools/back_tool";
    s.m_run_tool = ToolSlot(0).ModeValue(kToolAfterDisconnect);
    int row = -1;
    ServerRecord* r = dlg.Manager()->AddServer("127.0.0.9", 27015, PackIPv4(127, 0, 0, 9), true, &row);
    ASSERT_NE(r, nullptr);
    r->info.gameDir = "cstrike";
    r->info.hostName = "Loopback";
    r->joinPassword = "pw";
    r->maxPlayers = 8;
    r->anticheatFlags = 0;
    dlg.Manager()->SetSelectionMark(row);
    ASSERT_EQ(dlg.Manager()->SelectedRecord(), r);
    procs.Add(4242, gameDir + "/hl_linux");

    // A server that wants a password it does not have: the server options
    // dialog asks for it, with the title and its note.
    r->joinPassword.clear();
    r->passwordMark = 'p';
    std::string title;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QDialog*>(w);
        if (!d || !d->isVisible() || !d->findChild<QLineEdit*>("joinPassword")) continue;
        if (auto* t = d->findChild<QLabel*>("title")) title = t->text().toStdString();
        d->findChild<QLineEdit*>("joinPassword")->setText("pw");
        d->findChild<QPushButton*>("ok")->click();
      }
    });
    dlg.RunCommand(Cmd::StartGame);
    EXPECT_NE(title.find("Loopback"), std::string::npos) << title;
    EXPECT_EQ(r->joinPassword, "pw");
    ASSERT_EQ(procs.spawns.size(), 1u);
    EXPECT_EQ(procs.spawns[0].program, gameDir + "/hl_linux");
    EXPECT_EQ(dlg.Manager()->GetState(), RunningGame);
    EXPECT_EQ(dlg.StatusText(0), "Running game (cstrike) ...") << "no description: the game directory";
    EXPECT_TRUE(std::filesystem::exists(gameDir + "/cstrike/orvam.cfg"));

    procs.processes.clear();  // the game is gone
    ASSERT_TRUE(WaitUntil([&] { return dlg.Manager()->GetState() == Ready; }, 4000));
    EXPECT_FALSE(std::filesystem::exists(gameDir + "/cstrike/orvam.cfg"));
    ASSERT_TRUE(WaitUntil([&] { return procs.spawns.size() == 2; }, 2000));
    EXPECT_EQ(procs.spawns[1].program, "/tools/back_tool");
  }
  unsetenv("ORV_HOME");
}

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>

#include "controls/SortListCtrl.h"
#include "core/ui/ServerListWidget.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/PendingCommand.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/ui/QtEventLoop.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

TEST(MainDlg, OpensWithCaptionMenusAndStatusBar) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  auto options = LoopbackOptions(&prompt, resolver);
  options.startTimer = false;
  CMainDlg dlg(options);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Orvane");
  ASSERT_NE(dlg.Action(Cmd::PingAll), nullptr);
  EXPECT_EQ(dlg.Action(Cmd::PingAll)->text(), "Ping &all servers");
  EXPECT_EQ(dlg.Action(Cmd::PingAll)->shortcut(), QKeySequence("Alt+P"));
  EXPECT_EQ(dlg.Action(Cmd::Stop)->shortcut(), QKeySequence("Esc"));
  EXPECT_EQ(dlg.StatusText(0), "Ready");
  EXPECT_EQ(dlg.StatusText(1), "Viewing 0 of 0 Server");
  EXPECT_TRUE(dlg.close());
}

// Start, answer the first-start questions, add a loopback server, ping all
// through the progress dialog, see the row, quit: the files are written.
TEST(MainDlg, FirstStartPingAllAndQuitWritesTheFiles) {
  // A tracker endpoint is set (nothing is sent without a tracker user): the
  // first start asks whether to join it.
  DataHome home("[orv]\nORV_MasterS_IP=127.0.0.1\n");
  ScriptedPrompt prompt;
  prompt.answers = {PromptAnswer::Ok /*About*/, PromptAnswer::No /*tracker*/, PromptAnswer::Ok,
                    PromptAnswer::No /*game detection*/};
  ScriptedResolver resolver;
  QtEventLoop serverLoop;
  FakeGameServer server(serverLoop);
  server.info.hostName = "Acceptance Server";

  {
    CMainDlg dlg(LoopbackOptions(&prompt, resolver));
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return prompt.shown.size() >= 4; }, 3000)) << "first-start prompts";
    EXPECT_EQ(prompt.shown[0].caption, "About Orvane");
    EXPECT_EQ(prompt.shown[1].caption, "ORV has a a new buddy tracking system!! Join ???");
    EXPECT_EQ(prompt.shown[3].caption, "Game detection");

    CServerManager& mgr = *dlg.Manager();
    ASSERT_NE(mgr.AddServer("127.0.0.1", server.Port(), PackIPv4(127, 0, 0, 1), true), nullptr);
    dlg.RunCommand(Cmd::PingAll);  // runs the modal dialog until the pass ends
    EXPECT_EQ(mgr.GetState(), Ready);
    ASSERT_EQ(dlg.ServerList()->GetItemCount(), 1);
    EXPECT_EQ(dlg.ServerList()->GetItemText(0, 3), "Acceptance Server");
    EXPECT_EQ(dlg.ServerList()->GetItemText(0, 4), "de_dust2 (02:05)") << "map with the time left";
    EXPECT_TRUE(dlg.close());
  }
  EXPECT_TRUE(home.Has("orv.ini"));
  EXPECT_TRUE(home.Has("orvslist1.cfg")) << "a list missing at start is saved at exit";

  // A second start finds the server in the list again and asks nothing.
  ScriptedPrompt again;
  CMainDlg second(LoopbackOptions(&again, resolver));
  EXPECT_EQ(second.ServerList()->GetItemCount(), 1);
  WaitUntil([] { return false; }, 300);
  EXPECT_TRUE(again.shown.empty());
  EXPECT_TRUE(second.close());
}

TEST(MainDlg, QuitFromInsideAModalDialogTearsDownOutside) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  auto options = LoopbackOptions(&prompt, resolver);
  options.startTimer = false;
  auto* dlg = new CMainDlg(options);
  dlg->show();
  bool closedInside = false;
  QTimer::singleShot(50, [&] {
    dlg->RequestQuit();
    closedInside = dlg->ShutdownDone();
  });
  QDialog modal;
  modal.exec();  // the quit request closes it
  EXPECT_FALSE(closedInside) << "nothing is torn down inside the nested loop";
  EXPECT_TRUE(WaitUntil([&] { return dlg->ShutdownDone(); }, 2000));
  delete dlg;
}

TEST(MainDlg, ResolvedDynamicAddressesMoveTheirServersInTheTick) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver{{"game.example", "127.0.0.2"}};
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  ServerRecord* r = dlg.Manager()->AddServer("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1), true);
  r->dynamicHost = "game.example";
  dlg.RunCommand(Cmd::ResolveAllDynamic);
  ASSERT_TRUE(WaitUntil([&] { return g_serverTable->Find(PackIPv4(127, 0, 0, 2), 27015) != nullptr; }, 3000));
  EXPECT_EQ(g_serverTable->Find(PackIPv4(127, 0, 0, 1), 27015), nullptr);
  ASSERT_EQ(dlg.Manager()->ShownRows(), 1);
  EXPECT_EQ(dlg.Manager()->Rows()[0]->addressText, "127.0.0.2") << "the row stays, with the new address";
  EXPECT_TRUE(dlg.close());
}

TEST(MainDlg, LinksWithHostNamesAreLookedUpAwayFromTheWindow) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver{{"game.example", "127.0.0.3"}};
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  // The first start asks: About and game detection (no tracker endpoint is
  // set, so joining the tracker is not asked).
  ASSERT_TRUE(WaitUntil([&] { return prompt.shown.size() >= 2; }, 2000));
  const size_t asked = prompt.shown.size();
  g_pendingCommand = "pw@game.example:27016";
  ASSERT_TRUE(WaitUntil([&] { return g_serverTable->Find(PackIPv4(127, 0, 0, 3), 27016) != nullptr; }, 3000));
  const ServerRecord* r = g_serverTable->Find(PackIPv4(127, 0, 0, 3), 27016);
  EXPECT_EQ(r->joinPassword, "pw");
  EXPECT_EQ(r->dynamicHost, "game.example:27016");
  EXPECT_EQ(dlg.Manager()->SelectedRecord(), r);

  g_pendingCommand = "nowhere.example";
  ASSERT_TRUE(WaitUntil([&] { return prompt.shown.size() > asked; }, 3000));
  EXPECT_EQ(prompt.shown.back().text, "Got invalid IP address / host name by URL parameter!");
  EXPECT_TRUE(dlg.close());
}

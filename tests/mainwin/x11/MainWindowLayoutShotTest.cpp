// The main window on a real (virtual) display with loopback servers: every
// pane shown, the panes side by side without overlap, and a picture of the
// screen and of the compact window in the build folder.
#include <gtest/gtest.h>

#include "BuildPaths.h"

#include <QApplication>
#include <QScreen>
#include <QStatusBar>

#include "controls/SortListCtrl.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/FilterTreeView.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Clock.h"
#include "platform/ui/QtEventLoop.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

TEST(MainWindowLayoutShot, AllPanesOnAScreenAndTheCompactWindow) {
  DataHome home(kRunBeforeIni + "GetListOnStartup=0\n");
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  QtEventLoop loop;
  std::vector<std::unique_ptr<FakeGameServer>> servers;
  const char* names[] = {"Loopback Dust", "Loopback Aztec", "Loopback Italy"};
  const char* maps[] = {"de_dust2", "de_aztec", "cs_italy"};
  for (int i = 0; i < 3; ++i) {
    servers.push_back(std::make_unique<FakeGameServer>(loop));
    servers.back()->info.hostName = names[i];
    servers.back()->info.map = maps[i];
    servers.back()->info.players = 3 + i * 4;
  }
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  dlg.Settings()->m_AutoPing = 1;
  for (auto& s : servers) dlg.Manager()->AddServer("127.0.0.1", s->Port(), PackIPv4(127, 0, 0, 1), true);
  dlg.setGeometry(20, 40, 1100, 760);
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.Tick()->startupState == 2; }, 5000));
  dlg.RunCommand(32829);  // View all
  dlg.ServerList()->SelectRow(0, true);
  EXPECT_TRUE(WaitUntil([&] { return dlg.PlayerList()->GetItemCount() > 0; }, 5000)) << "no players answer";

  const QRect list = dlg.ServerList()->geometry(), players = dlg.PlayerList()->geometry(),
              rules = dlg.RulesList()->geometry(), sheet = dlg.Rcon()->Sheet()->geometry();
  for (const QRect& r : {list, players, rules}) EXPECT_FALSE(r.isEmpty()) << "a list with no room";
  EXPECT_FALSE(list.intersects(players));
  EXPECT_FALSE(list.intersects(rules));
  EXPECT_FALSE(players.intersects(rules));
  EXPECT_FALSE(sheet.intersects(list));
  EXPECT_LE(sheet.bottom(), dlg.ClientArea()->height());
  EXPECT_TRUE(dlg.Rcon()->Sheet()->isVisible());

  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(screen->grabWindow(0).save(ORV_BINARY_DIR "/orv-main-window.png"));
  dlg.RunCommand(32833);  // rcon only
  EXPECT_TRUE(WaitUntil([&] { return dlg.CompactMode() && dlg.isVisible(); }, 3000));
  QApplication::processEvents();
  EXPECT_FALSE(dlg.ServerList()->isVisible());
  EXPECT_TRUE(screen->grabWindow(0).save(ORV_BINARY_DIR "/orv-rcon-only.png"));
  dlg.RunCommand(32833);
  EXPECT_TRUE(dlg.ServerList()->isVisible());
  EXPECT_TRUE(dlg.close());
}

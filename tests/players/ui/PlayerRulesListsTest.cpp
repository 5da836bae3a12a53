#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "controls/SortListCtrl.h"
#include "core/LeagueSet.h"
#include "core/ServerPlayerTable.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "players/WonIDDatabase.h"
#include "platform/ui/QtEventLoop.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {

CSortListCtrl* ListNamed(CMainDlg& dlg, const char* firstHeading) {
  for (CSortListCtrl* list : dlg.findChildren<CSortListCtrl*>()) {
    if (dynamic_cast<CServerListWidget*>(list)) continue;
    if (list->model()->headerData(0, Qt::Horizontal).toString() == firstHeading) return list;
  }
  return nullptr;
}

int RowOf(CSortListCtrl& list, int column, const std::string& text) {
  for (int r = 0; r < list.GetItemCount(); ++r)
    if (list.GetItemText(r, column) == text) return r;
  return -1;
}

}  // namespace

// The real window and timer: selecting a loopback server fills the players
// list from the program's player table and the rules list with a column per
// shown league, its differing value coloured.
TEST(PlayerRulesLists, MainWindowShowsTableRowsAndLeagueColumns) {
  DataHome home;
  std::filesystem::create_directory(home.dir.Path() + "/leagues");
  std::ofstream(home.dir.Path() + "/leagues/Cup.cstrike.cfg") << "mp_friendlyfire 1 TRUE\nmp_timeleft 125\n";
  std::ofstream(home.dir.Path() + "/leagues/Other.tfc.cfg") << "mp_teamplay 1\n";
  ScriptedPrompt prompt;
  prompt.answers = {PromptAnswer::Ok, PromptAnswer::No, PromptAnswer::Ok, PromptAnswer::No};
  ScriptedResolver resolver;
  QtEventLoop serverLoop;
  FakeGameServer server(serverLoop);
  server.rules.push_back({"plx_port", std::to_string(server.PelluxPort())});
  server.rules.push_back({"plx_status", "1"});
  server.rules.push_back({"pellux_version", "0.4b (MM)"});

  CMainDlg::Options o;
  o.prompt = &prompt;
  o.resolver = &resolver;
  o.localAddr = PackIPv4(127, 0, 0, 1);
  o.showAbout = [] {};  // the first start's About window would wait for a click
  o.showOptions = [](int) { return false; };  // and so would its options window
  CMainDlg dlg(o);
  dlg.show();
  ASSERT_NE(dlg.Leagues(), nullptr);
  ASSERT_EQ(dlg.Leagues()->Count(), 2);
  dlg.WonIDDatabase()->SetAutoAddFlags(WonIDAutoAdd::kAll);
  dlg.Settings()->m_AutoPing = 1;
  dlg.Settings()->m_PingDelay = 200;
  dlg.Settings()->m_getPelluxWonids = 1;
  dlg.Manager()->Options().getPelluxWonIds = true;
  ASSERT_NE(dlg.Manager()->AddServer("127.0.0.1", server.Port(), PackIPv4(127, 0, 0, 1), true), nullptr);
  dlg.ServerList()->SelectRow(0, true);

  // The main window's own list: the rcon Players page has a "name" column first too.
  CSortListCtrl* players = dlg.PlayerList();
  CSortListCtrl* rules = ListNamed(dlg, "Rule");
  ASSERT_NE(players, nullptr);
  ASSERT_NE(rules, nullptr);
  // The second poll also has the Pellux identities (the first one learns the port).
  ASSERT_TRUE(WaitUntil([&] { return players->GetItemCount() == 2 && players->GetItemText(0, 4) != ""; }, 8000));
  const int alice = RowOf(*players, 0, "Alice");
  ASSERT_GE(alice, 0);
  EXPECT_EQ(players->GetItemText(alice, 1), "12");
  EXPECT_EQ(players->GetItemText(alice, 4), "123456");
  EXPECT_EQ(players->GetItemText(alice, 5), "Alice") << "the auto-added database entry's names";
  EXPECT_EQ(g_serverPlayerTable->FindRow("Alice") >= 0, true);

  ASSERT_EQ(rules->GetColumnCount(), 3);
  EXPECT_EQ(rules->model()->headerData(2, Qt::Horizontal).toString(), "Cup");
  const int ff = RowOf(*rules, 0, "mp_friendlyfire");
  ASSERT_GE(ff, 0);
  EXPECT_EQ(rules->GetItemText(ff, 1), "0");
  EXPECT_EQ(rules->GetItemText(ff, 2), "1");
  EXPECT_EQ(rules->model()->data(rules->model()->index(ff, 2), Qt::ForegroundRole).value<QColor>(),
            QColor(0xB4, 0xB4, 0x0F))
      << "a type-1 difference is olive";
  const int tl = RowOf(*rules, 0, "mp_timeleft");
  ASSERT_GE(tl, 0);
  EXPECT_FALSE(rules->model()->data(rules->model()->index(tl, 2), Qt::ForegroundRole).isValid())
      << "an equal value is not coloured";

  // Sorting by frags: "-1" is no digit-only text, so both compare as text.
  players->SortByColumn(1, false);
  EXPECT_EQ(players->GetItemText(0, 0), "Bob");
  players->SortByColumn(1, true);
  EXPECT_EQ(players->GetItemText(0, 0), "Alice");
  EXPECT_TRUE(dlg.close());
}

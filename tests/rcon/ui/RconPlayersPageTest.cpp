#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "controls/SortHeaderCtrl.h"
#include "controls/SortListCtrl.h"
#include "core/ServerPlayerTable.h"
#include <map>
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Clock.h"
#include "platform/ui/QtEventLoop.h"
#include "core/ServerManager.h"
#include "players/BuddyList.h"
#include "players/WonIDDatabase.h"
#include "rcon/PlayerCommands.h"
#include "rcon/PlayerListCells.h"
#include "rcon/PlayerTable.h"
#include "rcon/RconLog.h"
#include "rcon/ui/RconConsolePage.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconLogListPage.h"
#include "rcon/ui/RconLogPage.h"
#include <QComboBox>
#include "rcon/ui/RconPlayersPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "rcon/ui/RestrictMenuDlg.h"
#include "support/FakeRconPlayers.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/RconWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {
// The real window, connected through its rcon section to a loopback server
// with a full player list.
struct PlayersWindow : RconWindowHome {
  PlayersWindow() {
    UseThirtyTwoPlayers(server);
    server.players[0].name = "Alice";
    server.players[0].uniqueId = "1001";
    OpenWindow();
    dlg->resize(1200, 800);
  }
  CRconPlayersPage& Page() { return *static_cast<CRconPlayersPage*>(Sheet().widget(CRconSheet::Players)); }
  void Connect() {
    ServerRecord* r = ShowSectionAndAddServer();
    ASSERT_NE(r, nullptr);
    StartLogIn(r);
    ASSERT_TRUE(WaitUntil([&] { return Section().Session().State() == RconState::Ready; }, 5000));
    Sheet().setCurrentIndex(CRconSheet::Players);
  }
  int Row(const std::string& name) {
    CSortListCtrl* list = Page().List();
    for (int r = 0; r < list->GetItemCount(); ++r)
      if (list->GetItemText(r, 0) == name) return r;
    return -1;
  }
};
}  // namespace

TEST(RconPlayersPage, ListsThePlayersAndShowsTheMenuHeader) {
  PlayersWindow w;
  w.Connect();
  CSortListCtrl* list = w.Page().List();
  EXPECT_EQ(list->GetItemCount(), 32);
  EXPECT_EQ(list->GetColumnCount(), 13);
  const int alice = w.Row("Alice");
  ASSERT_GE(alice, 0);
  EXPECT_EQ(list->GetItemText(alice, 2), "1001");
  EXPECT_EQ(list->GetItemText(alice, 12), "127.0.1.1");
  EXPECT_TRUE(w.Page().Button(RconControl::PlayersUpdate)->isEnabled());
  // The Console page's say targets hold the players.
  EXPECT_EQ(w.Section().Sheet()->ConsolePage()->PrefixCombo()->count(), 2);  // no plug-in: no player entries

  std::string header;
  bool kick = false;
  QTimer::singleShot(100, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      header = menu->actions().value(0)->text().toStdString();
      EXPECT_FALSE(menu->actions().value(0)->isEnabled());
      for (QAction* a : menu->actions())
        if (a->text() == "Kick") kick = a->isEnabled();
      menu->close();
    }
  });
  // The click selects the row, which asks for its user information first
  // (once the page's own status request is answered).
  ASSERT_TRUE(WaitUntil([&] { return w.Section().Session().State() == RconState::Ready; }, 5000));
  ASSERT_NE(list->GetSelectionMark(), alice);
  list->OnRowRightClick(alice, list->mapToGlobal(QPoint(10, 10)));
  EXPECT_EQ(header, "<Alice><101><1001><><127.0.1.1>");
  EXPECT_TRUE(kick) << "the pending user request leaves the rcon items on";
  EXPECT_TRUE(w.dlg->close());
}

// The id column shows a 10-digit userid whole, as wonid and time do, while
// the stored widths stay as they were; "Default column widths" brings back
// the settings record's built-in widths (loss and adr hidden).
TEST(RconPlayersPage, IdColumnFitsOnDisplayAndDefaultsAreTheRecordsOwn) {
  PlayersWindow w;
  w.Connect();
  CSortListCtrl* list = w.Page().List();
  CSettingsRecord& s = w.Section().Session().Settings();
  const std::vector<int> builtIn(s.m_defPlayerListColumsRcon, s.m_defPlayerListColumsRcon + RconPlayerColumn::Count);
  EXPECT_EQ(builtIn, (std::vector<int>{140, 45, 60, 100, 100, 40, 45, 45, 40, 50, 50, -30, -100}));
  const QFontMetrics digits(list->font());
  EXPECT_GT(list->columnWidth(RconPlayerColumn::Id), digits.horizontalAdvance("4294967295"));
  EXPECT_EQ(s.m_PlayerListColumsRcon1[RconPlayerColumn::Id], 45) << "the fit on display is not stored";
  CSortHeaderCtrl* h = list->SortHeader();
  h->SetColumnWidth(RconPlayerColumn::Name, 300);
  EXPECT_NE(h->BuildColumnMenu(), nullptr);  // stores the shown widths, as showing the menu does
  EXPECT_EQ(s.m_PlayerListColumsRcon1[RconPlayerColumn::Name], 300);
  h->OnDefaultColumnWidths();
  EXPECT_EQ(std::vector<int>(s.m_PlayerListColumsRcon1, s.m_PlayerListColumsRcon1 + RconPlayerColumn::Count), builtIn);
  EXPECT_EQ(h->ColumnWidth(RconPlayerColumn::Name), 140);
  EXPECT_TRUE(h->isSectionHidden(RconPlayerColumn::Loss) || h->ColumnWidth(RconPlayerColumn::Loss) == 0);
  EXPECT_GT(list->columnWidth(RconPlayerColumn::Id), digits.horizontalAdvance("4294967295"));
  EXPECT_TRUE(w.dlg->close());
}

// A disconnect frees the player rows: the list, whose selected row points at
// one of them, is emptied first and keeps no selection; the next connection
// fills it again.
TEST(RconPlayersPage, ADisconnectWithAPlayerSelectedEmptiesTheListFirst) {
  PlayersWindow w;
  w.Connect();
  ASSERT_TRUE(WaitUntil([&] { return w.Section().Session().State() == RconState::Ready; }, 5000));
  CSortListCtrl* list = w.Page().List();
  const int alice = w.Row("Alice");
  ASSERT_GE(alice, 0);
  list->SelectRow(alice);
  ASSERT_NE(w.Page().SelectedRow(), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return w.Section().Session().State() == RconState::Ready; }, 5000));

  w.General().ConnectButton()->click();  // Disconnect
  EXPECT_EQ(w.Status(), "Not Connected");
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(w.Page().SelectedRow(), nullptr);

  w.General().ConnectButton()->click();
  ASSERT_TRUE(w.WaitConnected());
  ASSERT_TRUE(WaitUntil([&] { return list->GetItemCount() == 32; }, 5000));
  EXPECT_TRUE(w.dlg->close());
}

// A busy server sends tens of log events a second: each repaints only the
// rows it changed, and the say targets stay as they are.
TEST(RconPlayersPage, LogEventsRepaintOnlyTheChangedRows) {
  PlayersWindow w;
  w.server.players[4].name = "Bob";
  w.Connect();
  ASSERT_TRUE(WaitUntil([&] { return w.Section().Session().State() == RconState::Ready; }, 5000));
  w.General().findChild<QLineEdit*>("rconLogTo")->setText("127.0.0.1");
  w.General().findChild<QLineEdit*>("rconLogPort")->setText("0");  // any free port
  w.General().findChild<QPushButton*>("rconStartLog")->click();
  CRconLog& log = w.Section().Session().Log();
  ASSERT_TRUE(log.Running());
  ASSERT_TRUE(WaitUntil([&] { return log.Store().Size() == 1; }));  // the answer to "logaddress"
  w.Sheet().setCurrentIndex(CRconSheet::Players);

  CSortListCtrl* list = w.Page().List();
  std::set<int> repainted;
  int resets = 0, inserts = 0, removals = 0;
  QAbstractItemModel* model = list->model();
  QObject::connect(model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
    for (int r = a.row(); r <= b.row(); ++r) repainted.insert(r);
  });
  QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
  QComboBox* targets = w.Section().Sheet()->ConsolePage()->PrefixCombo();
  QObject::connect(targets->model(), &QAbstractItemModel::rowsRemoved, [&] { ++removals; });

  const int alice = w.Row("Alice"), bob = w.Row("Bob");
  ASSERT_GE(alice, 0);
  ASSERT_GE(bob, 0);
  const std::string kills = list->GetItemText(alice, 5);
  ASSERT_TRUE(w.server.SendLogLine("\"Alice<101><1001><CT>\" killed \"Bob<105><500005><TERRORIST>\" with \"ak47\""));
  ASSERT_TRUE(WaitUntil([&] { return list->GetItemText(w.Row("Alice"), 5) != kills; }));
  ASSERT_TRUE(w.server.SendLogLine("Server cvar \"mp_timelimit\" = \"30\""));
  ASSERT_TRUE(WaitUntil([&] { return log.Store().Size() == 3; }));
  EXPECT_EQ(repainted, (std::set<int>{alice, bob}));
  EXPECT_EQ(resets + inserts, 0);
  EXPECT_EQ(removals, 0) << "the say targets were not refilled";
  EXPECT_EQ(list->GetItemCount(), 32);
  EXPECT_TRUE(w.dlg->close());
}

TEST(RconPlayersPage, RestrictDialogDisableOnlyShotguns) {
  PlayersWindow w;
  w.Connect();
  const size_t before = w.server.commands.size();
  QTimer::singleShot(100, [&] {
    auto* dlg = dynamic_cast<CRestrictMenuDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->ModeButton(kRestrictDisableOnly)->setChecked(true);
    QTreeWidgetItem* shotguns = dlg->Tree()->topLevelItem(1);
    ASSERT_EQ(shotguns->text(0), "Shotguns");
    shotguns->setCheckState(0, Qt::Checked);  // its items follow
    EXPECT_EQ(shotguns->child(1)->checkState(0), Qt::Checked);
    dlg->accept();
  });
  PlayerMenuContext ctx;
  w.Page().Commands().Run(PlayerMenuId::kRestrict, ctx);
  ASSERT_TRUE(WaitUntil([&] { return w.server.commands.size() >= before + 2; }, 3000));
  WaitUntil([] { return false; }, 100);
  EXPECT_EQ(std::vector<std::string>(w.server.commands.begin() + static_cast<long>(before), w.server.commands.end()),
            (std::vector<std::string>{"admin_command admin_restrictweapon 2 1", "admin_command admin_restrictweapon 2 2"}));
  EXPECT_TRUE(w.dlg->close());
}

TEST(RconPlayersPage, MainPlayersListMenuKeepsRconItemsGreyed) {
  PlayersWindow w;
  w.Connect();
  ASSERT_NE(g_serverPlayerTable, nullptr);
  g_serverPlayerTable->texts[1][PlayerColumn::Name] = "Alice";
  g_serverPlayerTable->texts[1][PlayerColumn::WonID] = "1001";
  g_serverPlayerTable->texts[1][PlayerColumn::UserId] = "2";
  CSortListCtrl* list = w.dlg->PlayerList();
  list->InsertOrSetItem(reinterpret_cast<void*>(static_cast<uintptr_t>(PackPlayerItem(PlayerRowState::kSeen, 1, ""))),
                        0, 0);
  ASSERT_EQ(list->GetItemText(0, 0), "Alice");
  std::map<std::string, bool> enabled;
  QTimer::singleShot(100, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions()) enabled[a->text().toStdString()] = a->isEnabled();
      menu->close();
    }
  });
  list->OnRowRightClick(0, list->mapToGlobal(QPoint(10, 10)));
  EXPECT_TRUE(enabled.count("Get WonIDs, SrvIDs,.."));
  EXPECT_TRUE(enabled["Add Player to Buddylist"]);
  EXPECT_FALSE(enabled["Kick"]);
  EXPECT_FALSE(enabled["Set PW && Kick && Connect"]);
  EXPECT_TRUE(enabled["Ban WonID"]);  // the bans follow the session
  EXPECT_FALSE(enabled["AdminMod"]);
  list->DeleteAllItemsNoFlicker();
  g_serverPlayerTable->ClearRow(1);
  EXPECT_TRUE(w.dlg->close());
}

namespace {
// Answers what opens while a command runs: each popup menu is recorded and
// its item `choose` (by text) activated, or the menu closed; each modal
// dialog is recorded and rejected. Bounded: stops after `limitMs`.
struct MenuAndDialogCloser {
  std::string choose;
  std::vector<std::map<std::string, bool>> menus;
  std::vector<std::string> dialogs;
  bool checked = false;  // the chosen item's check
  QTimer timer;
  QElapsedTimer started;
  explicit MenuAndDialogCloser(std::string chooseText = {}, int limitMs = 8000) : choose(std::move(chooseText)) {
    started.start();
    QObject::connect(&timer, &QTimer::timeout, [this, limitMs] {
      if (started.elapsed() > limitMs) timer.stop();
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        std::map<std::string, bool> items;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
          items[a->text().toStdString()] = a->isEnabled();
          if (!choose.empty() && a->text().toStdString() == choose) {
            chosen = a;
            checked = a->isChecked();
          }
        }
        menus.push_back(items);
        if (chosen) {
          menu->setActiveAction(chosen);
          QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
          QApplication::sendEvent(menu, &enter);
        } else {
          menu->close();
        }
      } else if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialogs.push_back(dlg->windowTitle().toStdString());
        dlg->reject();
      }
    });
    timer.start(20);
  }
};

// The program's buddy window opens with the main window; its late
// activation closes a menu opened meanwhile. So the click is repeated (a
// few times at most) until a menu was seen.
void RightClickUntilAMenuShows(CSortListCtrl& list, MenuAndDialogCloser& closer) {
  for (int tries = 0; tries < 5 && closer.menus.empty(); ++tries)
    list.OnRowRightClick(0, list.mapToGlobal(QPoint(10, 10)));
}

PlayerMenuContext AliceContext(PlayersWindow& w) {
  const int row = w.Row("Alice");
  EXPECT_GE(row, 0);
  PlayerMenuContext ctx;
  ctx.listKind = 1;
  ctx.rconAllowed = true;
  ctx.connected = true;
  if (row >= 0)
    FillMenuContext(ctx, *static_cast<PlayerRow*>(w.Page().List()->GetItemData(row)), w.Section().Session().PlayerTable());
  return ctx;
}
}  // namespace

// "Set PW && Kick && Connect" in the real window: the rcon server's row is
// selected, its empty join password becomes the stored default, the server
// gets the password and the kick, and the game is joined.
TEST(RconPlayersPage, SetPasswordKickAndConnectUsesTheRconServersRow) {
  PlayersWindow w;
  w.Connect();
  CPlayerCommands& commands = w.Page().Commands();
  ASSERT_TRUE(commands.hooks.showServer && commands.hooks.serverJoinPassword && commands.hooks.joinServer);
  // The log lists' menus have the same main-window parts.
  auto* log = dynamic_cast<CRconLogPage*>(w.Section().Sheet()->widget(CRconSheet::Log));
  ASSERT_NE(log, nullptr);
  for (int i = 0; i < kLogListCount; ++i) {
    const PlayerCommandHooks& hooks = log->ListPage(static_cast<LogListKind>(i))->Commands().hooks;
    EXPECT_TRUE(hooks.showServer && hooks.joinServer && hooks.databaseChanged && hooks.addToBuddyList) << i;
  }
  int joins = 0;
  commands.hooks.joinServer = [&] { ++joins; };  // the real one starts the game
  w.dlg->Manager()->SetSelectionMark(-1);
  const size_t before = w.server.commands.size();
  commands.Run(PlayerMenuId::kSetPwKickConnect, AliceContext(w));
  ASSERT_TRUE(WaitUntil([&] { return w.server.commands.size() >= before + 2; }, 3000));
  ServerRecord* r = w.dlg->Manager()->SelectedRecord();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->port, w.server.Port());
  EXPECT_EQ(r->joinPassword.size(), 10u);
  EXPECT_EQ(r->joinPassword, w.dlg->Settings()->m_DefaultJoinPassword);
  EXPECT_EQ(w.server.commands[before], "sv_password \"" + r->joinPassword + "\"");
  EXPECT_EQ(w.server.commands[before + 1], "kick # 101");
  EXPECT_EQ(joins, 1);
  EXPECT_TRUE(w.dlg->close());
}

// "Add to database" from the Players page: the entry is made and, through
// the main window's database notice, the player's row is linked to it.
TEST(RconPlayersPage, DatabaseItemRelinksThePlayerRows) {
  PlayersWindow w;
  w.dlg->WonIDDatabase()->SetAutoAddFlags(0);  // no entries before the command
  w.Connect();
  ASSERT_EQ(w.dlg->WonIDDatabase()->FindEntry(1001, 0), nullptr);
  const PlayerMenuContext ctx = AliceContext(w);
  w.Page().Commands().Run(PlayerMenuId::kWonIdDbFirst, ctx);
  const WonIDEntry* entry = w.dlg->WonIDDatabase()->FindEntry(1001, 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->comment, "Added from Playerlist");
  const PlayerRow* alice = w.Section().Session().PlayerTable().FindRowById(PlayerFind::kWonId, 1001);
  ASSERT_NE(alice, nullptr);
  EXPECT_EQ(alice->wonIdEntry, entry);
  EXPECT_TRUE(w.dlg->close());
}

// The main window's players list: "Get WonIDs, SrvIDs,.." flips the setting
// and the identity columns; "Add Player to Buddylist" opens the buddy window
// with the player's name for editing.
TEST(RconPlayersPage, MainPlayersListExtendedInfoAndBuddyItems) {
  ProgramBuddyList buddies;  // main() makes the program's list
  PlayersWindow w;
  w.dlg->Settings()->m_getPelluxWonids = 0;
  w.Connect();
  ASSERT_NE(g_serverPlayerTable, nullptr);
  g_serverPlayerTable->texts[1][PlayerColumn::Name] = "Alice";
  CSortListCtrl* list = w.dlg->PlayerList();
  list->InsertOrSetItem(reinterpret_cast<void*>(static_cast<uintptr_t>(PackPlayerItem(PlayerRowState::kSeen, 1, ""))),
                        0, 0);
  for (int i = 0; i < 2; ++i) {
    const int wonIds = w.dlg->Settings()->m_getwonids;
    {
      MenuAndDialogCloser closer("Get WonIDs, SrvIDs,..");
      RightClickUntilAMenuShows(*list, closer);
      ASSERT_EQ(closer.menus.size(), 1u);
      EXPECT_EQ(closer.checked, wonIds != 0) << "the item shows the setting";
    }
    EXPECT_NE(w.dlg->Settings()->m_getwonids, wonIds);
    EXPECT_EQ(list->GetColumnCount() > 3, wonIds == 0) << "the identity columns follow";
  }
  {
    MenuAndDialogCloser closer("Add Player to Buddylist");
    RightClickUntilAMenuShows(*list, closer);
    EXPECT_FALSE(closer.dialogs.empty()) << "the buddy editor opens for the name";
  }
  EXPECT_NE(w.dlg->BuddyWindow(), nullptr);
  list->DeleteAllItemsNoFlicker();
  g_serverPlayerTable->ClearRow(1);
  EXPECT_TRUE(w.dlg->close());
}

// Two unauthenticated players share WonID 4294967295, with a bot beside them:
// the player clicked on the real page is the one the info line names, the
// one still highlighted after the page's own periodic refreshes (whose order
// differs from the list's, while a player above the clicked one leaves), and
// the one Kick, Bann IP and the menu's Kick reach.
TEST(RconPlayersPage, ClickedPlayerAmongSharedWonIDsIsTheOneCommandsReach) {
  PlayersWindow w;
  w.server.players = {{"Bo", 19, "4294967295", 0, "01:00", 30, 0, "127.0.0.19:27005"},
                      {"2 users", 23, "4294967295", 0, "02:00", 30, 0, "127.0.0.23:27005"},
                      {"[BOT] Ed", 31, "BOT", 0, "03:00", 0, 0, ""},
                      {"Alice", 2, "1001", 0, "04:00", 30, 0, "127.0.0.2:27005"}};
  w.Connect();
  CRconSession& session = w.Section().Session();
  auto ready = [&] { return session.State() == RconState::Ready; };
  ASSERT_TRUE(WaitUntil(ready, 5000));
  CRconPlayersPage& page = w.Page();
  CSortListCtrl* list = page.List();
  QHeaderView* header = list->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(RconPlayerColumn::Id) + 5, header->height() / 2));
  ASSERT_EQ(list->GetSortColumn(), RconPlayerColumn::Id);
  ASSERT_LT(w.Row("2 users"), w.Row("Bo")) << "the list shows 2 users above Bo";
  auto highlighted = [&] {
    std::vector<std::string> names;
    for (int r : list->GetSelectedRows()) names.push_back(list->GetItemText(r, RconPlayerColumn::Name));
    return names;
  };
  auto info = [&] { return page.findChild<QLabel*>("playerInfo")->text().toStdString(); };

  const QRect bo = list->visualRect(list->model()->index(w.Row("Bo"), RconPlayerColumn::Name));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, bo.center());
  // The answer (a CT model) sets Bo's team and refills the list.
  ASSERT_TRUE(WaitUntil([&] { return info().rfind("name: Bo ", 0) == 0; }, 5000)) << info();
  ASSERT_TRUE(WaitUntil(ready, 5000));
  EXPECT_EQ(highlighted(), std::vector<std::string>{"Bo"});

  // The page's own refresh, every second; the second one lists the players
  // the other way round, without "2 users".
  QCheckBox* every = nullptr;
  for (QCheckBox* b : page.findChildren<QCheckBox*>())
    if (b->text() == "update every ") every = b;
  QLineEdit* interval = nullptr;
  for (QLineEdit* e : page.findChildren<QLineEdit*>())
    if (e->text() == "4") interval = e;
  ASSERT_TRUE(every && interval);
  interval->setText("1");
  auto statuses = [&] { return std::count(w.server.commands.begin(), w.server.commands.end(), "status"); };
  const auto before = statuses();
  every->click();
  ASSERT_TRUE(WaitUntil([&] { return statuses() > before && ready(); }, 5000));
  w.server.players.erase(w.server.players.begin() + 1);
  std::reverse(w.server.players.begin(), w.server.players.end());
  ASSERT_TRUE(WaitUntil([&] { return list->GetItemCount() == 3 && ready(); }, 5000));
  every->click();
  EXPECT_EQ(highlighted(), std::vector<std::string>{"Bo"});
  EXPECT_EQ(info().rfind("name: Bo ", 0), 0u) << info();

  auto sent = [&](const std::string& command) {
    return WaitUntil([&] { return std::count(w.server.commands.begin(), w.server.commands.end(), command) > 0; }, 3000);
  };
  QTest::mouseClick(page.Button(RconControl::PlayersKick), Qt::LeftButton);
  EXPECT_TRUE(sent("kick # 19"));
  ASSERT_TRUE(WaitUntil(ready, 5000));
  for (QCheckBox* b : page.findChildren<QCheckBox*>())
    if (b->text() == "Ban and kick" && b->isChecked()) b->click();
  QTest::mouseClick(page.Button(RconControl::PlayersBanIp), Qt::LeftButton);
  EXPECT_TRUE(sent("addip 0 127.0.0.19"));
  ASSERT_TRUE(WaitUntil(ready, 5000));
  EXPECT_EQ(highlighted(), std::vector<std::string>{"Bo"});

  // The menu of the highlighted row.
  const size_t kicks = std::count(w.server.commands.begin(), w.server.commands.end(), "kick # 19");
  {
    MenuAndDialogCloser closer("Kick");
    for (int tries = 0; tries < 5 && closer.menus.empty(); ++tries) {
      const QRect cell = list->visualRect(list->model()->index(w.Row("Bo"), RconPlayerColumn::Name));
      list->OnRowRightClick(w.Row("Bo"), list->viewport()->mapToGlobal(cell.center()));
    }
    ASSERT_FALSE(closer.menus.empty());
    EXPECT_TRUE(closer.menus.front().count("<Bo><19><4294967295><CT><127.0.0.19>"));
  }
  EXPECT_TRUE(WaitUntil(
      [&] { return static_cast<size_t>(std::count(w.server.commands.begin(), w.server.commands.end(), "kick # 19")) > kicks; },
      3000));
  EXPECT_EQ(std::count(w.server.commands.begin(), w.server.commands.end(), "kick # 23"), 0);
  EXPECT_TRUE(w.dlg->close());
}

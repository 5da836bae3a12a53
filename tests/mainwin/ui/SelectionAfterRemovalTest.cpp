// After a row goes, the server a command acts on is the one the list
// highlights, in the real window with real keys: Qt moves the highlight
// before the row goes and names it by its number from before the removal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/QuerySocket.h"
#include "core/ServerListFile.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/MainTick.h"
#include "mainwin/ui/MainDlg.h"
#include "support/FakeProcessSpawner.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/GameToJoin.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"
#include "support/ui/WindowKeys.h"

namespace {

constexpr int kServers = 5;

std::string Alias(int i) { return "Server " + std::to_string(i); }

// The main window over fakes with five answered servers "Server 0" .. "Server 4"
// in that order, a game to join them with, and nothing pinging by itself.
struct FiveServers {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  FakeProcessSpawner procs;
  std::string game = home.dir.Path() + "/hl_linux";
  std::unique_ptr<CMainDlg> dlg;

  explicit FiveServers(bool timer = false) {
    CMainDlg::Options o = timer ? LoopbackOptions(&prompt, resolver) : TimerlessOptions(&prompt, resolver);
    o.processes = &procs;
    dlg = std::make_unique<CMainDlg>(o);
    SetUpGameToJoin(*dlg, procs, game);
    for (int i = 0; i < kServers; ++i) {
      const uint8_t last = static_cast<uint8_t>(20 + i);
      ServerRecord* r = dlg->Manager()->AddServer("127.0.0." + std::to_string(last), 27015,
                                                  PackIPv4(127, 0, 0, last), true);
      r->alias = Alias(i);
      r->info.hostName = Alias(i);
      r->info.gameDir = "cstrike";
      r->status = ServerStatus::kAnswered;
      r->players = 3;
      r->maxPlayers = 16;
      r->anticheatFlags = 0;
    }
    dlg->show();
  }

  CServerListWidget& List() const { return *dlg->ServerList(); }
  ServerRecord* RowRecord(int row) const { return static_cast<ServerRecord*>(List().GetItemData(row)); }
  // What the user sees highlighted.
  ServerRecord* Highlighted() const {
    const QModelIndex current = List().currentIndex();
    return current.isValid() ? RowRecord(current.row()) : nullptr;
  }
  void Click(int row) {
    const QRect rect = List().visualRect(List().model()->index(row, 3));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { windowkeys::Key(&List(), key, mods); }

  std::set<std::string> SavedAliases() {
    dlg->close();  // the quit saves the list
    std::ifstream in(home.File("orvslist1.cfg"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    CServerTable saved;
    EXPECT_EQ(ServerListFile::Decode(bytes.str(), saved).status, ServerListFile::LoadResult::Status::Ok);
    std::set<std::string> aliases;
    saved.ForEach([&](ServerRecord& r) { aliases.insert(r.alias); });
    return aliases;
  }
};

struct NextCommand {
  const char* name;
  // Runs the command; returns the record it acted on (null: none), `gone`
  // when it deleted that record.
  ServerRecord* (*run)(FiveServers&, bool& gone);
};

const NextCommand kCommands[] = {
    {"Del",
     [](FiveServers& w, bool& gone) -> ServerRecord* {
       const std::vector<ServerRecord*> before = w.dlg->Manager()->Rows();
       w.Key(Qt::Key_Delete);
       const auto& after = w.dlg->Manager()->Rows();
       for (ServerRecord* r : before)
         if (std::find(after.begin(), after.end(), r) == after.end()) {
           gone = true;
           return r;
         }
       return nullptr;
     }},
    {"Ctrl+V",
     [](FiveServers& w, bool&) -> ServerRecord* {
       w.Key(Qt::Key_V, Qt::ControlModifier);
       for (ServerRecord* r : w.dlg->Manager()->Rows())
         if (r->favorite) return r;
       return nullptr;
     }},
    {"Ping highlighted",
     [](FiveServers& w, bool&) -> ServerRecord* {
       w.dlg->RunCommand(Cmd::PingSelected);  // "Ping this server" of the list's menu
       return w.dlg->Manager()->Socket(0)->Record();
     }},
    {"Enter",
     [](FiveServers& w, bool&) -> ServerRecord* {
       w.Key(Qt::Key_Return);
       if (w.procs.spawns.size() != 1) return nullptr;
       const auto& args = w.procs.spawns[0].args;
       for (ServerRecord* r : w.dlg->Manager()->Rows())
         if (std::find(args.begin(), args.end(), r->addressText + ":27015") != args.end()) return r;
       return nullptr;
     }},
};

}  // namespace

TEST(SelectionAfterRemoval, TheNextCommandActsOnTheHighlightedServer) {
  for (int deleted : {0, 2, kServers - 2, kServers - 1}) {
    for (const NextCommand& command : kCommands) {
      SCOPED_TRACE(Alias(deleted) + " deleted, then " + command.name);
      FiveServers w;
      ASSERT_TRUE(windowkeys::Focus(&w.List()));
      w.Click(deleted);
      ASSERT_EQ(w.dlg->Manager()->SelectedRecord(), w.RowRecord(deleted));
      w.Key(Qt::Key_Delete);
      ASSERT_EQ(w.dlg->Manager()->ShownRows(), kServers - 1);

      // The highlight lands on the row that took the deleted one's place (the
      // new last row when the last went), and that server is the selected one.
      const std::string landed = Alias(deleted == kServers - 1 ? deleted - 1 : deleted + 1);
      ServerRecord* highlighted = w.Highlighted();
      ASSERT_NE(highlighted, nullptr);
      EXPECT_EQ(highlighted->alias, landed);
      EXPECT_EQ(w.dlg->Manager()->SelectedRecord(), highlighted);

      bool gone = false;
      ServerRecord* actedOn = command.run(w, gone);
      EXPECT_EQ(actedOn, highlighted);
      std::set<std::string> expected;
      for (int i = 0; i < kServers; ++i)
        if (i != deleted && !(gone && Alias(i) == landed)) expected.insert(Alias(i));
      EXPECT_EQ(w.SavedAliases(), expected);
    }
  }
}

// A wait for a free slot on a full server that then leaves the list: the
// highlight moves on to a server with room, which nobody asked to join. The
// wait ends as Stop ends it, under the window's own timer.
TEST(SelectionAfterRemoval, AFreeSlotWaitEndsWhenItsServerGoes) {
  FiveServers w(true);
  ServerRecord* full = w.RowRecord(1);
  full->players = 16;
  full->flags |= ServerFlag::kFull;
  ASSERT_TRUE(windowkeys::Focus(&w.List()));
  w.Click(1);
  ASSERT_EQ(w.dlg->Manager()->SelectedRecord(), full);
  // The tick enables the commands a selected server allows.
  ASSERT_TRUE(WaitUntil([&] { return w.dlg->Action(Cmd::StartGame)->isEnabled(); }));
  w.prompt.answers = {PromptAnswer::Yes};  // "Wait for free Slots": wait
  w.Key(Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return w.dlg->Manager()->GetState() == WaitingFreeSlot; }));
  ASSERT_EQ(w.prompt.CountShown("There are no free slots on this Server!"), 1u);

  // A LAN scan ends in which the server, a find the user made nothing of,
  // stayed silent: it leaves the list.
  full->alias.clear();
  full->flags |= ServerFlag::kLan;
  w.dlg->Settings()->m_Lan_Flags |= 0x08;
  w.dlg->Manager()->MergeLanServers();
  ASSERT_EQ(w.Highlighted()->alias, Alias(2));
  ASSERT_TRUE(WaitUntil([&] { return w.dlg->Manager()->GetState() != WaitingFreeSlot || !w.procs.spawns.empty(); }));
  EXPECT_TRUE(w.procs.spawns.empty());
  EXPECT_EQ(w.dlg->Manager()->GetState(), Ready);
  EXPECT_EQ(w.dlg->Settings()->m_AutoPing, 0) << "as before the wait";
  EXPECT_EQ(std::count(w.prompt.notices.begin(), w.prompt.notices.end(), kFreeSlotServerLeftNotice), 1);
}

namespace {

// Opens the server list's menu on `row` with a right click and, once it
// shows, runs `whileOpen` from a timer (as the tick would change the list)
// and clicks the item `item`. Boxes or dialogs a command opens are closed and
// counted. False when no menu showed.
bool ChooseFromServerMenu(FiveServers& w, int row, const QString& item, const std::function<void()>& whileOpen,
                          int& dialogsOpened) {
  bool shown = false, clicked = false;
  QElapsedTimer since;
  since.start();
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      ++dialogsOpened;
      modal->close();
      return;
    }
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    if (clicked || since.elapsed() > 5000) {
      menu->close();  // the click did not close it
      return;
    }
    shown = true;
    whileOpen();
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == item) chosen = a;
    clicked = true;
    if (!chosen) {
      ADD_FAILURE() << "no item " << item.toStdString();
      menu->close();
      return;
    }
    // Clicked from a call of its own: a dialog the item opens runs inside the
    // click, and this timer must go on to close it.
    const QPoint at = menu->actionGeometry(chosen).center();
    QTimer::singleShot(0, menu, [menu, at] { QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at); });
  });
  poll.start();
  const QPoint at = w.List().visualRect(w.List().model()->index(row, 3)).center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, w.List().viewport()->mapToGlobal(at));
  QApplication::sendEvent(w.List().viewport(), &click);
  QApplication::processEvents();  // what a command posted
  return shown;
}

const char* const kServerMenuItems[] = {
    "Start game with this server", "Ping this server", "Add to favorites", "Sticky",
    "Delete", "Set parameters (Passwords,..)", "Copy IP to Clipboard", "Copy IP:Port to Clipboard",
    "Copy Name",
};

}  // namespace

// The server list's menu acts on the server it was opened for. When that
// server leaves the list while the menu is open (here a LAN scan it stayed
// silent in), the highlight moves on to another one: the chosen item then
// does nothing at all.
TEST(SelectionAfterRemoval, TheServerMenuDoesNothingWhenItsServerWent) {
  for (int row : {0, 2, kServers - 1}) {
    for (const char* item : kServerMenuItems) {
      SCOPED_TRACE(Alias(row) + ", " + item);
      FiveServers w;
      ASSERT_TRUE(windowkeys::Focus(&w.List()));
      ServerRecord* opened = w.RowRecord(row);
      // A server a scan found and the user made nothing of.
      opened->alias.clear();
      opened->flags |= ServerFlag::kLan;
      w.dlg->Settings()->m_Lan_Flags |= 0x08;
      QApplication::clipboard()->setText("before");
      int dialogs = 0;
      ASSERT_TRUE(ChooseFromServerMenu(w, row, item, [&] {
        w.dlg->Manager()->MergeLanServers();
        ASSERT_EQ(w.dlg->Manager()->ShownRows(), kServers - 1);
        ASSERT_NE(w.Highlighted(), nullptr) << "another server is highlighted";
      }, dialogs));

      EXPECT_EQ(dialogs, 0);
      EXPECT_TRUE(w.prompt.shown.empty());
      EXPECT_TRUE(w.procs.spawns.empty());
      EXPECT_EQ(QApplication::clipboard()->text(), "before");
      EXPECT_EQ(w.dlg->Manager()->Socket(0)->Record(), nullptr) << "no server pinged";
      for (ServerRecord* r : w.dlg->Manager()->Rows()) {
        EXPECT_EQ(r->favorite, 0u) << r->alias;
        EXPECT_FALSE(r->flags & ServerFlag::kSticky) << r->alias;
      }
      std::set<std::string> others;
      for (int i = 0; i < kServers; ++i)
        if (i != row) others.insert(Alias(i));
      EXPECT_EQ(w.SavedAliases(), others);
    }
  }
}

// A link handed over while the menu is open adds a server and highlights it:
// the menu's items still act on the server it was opened for.
TEST(SelectionAfterRemoval, TheServerMenuActsOnItsServerAfterTheHighlightMoved) {
  for (int row : {0, 2, kServers - 1}) {
    for (const char* item : {"Delete", "Start game with this server"}) {
      SCOPED_TRACE(Alias(row) + ", " + item);
      FiveServers w;
      ASSERT_TRUE(windowkeys::Focus(&w.List()));
      ServerRecord* opened = w.RowRecord(row);
      const std::string address = opened->addressText + ":27015";
      int dialogs = 0;
      ASSERT_TRUE(ChooseFromServerMenu(w, row, item, [&] {
        MainTickHost& host = *w.dlg;
        ASSERT_TRUE(host.OpenServerLink("127.0.0.9:27015", ""));
        ASSERT_NE(w.Highlighted(), opened);
      }, dialogs));

      EXPECT_EQ(dialogs, 0);
      std::set<std::string> expected;
      for (int i = 0; i < kServers; ++i)
        if (i != row || item != std::string("Delete")) expected.insert(Alias(i));
      expected.insert("");  // the linked server
      if (item == std::string("Delete")) {
        EXPECT_TRUE(w.procs.spawns.empty());
        EXPECT_EQ(w.SavedAliases(), expected);
      } else {
        ASSERT_EQ(w.procs.spawns.size(), 1u);
        const auto& args = w.procs.spawns[0].args;
        EXPECT_NE(std::find(args.begin(), args.end(), address), args.end()) << "joined the menu's server";
      }
    }
  }
}

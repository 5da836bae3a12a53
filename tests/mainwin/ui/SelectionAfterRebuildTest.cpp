// When the server list is rebuilt (a ping pass ends, a fetch ends, the
// filters are applied) the commands act on the server the user picked, or on
// none: never on the row that only has the focus frame Qt puts on the first
// row when the list gets the focus back, nor on a row the refill's own row
// moves left highlighted. The Players and Rules panes show the highlighted
// server, or nothing. The real window, its real timer and the real progress
// dialog, servers on loopback, keys and clicks at the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/HistoryComboBox.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/AddServerDlg.h"
#include "core/ui/FilterTreeView.h"
#include "core/ui/PingProgressDlg.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/MainTick.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/ui/QtEventLoop.h"
#include "rcon/RconGeneral.h"
#include "rcon/ui/RconSection.h"
#include "support/FakeGameServer.h"
#include "support/FakeMaster.h"
#include "support/FakeProcessSpawner.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/GameToJoin.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"
#include "support/ui/WindowKeys.h"

namespace {

const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);
constexpr int kServers = 4;
constexpr int kPicked = 2;
constexpr int kNameColumn = 3;

std::string Alias(int i) { return "Server " + std::to_string(i); }

// Closes whatever modal window a command opens and counts it. The progress
// dialog of a pass is left alone, unless it stays up past its limit: then
// Stop is pressed, so a stalled pass fails the test instead of hanging it.
// The "Add a server" dialog gets the address waiting for it, if one is.
struct ModalWatch {
  QTimer timer;
  QElapsedTimer passClock;
  bool passUp = false;
  bool passForced = false;
  int othersClosed = 0;
  std::string addressToAdd;
  ModalWatch() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* pass = qobject_cast<CPingProgressDlg*>(modal); pass && pass->isVisible()) {
        if (!passUp) passClock.start();
        passUp = true;
        if (passClock.elapsed() > 8000) {
          passForced = true;
          pass->StopButton()->click();
        }
        return;
      }
      passUp = false;
      if (!modal || !modal->isVisible()) return;
      if (auto* add = qobject_cast<CAddServerDlg*>(modal); add && !addressToAdd.empty()) {
        add->findChild<QLineEdit*>()->setText(QString::fromStdString(addressToAdd));
        addressToAdd.clear();
        add->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return;
      }
      ++othersClosed;
      modal->close();
    });
    timer.start();
  }
};

// The main window with its timer over four loopback servers "Server 0" ..
// "Server 3", sorted by name, and a game to join them with. More servers join
// the way a user adds them (Ins).
struct FourServers {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  FakeProcessSpawner procs;
  QtEventLoop fakes;
  std::vector<std::unique_ptr<FakeGameServer>> servers;
  std::unique_ptr<FakeMaster> master;
  std::string game = home.dir.Path() + "/hl_linux";
  std::unique_ptr<CMainDlg> dlg;
  ModalWatch modals;
  // Each server's record and favourite mark before a command.
  struct Before {
    ServerRecord* record;
    uint32_t favorite;
  };
  std::vector<Before> before;

  // `ini`: more orv.ini lines (filters set before the start; the first of a
  // key wins). The rcon section is shown ("view" 0x20), not connected.
  explicit FourServers(const std::string& ini = {})
      : home(kRunBeforeIni + "GetListOnStartup=0\n" + ini + "view=188\n") {
    CMainDlg::Options o = LoopbackOptions(&prompt, resolver);
    o.processes = &procs;
    dlg = std::make_unique<CMainDlg>(o);
    SetUpGameToJoin(*dlg, procs, game);
    dlg->Settings()->m_TimeoutAll = 400;
    for (int i = 0; i < kServers; ++i) {
      servers.push_back(std::make_unique<FakeGameServer>(fakes));
      ServerRecord* r = dlg->Manager()->AddServer("127.0.0.1", servers.back()->Port(), kLoopback, true);
      r->alias = Alias(i);
    }
    List().RestoreSortColumn(-kNameColumn);
    dlg->show();
  }

  CServerListWidget& List() const { return *dlg->ServerList(); }
  CServerManager& Manager() const { return *dlg->Manager(); }
  ServerRecord* RowRecord(int row) const { return static_cast<ServerRecord*>(List().GetItemData(row)); }
  ServerRecord* Record(size_t i) const { return g_serverTable->Find(kLoopback, servers[i]->Port()); }
  std::string Name(const ServerRecord* r) const { return List().GetItemText(Manager().FindRecordRow(r), kNameColumn); }
  // The rows the user sees highlighted (selected), by name.
  std::vector<std::string> HighlightedNames() const {
    std::vector<std::string> names;
    for (int row : List().GetSelectedRows()) names.push_back(List().GetItemText(row, kNameColumn));
    return names;
  }
  // Clicks the row of server i, which is not the first row.
  void Pick(int i) {
    const int row = Manager().FindRecordRow(Record(i));
    ASSERT_GT(row, 0);
    Click(row);
    ASSERT_EQ(Manager().SelectedRecord(), Record(i));
  }
  void Click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QRect rect = List().visualRect(List().model()->index(row, kNameColumn));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, mods, rect.center());
  }
  // Ins, and in the dialog the address of a new server with this name: it
  // joins the list at the bottom, highlighted, unsorted until the next rebuild.
  ServerRecord* AddByIns(const std::string& hostName) {
    servers.push_back(std::make_unique<FakeGameServer>(fakes));
    servers.back()->info.hostName = hostName;
    modals.addressToAdd = "127.0.0.1:" + std::to_string(servers.back()->Port());
    EXPECT_TRUE(WaitUntil([&] { return dlg->Action(Cmd::AddServer)->isEnabled(); }, 3000));
    Key(Qt::Key_Insert);
    EXPECT_TRUE(windowkeys::Focus(&List()));  // back from the dialog
    return Record(servers.size() - 1);
  }
  // Ctrl+P, once the tick has enabled it for the highlighted server: its
  // players and rules fill the panes.
  bool ShowDetails() {
    if (!WaitUntil([&] { return dlg->Action(Cmd::PingSelected)->isEnabled(); }, 3000)) return false;
    Key(Qt::Key_P, Qt::ControlModifier);
    return WaitUntil([&] { return dlg->PlayerList()->GetItemCount() > 0 && dlg->RulesList()->GetItemCount() > 0; },
                     3000);
  }
  bool PanesEmpty() const { return dlg->PlayerList()->GetItemCount() == 0 && dlg->RulesList()->GetItemCount() == 0; }
  // A master on loopback that lists these servers.
  void UseMaster() {
    std::vector<Endpoint> listed;
    for (auto& s : servers) listed.push_back(s->Address());
    master = std::make_unique<FakeMaster>(fakes, listed);
    CSettingsRecord& s = *dlg->Settings();
    s.m_MasterManual = 1;
    s.m_MasterIP = "127.0.0.1";
    s.m_MasterPort = master->Port();
  }
  void TakeBefore() {
    before.clear();
    for (size_t i = 0; i < servers.size(); ++i) {
      ServerRecord* r = Record(i);
      before.push_back({r, r ? r->favorite : 0});
    }
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { windowkeys::Key(&List(), key, mods); }
  bool Ready() const { return Manager().GetState() == ::Ready && !QApplication::activeModalWidget(); }
  size_t RequestsSeen() const {
    size_t n = 0;
    for (const auto& s : servers) n += s->Requests().size();
    return n;
  }
  // The tick has enabled the commands that need a selected server, or
  // disabled them, as the selection now says.
  bool TickFollowedTheSelection() const {
    return WaitUntil([&] {
      return dlg->Action(Cmd::DeleteServer)->isEnabled() == (Manager().SelectedRecord() != nullptr) &&
             dlg->Action(Cmd::PingAll)->isEnabled();
    }, 3000);
  }
  CHistoryComboBox* MapCombo() const { return dlg->findChild<CHistoryComboBox*>("mapCombo1014"); }
};

void PassByKeys(FourServers& w, Qt::KeyboardModifiers mods) {
  const size_t asked = w.RequestsSeen();
  w.Key(Qt::Key_P, mods);  // runs the progress dialog until the pass ends
  ASSERT_TRUE(WaitUntil([&] { return w.Ready(); }, 12000));
  ASSERT_GE(w.RequestsSeen(), asked + kServers) << "every server was asked";
  EXPECT_FALSE(w.modals.passForced) << "the pass stood still until Stop was pressed";
}

void PingAll(FourServers& w) { PassByKeys(w, Qt::AltModifier); }
void Nothing(FourServers&) {}

// The picks: a click on "Server 2" (not the first row); the same made a
// favourite (Ctrl+V); Ins of "Server 2b", which lands at the bottom and sorts
// in before "Server 3" at the next rebuild.
ServerRecord* ClickServer2(FourServers& w) {
  w.Pick(kPicked);
  return w.Record(kPicked);
}
ServerRecord* ClickServer2AsFavourite(FourServers& w) {
  w.Pick(kPicked);
  EXPECT_TRUE(w.TickFollowedTheSelection());
  w.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(w.Record(kPicked)->favorite, 1u);
  return w.Record(kPicked);
}
ServerRecord* InsServer2b(FourServers& w) {
  ServerRecord* r = w.AddByIns("Server 2b");
  EXPECT_NE(r, nullptr);
  EXPECT_EQ(w.Manager().FindRecordRow(r), w.Manager().ShownRows() - 1) << "added at the bottom";
  return r;
}

// Clicks the check box of the filter row with this text; with the filters
// applied at once (the default) the list is rebuilt.
void TickFilter(FourServers& w, const char* text) {
  auto* view = w.dlg->findChild<CFilterTreeView*>();
  ASSERT_NE(view, nullptr);
  const auto items = view->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(items.size(), 1);
  ASSERT_TRUE(view->isVisible());
  view->scrollToItem(items[0]);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CheckRect(items[0]).center());
}

// A rebuild of the list after the pick, ending with the keyboard back on the
// list. What comes before the pick: every server has answered once where the
// rebuild needs that to judge them by the filters.
struct Rebuild {
  const char* name;
  std::string ini;      // orv.ini lines: the filters at the start
  bool mapHidesPick;    // the picked server turns out to run a map the map filter hides
  void (*beforePick)(FourServers&);
  ServerRecord* (*pick)(FourServers&);
  void (*run)(FourServers&);
  int shownAfter;       // rows after the rebuild
  bool pickStays;       // else nothing is highlighted after it
};

void ApplyFilterAndLeave(FourServers& w) {
  w.Key(Qt::Key_I, Qt::ControlModifier);
  ASSERT_TRUE(windowkeys::Focus(w.MapCombo()));
}

const Rebuild kRebuilds[] = {
    {"Ping all servers", "", false, &Nothing, &ClickServer2, &PingAll, kServers, true},
    {"Ping shown servers", "", false, &Nothing, &ClickServer2,
     [](FourServers& w) { PassByKeys(w, Qt::ControlModifier | Qt::AltModifier); }, kServers, true},
    {"Apply filter, then the keyboard leaves the list and comes back", "", false, &PingAll, &ClickServer2,
     &ApplyFilterAndLeave, kServers, true},
    {"Ping all servers, the picked server filtered out", "", true, &Nothing, &ClickServer2, &PingAll, kServers - 1,
     false},
    {"Ping shown servers, the picked server filtered out", "", true, &Nothing, &ClickServer2,
     [](FourServers& w) { PassByKeys(w, Qt::ControlModifier | Qt::AltModifier); }, kServers - 1, false},
    {"Apply filter, the picked server filtered out", "", true, &PingAll, &ClickServer2, &ApplyFilterAndLeave,
     kServers - 1, false},
    // The refill drops the bottom row, where the pick was: Qt moves the
    // highlight to the new last row, which is no pick.
    {"Ping all servers, the pick added last, a server that never answers hidden (\"Have to response\")", "", false,
     [](FourServers& w) { w.servers[1]->behaviour.hold = true; }, &InsServer2b, &PingAll, kServers, true},
    // The filter panel shown too ("view" 0x100), its minimum players off.
    {"\"Hide empty servers\" ticked, the pick added last, an empty server hidden",
     "view=444\nMenuFilterItem_Sel_04=0\n", false,
     [](FourServers& w) {
       w.servers[1]->info.players = 0;
       w.servers[1]->players.clear();
       PingAll(w);
     },
     &InsServer2b,
     [](FourServers& w) {
       TickFilter(w, "Hide empty servers");
       ASSERT_TRUE(WaitUntil([&] { return w.Manager().ShownRows() == kServers; }, 3000));
     },
     kServers, true},
    // The fetch keeps the user's servers but not the highlight.
    {"Get list from the master, the pick a favourite", "", false, [](FourServers& w) { w.UseMaster(); },
     &ClickServer2AsFavourite,
     [](FourServers& w) {
       const size_t asked = w.RequestsSeen();
       w.Key(Qt::Key_L, Qt::ControlModifier);
       ASSERT_TRUE(WaitUntil([&] { return w.RequestsSeen() >= asked + kServers && w.Ready(); }, 12000))
           << "the fetch ends in a pass";
       EXPECT_FALSE(w.modals.passForced);
     },
     kServers, false},
};

// The commands of the Actions menu that act on the highlighted server; each
// returns the server it acted on, or null.
struct Command {
  const char* name;
  ServerRecord* (*run)(FourServers&);
};

const Command kCommands[] = {
    {"Del",
     [](FourServers& w) -> ServerRecord* {
       w.Key(Qt::Key_Delete);
       for (size_t i = 0; i < w.servers.size(); ++i)
         if (w.before[i].record && !w.Record(i)) return w.before[i].record;
       return nullptr;
     }},
    {"Ctrl+V",
     [](FourServers& w) -> ServerRecord* {
       w.Key(Qt::Key_V, Qt::ControlModifier);
       for (size_t i = 0; i < w.servers.size(); ++i)
         if (w.Record(i) && w.Record(i)->favorite != w.before[i].favorite) return w.Record(i);
       return nullptr;
     }},
    {"Ctrl+A",
     [](FourServers& w) -> ServerRecord* {
       const int before = w.modals.othersClosed;
       w.Key(Qt::Key_A, Qt::ControlModifier);  // the parameters dialog, closed by the watch
       return w.modals.othersClosed > before ? w.Manager().SelectedRecord() : nullptr;
     }},
    {"Return",
     [](FourServers& w) -> ServerRecord* {
       w.Key(Qt::Key_Return);
       if (w.procs.spawns.size() != 1) return nullptr;
       const auto& args = w.procs.spawns[0].args;
       for (size_t i = 0; i < w.servers.size(); ++i)
         if (std::find(args.begin(), args.end(), "127.0.0.1:" + std::to_string(w.servers[i]->Port())) != args.end())
           return w.Record(i);
       return nullptr;
     }},
};

}  // namespace

// One server picked and its players and rules shown, a rebuild, the keyboard
// back on the list: the picked server is still the highlighted one, wherever
// it moved, every command acts on it and the panes still show it; where the
// rebuild takes it out of the list or drops the highlight, nothing is
// highlighted, no command acts and both panes are empty.
TEST(SelectionAfterRebuild, CommandsActOnThePickedServerOrOnNone) {
  for (const Rebuild& rebuild : kRebuilds) {
    for (const Command& command : kCommands) {
      SCOPED_TRACE(std::string(rebuild.name) + ", " + command.name);
      FourServers w(rebuild.ini);
      ASSERT_NE(w.MapCombo(), nullptr);
      if (rebuild.mapHidesPick) w.servers[kPicked]->info.map = "cs_italy";
      ASSERT_TRUE(WaitUntil([&] { return w.dlg->Tick()->startupState == 2; }, 3000));
      ASSERT_TRUE(windowkeys::Focus(&w.List()));
      rebuild.beforePick(w);
      if (HasFatalFailure()) return;
      if (rebuild.mapHidesPick) w.MapCombo()->lineEdit()->setText("de_dust2");
      ServerRecord* picked = rebuild.pick(w);
      if (HasFatalFailure()) return;
      ASSERT_NE(picked, nullptr);
      ASSERT_EQ(w.Manager().SelectedRecord(), picked);
      ASSERT_TRUE(w.TickFollowedTheSelection());
      ASSERT_TRUE(w.ShowDetails());
      const std::string pickedName = w.Name(picked);

      rebuild.run(w);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(windowkeys::Focus(&w.List()));
      ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == &w.List(); }, 3000));
      ASSERT_TRUE(w.TickFollowedTheSelection());
      ASSERT_EQ(w.Manager().ShownRows(), rebuild.shownAfter);

      ServerRecord* expected = rebuild.pickStays ? picked : nullptr;
      EXPECT_EQ(w.HighlightedNames(), rebuild.pickStays ? std::vector<std::string>{pickedName}
                                                         : std::vector<std::string>{});
      EXPECT_EQ(w.Manager().SelectedRecord(), expected);
      EXPECT_EQ(w.PanesEmpty(), expected == nullptr)
          << (expected ? "the panes no longer show the highlighted server" : "the panes show a server nobody highlights");
      ASSERT_TRUE(w.dlg->Rcon()->Shown());
      if (expected) {
        EXPECT_EQ(w.dlg->Rcon()->Session().General().serverPort, expected->port)
            << "the rcon section took another server";
      }
      w.TakeBefore();
      EXPECT_EQ(command.run(w), expected);
      for (size_t i = 0; i < w.before.size(); ++i) {
        if (w.before[i].record == expected) continue;
        EXPECT_EQ(w.Record(i), w.before[i].record) << "server " << i << " deleted";
        if (w.Record(i)) {
          EXPECT_EQ(w.Record(i)->favorite, w.before[i].favorite) << "server " << i;
        }
      }
      EXPECT_TRUE(w.dlg->close());
    }
  }
}

// The user clicks the highlight off (Ctrl+click) while the server's details
// are still being asked for: the panes empty at once, and the answer that
// comes after has nobody to show it to.
TEST(SelectionAfterRebuild, AHighlightClickedOffEmptiesThePanes) {
  FourServers w;
  ASSERT_TRUE(WaitUntil([&] { return w.dlg->Tick()->startupState == 2; }, 3000));
  ASSERT_TRUE(windowkeys::Focus(&w.List()));
  w.Pick(kPicked);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(w.ShowDetails());
  FakeGameServer& server = *w.servers[kPicked];
  server.behaviour.hold = true;
  const size_t asked = server.Requests().size();
  w.Key(Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() > asked; }, 3000));
  ASSERT_EQ(w.Manager().Socket(0)->Record(), w.Record(kPicked));

  w.Click(w.Manager().FindRecordRow(w.Record(kPicked)), Qt::ControlModifier);
  EXPECT_TRUE(w.HighlightedNames().empty());
  EXPECT_EQ(w.Manager().SelectedRecord(), nullptr);
  EXPECT_TRUE(w.PanesEmpty());
  EXPECT_EQ(w.Manager().Socket(0)->Record(), nullptr) << "still asking for a server nobody highlights";
  EXPECT_TRUE(w.dlg->close());
}

// A fetch empties the list but for the user's servers, so the pick goes; the
// pass that follows it ends with nothing highlighted, and Del deletes nothing.
TEST(SelectionAfterRebuild, AFetchAndItsPassLeaveNothingToDelete) {
  FourServers w;
  w.UseMaster();
  ASSERT_TRUE(WaitUntil([&] { return w.dlg->Tick()->startupState == 2; }, 3000));
  ASSERT_TRUE(windowkeys::Focus(&w.List()));
  w.Pick(kPicked);
  if (HasFatalFailure()) return;

  const size_t asked = w.RequestsSeen();
  w.Key(Qt::Key_L, Qt::ControlModifier);
  ASSERT_TRUE(WaitUntil([&] { return w.RequestsSeen() >= asked + kServers && w.Ready(); }, 12000))
      << "the fetch ends in a pass";
  EXPECT_FALSE(w.modals.passForced);
  ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == &w.List(); }, 3000));
  ASSERT_TRUE(w.TickFollowedTheSelection());
  ASSERT_EQ(w.Manager().ShownRows(), kServers);

  EXPECT_TRUE(w.HighlightedNames().empty());
  EXPECT_EQ(w.Manager().SelectedRecord(), nullptr);
  w.Key(Qt::Key_Delete);
  EXPECT_EQ(w.Manager().ShownRows(), kServers);
  EXPECT_EQ(g_serverTable->Count(), kServers);
  EXPECT_TRUE(w.dlg->close());
}

// With nothing picked the first row has the focus frame. A LAN scan then
// takes that row away (a find nobody made anything of that stayed silent):
// the row after it is no pick either, and Del deletes nothing.
TEST(SelectionAfterRebuild, ARemovedFocusRowHandsNoPickOn) {
  FourServers w;
  ASSERT_TRUE(WaitUntil([&] { return w.dlg->Tick()->startupState == 2; }, 3000));
  ASSERT_TRUE(windowkeys::Focus(&w.List()));
  w.List().clearSelection();
  w.List().selectionModel()->setCurrentIndex(w.List().model()->index(0, 0), QItemSelectionModel::NoUpdate);
  ASSERT_EQ(w.Manager().SelectedRecord(), nullptr);

  ServerRecord* first = w.RowRecord(0);
  first->alias.clear();
  first->flags |= ServerFlag::kLan;
  w.dlg->Settings()->m_Lan_Flags |= 0x08;
  w.Manager().MergeLanServers();
  ASSERT_EQ(w.Manager().ShownRows(), kServers - 1);

  EXPECT_TRUE(w.HighlightedNames().empty());
  EXPECT_EQ(w.Manager().SelectedRecord(), nullptr);
  w.Key(Qt::Key_Delete);
  EXPECT_EQ(w.Manager().ShownRows(), kServers - 1);
  EXPECT_TRUE(w.dlg->close());
}

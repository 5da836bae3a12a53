// When the server list is rebuilt (a ping pass ends, a fetch ends, the
// filters are applied) the commands act on the server the user picked, or on
// none: never on the row that only has the focus frame Qt puts on the first
// row when the list gets the focus back. The real window, its real timer and
// the real progress dialog, servers on loopback, keys at the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/HistoryComboBox.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/PingProgressDlg.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/MainTick.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/ui/QtEventLoop.h"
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
struct ModalWatch {
  QTimer timer;
  QElapsedTimer passClock;
  bool passUp = false;
  bool passForced = false;
  int othersClosed = 0;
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
      ++othersClosed;
      modal->close();
    });
    timer.start();
  }
};

// The main window with its timer over four loopback servers "Server 0" ..
// "Server 3", sorted by name, and a game to join them with.
struct FourServers {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  FakeProcessSpawner procs;
  QtEventLoop fakes;
  std::vector<std::unique_ptr<FakeGameServer>> servers;
  std::string game = home.dir.Path() + "/hl_linux";
  std::unique_ptr<CMainDlg> dlg;
  ModalWatch modals;

  FourServers() {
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
  ServerRecord* Record(int i) const { return g_serverTable->Find(kLoopback, servers[i]->Port()); }
  // The rows the user sees highlighted (selected), by server.
  std::vector<std::string> HighlightedAliases() const {
    std::vector<std::string> aliases;
    for (int row : List().GetSelectedRows()) aliases.push_back(RowRecord(row)->alias);
    return aliases;
  }
  // Clicks the row of server i, which is not the first row.
  void Pick(int i) {
    const int row = Manager().FindRecordRow(Record(i));
    ASSERT_GT(row, 0);
    Click(row);
    ASSERT_EQ(Manager().SelectedRecord(), Record(i));
  }
  void Click(int row) {
    const QRect rect = List().visualRect(List().model()->index(row, kNameColumn));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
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

// The rebuilds, each ending with the keyboard back on the server list. What
// comes before the pick: every server has answered once where the rebuild
// needs that to judge them by the filters.
struct Rebuild {
  const char* name;
  void (*beforePick)(FourServers&);
  void (*run)(FourServers&);
};

void PassByKeys(FourServers& w, Qt::KeyboardModifiers mods) {
  const size_t asked = w.RequestsSeen();
  w.Key(Qt::Key_P, mods);  // runs the progress dialog until the pass ends
  ASSERT_TRUE(WaitUntil([&] { return w.Ready(); }, 12000));
  ASSERT_GE(w.RequestsSeen(), asked + kServers) << "every server was asked";
  EXPECT_FALSE(w.modals.passForced) << "the pass stood still until Stop was pressed";
}

void Nothing(FourServers&) {}

const Rebuild kRebuilds[] = {
    {"Ping all servers", &Nothing, [](FourServers& w) { PassByKeys(w, Qt::AltModifier); }},
    {"Ping shown servers", &Nothing,
     [](FourServers& w) { PassByKeys(w, Qt::ControlModifier | Qt::AltModifier); }},
    {"Apply filter, then the keyboard leaves the list and comes back",
     [](FourServers& w) { PassByKeys(w, Qt::AltModifier); },
     [](FourServers& w) {
       w.Key(Qt::Key_I, Qt::ControlModifier);
       ASSERT_TRUE(windowkeys::Focus(w.MapCombo()));
     }},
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
       std::vector<ServerRecord*> before;
       for (int i = 0; i < kServers; ++i) before.push_back(w.Record(i));
       w.Key(Qt::Key_Delete);
       for (int i = 0; i < kServers; ++i)
         if (!w.Record(i)) return before[i];
       return nullptr;
     }},
    {"Ctrl+V",
     [](FourServers& w) -> ServerRecord* {
       w.Key(Qt::Key_V, Qt::ControlModifier);
       for (int i = 0; i < kServers; ++i)
         if (w.Record(i)->favorite) return w.Record(i);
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
       for (int i = 0; i < kServers; ++i)
         if (std::find(args.begin(), args.end(), "127.0.0.1:" + std::to_string(w.servers[i]->Port())) != args.end())
           return w.Record(i);
       return nullptr;
     }},
};

}  // namespace

// One server picked, a rebuild, the keyboard back on the list: the picked
// server is still the highlighted one and every command acts on it; where
// the map filter now hides it, nothing is highlighted and no command acts.
TEST(SelectionAfterRebuild, CommandsActOnThePickedServerOrOnNone) {
  for (const Rebuild& rebuild : kRebuilds) {
    for (bool hidden : {false, true}) {
      for (const Command& command : kCommands) {
        SCOPED_TRACE(std::string(rebuild.name) + (hidden ? ", picked server filtered out, " : ", ") + command.name);
        FourServers w;
        ASSERT_NE(w.MapCombo(), nullptr);
        if (hidden) w.servers[kPicked]->info.map = "cs_italy";
        ASSERT_TRUE(WaitUntil([&] { return w.dlg->Tick()->startupState == 2; }, 3000));
        ASSERT_TRUE(windowkeys::Focus(&w.List()));
        rebuild.beforePick(w);
        if (HasFatalFailure()) return;
        if (hidden) w.MapCombo()->lineEdit()->setText("de_dust2");
        w.Pick(kPicked);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(w.TickFollowedTheSelection());

        rebuild.run(w);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(windowkeys::Focus(&w.List()));
        ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == &w.List(); }, 3000));
        ASSERT_TRUE(w.TickFollowedTheSelection());
        ASSERT_EQ(w.Manager().ShownRows(), hidden ? kServers - 1 : kServers);

        ServerRecord* expected = hidden ? nullptr : w.Record(kPicked);
        EXPECT_EQ(w.HighlightedAliases(),
                  hidden ? std::vector<std::string>{} : std::vector<std::string>{Alias(kPicked)});
        EXPECT_EQ(w.Manager().SelectedRecord(), expected);
        EXPECT_EQ(command.run(w), expected);
        for (int i = 0; i < kServers; ++i) {
          if (!hidden && i == kPicked) continue;
          ASSERT_NE(w.Record(i), nullptr) << Alias(i) << " deleted";
          EXPECT_EQ(w.Record(i)->favorite, 0u) << Alias(i);
        }
        EXPECT_TRUE(w.dlg->close());
      }
    }
  }
}

// A fetch empties the list but for the user's servers, so the pick goes; the
// pass that follows it ends with nothing highlighted, and Del deletes nothing.
TEST(SelectionAfterRebuild, AFetchAndItsPassLeaveNothingToDelete) {
  FourServers w;
  std::vector<Endpoint> listed;
  for (auto& s : w.servers) listed.push_back(s->Address());
  FakeMaster master(w.fakes, listed);
  CSettingsRecord& s = *w.dlg->Settings();
  s.m_MasterManual = 1;
  s.m_MasterIP = "127.0.0.1";
  s.m_MasterPort = master.Port();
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

  EXPECT_TRUE(w.HighlightedAliases().empty());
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

  EXPECT_TRUE(w.HighlightedAliases().empty());
  EXPECT_EQ(w.Manager().SelectedRecord(), nullptr);
  w.Key(Qt::Key_Delete);
  EXPECT_EQ(w.Manager().ShownRows(), kServers - 1);
  EXPECT_TRUE(w.dlg->close());
}

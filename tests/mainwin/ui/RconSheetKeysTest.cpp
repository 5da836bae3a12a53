// The main window's edit keys (Enter, Del, Ctrl+Del, Ctrl+A/C/V/X) act on
// the highlighted server only while the user works outside the rcon pages:
// Delete on a picked ban or Enter on a picked map never deletes or joins the
// server being administered. The real window and timer, a loopback rcon
// server, keys at the top-level window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/HistoryComboBox.h"
#include "controls/SortListCtrl.h"
#include "core/ServerListFile.h"
#include "core/ServerTable.h"
#include "mainwin/MainMenuTable.h"
#include "rcon/ui/RconBanListPage.h"
#include "rcon/ui/RconConsoleOutput.h"
#include "rcon/ui/RconConsolePage.h"
#include "rcon/ui/RconLogListPage.h"
#include "rcon/ui/RconLogPage.h"
#include "rcon/ui/RconMapsPage.h"
#include "rcon/ui/RconPlayersPage.h"
#include "support/FakeProcessSpawner.h"
#include "support/ui/GameToJoin.h"
#include "support/ui/RconWindowHome.h"
#include "support/ui/WindowKeys.h"

namespace {

const uint32_t kOtherIp = PackIPv4(127, 0, 0, 2);
// The commands of the keys below.
const int kKeyCommands[] = {Cmd::SetParameters, Cmd::CopyIpPort, Cmd::CopyIp,  Cmd::ToggleFavorite,
                            Cmd::DeleteServer,  Cmd::DeleteList, Cmd::StartGame};
const QString kClipboard = "clipboard before";

// Closes what a key opens (the parameters dialog of Ctrl+A) and counts it.
struct ModalCloser {
  QTimer timer;
  int closed = 0;
  ModalCloser() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
        ++closed;
        modal->close();
      }
    });
    timer.start();
  }
};

// Two servers in the list, the administered one highlighted, a game to join
// them with, the rcon section connected to it.
struct SheetWindow : RconWindowHome {
  FakeProcessSpawner procs;
  ModalCloser modals;
  ServerRecord* administered = nullptr;
  std::vector<int> windowCommands;  // the main window's commands the keys ran

  SheetWindow() {
    server.gameDir = "cstrike";
    server.mapList = {"de_dust", "cs_office"};
    OpenWindow([this](CMainDlg::Options& o) { o.processes = &procs; });
    SetUpGameToJoin(*dlg, procs, home.dir.Path() + "/hl_linux");
    for (int id : kKeyCommands)
      QObject::connect(dlg->Action(id), &QAction::triggered, [this, id] { windowCommands.push_back(id); });
    dlg->resize(1200, 800);
    ServerRecord* other = dlg->Manager()->AddServer("127.0.0.2", 27015, kOtherIp, true);
    other->alias = "Other";
    administered = ShowSectionAndAddServer();
    administered->alias = "Administered";
    administered->info.gameDir = "cstrike";
    StartLogIn(administered);
    EXPECT_TRUE(WaitConnected()) << Status().toStdString();
  }
  ~SheetWindow() {
    if (dlg) dlg->close();
  }
  template <typename Page>
  Page& Show(CRconSheet::Page index) {
    Sheet().setCurrentIndex(index);
    return *dynamic_cast<Page*>(Sheet().widget(index));
  }
  bool Ready() { return Section().Session().State() == RconState::Ready; }
  // The tick has enabled every command of the keys (a highlighted server, nothing running).
  bool KeyCommandsEnabled() {
    return WaitUntil([&] {
      return std::all_of(std::begin(kKeyCommands), std::end(kKeyCommands),
                         [&](int id) { return dlg->Action(id)->isEnabled(); });
    }, 3000);
  }
  ServerRecord* Administered() const { return g_serverTable->Find(PackIPv4(127, 0, 0, 1), server.Port()); }
  ServerRecord* Other() const { return g_serverTable->Find(kOtherIp, 27015); }
  std::string ConsoleText() { return Sheet().ConsolePage()->Output()->Text(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyClick(dlg->windowHandle(), key, mods); }

  std::set<std::string> SavedAliases() {
    dlg->close();  // the quit saves the list
    std::ifstream in(home.File("orvslist1.cfg"), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    CServerTable saved;
    EXPECT_EQ(ServerListFile::Decode(bytes.str(), saved).status, ServerListFile::LoadResult::Status::Ok);
    std::set<std::string> aliases;
    saved.ForEach([&](ServerRecord& r) {
      aliases.insert(r.alias);
      if (r.alias == "Administered") {
        EXPECT_EQ(r.rconPassword, "s3cret");
      }
    });
    return aliases;
  }
};

struct EditKey {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers mods;
};

const EditKey kEditKeys[] = {
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},   {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},   {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Del", Qt::Key_Delete, Qt::NoModifier},      {"Ctrl+Del", Qt::Key_Delete, Qt::ControlModifier},
    {"Return", Qt::Key_Return, Qt::NoModifier},   {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
};

QWidget* PickedBan(SheetWindow& w) {
  auto& page = w.Show<CRconBanListPage>(CRconSheet::BanList);
  page.findChild<QPushButton*>("banLoad")->click();
  if (!WaitUntil([&] { return page.List()->GetItemCount() == 2 && w.Ready(); })) return nullptr;
  page.List()->SelectRow(0, true);
  return page.List();
}

QWidget* PickedMap(SheetWindow& w) {
  auto& page = w.Show<CRconMapsPage>(CRconSheet::Maps);
  page.findChild<QPushButton*>("mapsLoad")->click();
  if (!WaitUntil([&] { return page.List()->count() == 2 && w.Ready(); })) return nullptr;
  page.List()->setCurrentRow(0);
  return page.List();
}

// Where the user has put the focus in the rcon section; `reset` puts back
// after a key what the next one expects (no selection, an empty field).
struct FocusKind {
  const char* name;
  QWidget* (*prepare)(SheetWindow&);
  void (*reset)(QWidget*);
};

void NoReset(QWidget*) {}

const FocusKind kKinds[] = {
    {"the Ban List's list, a ban picked", &PickedBan, &NoReset},
    {"the Players list, a player picked",
     [](SheetWindow& w) -> QWidget* {
       auto& page = w.Show<CRconPlayersPage>(CRconSheet::Players);
       if (!WaitUntil([&] { return page.List()->GetItemCount() == 2 && w.Ready(); })) return nullptr;
       page.List()->SelectRow(0, true);
       if (!WaitUntil([&] { return w.Ready(); })) return nullptr;  // the player's user information
       return page.List();
     },
     &NoReset},
    {"the Maps list, a map picked", &PickedMap, &NoReset},
    {"\"Change to map\", the page's default button",
     [](SheetWindow& w) -> QWidget* {
       return PickedMap(w) ? w.Sheet().widget(CRconSheet::Maps)->findChild<QPushButton*>("mapsChange") : nullptr;
     },
     &NoReset},
    {"a check box",
     [](SheetWindow& w) -> QWidget* {
       return w.Show<CRconMapsPage>(CRconSheet::Maps).findChild<QCheckBox*>("mapsKickAll");
     },
     &NoReset},
    {"the Console's say-target list",
     [](SheetWindow& w) -> QWidget* { return w.Show<CRconConsolePage>(CRconSheet::Console).PrefixCombo(); },
     &NoReset},
    {"the Console's output",
     [](SheetWindow& w) -> QWidget* { return w.Show<CRconConsolePage>(CRconSheet::Console).Output(); },
     [](QWidget* output) { static_cast<CRconConsoleOutput*>(output)->moveCursor(QTextCursor::End); }},
    {"the tab bar", [](SheetWindow& w) -> QWidget* { return w.Sheet().tabBar(); }, &NoReset},
    {"a log list",
     [](SheetWindow& w) -> QWidget* {
       return w.Show<CRconLogPage>(CRconSheet::Log).ListPage(LogListKind::All)->List();
     },
     &NoReset},
    {"a page without a field for the key",
     [](SheetWindow& w) -> QWidget* {
       w.Sheet().setCurrentIndex(CRconSheet::General);
       return w.Sheet().widget(CRconSheet::General);
     },
     &NoReset},
    {"the manual-ban field (its own edit keys)",
     [](SheetWindow& w) -> QWidget* {
       return w.Show<CRconBanListPage>(CRconSheet::BanList).findChild<QLineEdit*>("banText");
     },
     [](QWidget* edit) { static_cast<QLineEdit*>(edit)->clear(); }},
    {"the Console's command line, empty (its own edit keys)",
     [](SheetWindow& w) -> QWidget* { return w.Show<CRconConsolePage>(CRconSheet::Console).CommandCombo(); },
     [](QWidget* combo) { static_cast<CHistoryComboBox*>(combo)->lineEdit()->clear(); }},
    {"the rcon-only view, the Ban List's list",
     [](SheetWindow& w) -> QWidget* {
       w.dlg->RunCommand(32833);  // View rcon only
       return PickedBan(w);
     },
     &NoReset},
    {"the rcon-only view, no widget",
     [](SheetWindow& w) -> QWidget* {
       w.dlg->RunCommand(32833);
       return w.dlg.get();
     },
     [](QWidget* window) {
       if (QWidget* focus = window->focusWidget()) focus->clearFocus();
     }},
};

}  // namespace

// Each key, with the focus on each kind of widget of the rcon section: the
// server list keeps its servers and what they are (no deletion, no
// favourite), no game starts, no dialog opens, the clipboard keeps its text,
// no rcon command goes out; the saved list still has both servers.
TEST(RconSheetKeys, EditKeysNeverReachTheServerListFromTheRconSection) {
  for (const FocusKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    SheetWindow w;
    ASSERT_TRUE(w.Ready());
    ASSERT_EQ(w.dlg->Manager()->SelectedRecord(), w.administered);
    QWidget* focus = kind.prepare(w);
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(w.KeyCommandsEnabled());
    for (const EditKey& key : kEditKeys) {
      SCOPED_TRACE(key.name);
      ASSERT_TRUE(windowkeys::Focus(focus));
      kind.reset(focus);
      ASSERT_EQ(QApplication::focusWidget(), focus == w.dlg.get() ? nullptr : focus);
      QApplication::clipboard()->setText(kClipboard);
      const std::string console = w.ConsoleText();
      w.Key(key.key, key.mods);
      EXPECT_EQ(w.windowCommands, std::vector<int>{}) << "the window's command ran";
      EXPECT_NE(w.Administered(), nullptr) << "the administered server was deleted";
      EXPECT_NE(w.Other(), nullptr) << "the list was cleared";
      if (!w.Administered() || !w.Other()) break;
      EXPECT_EQ(w.dlg->Manager()->ShownRows(), 2);
      EXPECT_EQ(w.Administered()->favorite, 0u);
      EXPECT_EQ(w.dlg->Manager()->SelectedRecord(), w.Administered());
      EXPECT_TRUE(w.procs.spawns.empty()) << "a game started";
      EXPECT_EQ(w.dlg->Manager()->GetState(), Ready);
      EXPECT_EQ(w.modals.closed, 0) << "a dialog opened";
      EXPECT_TRUE(w.prompt.shown.empty());
      EXPECT_EQ(QApplication::clipboard()->text(), kClipboard);
      EXPECT_EQ(w.ConsoleText(), console) << "an rcon command went out";
    }
    EXPECT_EQ(w.SavedAliases(), (std::set<std::string>{"Administered", "Other"}));
  }
}

// With the focus on the server list (the rcon section shown and connected
// beside it) every key is the window's and acts on the highlighted server.
TEST(RconSheetKeys, EditKeysStillActWithTheFocusOnTheServerList) {
  const struct {
    EditKey key;
    int command;
    bool (*acted)(SheetWindow&);
  } cases[] = {
      {kEditKeys[0], Cmd::SetParameters, [](SheetWindow& w) { return w.modals.closed == 1; }},
      {kEditKeys[1], Cmd::CopyIpPort,
       [](SheetWindow& w) {
         return QApplication::clipboard()->text() == QString("127.0.0.1:%1").arg(w.server.Port());
       }},
      {kEditKeys[2], Cmd::CopyIp, [](SheetWindow&) { return QApplication::clipboard()->text() == "127.0.0.1"; }},
      {kEditKeys[3], Cmd::ToggleFavorite, [](SheetWindow& w) { return w.Administered()->favorite != 0; }},
      {kEditKeys[4], Cmd::DeleteServer, [](SheetWindow& w) { return !w.Administered() && w.Other(); }},
      {kEditKeys[5], Cmd::DeleteList, [](SheetWindow& w) { return !w.Administered() && !w.Other(); }},
      {kEditKeys[6], Cmd::StartGame, [](SheetWindow&) { return true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.name);
    SheetWindow w;
    PickedBan(w);  // the rcon section has rows of its own
    ASSERT_TRUE(windowkeys::Focus(w.dlg->ServerList()));
    ASSERT_TRUE(w.KeyCommandsEnabled());
    QApplication::clipboard()->setText(kClipboard);
    w.Key(c.key.key, c.key.mods);
    EXPECT_EQ(w.windowCommands, std::vector<int>{c.command});
    EXPECT_TRUE(WaitUntil([&] { return c.acted(w); }, 3000));
  }
}

// The daily sequence: type a command, click Send, type the next one, press
// Enter. Each command goes out once, nothing else happens, and after a Send
// the next typing lands in the command line even when the focus was on the
// output before.
TEST(RconSheetKeys, ConsoleTypeClickSendTypeEnterSendsEachCommandOnce) {
  SheetWindow w;
  auto says = [&w] {
    std::vector<std::string> said;
    for (const std::string& c : w.server.commands)
      if (c.rfind("say ", 0) == 0) said.push_back(c);
    return said;
  };
  using Said = std::vector<std::string>;
  auto& console = w.Show<CRconConsolePage>(CRconSheet::Console);
  CHistoryComboBox* command = console.CommandCombo();
  ASSERT_TRUE(windowkeys::Focus(command));
  windowkeys::Type(command, "say one");
  QTest::mouseClick(console.SendButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return says().size() == 1; }, 3000));
  EXPECT_EQ(QApplication::focusWidget(), command) << "the click left the focus in the command line";
  windowkeys::Type(command, "say two");
  EXPECT_EQ(command->lineEdit()->text(), "say two") << "the typing replaced the sent command";
  windowkeys::Key(command, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return says().size() >= 2; }, 3000));
  EXPECT_EQ(says(), (Said{"say one", "say two"}));

  // The user clicks into the output (to read or copy), then on Send.
  QTest::mouseClick(console.Output()->viewport(), Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), console.Output());
  command->lineEdit()->setText("say three");
  QTest::mouseClick(console.SendButton(), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return says().size() >= 3; }, 3000));
  EXPECT_EQ(QApplication::focusWidget(), command) << "a Send hands the focus to the command line";
  windowkeys::Type(command, "say four");
  windowkeys::Key(command, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return says().size() >= 4; }, 3000));
  WaitUntil([] { return false; }, 200);  // a second copy would have arrived by now
  EXPECT_EQ(says(), (Said{"say one", "say two", "say three", "say four"}));
  EXPECT_TRUE(w.procs.spawns.empty()) << "no game start";
  EXPECT_TRUE(w.prompt.shown.empty());
  EXPECT_EQ(w.SavedAliases(), (std::set<std::string>{"Administered", "Other"}));
}

// The main window as a user meets it: keys, quitting, links, list commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/PendingCommand.h"
#include "mainwin/ui/MainDlg.h"
#include "controls/SortListCtrl.h"
#include "platform/AtomicFile.h"
#include "platform/ui/QtEventLoop.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {

const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);

struct CountingProgress final : PingProgressRunner {
  int runs = 0;
  void RunModal(PingProgress&) override { ++runs; }
  void End() override {}
};


}  // namespace

// Alt+P pings all servers; the Ping menu opens with its own key, Alt+I.
TEST(MainWindow, AltPPingsAndThePingMenuHasItsOwnKey) {
  DataHome home(kRunBeforeIni);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CountingProgress progress;
  auto options = LoopbackOptions(&prompt, resolver);
  options.progress = &progress;
  options.startTimer = false;
  CMainDlg dlg(options);
  dlg.Manager()->AddServer("127.0.0.1", 27015, kLoopback, true);
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));

  QTest::keyClick(&dlg, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(progress.runs, 1) << "Alt+P started no ping pass";

  QTest::keyClick(&dlg, Qt::Key_I, Qt::AltModifier);
  auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(open, nullptr) << "Alt+I opened no menu";
  EXPECT_EQ(open->title(), "P&ing");
  open->close();
  EXPECT_TRUE(dlg.close());
}

namespace {
struct CloseCounter : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Close) ++count;
    return false;
  }
};
}  // namespace

// A quit request (SIGTERM, the close box) while a context menu is open
// closes the menu and the window, without a busy loop of close attempts.
TEST(MainWindow, QuitWhileAContextMenuIsOpenClosesItAndEnds) {
  DataHome home(kRunBeforeIni);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  auto* dlg = new CMainDlg(LoopbackOptions(&prompt, resolver));
  dlg->Manager()->AddServer("127.0.0.1", 27015, kLoopback, true);
  dlg->show();
  ASSERT_TRUE(WaitUntil([&] { return dlg->Tick()->startupState == 2; }, 3000));
  CloseCounter closes;
  dlg->installEventFilter(&closes);

  bool menuSeen = false, forced = false;
  QElapsedTimer sinceQuit;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    if (!menuSeen) {
      menuSeen = true;
      sinceQuit.start();
      dlg->RequestQuit();
    } else if (sinceQuit.elapsed() > 3000) {
      forced = true;  // the quit left the menu open
      popup->close();
    }
  });
  watch.start();
  QTimer::singleShot(0, [&] { dlg->ServerList()->OnRowRightClick(0, dlg->mapToGlobal(QPoint(300, 120))); });

  ASSERT_TRUE(WaitUntil([&] { return dlg->ShutdownDone(); }, 8000));
  EXPECT_TRUE(menuSeen);
  EXPECT_FALSE(forced);
  EXPECT_LE(closes.count, 3) << "close attempts";
  delete dlg;
}

// A link or "activate" from another copy brings the window to the front
// without changing its size: maximised stays maximised, also from minimised.
TEST(MainWindow, ALinkKeepsAMaximisedWindowMaximised) {
  DataHome home(kRunBeforeIni);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  dlg.showMaximized();
  ASSERT_TRUE(WaitUntil([&] { return dlg.isMaximized() && dlg.Tick()->startupState == 2; }, 3000));
  for (const char* command : {"activate", "127.0.0.1:27016"}) {
    SCOPED_TRACE(command);
    g_pendingCommand = command;
    ASSERT_TRUE(WaitUntil([&] { return g_pendingCommand.empty(); }, 3000));
    WaitUntil([] { return false; }, 50);
    EXPECT_TRUE(dlg.isMaximized());
  }
  EXPECT_NE(g_serverTable->Find(kLoopback, 27016), nullptr);

  dlg.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
  g_pendingCommand = "activate";
  ASSERT_TRUE(WaitUntil([&] { return g_pendingCommand.empty(); }, 3000));
  WaitUntil([] { return false; }, 50);
  EXPECT_FALSE(dlg.isMinimized());
  EXPECT_TRUE(dlg.isMaximized());
  EXPECT_TRUE(dlg.close());
}

namespace {
// Answers host names only when the test opens the gate: a slow look-up.
struct GatedResolver final : Resolver {
  ScriptedResolver answers;
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  std::optional<uint32_t> ResolveIPv4(const std::string& host) override {
    std::unique_lock lock(m);
    cv.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
    return answers.ResolveIPv4(host);
  }
  std::optional<uint32_t> LocalAddress() override { return std::nullopt; }
  void Open() {
    std::lock_guard lock(m);
    open = true;
    cv.notify_all();
  }
};
}  // namespace

// A second host-name link that arrives while the first is still looked up
// waits its turn; both servers are added, each with its own password.
TEST(MainWindow, HostNameLinksArrivingDuringALookUpWaitInLine) {
  DataHome home(kRunBeforeIni);
  ScriptedPrompt prompt;
  GatedResolver resolver;
  resolver.answers.Set("first.example", "127.0.0.4");
  resolver.answers.Set("second.example", "127.0.0.5");
  CMainDlg::Options o;
  o.prompt = &prompt;
  o.resolver = &resolver;
  o.localAddr = kLoopback;
  CMainDlg dlg(o);
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.Tick()->startupState == 2; }, 3000));
  g_pendingCommand = "a@first.example:27020";
  ASSERT_TRUE(WaitUntil([&] { return g_pendingCommand.empty(); }, 3000));
  g_pendingCommand = "b@second.example:27021";
  ASSERT_TRUE(WaitUntil([&] { return g_pendingCommand.empty(); }, 3000));
  resolver.Open();
  ASSERT_TRUE(WaitUntil([&] { return g_serverTable->Find(PackIPv4(127, 0, 0, 5), 27021) != nullptr; }, 5000))
      << "the second link was dropped";
  const ServerRecord* first = g_serverTable->Find(PackIPv4(127, 0, 0, 4), 27020);
  const ServerRecord* second = g_serverTable->Find(PackIPv4(127, 0, 0, 5), 27021);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->joinPassword, "a");
  EXPECT_EQ(second->joinPassword, "b");
  EXPECT_EQ(dlg.Manager()->SelectedRecord(), second) << "the last link is selected";
  EXPECT_TRUE(prompt.shown.empty());
  EXPECT_TRUE(dlg.close());
}

// The players and rules lists show the selected server; when that server
// leaves the list they are emptied, not left on screen.
TEST(MainWindow, PlayersAndRulesGoWithTheirServer) {
  for (int command : {Cmd::DeleteList, Cmd::DeleteServer}) {
    SCOPED_TRACE(command);
    DataHome home(kRunBeforeIni);
    ScriptedPrompt prompt;
    ScriptedResolver resolver;
    QtEventLoop fakes;
    FakeGameServer server(fakes);
    CMainDlg dlg(LoopbackOptions(&prompt, resolver));
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return dlg.Tick()->startupState == 2; }, 3000));
    ASSERT_NE(dlg.Manager()->AddServer("127.0.0.1", server.Port(), kLoopback, true), nullptr);
    dlg.ServerList()->SelectRow(0, true);
    dlg.RunCommand(Cmd::PingSelected);
    ASSERT_TRUE(WaitUntil([&] { return dlg.PlayerList()->GetItemCount() == 2 && dlg.RulesList()->GetItemCount() == 2; },
                        5000));
    dlg.RunCommand(command);
    EXPECT_EQ(dlg.Manager()->ShownRows(), 0);
    EXPECT_EQ(dlg.PlayerList()->GetItemCount(), 0);
    EXPECT_EQ(dlg.RulesList()->GetItemCount(), 0);
    EXPECT_TRUE(dlg.close());
  }
}

// Dialogs started from the 100-ms tick or a socket callback, with the real
// timer, the real ping-progress dialog and loopback fakes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/PingProgressDlg.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/PendingCommand.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/AtomicFile.h"
#include "platform/ui/QtEventLoop.h"
#include "support/FakeGameServer.h"
#include "support/FakeMaster.h"
#include "support/RoutelessNetwork.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {

const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);


CPingProgressDlg* VisibleProgressDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<CPingProgressDlg*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// Watches the progress dialog from its own timer (which keeps firing in any
// nested loop) and presses Stop once it has been up for `limitMs`, so a
// stalled pass fails the test instead of hanging it.
struct DialogWatch {
  QTimer timer;
  QElapsedTimer clock;
  bool seen = false;
  bool forced = false;
  explicit DialogWatch(int limitMs) {
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [this, limitMs] {
      CPingProgressDlg* d = VisibleProgressDialog();
      if (!d) return;
      if (!seen) clock.start();
      seen = true;
      if (clock.elapsed() > limitMs) {
        forced = true;
        d->StopButton()->click();
      }
    });
    timer.start();
  }
};

// Answers each message box as a user would, after checking that the tick
// still runs while it is up: it hands the tick an "activate" command, which
// only a running tick takes.
struct BoxWatch {
  QTimer timer;
  QElapsedTimer since;
  bool commandGiven = false;
  int boxes = 0;
  int tickRanDuringBox = 0;
  std::vector<QString> texts;
  BoxWatch() {
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      if (!commandGiven) {
        g_pendingCommand = "activate";
        commandGiven = true;
        since.start();
        return;
      }
      const bool taken = g_pendingCommand.empty();
      if (!taken && since.elapsed() < 2000) return;
      tickRanDuringBox += taken ? 1 : 0;
      ++boxes;
      texts.push_back(box->text());
      g_pendingCommand.clear();
      commandGiven = false;
      box->accept();
    });
    timer.start();
  }
};

}  // namespace

// "GetListOnStartup" 2 and 3 ping at the first tick; the fetch that the tick
// ends pings what arrived. In every case the dialog runs outside the tick, so
// the tick keeps timing out the silent server and the pass ends by itself.
TEST(TickDialogs, PingPassesFromTheTickTimeOutASilentServer) {
  struct Case {
    const char* name;
    int getListOnStartup;  // 0: fetch from a master that stops after its first batch
  } cases[] = {{"start-up, all servers", 2}, {"start-up, shown servers", 3}, {"after a fetch", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataHome home(kRunBeforeIni);
    ScriptedPrompt prompt;
    ScriptedResolver resolver;
    QtEventLoop fakes;
    FakeGameServer silent(fakes);
    silent.behaviour.hold = true;  // asked, never answers
    FakeGameServer unlisted(fakes);
    FakeMaster master(fakes, {silent.Address(), unlisted.Address()}, 1);
    master.SetMode(FakeMaster::Mode::StopAfterFirstBatch);

    CMainDlg dlg(LoopbackOptions(&prompt, resolver)  /* no progress runner: the real dialog */);
    CSettingsRecord& s = *dlg.Settings();
    s.m_TimeoutAll = 400;
    s.m_GetListOnStartup = c.getListOnStartup;
    s.m_MasterManual = 1;
    s.m_MasterIP = "127.0.0.1";
    s.m_MasterPort = master.Port();
    if (c.getListOnStartup != 0) dlg.Manager()->AddServer("127.0.0.1", silent.Port(), kLoopback, true);
    dlg.show();
    DialogWatch watch(6000);

    if (c.getListOnStartup == 0) {
      ASSERT_TRUE(WaitUntil([&] { return dlg.Tick()->startupState == 2; }, 3000));
      dlg.RunCommand(Cmd::GetList);
      ASSERT_TRUE(WaitUntil([&] { return dlg.Manager()->ReceivedCount() >= 1; }, 5000)) << "first batch";
      dlg.RunCommand(Cmd::Stop);  // the tick ends the fetch at its next time-out
    }
    ASSERT_TRUE(WaitUntil([&] { return watch.seen; }, 6000)) << "the progress dialog came up";
    ASSERT_TRUE(WaitUntil([&] { return !VisibleProgressDialog() && dlg.Manager()->GetState() == Ready; }, 12000));
    EXPECT_FALSE(watch.forced) << "the pass stood still until Stop was pressed";
    const ServerRecord* r = g_serverTable->Find(kLoopback, silent.Port());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status, ServerStatus::kTimedOut);
    EXPECT_GE(silent.Requests().size(), 1u);
    EXPECT_TRUE(dlg.close());
  }
}

// Message boxes that the tick or a socket callback asks for wait until the
// handler has returned, so the tick runs on while they are up: the master's
// time-out message and the one for a bad link, as real message boxes.
TEST(TickDialogs, MessageBoxesFromTheTickLeaveItRunning) {
  DataHome home(kRunBeforeIni);
  ScriptedResolver resolver;
  QtEventLoop fakes;
  FakeMaster master(fakes, {{kLoopback, 27015}}, 1);
  master.SetMode(FakeMaster::Mode::Silent);

  CMainDlg::Options o;
  o.resolver = &resolver;
  o.localAddr = kLoopback;
  CMainDlg dlg(o);  // real message boxes
  CSettingsRecord& s = *dlg.Settings();
  s.m_MasterManual = 1;
  s.m_MasterIP = "127.0.0.1";
  s.m_MasterPort = master.Port();
  s.m_TimeoutListfetch = 50;
  dlg.show();
  BoxWatch watch;
  ASSERT_TRUE(WaitUntil([&] { return dlg.Tick()->startupState == 2; }, 3000));
  dlg.RunCommand(Cmd::GetList);
  ASSERT_TRUE(WaitUntil([&] { return watch.boxes >= 1; }, 10000)) << "the fetch timed out";
  EXPECT_TRUE(watch.texts.back().startsWith("Listfetch timed out")) << watch.texts.back().toStdString();

  g_pendingCommand = "pw@not a host";
  ASSERT_TRUE(WaitUntil([&] { return watch.boxes >= 2; }, 5000));
  EXPECT_EQ(watch.texts.back(), "Got invalid IP address / host name by URL parameter!");
  EXPECT_EQ(watch.tickRanDuringBox, 2) << "the tick stood still while a box was up";
  EXPECT_TRUE(dlg.close());
}

// Ctrl+L without a route: one box says why the request could not be sent,
// then one that the fetch timed out. The resends between them open none (each
// used to open a box inside the one before).
TEST(TickDialogs, AFetchWithoutARouteShowsOneErrorBox) {
  DataHome home(kRunBeforeIni);
  ScriptedResolver resolver;
  CMainDlg::Options o;
  o.resolver = &resolver;
  o.localAddr = kLoopback;
  std::unique_ptr<CMainDlg> dlg;
  {
    RoutelessNetwork routeless;
    if (!routeless.Entered()) GTEST_SKIP() << "no network namespace here";
    dlg = std::make_unique<CMainDlg>(o);  // real message boxes
  }
  CSettingsRecord& s = *dlg->Settings();
  s.m_MasterManual = 1;
  s.m_MasterIP = "127.0.0.1";
  s.m_MasterPort = 27010;
  s.m_TimeoutListfetch = 50;
  dlg->show();
  BoxWatch watch;
  ASSERT_TRUE(WaitUntil([&] { return dlg->Tick()->startupState == 2; }, 3000));
  dlg->RunCommand(Cmd::GetList);
  ASSERT_TRUE(WaitUntil([&] { return dlg->Manager()->GetState() == Ready && !QApplication::activeModalWidget(); },
                        10000));
  // The time-out's box comes up inside the first one, and is answered first.
  std::vector<std::string> texts;
  for (const QString& t : watch.texts) texts.push_back(t.toStdString());
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"Error: CSocket: SendTo 101 (Network is unreachable)\n",
                                             CMasterSocket::kTimeoutMessage}));
  EXPECT_TRUE(dlg->close());
}

// A quit while the first start's About window is up ends the chain of
// start-up dialogs: About closes, no question or options window follows, and
// the window ends as a normal quit does, with the settings saved. SIGTERM and
// SIGINT ask through RequestQuit; the session's end reaches the application
// as a quit event, which closes the windows.
TEST(TickDialogs, QuitWhileTheFirstStartAboutIsUpEndsTheChain) {
  const struct {
    const char* name;
    std::function<void(CMainDlg&)> quit;
  } cases[] = {
      {"SIGTERM", [](CMainDlg& dlg) { dlg.RequestQuit(); }},
      {"close box", [](CMainDlg& dlg) { dlg.close(); }},
      {"session end",
       [](CMainDlg&) {
         QEvent quit(QEvent::Quit);
         QCoreApplication::sendEvent(qApp, &quit);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataHome home;  // no orv.ini: a first start
    ScriptedPrompt prompt;
    ScriptedResolver resolver;
    CMainDlg::Options options = LoopbackOptions(&prompt, resolver);
    options.showAbout = nullptr;  // the real About window, modal over the real timer
    int optionsOpened = 0;
    options.showOptions = [&](int) {
      ++optionsOpened;
      return false;
    };
    auto* dlg = new CMainDlg(options);
    bool aboutSeen = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (aboutSeen || !modal || !modal->windowTitle().startsWith("About Orvane")) return;
      aboutSeen = true;
      c.quit(*dlg);
    });
    watch.start();
    dlg->show();
    ASSERT_TRUE(WaitUntil([&] { return dlg->ShutdownDone(); }, 10000)) << "the quit was lost in the chain";
    watch.stop();
    EXPECT_TRUE(aboutSeen);
    EXPECT_EQ(optionsOpened, 0);
    for (const ScriptedPrompt::Shown& s : prompt.shown) EXPECT_NE(s.caption, "Game detection") << s.text;
    delete dlg;
    std::string ini;
    ASSERT_TRUE(ReadWholeFile(home.File("orv.ini"), ini)) << "settings saved as on a normal quit";
    EXPECT_NE(ini.find("WindowPos_cx="), std::string::npos);
  }
}

// After a ping pass the keyboard is back where it was (the server list of the
// main window), not on the hidden "Pinging...." dialog.
TEST(TickDialogs, APingPassGivesTheFocusBack) {
  DataHome home(kRunBeforeIni);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  QtEventLoop fakes;
  FakeGameServer server(fakes);
  server.behaviour.hold = true;  // the pass lasts until it times out
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  dlg.Settings()->m_TimeoutAll = 400;
  dlg.Manager()->AddServer("127.0.0.1", server.Port(), kLoopback, true);
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.Tick()->startupState == 2; }, 3000));
  dlg.activateWindow();
  dlg.ServerList()->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == dlg.ServerList(); }, 3000));

  DialogWatch watch(6000);
  dlg.RunCommand(Cmd::PingAll);
  ASSERT_TRUE(WaitUntil([&] { return watch.seen; }, 6000)) << "the progress dialog came up";
  ASSERT_TRUE(WaitUntil([&] { return !VisibleProgressDialog() && dlg.Manager()->GetState() == Ready; }, 12000));
  EXPECT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == dlg.ServerList(); }, 3000))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->window()->windowTitle().toStdString() : "none");
  EXPECT_EQ(QApplication::activeWindow(), &dlg);
  EXPECT_TRUE(dlg.close());
}

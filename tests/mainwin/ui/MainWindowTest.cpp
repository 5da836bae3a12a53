// The main window as a user meets it: keys, quitting, links, list commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/PendingCommand.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/AtomicFile.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"

namespace {

const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);

// A scratch data folder; not a first start, so nothing is asked.
struct DataHome {
  TempDir dir;
  DataHome() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    AtomicFile::Save(dir.Path() + "/orv.ini", "[orv]\nORV_Version=16843011\nAutoPing=0\n");
  }
  ~DataHome() { unsetenv("ORV_HOME"); }
};

struct CountingProgress final : PingProgressRunner {
  int runs = 0;
  void RunModal(PingProgress&) override { ++runs; }
  void End() override {}
};

CMainDlg::Options QuietOptions(ScriptedPrompt& prompt, ScriptedResolver& resolver) {
  CMainDlg::Options o;
  o.prompt = &prompt;
  o.resolver = &resolver;
  o.localAddr = kLoopback;
  return o;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace

// Alt+P pings all servers; the Ping menu opens with its own key, Alt+I.
TEST(MainWindow, AltPPingsAndThePingMenuHasItsOwnKey) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CountingProgress progress;
  auto options = QuietOptions(prompt, resolver);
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

// A quit by hand asks before a list the start could not read, or one that
// holds servers, is replaced by what the list holds now, with No as the
// default: Return keeps the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/MainTick.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/AtomicFile.h"
#include "platform/Prompt.h"
#include "platform/ui/QtEventLoop.h"
#include "support/FakeMaster.h"
#include "support/ListFileBuilder.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {

std::string Read(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

// Answers the boxes and dialogs that come up with Esc, but for the one
// left open for the test.
struct BoxWatch {
  QString keepOpen;
  QTimer timer;
  BoxWatch() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w->windowTitle() == keepOpen) return;
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    timer.start(10);
  }
  bool Open(const QString& title) const {
    QWidget* w = QApplication::activeModalWidget();
    return w && w->windowTitle() == title;
  }
};

}  // namespace

// A quit by hand asks before a list that could not be read completely is
// replaced; Return on that question keeps the file.
TEST(QuitQuestions, ReturnOnTheUnreadListQuestionKeepsTheFile) {
  DataHome home;
  const std::string list = home.File("damaged.cfg");
  const std::string bytes = std::string("ORVV\x06\x05\x00\x00\x00", 9) + "\x7F\x00";
  ASSERT_TRUE(AtomicFile::Save(list, bytes));
  ASSERT_TRUE(AtomicFile::Save(home.File("orv.ini"), kRunBeforeIni + "LastFiles00=" + list + "\n"));
  BoxWatch boxes;  // the start's report is answered with Esc
  boxes.keepOpen = "Confirm saving";
  bool asked = false;
  QTimer returnKey;
  QObject::connect(&returnKey, &QTimer::timeout, [&] {
    if (!boxes.Open("Confirm saving")) return;
    asked = true;
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
  });
  returnKey.start(10);
  ScriptedResolver resolver;
  {
    CMainDlg dlg(LoopbackOptions(nullptr, resolver));
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return !QApplication::activeModalWidget(); }, 5000));
    dlg.close();
    ASSERT_TRUE(WaitUntil([&] { return dlg.ShutdownDone(); }, 5000));
  }
  EXPECT_TRUE(asked);
  EXPECT_EQ(Read(list), bytes);
}

// A fetch from a master that never answers leaves the list empty; Return on
// the quit's question whether the empty list replaces the saved one keeps it.
TEST(QuitQuestions, ReturnOnTheEmptyListQuestionKeepsTheFile) {
  DataHome home;
  const std::string list = home.File("servers.cfg");
  ListFileBuilder file;
  file.bytes = "ORVV";
  file.U8(6).U32(2).Record6(5, 27015, 0, 0x80, "first", "").Record6(6, 27015, 0, 0x80, "second \xE9", "");
  ASSERT_TRUE(AtomicFile::Save(list, file.bytes));
  ASSERT_TRUE(AtomicFile::Save(home.File("orv.ini"), kRunBeforeIni + "LastFiles00=" + list + "\n"));
  QtEventLoop fakes;
  FakeMaster master(fakes, {{PackIPv4(127, 0, 0, 1), 27015}}, 1);
  master.SetMode(FakeMaster::Mode::Silent);
  BoxWatch boxes;  // the fetch's time-out message is answered with Esc
  boxes.keepOpen = "Confirm saving";
  int asked = 0;
  QTimer returnKey;
  QObject::connect(&returnKey, &QTimer::timeout, [&] {
    if (!boxes.Open("Confirm saving")) return;
    ++asked;
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
  });
  returnKey.start(10);
  ScriptedResolver resolver;
  {
    CMainDlg dlg(LoopbackOptions(nullptr, resolver));
    CSettingsRecord& s = *dlg.Settings();
    s.m_MasterManual = 1;
    s.m_MasterIP = "127.0.0.1";
    s.m_MasterPort = master.Port();
    s.m_TimeoutListfetch = 50;
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return dlg.Tick()->startupState == 2; }, 5000));
    ASSERT_EQ(g_serverTable->Count(), 2);
    dlg.RunCommand(Cmd::GetList);
    ASSERT_TRUE(WaitUntil([&] { return dlg.Manager()->GetState() == Ready && master.Requests().size() == 6; }, 5000));
    EXPECT_EQ(g_serverTable->Count(), 0);
    dlg.close();
    ASSERT_TRUE(WaitUntil([&] { return dlg.ShutdownDone(); }, 5000));
  }
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Read(list), file.bytes);
}

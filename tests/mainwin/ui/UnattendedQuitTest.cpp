// A quit by signal (a logout, `kill`, Ctrl+C, a closed terminal) has nobody
// to answer a box: with files
// the start could not use, the program still ends at once, shows nothing,
// and leaves each file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <utility>

#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/QuitSignals.h"
#include "platform/AtomicFile.h"
#include "platform/Prompt.h"
#include "support/FifoGuard.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {

// A player database the start cannot load (a version it does not know).
const std::string kUnloadableDatabase = std::string("ORV wonID DB\x04\x00\x00\x00", 16);

bool IsFifo(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

std::string Read(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

// Answers the start's boxes and dialogs with Esc, but for the one left open:
// when that is up (inside its own loop), `whenOpen` runs. Once `answering`
// is false every box that comes up is a fault: it is noted and closed, so
// the test ends.
struct BoxWatch {
  bool answering = true;
  QString keepOpen;
  std::function<void()> whenOpen;
  std::vector<std::string> seen, shownAfter;
  QTimer timer;
  BoxWatch() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      const std::string title = w->windowTitle().toStdString();
      if (seen.empty() || seen.back() != title) seen.push_back(title);
      if (answering && w->windowTitle() == keepOpen) {
        if (whenOpen) std::exchange(whenOpen, nullptr)();
        return;
      }
      if (!answering) {
        auto* box = qobject_cast<QMessageBox*>(w);
        shownAfter.push_back(title + ": " + (box ? box->text().toStdString() : ""));
      }
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
      else w->close();
    });
    timer.start(10);
  }
};

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += "[" + x + "] ";
  return s;
}

}  // namespace

TEST(UnattendedQuit, ASignalEndsAtOnceAndLeavesUnreadFilesAlone) {
  enum Damage { FifoSettings, FifoList, UnloadableDatabase };
  for (int quitSignal : {SIGTERM, SIGINT, SIGHUP}) {
    for (Damage damage : {FifoSettings, FifoList, UnloadableDatabase}) {
      for (bool dialogOpen : {true, false}) {
        SCOPED_TRACE(std::string(sigabbrev_np(quitSignal)) + " " + std::to_string(damage) +
                     (dialogOpen ? " with \"Game detection\" open" : " with no dialog open"));
        // As from a terminal: the signal at its default, not ignored.
        std::signal(quitSignal, SIG_DFL);
        DataHome home;  // a first start of this version: About, then "Game detection"
        const std::string ini = home.File("orv.ini"), list = home.File("orvslist1.cfg"),
                          db = home.File("wonID_db1.wdb");
        std::unique_ptr<FifoGuard> fifo;
        if (damage == FifoSettings) fifo = std::make_unique<FifoGuard>(ini);
        if (damage == FifoList) {
          fifo = std::make_unique<FifoGuard>(list);
          ASSERT_TRUE(AtomicFile::Save(ini, "[orv]\nAutoPing=0\nLastFiles00=" + list + "\n"));
        }
        if (damage == UnloadableDatabase) std::ofstream(db, std::ios::binary) << kUnloadableDatabase;
        ASSERT_TRUE(!fifo || fifo->Made());

        BoxWatch boxes;
        boxes.keepOpen = dialogOpen ? "Game detection" : "";
        ScriptedResolver resolver;
        CMainDlg::Options o = LoopbackOptions(nullptr, resolver);  // real boxes
        o.showAbout = nullptr;
        auto run = [&] {
          CMainDlg dlg(o);
          CQuitSignals quit(dlg);
          dlg.show();
          QElapsedTimer t;
          auto signal = [&] {
            boxes.answering = false;
            t.start();
            std::raise(quitSignal);
          };
          if (dialogOpen) {
            boxes.whenOpen = signal;
          } else {
            WaitUntil([] { return false; }, 2000);  // the start's chain runs and ends
            ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << Joined(boxes.seen);
            signal();
          }
          EXPECT_TRUE(WaitUntil([&] { return dlg.ShutdownDone(); }, 10000)) << Joined(boxes.seen);
          ASSERT_TRUE(t.isValid()) << "never signalled: " << Joined(boxes.seen);
          EXPECT_LT(t.elapsed(), 2000);
        };
        if (fifo) {
          ASSERT_TRUE(fifo->FinishesHere(run)) << "a read waited for a writer";
        } else {
          run();
        }
        EXPECT_TRUE(boxes.shownAfter.empty()) << Joined(boxes.shownAfter);
        switch (damage) {
          case FifoSettings: EXPECT_TRUE(IsFifo(ini)); break;
          case FifoList: EXPECT_TRUE(IsFifo(list)); break;
          case UnloadableDatabase: EXPECT_EQ(Read(db), kUnloadableDatabase); break;
        }
      }
    }
  }
}

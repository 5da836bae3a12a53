// The main window's web pieces with the real window: the version check
// against a loopback HTTP server and its message box, the start-up notice
// from the rcon socket, the About window, the Help links and the banner.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <fstream>

#include "controls/WebView.h"
#include "core/ServerManager.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/AboutDlg.h"
#include "mainwin/ui/MainDlg.h"
#include "mainwin/VersionCheck.h"
#include "mainwin/ui/MainWebParts.h"
#include "platform/AtomicFile.h"
#include "core/SettingsRecord.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "rcon/RconSession.h"
#include "support/HttpTestServer.h"
#include "support/RecordingUrlOpener.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/ScreenOfSize.h"
#include "support/ui/WaitUntil.h"

namespace {

// A label shows its whole text, wrapped at its width where it wraps, and
// what the box does not show of the label is a scroll away.
bool TextReachable(QWidget* box, QLabel* label, QScrollArea* scroll) {
  if (label->minimumSizeHint().width() > label->width()) return false;  // a run cut at the side
  const int needHeight = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
  if (needHeight > label->height()) return false;
  if (scroll) {
    const QSize seen = scroll->viewport()->size() +
                       QSize(scroll->horizontalScrollBar()->maximum(), scroll->verticalScrollBar()->maximum());
    return seen.width() >= label->width() && seen.height() >= label->height();
  }
  return box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size()));
}

// Answers every message box with OK and notes what it showed.
struct BoxAnswerer {
  QTimer timer;
  struct Box {
    QString title, text;
    Qt::TextFormat format;
    QRect frame, available;  // the box's outline and its screen's free area
    QString shown;           // what its text label holds
    int scrollRange = 0;     // how far the text scrolls down (0: it does not)
    int scrollAcross = 0;    // how far it scrolls across
    bool reachable = false;  // every part of the text is shown or a scroll away
    bool wraps = false;      // its text breaks into lines at the label's width
    int linesHeight = 0;     // the height of its text's lines at the label's width
  };
  std::vector<Box> boxes;
  // The box and the places of its outline, text and scroll area at the last
  // tick: a box is read once they stayed the same for a tick (its scroll area
  // settles a few events after the box is shown).
  QWidget* last = nullptr;
  std::vector<QRect> lastPlaces;
  BoxAnswerer() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      std::vector<QRect> places{box->frameGeometry()};
      for (const QWidget* w : box->findChildren<QWidget*>()) places.push_back(w->geometry());
      if (box != last || places != lastPlaces) {
        last = box;
        lastPlaces = std::move(places);
        return;
      }
      Box b{box->windowTitle(), box->text(), box->textFormat(), box->frameGeometry(),
            box->screen()->availableGeometry(), {}, 0};
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      if (label) b.shown = label->text();
      auto* scroll = box->findChild<QScrollArea*>();
      if (scroll) {
        b.scrollRange = scroll->verticalScrollBar()->maximum();
        b.scrollAcross = scroll->horizontalScrollBar()->maximum();
      }
      b.reachable = label && TextReachable(box, label, scroll);
      b.wraps = label && label->wordWrap();
      if (label) b.linesHeight = label->heightForWidth(label->width());
      boxes.push_back(b);
      box->accept();
    });
    timer.start();
  }
};

// Closes an About window when it comes up and notes its title and page.
struct AboutWatch {
  QTimer timer;
  int opened = 0;
  QString title, page;
  AboutWatch() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* dlg = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible()) return;
      ++opened;
      title = dlg->windowTitle();
      page = dlg->Browser()->toPlainText();
      dlg->accept();
    });
    timer.start();
  }
};

class MainWebPartsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("no_proxy", "127.0.0.1,localhost", 1); }
  ScriptedResolver resolver;
};

TEST_F(MainWebPartsTest, VersionReplyNok0ShowsPlainTextThenEndsWithSettingsSaved) {
  TempDir serverDir;
  HttpTestServer server{serverDir.Path()};
  ASSERT_TRUE(server.Running());
  server.Set("/orv/V0_40.txt", {.body = "ORVVER:nok0 <b>This version</b> is blocked", .redirect = ""});
  DataHome home(kRunBeforeIni + "VersionCheckURL=" + server.Url("/orv/%s.txt") + "\n");
  BoxAnswerer answerer;
  auto* dlg = new CMainDlg(LoopbackOptions(nullptr, resolver));
  dlg->show();
  EXPECT_TRUE(WaitUntil([&] { return dlg->ShutdownDone(); }, 15000));
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(answerer.boxes[0].title, "ORV notification");
  EXPECT_EQ(answerer.boxes[0].text, "<b>This version</b> is blocked");
  EXPECT_EQ(answerer.boxes[0].format, Qt::PlainText);
  delete dlg;
  std::string ini;
  ASSERT_TRUE(ReadWholeFile(home.File("orv.ini"), ini));
  EXPECT_NE(ini.find("WindowPos_cx="), std::string::npos);
  EXPECT_NE(ini.find("VersionCheckURL=" + server.Url("/orv/%s.txt")), std::string::npos);
  EXPECT_NE(server.Log().find("/orv/V0_40.txt ORV"), std::string::npos);
}

// A long notice (the text comes from a web server) is shown whole in a box
// that stays on the screen (800x600 here): it takes the screen's room before
// it scrolls, down for lines, across only for a run that cannot be wrapped;
// words wrap at the box's width.
TEST_F(MainWebPartsTest, LongVersionNoticesAreReadWholeInABoxThatFitsTheScreen) {
  if (!OnScreenOfSize(800, 600)) return;
  TempDir serverDir;
  HttpTestServer server{serverDir.Path()};
  ASSERT_TRUE(server.Running());
  std::string lines, words;
  for (int i = 0; lines.size() < kVersionMessageMax; ++i) lines += "Line " + std::to_string(i) + " of the notice.\n";
  lines.resize(kVersionMessageMax);
  for (int i = 0; words.size() < kVersionMessageMax; ++i) words += "word" + std::to_string(i % 10) + " ";
  words.resize(kVersionMessageMax);
  const struct {
    const char* what;
    std::string notice;
    bool wide;   // its lines are wider than the screen
    bool words;  // they break between words
  } cases[] = {
      {"short lines", lines, false, true},
      {"words", words, true, true},
      {"one run", std::string(kVersionMessageMax, 'x'), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.Set("/V0_40.txt", {.body = "ORVVER:nok1 " + c.notice + "beyond the cap", .redirect = ""});
    DataHome home(kRunBeforeIni + "VersionCheckURL=" + server.Url("/%s.txt") + "\n");
    BoxAnswerer answerer;
    CMainDlg dlg(LoopbackOptions(nullptr, resolver));
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return !answerer.boxes.empty(); }, 15000));
    const auto& box = answerer.boxes[0];
    EXPECT_EQ(box.shown, QString::fromStdString(c.notice));
    EXPECT_TRUE(box.available.contains(box.frame)) << box.frame.width() << "x" << box.frame.height();
    EXPECT_TRUE(box.reachable);
    const int slack = 40;  // the frame and the screen's edges
    if (c.wide || box.scrollAcross > 0) {
      EXPECT_GE(box.frame.width(), box.available.width() - slack);
    }
    if (box.scrollRange > 0) {
      EXPECT_GE(box.frame.height(), box.available.height() - slack);
    }
    if (c.words) {
      EXPECT_EQ(box.scrollAcross, 0);
      if (c.wide) {
        // Wrapped, the lines take the screen's height, up to all of it.
        EXPECT_TRUE(box.wraps);
        EXPECT_GE(box.frame.height(), std::min(box.linesHeight, box.available.height() - slack))
            << box.frame.width() << "x" << box.frame.height();
      }
    }
    dlg.close();
  }
}

TEST_F(MainWebPartsTest, VersionReplyNok1ShowsOnceAndTheProgramRunsOn) {
  TempDir serverDir;
  HttpTestServer server{serverDir.Path()};
  ASSERT_TRUE(server.Running());
  server.Set("/V0_40.txt", {.body = "ORVVER:nok1 A newer version is out", .redirect = ""});
  DataHome home(kRunBeforeIni + "VersionCheckURL=" + server.Url("/%s.txt") + "\n");
  BoxAnswerer answerer;
  CMainDlg dlg(LoopbackOptions(nullptr, resolver));
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return !answerer.boxes.empty(); }, 15000));
  WaitUntil([] { return false; }, 500);
  ASSERT_EQ(answerer.boxes.size(), 1u);
  EXPECT_EQ(answerer.boxes[0].text, "A newer version is out");
  EXPECT_FALSE(dlg.ShutdownDone());
  EXPECT_EQ(dlg.Web()->VersionCheck().ReplyCode(), kReplyDone);
}

TEST_F(MainWebPartsTest, StartupNoticeLeavesFromTheRconSocket) {
  DatagramSocket listener;
  ASSERT_TRUE(listener.Open(0, PackIPv4(127, 0, 0, 1)));
  DataHome home(kRunBeforeIni + "ORV_MasterS_IP=127.0.0.1\nORV_MasterS_Port=" +
                std::to_string(listener.LocalPort()) + "\n");
  CMainDlg dlg(TimerlessOptions(nullptr, resolver));
  char buf[64];
  Endpoint from;
  long n = -1;
  WaitUntil([&] { return (n = listener.RecvFrom(buf, sizeof buf, from)) > 0; }, 5000);
  ASSERT_EQ(n, 15);
  EXPECT_EQ(std::string(buf, 15), "orvstart--V0_40");
  EXPECT_EQ(from.port, dlg.Rcon()->Session().Socket().LocalPort());
  for (int i = 0; i < 5; ++i) dlg.VersionCheckTick();
  QApplication::processEvents();
  EXPECT_LT(listener.RecvFrom(buf, sizeof buf, from), 0) << "sent once";
}

TEST_F(MainWebPartsTest, AboutShowsItsPageOnlyWhenReady) {
  TempDir emptyInstall;
  struct Case {
    const char* name;
    std::string setupIni;  // ORV_SETUP.INI ("" = none)
    std::vector<const char*> pageHas;
  } cases[] = {
      // The country data is credited as its downloaded table names itself.
      {"shipped page", "", {"Orvane V0.40", "IPFire Location database", "CC BY-SA 4.0"}},
      {"install folder without the page", "[orv]\nInstallPath=" + emptyInstall.Path() + "\n", {"page not found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataHome home(kRunBeforeIni);
    if (!c.setupIni.empty()) AtomicFile::Save(home.File("ORV_SETUP.INI"), c.setupIni);
    CMainDlg::Options options = TimerlessOptions(nullptr, resolver);
    options.showAbout = nullptr;
    CMainDlg dlg(options);
    AboutWatch watch;
    dlg.RunCommand(Cmd::About);
    EXPECT_EQ(watch.opened, 1);
    EXPECT_EQ(watch.title, "About Orvane  - V0.40");
    for (const char* has : c.pageHas) EXPECT_TRUE(watch.page.contains(has)) << has << ": " << watch.page.toStdString();

    dlg.Manager()->SetState(PingingAll);
    dlg.RunCommand(Cmd::About);
    dlg.ShowAbout();  // the tick's first-start About
    EXPECT_EQ(watch.opened, 1) << "nothing during a ping pass";
    dlg.Manager()->SetState(Ready);
  }
}

TEST_F(MainWebPartsTest, LinkCommandsOpenTheirAddressesAndEmptyOnesAreGreyed) {
  DataHome home(kRunBeforeIni +
                "HelpURL=http://127.0.0.1/help\nPartner2URL=http://127.0.0.1/two\nPartner2Name=Second\n");
  RecordingUrlOpener opener;
  CMainDlg::Options options = TimerlessOptions(nullptr, resolver);
  options.urlOpener = &opener;
  CMainDlg dlg(options);
  CommandStateTable table;
  dlg.Manager()->UpdateMenuAndToolbar(table, 0, false, true);
  dlg.ApplyCommandStates(table);
  EXPECT_TRUE(dlg.Action(57670)->isEnabled());
  EXPECT_FALSE(dlg.Action(32986)->isEnabled());
  EXPECT_FALSE(dlg.Action(2084)->isEnabled());
  EXPECT_EQ(dlg.Action(35016)->text(), "Second");
  EXPECT_EQ(dlg.Action(35015)->text(), "Partner 1");
  for (int id : kLinkCommands) dlg.RunCommand(id);
  ASSERT_EQ(opener.requests.size(), 2u);
  EXPECT_EQ(opener.requests[0].text, "http://127.0.0.1/help");
  EXPECT_EQ(opener.requests[1].text, "http://127.0.0.1/two");
}

TEST_F(MainWebPartsTest, BannerFollowsAnAddressReloadAndStop) {
  TempDir pages;
  const std::string first = pages.Path() + "/banner.html", second = pages.Path() + "/other.html";
  std::ofstream(first) << "<p>first banner</p>";
  std::ofstream(second) << "<p>other banner</p>";
  {
    DataHome home(kRunBeforeIni);
    CMainDlg dlg(TimerlessOptions(nullptr, resolver));
    EXPECT_FALSE(dlg.Web()->Banner()->isVisibleTo(&dlg)) << "no address, no banner";
  }
  DataHome home(kRunBeforeIni + "BannerURL=" + first + "\n");
  CMainDlg dlg(TimerlessOptions(nullptr, resolver));
  CWebView* banner = dlg.Web()->Banner();
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->isVisibleTo(&dlg));
  EXPECT_EQ(banner->size(), QSize(470, 62));
  EXPECT_TRUE(banner->toPlainText().contains("first banner"));
  std::ofstream(first) << "<p>changed banner</p>";
  dlg.SetBannerText("r");
  EXPECT_TRUE(banner->toPlainText().contains("changed banner"));
  dlg.SetBannerText("");
  EXPECT_TRUE(banner->toPlainText().contains("changed banner"));
  EXPECT_EQ(banner->GetText(), first);
  dlg.SetBannerText(second);
  EXPECT_EQ(banner->GetText(), second);
  EXPECT_TRUE(banner->toPlainText().contains("other banner"));
  // "adtimer" is written but not read back: the tick never refreshes.
  dlg.Settings()->m_adtimer = 0;
  for (int i = 0; i < 3; ++i) dlg.BannerTick();
  EXPECT_EQ(dlg.Web()->BannerTimer().clock, 0);
}

}  // namespace

// The main window's views as a user switches them: View all, the rcon-only
// window and back, the rcon section over an open session, the filter panel
// on a fake clock, the pin box, the tray and the minimum sizes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include "controls/ImageButton.h"
#include "controls/SortListCtrl.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "core/ui/FilterTreeView.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainLayout.h"
#include "mainwin/TrayIconPlan.h"
#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/TrayImages.h"
#include "players/BuddyList.h"
#include "players/ui/BuddyListDlg.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/ui/QtEventLoop.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "support/FakeRconServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"
#include "support/ui/WidgetInput.h"

namespace {

// Moves by hand; every reading also moves it by 1 ms, so the panel's
// blocking slide ends after 130 readings.
class SteppingClock final : public Clock {
 public:
  int64_t MonotonicMs() const override { return ++m_ms; }
  int64_t WallSeconds() const override { return 1'700'000'000; }
  void Advance(int64_t ms) { m_ms += ms; }

 private:
  mutable int64_t m_ms = 1'000'000;
};

struct FakeTray final : TrayIconSeam {
  bool succeed = true;
  bool shown = false;
  int adds = 0, removes = 0, modifies = 0;
  QString tip;
  bool Add(const QIcon&, const QString& t) override {
    ++adds;
    if (!succeed) return false;
    shown = true;
    tip = t;
    return true;
  }
  bool Remove() override {
    ++removes;
    shown = false;
    return true;
  }
  void Modify(const QIcon&, const QString& t) override {
    ++modifies;
    tip = t;
  }
};

struct ViewsWindow {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  SteppingClock clock;
  FakeTray tray;
  std::unique_ptr<CMainDlg> dlg;
  explicit ViewsWindow(bool timer = false) {
    CMainDlg::Options o = timer ? LoopbackOptions(&prompt, resolver) : TimerlessOptions(&prompt, resolver);
    o.panelClock = &clock;
    o.tray = &tray;
    dlg = std::make_unique<CMainDlg>(o);
    dlg->resize(1000, 700);
    dlg->show();
    if (!timer) dlg->LayOutForView();
  }
  int View() const { return dlg->Settings()->m_view; }
  QPoint Global(int x, int y) const { return dlg->ClientArea()->mapToGlobal(QPoint(x, y)); }
};

}  // namespace

// The rcon section's sheet (eight pages of widgets no one sees at start) is
// not made while the window is built: it comes once the window has painted.
// A window closed before then stores the section's settings as it read them.
TEST(MainViews, TheRconSheetComesAfterTheFirstPicture) {
  {
    DataHome home{kRunBeforeIni + "GetListOnStartup=0\nrcon_LogIP=127.0.0.9\nrcon_LogPort=27555\nrcon_savepass=0\n"};
    ScriptedPrompt prompt;
    ScriptedResolver resolver;
    CMainDlg dlg(TimerlessOptions(&prompt, resolver));
    EXPECT_FALSE(dlg.Rcon()->SheetMade());
    ASSERT_TRUE(dlg.close());
    std::string ini;
    ASSERT_TRUE(ReadWholeFile(home.File("orv.ini"), ini));
    for (const char* line : {"rcon_LogIP=127.0.0.9\n", "rcon_LogPort=27555\n", "rcon_savepass=0\n"})
      EXPECT_NE(ini.find(line), std::string::npos) << line;
  }
  ViewsWindow w;
  EXPECT_FALSE(w.dlg->Rcon()->SheetMade());
  ASSERT_TRUE(WaitUntil([&] { return w.dlg->Rcon()->SheetMade(); }, 3000));
  EXPECT_FALSE(w.dlg->Rcon()->Sheet()->isVisible());
  EXPECT_EQ(w.dlg->Rcon()->Sheet()->parentWidget(), w.dlg->ClientArea());
  ASSERT_TRUE(w.dlg->close());
}

TEST(MainViews, ViewAllStores184AndShowsEveryPane) {
  ViewsWindow w;
  w.dlg->Settings()->m_view = 0x08;
  w.dlg->RunCommand(32829);
  EXPECT_EQ(w.View(), 184);
  EXPECT_TRUE(w.dlg->Rcon()->Shown());
  EXPECT_TRUE(w.dlg->PlayerList()->isVisible());
  EXPECT_TRUE(w.dlg->RulesList()->isVisible());
  EXPECT_TRUE(w.dlg->Rcon()->Sheet()->isVisible());
  // The panes do not overlap: the sheet lies below the lists.
  const QRect list = w.dlg->ServerList()->geometry();
  EXPECT_GE(w.dlg->Rcon()->Sheet()->geometry().top(), list.bottom());
  EXPECT_LT(list.right(), w.dlg->PlayerList()->geometry().left());
  ASSERT_TRUE(w.dlg->close());
  std::string ini;
  ASSERT_TRUE(ReadWholeFile(w.home.File("orv.ini"), ini));
  EXPECT_NE(ini.find("view=184"), std::string::npos);
}

TEST(MainViews, RconOnlyWindowAndBack) {
  ViewsWindow w;
  w.dlg->Settings()->m_view = 0x18;
  w.dlg->setGeometry(50, 60, 1000, 700);
  w.dlg->RunCommand(32833);
  EXPECT_EQ(w.View(), 0x3A) << "the section came first, then the compact view";
  EXPECT_TRUE(w.dlg->CompactMode());
  EXPECT_FALSE(w.dlg->ServerList()->isVisible());
  EXPECT_FALSE(w.dlg->statusBar()->isVisible());
  EXPECT_FALSE(w.dlg->PlayerList()->isVisible());
  CRconSheet* sheet = w.dlg->Rcon()->Sheet();
  ASSERT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->pos(), QPoint(0, 0));
  EXPECT_EQ(w.dlg->Settings()->m_WindowPos_cx, 1000) << "placement stored on entering";
  EXPECT_EQ(w.dlg->Settings()->m_WindowPos_x, 50);
  // Compact: 255 pixels high at least; the resized window is the compact rectangle.
  EXPECT_EQ(w.dlg->minimumSize(), QSize(800, 255));
  w.dlg->resize(600, 200);
  EXPECT_EQ(w.dlg->size(), QSize(800, 255));
  EXPECT_EQ(w.dlg->CompactRect().Height(), 255);
  EXPECT_EQ(w.dlg->CompactRect().Width(), 800);

  w.dlg->RunCommand(32833);
  EXPECT_EQ(w.View(), 0x38);
  EXPECT_FALSE(w.dlg->CompactMode());
  EXPECT_TRUE(w.dlg->ServerList()->isVisible());
  EXPECT_TRUE(w.dlg->statusBar()->isVisible());
  EXPECT_TRUE(w.dlg->Rcon()->Shown());
  EXPECT_EQ(w.dlg->size(), QSize(1000, 700));
  EXPECT_EQ(w.dlg->minimumSize(), QSize(800, 520));
  w.dlg->resize(600, 300);
  EXPECT_EQ(w.dlg->size(), QSize(800, 520));

  // View all from the compact window leaves it first.
  w.dlg->RunCommand(32833);
  ASSERT_TRUE(w.dlg->CompactMode());
  w.dlg->RunCommand(32829);
  EXPECT_FALSE(w.dlg->CompactMode());
  EXPECT_EQ(w.View(), 0xB8);
  EXPECT_TRUE(w.dlg->ServerList()->isVisible());
  EXPECT_TRUE(w.dlg->PlayerList()->isVisible());
}

// The compact rectangle and always-on-top survive a restart; one stored off
// the screen comes back onto it.
TEST(MainViews, CompactRectangleIsKeptAndMovedOntoTheScreen) {
  DataHome home(kRunBeforeIni + "rcon_only_size_l=20000\nrcon_only_size_t=100\nrcon_only_size_r=20800\n"
                                "rcon_only_size_b=400\nrcon_allwaysOnTop=0\n");
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  FakeTray tray;
  CMainDlg::Options o = TimerlessOptions(&prompt, resolver);
  o.tray = &tray;
  CMainDlg dlg(o);
  dlg.show();
  dlg.LayOutForView();
  EXPECT_FALSE(dlg.AlwaysOnTop());
  dlg.RunCommand(32833);
  const QRect screen = dlg.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(dlg.geometry())) << "compact window off the screen";
  EXPECT_EQ(dlg.width(), 800);
  EXPECT_EQ(dlg.height(), 300);
  dlg.RunCommand(32985);
  EXPECT_TRUE(dlg.AlwaysOnTop());
  EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ASSERT_TRUE(dlg.close());
  std::string ini;
  ASSERT_TRUE(ReadWholeFile(home.File("orv.ini"), ini));
  EXPECT_NE(ini.find("rcon_only_size_r=" + std::to_string(dlg.CompactRect().right)), std::string::npos);
  EXPECT_NE(ini.find("rcon_allwaysOnTop=1"), std::string::npos);
}

TEST(MainViews, TogglingTheRconSectionKeepsTheSession) {
  ViewsWindow w;
  QtEventLoop serverLoop;
  FakeRconServer server{serverLoop, SystemClock::Instance(), "s3cret"};
  w.dlg->RunCommand(32834);
  ASSERT_TRUE(w.dlg->Rcon()->Shown());
  ServerRecord* r = w.dlg->Manager()->AddServer("127.0.0.1", server.Port(), PackIPv4(127, 0, 0, 1), true);
  ASSERT_NE(r, nullptr);
  w.dlg->ServerList()->SelectRow(w.dlg->Manager()->FindRecordRow(r), true);
  CRconSheet* sheet = w.dlg->Rcon()->Sheet();
  CRconGeneralPage& general = *sheet->GeneralPage();
  general.PasswordEdit()->setText("s3cret");
  general.ConnectButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return general.StatusLabel()->text() == "Connected and Ready"; }, 5000));
  sheet->setCurrentIndex(CRconSheet::Console);

  w.dlg->RunCommand(32834);
  EXPECT_FALSE(w.dlg->Rcon()->Shown());
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(w.View() & 0x22, 0);
  EXPECT_EQ(w.dlg->Rcon()->Session().State(), RconState::Ready) << "hiding the section ended the session";

  w.dlg->RunCommand(32805);
  EXPECT_TRUE(w.dlg->Rcon()->Shown());
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->currentIndex(), CRconSheet::Console) << "the last page is selected again";
  EXPECT_EQ(w.dlg->Rcon()->Session().State(), RconState::Ready);
  const size_t before = server.commands.size();
  w.dlg->Rcon()->Session().Send("status");
  EXPECT_TRUE(WaitUntil([&] { return server.commands.size() > before; }, 5000)) << "the session no longer sends";
  EXPECT_TRUE(w.dlg->close());
}

TEST(MainViews, FilterPanelOpensAfter300MsOnTheStripNot200) {
  ViewsWindow w;
  QWidget* tree = w.dlg->findChild<CFilterTreeView*>();
  ASSERT_NE(tree, nullptr);
  const int listLeft = w.dlg->ServerList()->x();
  const QPoint strip = w.Global(100, 40);  // on the "Filter" group
  w.dlg->AutoShowFilterPanel(strip);
  w.clock.Advance(200);
  w.dlg->AutoShowFilterPanel(strip);
  EXPECT_FALSE(w.dlg->FilterPanelShown()) << "opened after 200 ms";
  w.clock.Advance(100);
  w.dlg->AutoShowFilterPanel(strip);
  ASSERT_TRUE(w.dlg->FilterPanelShown());
  EXPECT_TRUE(tree->isVisible());
  EXPECT_EQ(tree->width(), kFilterGroupBox.w);
  EXPECT_EQ(w.dlg->ServerList()->x(), kFilterGroupBox.x + kFilterGroupBox.w + 5);

  // Away from the panel: it closes 600 ms later, not before.
  const QPoint away = w.Global(700, 300);
  w.dlg->AutoShowFilterPanel(away);
  w.clock.Advance(500);
  w.dlg->AutoShowFilterPanel(away);
  EXPECT_TRUE(w.dlg->FilterPanelShown());
  w.clock.Advance(200);
  w.dlg->AutoShowFilterPanel(away);
  EXPECT_FALSE(w.dlg->FilterPanelShown());
  EXPECT_FALSE(tree->isVisible());
  EXPECT_EQ(w.dlg->ServerList()->x(), listLeft);

  // The pin keeps it open: it opens at the next step and stays.
  auto* pin = qobject_cast<CImageButton*>(w.dlg->FiltersAlwaysBox());
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->GetCheck(), 0);
  pin->click();
  EXPECT_EQ(pin->GetCheck(), 1);
  EXPECT_EQ(w.View() & 0x100, 0x100);
  w.dlg->AutoShowFilterPanel(away);
  EXPECT_TRUE(w.dlg->FilterPanelShown());
  w.clock.Advance(5000);
  w.dlg->AutoShowFilterPanel(away);
  EXPECT_TRUE(w.dlg->FilterPanelShown());
  w.dlg->RunCommand(32952);  // the menu item unpins it again
  EXPECT_EQ(pin->GetCheck(), 0);
  EXPECT_EQ(w.View() & 0x100, 0);
}

TEST(MainViews, TrayShowsTheSelectedServersPlayers) {
  ViewsWindow w;
  ServerRecord r;
  r.info.hostName = "Loopback";
  r.players = 7;
  r.maxPlayers = 12;
  r.ping = 30;
  w.dlg->UpdateTrayIcon(&r);
  EXPECT_EQ(w.dlg->TrayPlan().leftImage, 0);
  EXPECT_EQ(w.dlg->TrayPlan().rightImage, 7);
  EXPECT_EQ(w.dlg->TrayTip(), "7 clients, 5 of 12 slots free of Loopback");
  r.ping = kNoPing;
  w.dlg->UpdateTrayIcon(&r);
  EXPECT_EQ(w.dlg->TrayPlan().leftImage, kTrayNoAnswerLeft);
  EXPECT_EQ(w.dlg->TrayPlan().rightImage, kTrayNoAnswerRight);
  // The no-answer halves are images of their own, not digits.
  for (int d = 0; d < 10; ++d) EXPECT_NE(TrayDigitImage(kTrayNoAnswerLeft, false), TrayDigitImage(d, false)) << d;
  EXPECT_NE(TrayDigitImage(kTrayNoAnswerLeft, true), TrayDigitImage(kTrayNoAnswerRight, true));
  w.dlg->UpdateTrayIcon(nullptr);
  EXPECT_TRUE(w.dlg->TrayTip().isEmpty());
}

TEST(MainViews, MinimisingGoesToTheTrayOnlyWhenTheTrayTakesTheIcon) {
  {
    ViewsWindow w;
    w.dlg->showMinimized();
    EXPECT_TRUE(w.dlg->InTray());
    EXPECT_TRUE(WaitUntil([&] { return !w.dlg->isVisible(); }, 2000)) << "still shown while in the tray";
    w.tray.onClick(TrayIconSeam::Click::Double);
    EXPECT_FALSE(w.dlg->InTray());
    EXPECT_FALSE(w.tray.shown);
    EXPECT_TRUE(w.dlg->isVisible());
    EXPECT_FALSE(w.dlg->isMinimized());
  }
  {
    ViewsWindow w;
    w.tray.succeed = false;
    w.dlg->showMinimized();
    QTest::qWait(20);
    EXPECT_EQ(w.tray.adds, 1);
    EXPECT_FALSE(w.dlg->InTray());
    EXPECT_TRUE(w.dlg->isVisible()) << "hidden without a tray icon to bring it back";
  }
}

TEST(MainViews, FilterControlsAreOffDuringTheFreeSlotWait) {
  ViewsWindow w;
  QWidget* tree = w.dlg->findChild<CFilterTreeView*>();
  w.dlg->SetFilterControlsEnabled(false);
  EXPECT_FALSE(tree->isEnabled());
  EXPECT_FALSE(w.dlg->FiltersAlwaysBox()->isEnabled());
  w.dlg->Manager()->SetState(WaitingFreeSlot);
  w.dlg->RunCommand(102);  // Stop
  EXPECT_EQ(w.dlg->Manager()->GetState(), Ready);
  EXPECT_TRUE(tree->isEnabled());
  EXPECT_TRUE(w.dlg->FiltersAlwaysBox()->isEnabled());
}

// The strips between the lists are dragged through the client area; the
// drop changes the stored pane sizes and the lists follow.
TEST(MainViews, DraggingTheStripsResizesTheLists) {
  ViewsWindow w;
  w.dlg->Settings()->m_view = 0x18;
  w.dlg->LayoutControls();
  QWidget* client = w.dlg->ClientArea();
  const int cxServer = w.dlg->Settings()->m_cx_server, cxPlayer = w.dlg->Settings()->m_cx_player;
  const LayoutRect pane = w.dlg->CurrentLayout().paneSplitter.hot;
  const QPoint onPane(pane.x + 1, pane.y + 50);
  EXPECT_EQ(client->cursor().shape(), Qt::ArrowCursor);
  input::Move(client, onPane, false);
  EXPECT_EQ(client->cursor().shape(), Qt::SizeHorCursor);
  input::Press(client, onPane);
  input::Move(client, onPane + QPoint(-30, 0));
  input::Move(client, onPane + QPoint(-60, 0));
  input::Release(client, onPane + QPoint(-60, 0));
  EXPECT_EQ(w.dlg->Settings()->m_cx_server, cxServer + 60);
  EXPECT_EQ(w.dlg->PlayerList()->width(), cxServer + 60);
  EXPECT_EQ(w.dlg->ServerList()->geometry().right() + 1, w.dlg->CurrentLayout().paneSplitter.bar.x);

  const LayoutRect between = w.dlg->CurrentLayout().listSplitter.hot;
  const QPoint onList(between.x + 20, between.y + 1);
  input::Move(client, onList, false);
  EXPECT_EQ(client->cursor().shape(), Qt::SizeVerCursor);
  input::Press(client, onList);
  input::Move(client, onList + QPoint(0, 40));
  input::Release(client, onList + QPoint(0, 40));
  EXPECT_EQ(w.dlg->Settings()->m_cx_player, cxPlayer + 40);
  EXPECT_EQ(w.dlg->PlayerList()->height(), cxPlayer + 40);

  // One list only: no up-down strip, the sideways one stays.
  w.dlg->RunCommand(32832);
  input::Move(client, onList, false);
  EXPECT_EQ(client->cursor().shape(), Qt::ArrowCursor);
}

// "View all" opens the buddy window beside the main window, which keeps the
// keyboard: the command came from it.
TEST(MainViews, ViewAllLeavesTheFocusWithTheMainWindow) {
  ProgramBuddyList buddies;
  ViewsWindow w;
  w.dlg->Settings()->m_view = 0x08;
  w.dlg->activateWindow();
  w.dlg->ServerList()->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == w.dlg->ServerList(); }, 3000));
  w.dlg->RunCommand(32829);
  ASSERT_TRUE(w.dlg->BuddyWindow());
  ASSERT_TRUE(WaitUntil([&] { return w.dlg->BuddyWindow()->isVisible(); }, 3000));
  QTest::qWait(100);  // any activation the new window asks for has arrived
  EXPECT_EQ(QApplication::activeWindow(), w.dlg.get());
  EXPECT_EQ(QApplication::focusWidget(), w.dlg->ServerList());
}

// The 3-pixel strips are taken 2 pixels beyond each side, also over the
// lists' edges; the layout's own rectangles stay 3 pixels. Presses go
// through the window as a user's do, so the lists under the edges are in
// the way unless the window takes those pixels.
TEST(MainViews, StripsAreTakenTwoPixelsBeyondEachSide) {
  ViewsWindow w;
  w.dlg->Settings()->m_view = 0x18;
  w.dlg->LayoutControls();
  QWidget* client = w.dlg->ClientArea();
  QWindow* window = w.dlg->windowHandle();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(w.dlg->CurrentLayout().paneSplitter.hot.w, 3);
  EXPECT_EQ(w.dlg->CurrentLayout().listSplitter.hot.h, 3);

  // `beyond`: pixels before the strip (negative) or after it (positive).
  const struct {
    const char* name;
    bool upright;
    int beyond;
    QPoint drag;
    bool taken;
    Qt::CursorShape shape;
  } cases[] = {
      {"2 px left of the sideways strip", true, -2, {-20, 0}, true, Qt::SizeHorCursor},
      {"2 px right of it", true, 2, {-20, 0}, true, Qt::SizeHorCursor},
      {"3 px left of it", true, -3, {-20, 0}, false, Qt::ArrowCursor},
      {"3 px right of it", true, 3, {-20, 0}, false, Qt::ArrowCursor},
      {"2 px above the strip between the lists", false, -2, {0, 10}, true, Qt::SizeVerCursor},
      {"2 px below it", false, 2, {0, 10}, true, Qt::SizeVerCursor},
      {"3 px above it", false, -3, {0, 10}, false, Qt::ArrowCursor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutRect strip =
        c.upright ? w.dlg->CurrentLayout().paneSplitter.hot : w.dlg->CurrentLayout().listSplitter.hot;
    const int across = c.beyond < 0 ? (c.upright ? strip.x : strip.y) + c.beyond
                                    : (c.upright ? strip.Right() : strip.Bottom()) - 1 + c.beyond;
    const QPoint point = c.upright ? QPoint(across, strip.y + 50) : QPoint(strip.x + 20, across);
    const int server = w.dlg->Settings()->m_cx_server, player = w.dlg->Settings()->m_cx_player;
    QWidget* under = client->childAt(point);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->objectName().endsWith("StripGrab"), c.taken) << under->objectName().toStdString();
    if (c.taken) {
      EXPECT_EQ(under->cursor().shape(), c.shape);
    }
    const QPoint at = client->mapTo(w.dlg.get(), point);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::mouseMove(window, at + c.drag / 2);
    QTest::mouseMove(window, at + c.drag);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at + c.drag);
    const int movedServer = c.taken && c.drag.x() ? -c.drag.x() : 0;
    const int movedPlayer = c.taken && c.drag.y() ? c.drag.y() : 0;
    EXPECT_EQ(w.dlg->Settings()->m_cx_server, server + movedServer);
    EXPECT_EQ(w.dlg->Settings()->m_cx_player, player + movedPlayer);
  }
}

// A right-hand width stored by a wider window, or larger than the screen, is
// loaded as it stands; the layout lowers it so the server list stays on the
// window, and the value it used is what the next start finds.
TEST(MainViews, AStoredPaneWidthWiderThanTheWindowLeavesTheServerList) {
  for (const int stored : {1687, 100000}) {
    SCOPED_TRACE(stored);
    DataHome home(kRunBeforeIni + "GetListOnStartup=0\nview=24\ncx_server=" + std::to_string(stored) + "\n");
    ScriptedPrompt prompt;
    ScriptedResolver resolver;
    auto dlg = std::make_unique<CMainDlg>(TimerlessOptions(&prompt, resolver));
    EXPECT_EQ(dlg->Settings()->m_cx_server, stored) << "never clamped before the window has its size";
    dlg->resize(900, 600);
    dlg->show();
    dlg->LayOutForView();
    const int used = dlg->CurrentLayout().cxServer;
    EXPECT_LT(used, stored);
    EXPECT_EQ(dlg->Settings()->m_cx_server, used);
    EXPECT_GE(dlg->ServerList()->width(), 60);
    EXPECT_EQ(dlg->PlayerList()->width(), used);
    const LayoutRect bar = dlg->CurrentLayout().paneSplitter.hot;
    EXPECT_GE(bar.x, 0);
    EXPECT_LE(bar.Right(), dlg->ClientArea()->width());
    EXPECT_TRUE(dlg->close());
    dlg.reset();
    std::string ini;
    ASSERT_TRUE(ReadWholeFile(home.File("orv.ini"), ini));
    EXPECT_NE(ini.find("cx_server=" + std::to_string(used) + "\n"), std::string::npos) << ini;
  }
}

// Selecting a row shows its server in the tray; one that has not answered
// shows the no-answer images, no selection the program's own icon.
TEST(MainViews, SelectionChangeShowsTheServerInTheTray) {
  ViewsWindow w;
  ServerRecord* r = w.dlg->Manager()->AddServer("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1), true);
  ASSERT_NE(r, nullptr);
  r->info.hostName = "Quiet";
  r->maxPlayers = 10;
  w.dlg->ServerList()->SelectRow(w.dlg->Manager()->FindRecordRow(r), true);
  EXPECT_TRUE(w.dlg->TrayPlan().server);
  EXPECT_EQ(w.dlg->TrayPlan().leftImage, kTrayNoAnswerLeft);
  EXPECT_EQ(w.dlg->TrayPlan().rightImage, kTrayNoAnswerRight);
  EXPECT_EQ(w.dlg->TrayTip(), "0 clients, 10 of 10 slots free of Quiet");
  w.dlg->ServerList()->setCurrentIndex(QModelIndex());
  EXPECT_FALSE(w.dlg->TrayPlan().server);
  EXPECT_TRUE(w.dlg->TrayTip().isEmpty());
}

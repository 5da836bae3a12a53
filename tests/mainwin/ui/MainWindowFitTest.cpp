// The main window fitted to the screen it opens on and to the user's sizes:
// whole column headings at their narrowest, sorted or not; a stored window
// too large for the screen or off it; pane sizes that the layout lowers for
// the moment only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <cmath>
#include <memory>
#include <string>

#include "controls/SortHeaderCtrl.h"
#include "controls/SortListCtrl.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainLayout.h"
#include "mainwin/ui/MainDlg.h"
#include "players/ui/WonIDEditorDlg.h"
#include "session/ui/OptionsDlg.h"
#include "platform/AtomicFile.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/ScreenOfSize.h"

namespace {

struct FitWindow {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  std::unique_ptr<CMainDlg> dlg;
  explicit FitWindow(const std::string& keys) : home(kRunBeforeIni + "GetListOnStartup=0\n" + keys) {
    dlg = std::make_unique<CMainDlg>(TimerlessOptions(&prompt, resolver));
  }
  void Show(int width, int height) {
    dlg->resize(width, height);
    dlg->show();
    dlg->LayOutForView();
  }
  std::string IniAfterClose() {
    EXPECT_TRUE(dlg->close());
    dlg.reset();
    std::string ini;
    EXPECT_TRUE(ReadWholeFile(home.File("orv.ini"), ini));
    return ini;
  }
};

bool HasKey(const std::string& ini, const std::string& key, int value) {
  return ini.find("\n" + key + "=" + std::to_string(value) + "\n") != std::string::npos;
}

// An application font whose letters are fractions of a pixel wide, for one test.
struct FractionalFont {
  QFont before = QApplication::font();
  FractionalFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9.3);
    f.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(f);
  }
  ~FractionalFont() { QApplication::setFont(before); }
};

}  // namespace

// Every heading of the three lists, at the narrowest width its column takes,
// shows whole whether or not the list is sorted by it (the sort mark takes
// room), in a font where a rounded text width falls short of the drawn one.
TEST(MainWindowFit, HeadingsStayWholeAtTheirNarrowestSortedOrNot) {
  FractionalFont font;
  FitWindow w("view=24\n");
  w.Show(1000, 650);
  int roundedDown = 0;
  const struct {
    const char* name;
    CSortListCtrl* list;
  } lists[] = {{"server list", w.dlg->ServerList()}, {"player list", w.dlg->PlayerList()},
               {"rules list", w.dlg->RulesList()}};
  for (const auto& l : lists) {
    CSortHeaderCtrl* h = l.list->SortHeader();
    for (int column = 0; column < h->count(); ++column) {
      const QString heading = l.list->model()->headerData(column, Qt::Horizontal).toString();
      if (heading.isEmpty() || h->isSectionHidden(column)) continue;
      const qreal exact = QFontMetricsF(h->font()).horizontalAdvance(heading);
      if (std::lround(exact) < exact) ++roundedDown;
      h->resizeSection(column, 1);  // dragged to its narrowest: the header keeps the heading's width
      for (const bool sorted : {false, true}) {
        SCOPED_TRACE(std::string(l.name) + " / " + heading.toStdString() + (sorted ? " sorted" : " unsorted"));
        if (sorted)
          l.list->SortByColumn(column, true);
        else
          h->SetSortIndicator(-1, true);
        const QRect room = h->HeadingTextRect(QRect(0, 0, h->sectionSize(column), h->height()), column);
        EXPECT_EQ(h->fontMetrics().elidedText(heading, Qt::ElideRight, room.width()), heading);
      }
    }
  }
  EXPECT_GT(roundedDown, 0) << "the font gives no heading a width that rounds down";
}

// A stored window larger than the screen, or off it, comes back inside the
// screen's usable area, frame and all, and that is what the next start
// finds; one that fits stays where it was.
TEST(MainWindowFit, AStoredWindowComesBackInsideTheScreen) {
  if (!OnScreenOfSize(1600, 1000)) return;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  enum Want { kKept, kScreen, kAtRightEdge };
  const struct {
    const char* name;
    QRect stored;
    Want want;
  } cases[] = {
      {"larger than the screen", {0, 0, 2560, 1400}, kScreen},
      {"larger and below it", {10, 2000, 2560, 1400}, kScreen},
      {"off to the right", {3000, 100, 1000, 650}, kAtRightEdge},
      {"fits: kept", {100, 50, 1000, 650}, kKept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FitWindow w("WindowPos_x=" + std::to_string(c.stored.x()) + "\nWindowPos_y=" + std::to_string(c.stored.y()) +
                "\nWindowPos_cx=" + std::to_string(c.stored.width()) +
                "\nWindowPos_cy=" + std::to_string(c.stored.height()) + "\n");
    w.dlg->show();
    QApplication::processEvents();  // the frame is fitted once the window shows
    const QRect frame = w.dlg->frameGeometry(), placed = w.dlg->geometry();
    EXPECT_TRUE(screen.contains(frame));
    switch (c.want) {
      case kKept: EXPECT_EQ(placed, c.stored); break;
      case kScreen: EXPECT_EQ(frame, screen); break;
      case kAtRightEdge:
        EXPECT_EQ(frame.right(), screen.right());
        EXPECT_EQ(placed.size(), c.stored.size());
        EXPECT_EQ(placed.y(), c.stored.y());
        break;
    }
    const std::string ini = w.IniAfterClose();
    EXPECT_TRUE(HasKey(ini, "WindowPos_x", placed.x()) && HasKey(ini, "WindowPos_y", placed.y()) &&
                HasKey(ini, "WindowPos_cx", placed.width()) && HasKey(ini, "WindowPos_cy", placed.height()))
        << ini;
  }
}

// A first start on a small screen: the main window's and the options
// window's default sizes (1000x650, 1000x660) are fitted as a stored
// placement is, so the status bar, the close box, OK and Cancel are on it.
TEST(MainWindowFit, DefaultSizesFitASmallScreenAtTheFirstStart) {
  if (!OnScreenOfSize(1024, 600)) return;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const auto onScreen = [&](const QWidget* w) { return screen.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())); };
  FitWindow w("");
  w.dlg->show();
  QApplication::processEvents();
  EXPECT_TRUE(screen.contains(w.dlg->frameGeometry())) << w.dlg->frameGeometry().height();
  EXPECT_TRUE(onScreen(w.dlg->statusBar()));
  EXPECT_EQ(w.dlg->width(), 1000) << "as wide as before where the screen has the room";

  ScriptedFileChooser files;
  // Each dialog ends before the window, as in the program: the window's
  // close frees the player database the editor works on.
  {
    OptionsServices services;
    services.settings = w.dlg->Settings();
    services.prompt = &w.prompt;
    services.files = &files;
    COptionsDlg options(w.dlg.get(), services, 0);
    options.show();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(options.frameGeometry())) << options.frameGeometry().height();
    for (const char* button : {"ok", "cancel"}) {
      const QWidget* b = options.findChild<QWidget*>(button);
      ASSERT_NE(b, nullptr);
      EXPECT_TRUE(onScreen(b)) << button;
    }
    options.close();
  }
  {
    // The player database editor (600 px high) as well.
    CWonIDEditorDlg editor(w.dlg.get(), *w.dlg->WonIDDatabase(), w.prompt, files, {});
    editor.show();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(editor.frameGeometry())) << editor.frameGeometry().height();
    for (QPushButton* b : editor.findChildren<QPushButton*>()) EXPECT_TRUE(onScreen(b)) << b->text().toStdString();
    editor.close();
  }
  w.dlg->close();
}

// The layout lowers the list sizes to fit the window for what it draws; the
// stored sizes stay as the user left them, unless they could never fit the
// screen. The rcon height is lowered for good, as before.
TEST(MainWindowFit, PaneSizesKeepWhatTheUserLeft) {
  if (!OnScreenOfSize(1600, 1000)) return;
  {
    SCOPED_TRACE("the filter panel in and out");
    FitWindow w("view=24\ncx_server=760\n");
    w.Show(1000, 650);
    EXPECT_EQ(w.dlg->PlayerList()->width(), 760);
    w.dlg->ToggleFilterPanel();
    ASSERT_TRUE(w.dlg->FilterPanelShown());
    EXPECT_LT(w.dlg->PlayerList()->width(), 760) << "drawn narrower while the panel is in";
    EXPECT_EQ(w.dlg->Settings()->m_cx_server, 760);
    w.dlg->ToggleFilterPanel();
    EXPECT_EQ(w.dlg->PlayerList()->width(), 760);
    EXPECT_TRUE(HasKey(w.IniAfterClose(), "cx_server", 760));
  }
  {
    SCOPED_TRACE("a tall rcon section shown, then hidden");
    FitWindow w("view=24\ncx_player=150\ncx_rcon=450\n");
    w.Show(1000, 650);
    w.dlg->RunCommand(32834);  // the rcon section
    const MainLayout& l = w.dlg->CurrentLayout();
    EXPECT_LT(l.cxPlayer, 150) << "drawn lower beside the rcon section";
    EXPECT_EQ(w.dlg->Settings()->m_cx_player, 150);
    EXPECT_LT(l.cxRcon, 450) << "the rcon section gives way to the lists";
    EXPECT_EQ(w.dlg->Settings()->m_cx_rcon, l.cxRcon) << "and that height is stored";
    w.dlg->RunCommand(32834);
    EXPECT_EQ(w.dlg->PlayerList()->height(), 150);
    EXPECT_TRUE(HasKey(w.IniAfterClose(), "cx_player", 150));
  }
  {
    SCOPED_TRACE("wider than the screen");
    FitWindow w("view=24\ncx_server=5000\n");
    w.Show(1000, 650);
    const int used = w.dlg->CurrentLayout().cxServer;
    EXPECT_LT(used, 5000);
    EXPECT_EQ(w.dlg->Settings()->m_cx_server, used);
    EXPECT_TRUE(HasKey(w.IniAfterClose(), "cx_server", used));
  }
}

// The main toolbar: 26 image buttons with their tooltips, all beside each
// other at the default width and at 1280 px, toggles that show their state,
// and the AutoPing and favourite buttons that change their images.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>
#include <set>

#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/ToolbarImages.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"

namespace {

QImage Picture(const QIcon& icon) { return icon.pixmap(kToolbarImageSize).toImage().convertToFormat(QImage::Format_ARGB32); }

bool HasInk(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 0) return true;
  return false;
}

struct ToolbarWindow {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg{TimerlessOptions(&prompt, resolver)};
  QToolBar* bar = dlg.findChild<QToolBar*>("toolbar152");

  QToolButton* Button(int id) { return qobject_cast<QToolButton*>(bar->widgetForAction(dlg.Action(id))); }
  QImage Shown(int id) { return Picture(Button(id)->icon()); }
};

}  // namespace

// Every image is there and has something drawn, offscreen where the desktop
// names no icon theme; no two toolbar buttons look alike.
TEST(Toolbar, EveryImageIsDrawnAndTheButtonsDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < kToolbarImageCount; ++i) {
    QImage img = Picture(ToolbarImage(i));
    ASSERT_FALSE(img.isNull()) << i;
    EXPECT_TRUE(HasInk(img)) << "image " << i << " is blank";
    if (i == 13) continue;  // Get list and the first AutoPing picture share it, as the table has it
    std::string bytes(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
    EXPECT_TRUE(seen.insert(bytes).second) << "image " << i << " repeats another";
  }
}

// Offscreen no desktop names a theme: the installed Adwaita theme is found
// and gives the images that have standard names.
TEST(Toolbar, ThemeImagesComeFromTheInstalledThemeWithoutADesktop) {
  const QIcon find = ToolbarImage(8);
  const QIcon themed = QIcon::fromTheme("edit-find");
  ASSERT_FALSE(themed.isNull()) << "no icon theme found: is adwaita-icon-theme installed?";
  EXPECT_EQ(Picture(find), Picture(themed));
}

TEST(Toolbar, TwentySixImageButtonsFitAtTheDefaultSizeAndAt1280) {
  ToolbarWindow w;
  ASSERT_NE(w.bar, nullptr);
  for (QSize size : {QSize(1000, 650), QSize(1280, 800)}) {
    w.dlg.resize(size);
    w.dlg.show();
    QApplication::processEvents();
    int buttons = 0;
    for (const ToolbarEntry& t : MainToolbar()) {
      if (t.id == 0) continue;
      ++buttons;
      QToolButton* b = w.Button(t.id);
      ASSERT_NE(b, nullptr) << t.id;
      EXPECT_TRUE(b->isVisible()) << t.id << " hides behind the chevron at " << size.width();
      EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << t.id;
      EXPECT_EQ(b->iconSize(), QSize(16, 16)) << t.id;
      EXPECT_FALSE(b->icon().isNull()) << t.id;
      EXPECT_EQ(b->toolTip(), QString::fromLatin1(TooltipText(t.id))) << t.id;
    }
    EXPECT_EQ(buttons, 26);
    auto* chevron = w.bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_TRUE(!chevron || !chevron->isVisible()) << "chevron shown at " << size.width();
  }
}

TEST(Toolbar, TogglesShowTheirStateAndAutoPingAndFavouriteSwitchImages) {
  ToolbarWindow w;
  w.dlg.show();
  CSettingsRecord& s = *w.dlg.Settings();
  auto update = [&] { w.dlg.LayOutForView(); };

  // The view toggles are checkable buttons that follow the view word.
  const int playerList = 32831;
  ASSERT_TRUE(w.Button(playerList)->isCheckable());
  s.m_view |= 0x08;
  update();
  EXPECT_TRUE(w.Button(playerList)->isChecked());
  s.m_view &= ~0x08;
  update();
  EXPECT_FALSE(w.Button(playerList)->isChecked());

  // AutoPing: image 27 while on, 14 while off.
  s.m_AutoPing = 1;
  update();
  EXPECT_EQ(w.Shown(32953), Picture(ToolbarImage(27)));
  EXPECT_TRUE(w.Button(32953)->isChecked());
  s.m_AutoPing = 0;
  update();
  EXPECT_EQ(w.Shown(32953), Picture(ToolbarImage(14)));

  // The favourite button: image 26 on a favourite's row, else 4.
  CServerManager& m = *w.dlg.Manager();
  ServerRecord* plain = m.AddServer("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1), true);
  ServerRecord* favourite = m.AddServer("127.0.0.2", 27015, PackIPv4(127, 0, 0, 2), true);
  ASSERT_TRUE(plain && favourite);
  plain->favorite = 0;
  favourite->favorite = 1;
  w.dlg.ServerList()->SelectRow(m.FindRecordRow(favourite), true);
  update();
  EXPECT_EQ(w.Shown(32783), Picture(ToolbarImage(26)));
  w.dlg.ServerList()->SelectRow(m.FindRecordRow(plain), true);
  update();
  EXPECT_EQ(w.Shown(32783), Picture(ToolbarImage(4)));
  w.dlg.close();
}

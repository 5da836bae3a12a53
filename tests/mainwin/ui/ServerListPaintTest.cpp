#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <ctime>

#include "controls/SortListCtrl.h"
#include "core/CountryTable.h"
#include "core/QuerySocket.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/ListPaint.h"
#include "mainwin/MainTick.h"
#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/ServerListDelegate.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDEntry.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"

namespace {

constexpr int kStatusColumn = 9;
constexpr int kMapColumn = 4;
constexpr int kCountryColumn = 1;

// The real window without its timer; the test sets the repaint time itself.
struct PaintedWindow {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  std::unique_ptr<CMainDlg> dlg;
  PaintedWindow() {
    dlg = std::make_unique<CMainDlg>(TimerlessOptions(&prompt, resolver));
    dlg->resize(1200, 700);
    dlg->show();
  }
  ~PaintedWindow() { dlg->close(); }
  ServerRecord* Add(int lastOctet) {
    ServerRecord* r = dlg->Manager()->AddServer("127.0.0." + std::to_string(lastOctet), 27015,
                                                PackIPv4(127, 0, 0, static_cast<uint8_t>(lastOctet)), true);
    if (r) r->favorite = 0;
    return r;
  }
  QImage Grab() {
    CServerListWidget* list = dlg->ServerList();
    list->clearSelection();
    list->selectionModel()->clearCurrentIndex();
    return list->viewport()->grab().toImage();
  }
  QRect Cell(ServerRecord* r, int column) {
    CServerListWidget* list = dlg->ServerList();
    return list->visualRect(list->model()->index(dlg->Manager()->FindRecordRow(r), column));
  }
};

}  // namespace

// A server answered 30 s before the repaint with "ServerAlter" 3 is grey 245;
// from 135 s on it stays at 210; while a game runs nothing is shaded.
TEST(ServerListPaint, AgeShadeGreys) {
  PaintedWindow w;
  w.dlg->Settings()->m_ServerAlter = 3;
  const int64_t now = 1'800'000'000;
  w.dlg->Tick()->repaintWallSeconds = now;
  ServerRecord* r = w.Add(10);
  ASSERT_NE(r, nullptr);
  struct Case {
    int64_t age;
    int grey;
  } cases[] = {{0, 255}, {30, 245}, {135, 210}, {1000, 210}};
  for (const Case& c : cases) {
    r->lastAnswerTime = static_cast<int32_t>(now - c.age);
    const QRect cell = w.Cell(r, kMapColumn);  // the map is empty: the background shows
    ASSERT_TRUE(cell.isValid());
    const QColor got = w.Grab().pixelColor(cell.center());
    EXPECT_EQ(got, QColor(c.grey, c.grey, c.grey)) << c.age << " s";
  }
}

// With a narrow Status column only whole icons are drawn, none spills over
// the column's edge, and the next column draws its own cell.
TEST(ServerListPaint, NarrowStatusColumnDrawsWholeIcons) {
  PaintedWindow w;
  ServerRecord* r = w.Add(11);
  ASSERT_NE(r, nullptr);
  r->passwordMark = 'p';
  r->queryKind = 1;
  r->flags |= ServerFlag::kSecureKnown | ServerFlag::kSecure;
  r->anticheatFlags = 2 | 0x100;
  r->os = 'l';
  r->serverType = 'd';
  ASSERT_EQ(ListPaint::StatusStripIcons(*r).count, 6);
  CServerListWidget* list = w.dlg->ServerList();
  // As narrow as the column goes (its heading keeps it a little wider).
  list->SetColumnWidth(kStatusColumn, 48);
  const QRect cell = w.Cell(r, kStatusColumn);
  ASSERT_GE(cell.width(), 48);
  ASSERT_LT(cell.width(), 3 + 5 * 18 + 16) << "too wide to cut an icon";
  const QImage img = w.Grab();
  auto nonWhite = [&](int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        if (img.pixelColor(x, y) != QColor(Qt::white)) ++n;
    return n;
  };
  // Icon slots start at 3, 21, 39, ... and are 16 wide.
  int slot = 0;
  for (; 3 + 18 * slot + 16 <= cell.width(); ++slot)
    EXPECT_GT(nonWhite(cell.left() + 3 + 18 * slot, cell.left() + 19 + 18 * slot), 0) << "icon " << slot;
  EXPECT_EQ(nonWhite(cell.left() + 3 + 18 * slot, cell.right() + 1), 0) << "no cut icon " << slot;

  list->SetColumnWidth(kStatusColumn, 200);
  const QImage wide = w.Grab();
  int drawn = 0;
  for (int x = cell.left() + 3 + 18 * slot; x < cell.left() + 19 + 18 * slot; ++x)
    if (wide.pixelColor(x, cell.center().y()) != QColor(Qt::white)) ++drawn;
  EXPECT_GT(drawn, 0) << "the cut icon once there is room";
}

// A country with a flag file shows the image; without the flag files it
// shows its short text like a country without a flag.
TEST(ServerListPaint, CountryFlagOrShortText) {
  TempDir flags;
  const std::string saved = CServerListDelegate::FlagFolder();
  QImage red(16, 11, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  ASSERT_TRUE(red.save(QString::fromStdString(flags.Path() + "/de.png"), "PNG"));
  CServerListDelegate::SetFlagFolder(flags.Path());
  PaintedWindow w;
  w.dlg->ServerList()->SetColumnWidth(kCountryColumn, 40);
  ServerRecord* r = w.Add(12);
  ASSERT_NE(r, nullptr);
  r->countryIndex = static_cast<uint16_t>(2 * CountryIndexOfCode("DE"));
  QRect cell = w.Cell(r, kCountryColumn);
  EXPECT_EQ(w.Grab().pixelColor(cell.left() + 5, cell.top() + 5), QColor(255, 0, 0));

  CServerListDelegate::SetFlagFolder(flags.Path() + "/missing");
  const QImage img = w.Grab();
  int dark = 0;
  for (int x = cell.left(); x <= cell.right(); ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      if (img.pixelColor(x, y).lightness() < 128) ++dark;
  EXPECT_GT(dark, 0) << "the short text";
  EXPECT_NE(img.pixelColor(cell.left() + 5, cell.top() + 5), QColor(255, 0, 0));

  // No country: nothing at all.
  r->countryIndex = kCountryNone;
  const QImage empty = w.Grab();
  for (int x = cell.left(); x <= cell.right(); ++x)
    EXPECT_EQ(empty.pixelColor(x, cell.center().y()), QColor(Qt::white)) << x;
  CServerListDelegate::SetFlagFolder(saved);
}

// A player linked to an entry of the window's player database shows the
// entry's group colours in the name and comment columns; an unlinked one is
// black there.
TEST(PlayerListPaint, DatabaseEntryColours) {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\ngetwonids=1\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(TimerlessOptions(&prompt, resolver));
  CWonIDDatabase& db = *dlg.WonIDDatabase();
  const WonIDEntry* entry = db.CreateEntry(123456, 3, "Alice", "note");
  ASSERT_NE(entry, nullptr);
  db.Groups()[entry->Group()].nameColor = 0x00336699;
  db.Groups()[entry->Group()].commentColor = 0x00CC8844;
  auto plugin = [](std::string name, std::string wonId) {
    PlayerListTexts t;
    t.name = std::move(name);
    t.frags = "1";
    t.ping = "40";
    t.wonId = std::move(wonId);
    t.userId = "17";
    return t;
  };
  CServerManager& manager = *dlg.Manager();
  manager.UpdatePlayerList(0, {});
  manager.UpdatePlayerList(1, {});
  manager.UpdatePlayerList(3, plugin("Alice", "123456"));
  manager.UpdatePlayerList(3, plugin("Bob", "654321"));
  manager.UpdatePlayerList(4, {});
  CSortListCtrl& list = *dlg.PlayerList();
  ASSERT_EQ(list.GetItemCount(), 2);
  auto colour = [&](int row, int column) {
    return list.model()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
  };
  const int alice = list.GetItemText(0, 0) == "Alice" ? 0 : 1;
  EXPECT_EQ(colour(alice, 5), QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(colour(alice, 6), QColor(0x44, 0x88, 0xCC));
  EXPECT_EQ(colour(1 - alice, 5), QColor(Qt::black));
  EXPECT_EQ(colour(1 - alice, 6), QColor(Qt::black));
  dlg.close();
}

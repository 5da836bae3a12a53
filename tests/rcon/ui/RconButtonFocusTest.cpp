// A button of the rcon pages that greys out while its command runs (Kick
// asks for the status, "Load ban list" waits for the list) never hands the
// focus on to the next field in tab order, where the next key would
// overwrite the ban minutes or the manual-ban text: a click leaves the focus
// where it was, and a button that had it hands it to its page's list (the
// page itself where there is none). The real window and timer, a loopback
// rcon server, keys at the top-level window.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>

#include "controls/SortListCtrl.h"
#include "core/ServerManager.h"
#include "rcon/ui/RconBanListPage.h"
#include "rcon/ui/RconMapsPage.h"
#include "rcon/ui/RconPlayersPage.h"
#include "support/ui/RconWindowHome.h"
#include "support/ui/WindowKeys.h"

namespace {

// The window connected to the loopback server, the rcon section shown.
struct FocusWindow : RconWindowHome {
  FocusWindow() {
    // WonIDs that name one player each: "Bann ID" takes them.
    server.players[0].uniqueId = "1001";
    server.players[1].uniqueId = "1002";
    OpenWindow();
    dlg->resize(1200, 800);
    ServerRecord* r = ShowSectionAndAddServer();
    r->alias = "Administered";
    StartLogIn(r);
    EXPECT_TRUE(WaitConnected()) << Status().toStdString();
  }
  ~FocusWindow() {
    if (dlg) dlg->close();
  }
  bool Ready() { return Section().Session().State() == RconState::Ready; }
  QWidget* Page(CRconSheet::Page index) {
    Sheet().setCurrentIndex(index);
    return Sheet().widget(index);
  }
};

QPushButton* Button(QWidget* page, const char* nameOrText) {
  for (QPushButton* b : page->findChildren<QPushButton*>())
    if (b->objectName() == nameOrText || b->text() == nameOrText) return b;
  return nullptr;
}

bool IsTextField(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
  const auto* combo = qobject_cast<const QComboBox*>(w);
  return combo && combo->isEditable();
}

std::map<const QLineEdit*, QString> FieldTexts(QWidget* page) {
  std::map<const QLineEdit*, QString> texts;
  for (const QLineEdit* e : page->findChildren<QLineEdit*>()) texts[e] = e->text();
  return texts;
}

// A button that greys out when pressed: its page, how the page is readied
// (a row picked where the button needs one), and where the focus belongs.
struct GreyingButton {
  const char* name;
  CRconSheet::Page page;
  const char* button;
  // Readies the page; returns its home (its list, or the page itself).
  QWidget* (*ready)(FocusWindow&, QWidget* page);
};

QWidget* PlayerPicked(FocusWindow& w, QWidget* page) {
  CSortListCtrl* list = static_cast<CRconPlayersPage*>(page)->List();
  if (!WaitUntil([&] { return list->GetItemCount() == 2 && w.Ready(); })) return nullptr;
  list->SelectRow(0, true);
  return WaitUntil([&] { return w.Ready(); }) ? list : nullptr;  // the player's user information
}

QWidget* BanPicked(FocusWindow& w, QWidget* page) {
  auto* bans = static_cast<CRconBanListPage*>(page);
  Button(page, "banLoad")->click();
  if (!WaitUntil([&] { return bans->List()->GetItemCount() == 2 && w.Ready(); })) return nullptr;
  bans->List()->SelectRow(0, true);
  return bans->List();
}

QWidget* OwnPage(FocusWindow&, QWidget* page) { return page; }

const GreyingButton kButtons[] = {
    {"Players: Update", CRconSheet::Players, "playersUpdate", &PlayerPicked},
    {"Players: Kick", CRconSheet::Players, "playersKick", &PlayerPicked},
    {"Players: Bann ID", CRconSheet::Players, "playersBanId", &PlayerPicked},
    {"Players: Bann IP", CRconSheet::Players, "playersBanIp", &PlayerPicked},
    {"Ban List: Load ban list", CRconSheet::BanList, "banLoad",
     [](FocusWindow&, QWidget* page) -> QWidget* { return static_cast<CRconBanListPage*>(page)->List(); }},
    {"Ban List: Remove from ban list", CRconSheet::BanList, "banRemove", &BanPicked},
    {"Maps: Load maps", CRconSheet::Maps, "mapsLoad",
     [](FocusWindow&, QWidget* page) -> QWidget* { return static_cast<CRconMapsPage*>(page)->List(); }},
    {"Vars: Refresh", CRconSheet::Vars, "varsRefresh", &OwnPage},
    {"Ban List: Ban", CRconSheet::BanList, "banBan",
     [](FocusWindow&, QWidget* page) -> QWidget* {
       page->findChild<QLineEdit*>("banText")->setText("4321");
       page->findChild<QLineEdit*>("banMinutes")->setText("5");
       return static_cast<CRconBanListPage*>(page)->List();
     }},
};

}  // namespace

// Pressed with the mouse (the focus on the page's list before) and with the
// keyboard (the button has the focus, as Tab leaves it): the button greys
// out, the focus is on the page's home when the command has run, and a
// digit and Delete typed then change no field of the page and no server.
TEST(RconButtonFocus, AButtonThatGreysOutLeavesTheFocusOnThePagesHome) {
  for (const GreyingButton& b : kButtons) {
    for (bool byKeyboard : {false, true}) {
      SCOPED_TRACE(std::string(b.name) + (byKeyboard ? ", Space on the focused button" : ", a click"));
      FocusWindow w;
      QWidget* page = w.Page(b.page);
      QWidget* home = b.ready(w, page);
      ASSERT_NE(home, nullptr);
      QPushButton* button = Button(page, b.button);
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(button->isEnabled());
      if (byKeyboard) {
        ASSERT_TRUE(windowkeys::Focus(button));
        windowkeys::Key(button, Qt::Key_Space);
      } else {
        ASSERT_TRUE(windowkeys::Focus(home));
        QTest::mouseClick(button, Qt::LeftButton);
      }
      ASSERT_FALSE(button->isEnabled()) << "the button greys out while its command runs";
      ASSERT_TRUE(WaitUntil([&] { return w.Ready(); }));
      QWidget* focus = QApplication::focusWidget();
      EXPECT_EQ(focus, home) << (focus ? focus->metaObject()->className() : "no focus");
      EXPECT_FALSE(IsTextField(focus));

      const auto texts = FieldTexts(page);
      const int servers = w.dlg->Manager()->ShownRows();
      windowkeys::Type(page, "0");
      windowkeys::Key(page, Qt::Key_Delete);
      EXPECT_EQ(FieldTexts(page), texts) << "a key changed a field";
      EXPECT_EQ(w.dlg->Manager()->ShownRows(), servers);
    }
  }
}

#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "controls/HistoryComboBox.h"
#include "controls/SortListCtrl.h"
#include "core/ServerManager.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Clock.h"
#include "platform/ui/QtEventLoop.h"
#include "players/WonIDDatabase.h"
#include "rcon/ui/RconAdminModPage.h"
#include "rcon/ui/RconBanListPage.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconMapsPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "rcon/ui/RconVarsPage.h"
#include "core/ui/ServerListWidget.h"
#include "support/FakeRconServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/RconWindowHome.h"
#include "support/ui/WaitUntil.h"
#include "support/ui/WindowKeys.h"

namespace {

// The real window and timer, connected to a loopback server of the given
// game with the given plug-ins, the rcon section shown.
struct ConnectedWindow : RconWindowHome {
  void Open(const std::string& gameDir, const std::string& adminMod, const std::string& clanMod) {
    OpenWindow();
    ServerRecord* r = ShowSectionAndAddServer();
    ASSERT_NE(r, nullptr);
    r->info.gameDir = gameDir;
    r->adminModVersion = adminMod;
    r->clanModVersion = clanMod;
    StartLogIn(r);
    ASSERT_TRUE(WaitConnected()) << Status().toStdString();
  }
  template <typename Page>
  Page& At(CRconSheet::Page index) {
    Sheet().setCurrentIndex(index);
    return *dynamic_cast<Page*>(Sheet().widget(index));
  }
  template <typename W>
  W* Find(QWidget& page, const char* name) {
    return page.findChild<W*>(name);
  }
  bool Sent(const std::string& command) {
    return WaitUntil([&] { return !server.commands.empty() && server.commands.back() == command; }, 3000);
  }
  ~ConnectedWindow() {
    if (dlg) dlg->close();
  }
};

}  // namespace

TEST(RconAdminPages, VarsRefreshShowsTheValuesAndApplySendsTheEdits) {
  ConnectedWindow w;
  for (const char* name : {"mp_flashlight", "mp_forcechasecam", "mp_friendlyfire", "mp_autokick", "mp_tkpunish",
                           "mp_mirrordamage", "mp_autoteambalance", "mp_footsteps", "sv_cheats", "sv_lan",
                           "sv_gravity", "developer", "mp_timeleft", "mp_c4timer", "mp_roundtime", "mp_buytime",
                           "mp_freezetime", "mp_hostagepenalty"})
    w.server.cvars[name] = "1";
  w.server.cvars["sv_gravity"] = "800";
  ASSERT_NO_FATAL_FAILURE(w.Open("cstrike", "", ""));
  auto& page = w.At<CRconVarsPage>(CRconSheet::Vars);
  EXPECT_EQ(w.dlg->Settings()->m_lastRconPage, 2);
  QPushButton* apply = w.Find<QPushButton>(page, "varsApply");
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_TRUE(w.Find<QCheckBox>(page, "var_mp_autokick")->isEnabled()) << "Counter-Strike settings";
  w.Find<QPushButton>(page, "varsRefresh")->click();
  ASSERT_TRUE(WaitUntil([&] { return apply->isEnabled(); }));
  EXPECT_EQ(w.Find<QLineEdit>(page, "var_sv_gravity")->text(), "800");
  EXPECT_TRUE(w.Find<QCheckBox>(page, "var_sv_cheats")->isChecked());
  w.Find<QLineEdit>(page, "var_sv_gravity")->setText("600");
  apply->click();
  ASSERT_TRUE(w.Sent("mp_hostagepenalty \"1\""));
  EXPECT_EQ(w.server.cvars["sv_gravity"], "\"600\"");
  EXPECT_TRUE(w.prompt.shown.empty());
}

// A Counter-Strike server added by hand and not pinged yet: the page does not
// know its game, its refresh ends after nine answers, and the rest still
// fill their fields. Ticking one box and Apply writes back what the server
// said and that box; mp_timeleft, which the server did not answer, stays out.
TEST(RconAdminPages, VarsApplyOnAServerNotYetPingedWritesOnlyWhatWasReadOrTicked) {
  ConnectedWindow w;
  const char* const names[] = {"mp_flashlight", "mp_forcechasecam", "mp_friendlyfire", "mp_autokick",
                               "mp_tkpunish",   "mp_mirrordamage",  "mp_autoteambalance", "mp_footsteps",
                               "sv_cheats",     "sv_lan",           "sv_gravity",      "developer",
                               "mp_timelimit",  "mp_c4timer",       "mp_roundtime",    "mp_buytime",
                               "mp_freezetime", "mp_hostagepenalty"};
  for (const char* name : names) w.server.cvars[name] = "1";
  w.server.cvars["mp_friendlyfire"] = "0";
  w.server.cvars["sv_gravity"] = "800";
  w.server.cvars["mp_hostagepenalty"] = "3";
  ASSERT_NO_FATAL_FAILURE(w.Open("", "", ""));
  auto& page = w.At<CRconVarsPage>(CRconSheet::Vars);
  QPushButton* apply = w.Find<QPushButton>(page, "varsApply");
  w.Find<QPushButton>(page, "varsRefresh")->click();
  ASSERT_TRUE(WaitUntil([&] {
    return apply->isEnabled() && w.Find<QLineEdit>(page, "var_mp_hostagepenalty")->text() == "3";
  })) << "the answers after the ninth fill their fields";
  EXPECT_EQ(w.Find<QLineEdit>(page, "var_sv_gravity")->text(), "800");
  EXPECT_EQ(w.Find<QLineEdit>(page, "var_mp_timeleft")->text(), "");
  std::vector<std::string> expected;
  for (int i = 0; i < 18; ++i) {
    const std::string value = std::string(names[i]) == "mp_friendlyfire" ? "1" : w.server.cvars[names[i]];
    expected.push_back(std::string(names[i]) + (i < 10 ? " " + value : " \"" + value + "\""));
  }
  w.Find<QCheckBox>(page, "var_mp_friendlyfire")->click();
  const size_t from = w.server.commands.size();
  apply->click();
  ASSERT_TRUE(w.Sent("mp_hostagepenalty \"3\""));
  const std::vector<std::string> sent(w.server.commands.begin() + static_cast<long>(from), w.server.commands.end());
  EXPECT_EQ(sent, expected);
  EXPECT_TRUE(w.prompt.shown.empty());
}

TEST(RconAdminPages, MapsLoadColourAndChange) {
  ConnectedWindow w;
  w.server.mapList = {"cs_office", "crossfire"};
  w.server.pakMaps = {"de_dust"};
  ASSERT_NO_FATAL_FAILURE(w.Open("cstrike", "", ""));
  auto& page = w.At<CRconMapsPage>(CRconSheet::Maps);
  QListWidget* list = page.List();
  QPushButton* change = w.Find<QPushButton>(page, "mapsChange");
  w.Find<QPushButton>(page, "mapsLoad")->click();
  ASSERT_TRUE(WaitUntil([&] { return list->count() == 3; }));
  EXPECT_EQ(list->item(0)->text(), "de_dust.bsp");
  EXPECT_EQ(list->item(0)->foreground().color(), QColor(192, 0, 0));
  EXPECT_EQ(list->item(2)->foreground().color(), QColor(0, 0, 192));
  EXPECT_FALSE(change->isEnabled());
  list->setCurrentRow(0);
  EXPECT_TRUE(change->isEnabled());
  EXPECT_FALSE(w.Find<QPushButton>(page, "mapsVote")->isEnabled()) << "no plug-in";
  change->click();
  ASSERT_TRUE(w.Sent("changelevel de_dust"));
  w.Find<QCheckBox>(page, "mapsKickAll")->click();
  EXPECT_EQ(w.dlg->Settings()->m_rcon_m_KickAll, 1);
  // The list shows whole paths without short names; the map still changes.
  w.Find<QCheckBox>(page, "mapsShortNames")->click();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "maps/de_dust.bsp");
  list->setCurrentRow(1);
  change->click();
  ASSERT_TRUE(w.Sent("map crossfire"));
  EXPECT_TRUE(w.prompt.shown.empty());
}

TEST(RconAdminPages, BanListLoadsLinksAndRemoves) {
  ConnectedWindow w;
  w.server.bannedIps = {{"1.2.3.4"}};
  w.server.bannedIds = {{"123456", 5}};
  ASSERT_NO_FATAL_FAILURE(w.Open("valve", "", ""));
  w.dlg->WonIDDatabase()->SetAutoAddFlags(WonIDAutoAdd::kRconOnly);
  w.dlg->Settings()->m_TimeoutRcon = 300;  // lists end soon after their last part
  auto& page = w.At<CRconBanListPage>(CRconSheet::BanList);
  CSortListCtrl* list = page.List();
  w.Find<QPushButton>(page, "banLoad")->click();
  ASSERT_TRUE(WaitUntil([&] { return list->GetItemCount() == 2; }));
  EXPECT_NE(w.dlg->WonIDDatabase()->FindEntry(123456, 0), nullptr);
  int idRow = list->GetItemText(0, 0) == "WonID" ? 0 : 1;
  EXPECT_EQ(list->GetItemText(idRow, 1), "123456");
  EXPECT_EQ(list->GetItemText(idRow, 2), "5.000min");
  EXPECT_EQ(list->GetItemText(idRow, 5), "Lamer");
  EXPECT_EQ(list->GetItemText(1 - idRow, 1), "001.002.003.004");
  QPushButton* remove = w.Find<QPushButton>(page, "banRemove");
  EXPECT_FALSE(remove->isEnabled());
  list->SelectRow(idRow);
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  ASSERT_TRUE(WaitUntil([&] { return list->GetItemCount() == 1; }));
  EXPECT_TRUE(w.server.bannedIds.empty());

  w.Find<QLineEdit>(page, "banText")->setText("77");
  w.Find<QLineEdit>(page, "banMinutes")->setText("30");
  w.Find<QPushButton>(page, "banBan")->click();
  ASSERT_TRUE(WaitUntil([&] { return list->GetItemCount() == 2; }));
  EXPECT_EQ(w.server.commands[w.server.commands.size() - 3], "banid 30 77");
  // A long list in many parts, sorted by "Time": every row once, in order.
  w.server.packetSize = 120;
  for (int i = 1; i <= 40; ++i) w.server.bannedIds.push_back({std::to_string(500 + i), (i * 37 % 11) * 1.0});
  list->SortByColumn(2, true);
  ASSERT_TRUE(WaitUntil([&] { return w.Find<QPushButton>(page, "banLoad")->isEnabled(); }));
  w.Find<QPushButton>(page, "banLoad")->click();
  ASSERT_TRUE(WaitUntil([&] { return list->GetItemCount() == 42; })) << list->GetItemCount();
  for (int i = 0; i + 1 < list->GetItemCount(); ++i)
    EXPECT_LE(CompareBanRows(page.RowAt(i), page.RowAt(i + 1), 2, true, page.Logic()), 0) << i;
  // A narrow page keeps the text columns readable.
  page.resize(200, 150);
  EXPECT_GE(list->header()->sectionSize(3), CRconBanListPage::kMinTextColumn);
  EXPECT_LT(list->header()->sectionSize(3), 1000);
}

// A reload brings the bans back as new rows in the server's order: the row
// the user clicked stays highlighted and is what "Remove" removes, or,
// when the server no longer lists it, nothing is highlighted and nothing
// is removed, also once the list takes the focus (which puts a focus frame
// on its top row).
TEST(RconAdminPages, BanListKeepsThePickedBanAcrossAReload) {
  using Bans = std::vector<FakeRconServer::Ban>;
  const Bans ips{{"1.2.3.4"}, {"5.6.7.8"}}, ids{{"111"}, {"222"}, {"333"}};
  struct Case {
    const char* what;
    const char* pick;  // the "Ban" cell clicked
    Bans ipsAfter, idsAfter;
    bool focusAfter;      // the list takes the focus after the reload
    const char* removed;  // the remove command "Remove" sends; null: none
  } cases[] = {
      {"a WonID, the lists reversed", "222", {{"5.6.7.8"}, {"1.2.3.4"}}, {{"333"}, {"222"}, {"111"}}, false,
       "removeid 222"},
      {"an address, the lists reversed", "005.006.007.008", {{"5.6.7.8"}, {"1.2.3.4"}}, {{"333"}, {"111"}}, false,
       "removeip 005.006.007.008"},
      {"a WonID, more bans before it", "111", ips, {{"444"}, {"555"}, {"111"}}, true, "removeid 111"},
      {"a WonID the server dropped", "222", ips, {{"333"}, {"111"}}, false, nullptr},
      {"a WonID the server dropped, the list focused", "222", ips, {{"333"}, {"111"}}, true, nullptr},
      {"an address the server dropped, the list focused", "001.002.003.004", {{"5.6.7.8"}}, ids, true, nullptr},
  };
  ConnectedWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open("valve", "", ""));
  w.dlg->Settings()->m_TimeoutRcon = 300;  // lists end soon after their last part
  auto& page = w.At<CRconBanListPage>(CRconSheet::BanList);
  CSortListCtrl* list = page.List();
  QPushButton* load = w.Find<QPushButton>(page, "banLoad");
  QPushButton* remove = w.Find<QPushButton>(page, "banRemove");
  const CRconSocket& socket = w.dlg->Rcon()->Session().Socket();
  auto loadAll = [&](size_t rows) {
    EXPECT_TRUE(WaitUntil([&] { return load->isEnabled(); }));
    QTest::mouseClick(load, Qt::LeftButton);  // the button takes the focus
    return WaitUntil([&] {
      return socket.pendingKind == RconPending::None && socket.state == RconState::Ready &&
             list->GetItemCount() == static_cast<int>(rows);
    });
  };
  auto rowOf = [&](const std::string& ban) {
    for (int i = 0; i < list->GetItemCount(); ++i)
      if (list->GetItemText(i, 1) == ban) return i;
    return -1;
  };
  auto highlighted = [&] {
    std::vector<std::string> bans;
    for (int row : list->GetSelectedRows()) bans.push_back(list->GetItemText(row, 1));
    return bans;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.server.bannedIps = ips;
    w.server.bannedIds = ids;
    ASSERT_TRUE(loadAll(ips.size() + ids.size()));
    const int row = rowOf(c.pick);
    ASSERT_GE(row, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(row, 1)).center());
    ASSERT_EQ(highlighted(), std::vector<std::string>{c.pick});

    w.server.bannedIps = c.ipsAfter;
    w.server.bannedIds = c.idsAfter;
    ASSERT_TRUE(loadAll(c.ipsAfter.size() + c.idsAfter.size()));
    if (c.focusAfter) {
      page.findChild<QLineEdit*>("banText")->setFocus();
      ASSERT_TRUE(windowkeys::Focus(list));  // as Tab would give it
    }
    EXPECT_EQ(highlighted(), c.removed ? std::vector<std::string>{c.pick} : std::vector<std::string>{});
    EXPECT_EQ(remove->isEnabled(), c.removed != nullptr);

    const size_t from = w.server.commands.size();
    if (remove->isEnabled())
      QTest::mouseClick(remove, Qt::LeftButton);
    else
      page.Logic().OnRemoveFromBanList();  // the greyed button's handler removes nothing either
    ASSERT_TRUE(WaitUntil([&] { return w.server.commands.size() >= from + 2; }));
    std::vector<std::string> removes;
    for (size_t i = from; i < w.server.commands.size(); ++i)
      if (w.server.commands[i].rfind("remove", 0) == 0) removes.push_back(w.server.commands[i]);
    EXPECT_EQ(removes, c.removed ? std::vector<std::string>{c.removed} : std::vector<std::string>{});
    ASSERT_TRUE(WaitUntil([&] { return socket.pendingKind == RconPending::None; }));
  }
  EXPECT_TRUE(w.prompt.shown.empty());
}

// "Manual ban" sends one command only: a separator in the typed ban text, a
// number no WonID can be, or a separator in the minutes the box shows from
// the settings file (the box itself takes digits only), is refused with a
// message and nothing reaches the server.
TEST(RconAdminPages, ManualBanRefusesASeparatorTypedOrStored) {
  ConnectedWindow w;
  std::ofstream(w.home.File("orv.ini"), std::ios::app) << "rcon_b_bannTime=0;quit\n";
  ASSERT_NO_FATAL_FAILURE(w.Open("valve", "", ""));
  auto& page = w.At<CRconBanListPage>(CRconSheet::BanList);
  QLineEdit* minutes = w.Find<QLineEdit>(page, "banMinutes");
  QLineEdit* text = w.Find<QLineEdit>(page, "banText");
  QPushButton* ban = w.Find<QPushButton>(page, "banBan");
  EXPECT_EQ(minutes->text(), "0;quit");
  const size_t before = w.server.commands.size();
  text->setText("123456");
  ban->click();
  ASSERT_EQ(w.prompt.CountShown("The minutes must be a number"), 1u);
  minutes->setText("0");
  text->setText("1.2.3.4;quit");
  ban->click();
  ASSERT_EQ(w.prompt.CountShown("The ban text must be a WonID (digits only) or an IP address"), 1u);
  // Pasted, a long number keeps the 20 digits the box holds: no WonID.
  text->setText("123456789012345678901234567890");
  ban->click();
  ASSERT_EQ(w.prompt.CountShown("The ban text must be a WonID (digits only) or an IP address"), 2u);
  text->setText("1.2.3.4");
  ban->click();
  ASSERT_TRUE(WaitUntil([&] {
    return std::find(w.server.commands.begin(), w.server.commands.end(), "addip 0 1.2.3.4") != w.server.commands.end();
  }));
  EXPECT_EQ(w.server.commands[before], "addip 0 1.2.3.4") << "the refused bans sent nothing";
}

TEST(RconAdminPages, AdminModEnterInVoteSaySendsLikeItsButton) {
  ConnectedWindow w;
  ASSERT_NO_FATAL_FAILURE(w.Open("valve", "", "1.0"));
  auto& page = w.At<CRconAdminModPage>(CRconSheet::AdminMod);
  EXPECT_EQ(w.dlg->Settings()->m_lastRconPage, 6);
  EXPECT_TRUE(page.SendButton(CRconAdminModPage::VoteSay)->isEnabled());
  EXPECT_FALSE(page.SendButton(CRconAdminModPage::AdminCmd)->isEnabled()) << "Admin Mod only";
  CHistoryComboBox* vote = page.Combo(CRconAdminModPage::VoteSay);
  vote->setEditText("Pizza?");
  page.SendButton(CRconAdminModPage::VoteSay)->click();
  ASSERT_TRUE(w.Sent("cm_vote \"Pizza?\""));
  const size_t count = w.server.commands.size();
  vote->lineEdit()->clear();
  ASSERT_TRUE(windowkeys::Focus(vote));
  windowkeys::Type(vote, "Pasta?");
  windowkeys::Key(vote, Qt::Key_Return);
  ASSERT_TRUE(w.Sent("cm_vote \"Pasta?\""));
  WaitUntil([] { return false; }, 200);  // a second copy would have arrived by now
  EXPECT_EQ(w.server.commands.size(), count + 1);
  EXPECT_EQ(w.dlg->Settings()->m_rcon_Avsay[0], "Pizza?");
  EXPECT_EQ(w.dlg->Settings()->m_rcon_Avsay[1], "Pasta?");

  page.CenterColor()->setCurrentIndex(3);
  page.Combo(CRconAdminModPage::CenterSay)->setEditText("hello");
  page.SendButton(CRconAdminModPage::CenterSay)->click();
  ASSERT_TRUE(w.Sent("cm_say @@r hello"));
  EXPECT_EQ(w.dlg->Settings()->m_rcon_a_csaycolor, 3);
  EXPECT_TRUE(w.prompt.shown.empty());
}

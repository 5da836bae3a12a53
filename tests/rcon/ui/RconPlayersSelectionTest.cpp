// The Players page keeps its selection on the player the user clicked over
// every refill, so that the highlight, the info line and the commands name
// the same player: also when players share a WonID (every LAN or
// unauthenticated player reads 4294967295, every bot 0), when the status
// order differs from the sort order, and after a map start.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/SortListCtrl.h"
#include "rcon/PlayerListCells.h"
#include "rcon/PlayerTable.h"
#include "rcon/RconTestSupport.h"
#include "rcon/ui/RconPlayersPage.h"

namespace {

constexpr const char* kLan = "4294967295";

// Players as the status reply lists them; the clicked one by name.
struct Scenario {
  const char* label;
  std::vector<FakeRconServer::Player> players;
  const char* clicked;
  int sortColumn;
  bool ascending;
  bool mapStart;  // the map starts (userids zeroed) before the action, then a status
};

FakeRconServer::Player P(const char* name, int userId, const char* uniqueId, const char* address) {
  return {name, userId, uniqueId, 0, "01:00", 30, 0, address};
}

const Scenario kSetups[] = {
    {"TwoShareOneWonId",
     {P("Bo", 19, kLan, "127.0.0.19:27005"), P("2 users", 23, kLan, "127.0.0.23:27005"),
      P("Alice", 2, "1001", "127.0.0.2:27005")},
     "Bo", RconPlayerColumn::Id, true, false},
    {"ThreeShareOneWonIdBesideBots",
     {P("Cy", 21, kLan, "127.0.0.21:27005"), P("[BOT] Ann", 30, "BOT", ""), P("Bo", 19, kLan, "127.0.0.19:27005"),
      P("Dee", 22, kLan, "127.0.0.22:27005"), P("[BOT] Ed", 31, "BOT", "")},
     "Dee", RconPlayerColumn::Name, true, false},
    {"ABotBesideBots",
     {P("[BOT] Ann", 30, "BOT", ""), P("Bo", 19, kLan, "127.0.0.19:27005"), P("[BOT] Ed", 31, "BOT", ""),
      P("[BOT] Guy", 32, "BOT", "")},
     "[BOT] Ed", RconPlayerColumn::Name, false, false},
    {"UniqueIdsSortedUnlikeTheStatus",
     {P("Alice", 2, "1001", "127.0.0.2:27005"), P("Bob", 3, "1002", "127.0.0.3:27005"),
      P("Carl", 4, "1003", "127.0.0.4:27005"), P("Dora", 5, "1004", "127.0.0.5:27005")},
     "Carl", RconPlayerColumn::Name, false, false},
    {"MapStartThenAStatus",
     {P("Bo", 19, kLan, "127.0.0.19:27005"), P("2 users", 23, kLan, "127.0.0.23:27005"),
      P("Alice", 2, "1001", "127.0.0.2:27005")},
     "Bo", RconPlayerColumn::Id, true, true},
};

enum class Action { Clicked, UserReplyWithTeam, PeriodicStatus, Resort };

const char* ActionName(Action a) {
  switch (a) {
    case Action::Clicked: return "Clicked";
    case Action::UserReplyWithTeam: return "UserReplyWithTeam";
    case Action::PeriodicStatus: return "PeriodicStatus";
    case Action::Resort: return "Resort";
  }
  return "";
}

// The page's control states reach it as the rcon sheet passes them on.
class ControlsToPage final : public RconGeneralView {
 public:
  void ApplyControls(const RconControlStates& s) override {
    if (page) page->ApplyControls(s);
  }
  CRconPlayersPage* page = nullptr;
};

// The real page on a session with a loopback server, the fake clock driving
// the page's periodic refresh.
class PlayersPage : public RconSessionFixture {
 protected:
  void SetUp() override {
    RconSessionFixture::SetUp();
    page = std::make_unique<CRconPlayersPage>(*session, nullptr);
    controls.page = page.get();
    General().view = &controls;
    page->resize(1000, 600);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
  }
  void TearDown() override {
    General().view = nullptr;
    page.reset();
    RconSessionFixture::TearDown();
  }

  CSortListCtrl& List() { return *page->List(); }
  CPlayerTable& Table() { return session->PlayerTable(); }
  CRconPlayers& Players() { return session->Players(); }
  int RowOf(const std::string& name) {
    for (int r = 0; r < List().GetItemCount(); ++r)
      if (List().GetItemText(r, RconPlayerColumn::Name) == name) return r;
    return -1;
  }
  // The names of the rows the list highlights.
  std::vector<std::string> Highlighted() {
    std::vector<std::string> names;
    for (int r : List().GetSelectedRows()) names.push_back(List().GetItemText(r, RconPlayerColumn::Name));
    return names;
  }
  void ClickRow(const std::string& name) {
    const int row = RowOf(name);
    ASSERT_GE(row, 0) << name;
    const QRect cell = List().visualRect(List().model()->index(row, RconPlayerColumn::Name));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, cell.center());
  }
  void ClickHeader(int column) {
    QHeaderView* h = List().header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
  }
  template <typename W>
  W* Child(const QString& text) {
    for (W* w : page->findChildren<W*>())
      if (w->text() == text) return w;
    return nullptr;
  }
  void WaitReady() { ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; })) << State(); }
  void PressUpdate() {
    page->Button(RconControl::PlayersUpdate)->click();
    WaitReady();
    Settle();
  }
  // What the server got from pressing a button.
  std::vector<std::string> Press(RconControl button) {
    const size_t before = server->commands.size();
    QPushButton* b = page->Button(button);
    EXPECT_TRUE(b->isEnabled());
    b->click();
    Settle();
    std::vector<std::string> sent(server->commands.begin() + static_cast<long>(before), server->commands.end());
    WaitReady();
    Settle();
    return sent;
  }

  std::string Info() { return page->findChild<QLabel*>("playerInfo")->text().toStdString(); }

  ControlsToPage controls;
  std::unique_ptr<CRconPlayersPage> page;
};

class PlayersSelection : public PlayersPage, public ::testing::WithParamInterface<std::tuple<int, Action>> {};

TEST_P(PlayersSelection, CommandsNameTheClickedPlayer) {
  const Scenario& setup = kSetups[std::get<0>(GetParam())];
  const Action action = std::get<1>(GetParam());
  server->players = setup.players;
  const auto clicked = std::find_if(setup.players.begin(), setup.players.end(),
                                    [&](const FakeRconServer::Player& p) { return p.name == setup.clicked; });
  ASSERT_NE(clicked, setup.players.end());
  const bool asksUser = clicked->uniqueId != "BOT";  // a bot (WonID 0) is not asked about
  // The user reply: a terrorist model sets the team; "vip" names none.
  for (const auto& p : setup.players)
    server->scripted["user " + std::to_string(p.userId)] =
        "name " + p.name + "\nmodel " + (action == Action::UserReplyWithTeam ? "leet" : "vip") +
        "\nrate 25000.000000\ncl_updaterate 30\n";
  Connect();
  General().adminModText = "2.50.60";  // Change team needs Admin Mod
  General().RefreshConnectionState();
  List().SortByColumn(setup.sortColumn, setup.ascending);

  const size_t before = server->commands.size();
  ClickRow(setup.clicked);
  EXPECT_EQ(State(), asksUser ? RconState::GettingUser : RconState::Ready);
  WaitReady();
  Settle();
  const std::vector<std::string> asked(server->commands.begin() + static_cast<long>(before), server->commands.end());
  EXPECT_EQ(asked, asksUser ? std::vector<std::string>{"user " + std::to_string(clicked->userId)}
                            : std::vector<std::string>());
  const std::string info = asksUser ? "name: " + clicked->name : std::string();
  EXPECT_EQ(Info().substr(0, info.size()), info);

  // The reply's team went to the clicked player alone.
  for (int i = 0; i < Table().RowCount(); ++i) {
    const PlayerRow* row = Table().Row(i);
    const bool teamed = action == Action::UserReplyWithTeam && asksUser && row->name == setup.clicked;
    EXPECT_EQ(row->team, teamed ? 1 : 0) << row->name;
  }

  if (setup.mapStart) {
    Table().ResetForNewMap();  // as the log's map start does, before the list is refilled
    PressUpdate();
  }
  switch (action) {
    case Action::Clicked:
    case Action::UserReplyWithTeam:
      break;
    case Action::PeriodicStatus: {
      // The next status lists the players in another order, and one sorted
      // above the clicked player has left.
      const int clickedRow = RowOf(setup.clicked);
      ASSERT_GT(clickedRow, 0) << "a player stands above the clicked one";
      const std::string above = List().GetItemText(clickedRow - 1, RconPlayerColumn::Name);
      std::erase_if(server->players, [&](const FakeRconServer::Player& p) { return p.name == above; });
      std::reverse(server->players.begin(), server->players.end());
      Child<QCheckBox>("update every ")->click();
      clock.Advance(5000);
      session->TimeoutStep();
      ASSERT_EQ(State(), RconState::GettingStatus);
      WaitReady();
      Settle();
      ASSERT_LT(RowOf(above), 0);
      break;
    }
    case Action::Resort:
      ClickHeader(RconPlayerColumn::Name);
      std::reverse(server->players.begin(), server->players.end());
      PressUpdate();
      break;
  }

  EXPECT_EQ(Highlighted(), std::vector<std::string>{setup.clicked});
  EXPECT_EQ(List().GetSelectionMark(), RowOf(setup.clicked));
  ASSERT_NE(page->SelectedRow(), nullptr);
  EXPECT_EQ(page->SelectedRow()->name, setup.clicked);

  EXPECT_EQ(Press(RconControl::PlayersKick),
            (std::vector<std::string>{"kick # " + std::to_string(clicked->userId), "status"}));
  Child<QCheckBox>("Ban and kick")->setChecked(false);
  const std::string address = clicked->address.substr(0, clicked->address.find(':'));
  const std::vector<std::string> ban =
      address.empty() ? std::vector<std::string>() : std::vector<std::string>{"addip 0 " + address, "status"};
  EXPECT_EQ(Press(RconControl::PlayersBanIp), ban);
  if (action == Action::UserReplyWithTeam && asksUser && !setup.mapStart) {
    // Change team names the player by WonID, with the clicked player's team;
    // a LAN player has no WonID of his own: nothing is sent.
    const std::vector<std::string> changeTeam =
        clicked->uniqueId == kLan ? std::vector<std::string>()
                                  : std::vector<std::string>{"admin_command admin_ct " + clicked->uniqueId, "status"};
    EXPECT_EQ(Press(RconControl::PlayersChangeTeam), changeTeam);
  }
}

// The info line names the highlighted player or nobody: not the player
// clicked before a bot (who is not asked about), nor one whose answer comes
// after another row was clicked, nor one who has left.
TEST_F(PlayersPage, InfoLineNamesTheHighlightedPlayerOrNobody) {
  struct Case {
    const char* label;
    const char* second;   // clicked after Bo ("" none)
    bool beforeAnswer;    // the second click comes before Bo's answer
    bool boLeaves;        // then a status without Bo
    const char* highlighted;
  } cases[] = {
      {"then a bot", "[BOT] Ed", false, false, "[BOT] Ed"},
      {"then another before the answer", "Alice", true, false, "Alice"},
      {"Bo leaves", "", false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    General().Disconnect();
    server->players = {{"Bo", 19, kLan, 0, "01:00", 30, 0, "127.0.0.19:27005"},
                       {"[BOT] Ed", 31, "BOT", 0, "01:00", 0, 0, ""},
                       {"Alice", 2, "1001", 0, "01:00", 30, 0, "127.0.0.2:27005"}};
    Connect();
    ClickRow("Bo");
    if (!c.beforeAnswer) {
      WaitReady();
      Settle();
      ASSERT_EQ(Info().rfind("name: Bo ", 0), 0u) << Info();
    }
    if (*c.second) ClickRow(c.second);
    WaitReady();
    Settle();
    if (c.boLeaves) {
      server->players.erase(server->players.begin());
      PressUpdate();
    }
    EXPECT_EQ(Highlighted(), *c.highlighted ? std::vector<std::string>{c.highlighted} : std::vector<std::string>());
    EXPECT_EQ(Info(), "");
    EXPECT_EQ(Players().playerInfo, "");
  }
}

INSTANTIATE_TEST_SUITE_P(, PlayersSelection,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kSetups))),
                                            ::testing::Values(Action::Clicked, Action::UserReplyWithTeam,
                                                              Action::PeriodicStatus, Action::Resort)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Action>>& info) {
                           return std::string(kSetups[std::get<0>(info.param)].label) + "_" +
                                  ActionName(std::get<1>(info.param));
                         });

}  // namespace

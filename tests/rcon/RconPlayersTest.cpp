#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/Clipboard.h"
#include "players/WonIDDatabase.h"
#include "rcon/PlayerCommandTable.h"
#include "rcon/PlayerCommands.h"
#include "rcon/PlayerListCells.h"
#include "rcon/PlayerMenu.h"
#include "rcon/RconLog.h"
#include "rcon/RconTestSupport.h"
#include "support/FakeRconPlayers.h"

namespace {
// The Players page's widgets: a selected row and the page's edits.
class TestPlayersView final : public RconPlayersView {
 public:
  PlayerRow* SelectedRow() const override { return selected; }
  void RefillList() override { ++refills; }
  void RemoveAllRows() override { selected = nullptr; }  // the rows are about to be freed
  void UpdateRows(const std::vector<PlayerRow*>& rows, uint32_t columns) override { updates.push_back({rows, columns}); }
  PlayerRow* selected = nullptr;
  int refills = 0;
  std::vector<std::pair<std::vector<PlayerRow*>, uint32_t>> updates;
};

class RconPlayersTest : public RconSessionFixture {
 protected:
  void SetUp() override {
    RconSessionFixture::SetUp();
    Players().view = &view;
    Players().Init();
  }
  void TearDown() override {
    Players().view = nullptr;
    RconSessionFixture::TearDown();
  }
  CRconPlayers& Players() { return session->Players(); }
  CPlayerTable& Table() { return session->PlayerTable(); }
  // Connects and selects the player with that userid.
  void ConnectAndSelect(int userId) {
    Connect();
    view.selected = Table().FindRowById(PlayerFind::kUserId, static_cast<uint32_t>(userId));
    ASSERT_NE(view.selected, nullptr);
  }
  // Runs a button and returns the commands the server got from it.
  template <typename Fn>
  std::vector<std::string> Commands(Fn button) {
    const size_t before = server->commands.size();
    const size_t received = server->received.size();
    button();
    Settle();
    lastReceived.assign(server->received.begin() + static_cast<long>(received), server->received.end());
    return {server->commands.begin() + static_cast<long>(before), server->commands.end()};
  }
  TestPlayersView view;
  std::vector<std::string> lastReceived;
};
}  // namespace

TEST_F(RconPlayersTest, ThreePacketStatusGivesEveryPlayerAndDepartedOnesTurnAbsent) {
  UseThirtyTwoPlayers(*server);
  ASSERT_GT(server->StatusText().size(), 2 * server->packetSize);
  Connect();
  ASSERT_EQ(Table().RowCount(), 32);
  const PlayerRow* bot = Table().FindRowByText(PlayerFind::kName, "[BOT] Fred");
  ASSERT_NE(bot, nullptr);
  EXPECT_TRUE(bot->Present());
  EXPECT_EQ(bot->address, "");
  const PlayerRow* p7 = Table().FindRowById(PlayerFind::kWonId, 500007);
  ASSERT_NE(p7, nullptr);
  EXPECT_EQ(p7->address, "127.0.1.7");
  EXPECT_EQ(p7->connectedTime, "7:07");
  EXPECT_EQ(p7->ping, 27);

  server->players.erase(server->players.begin() + 6);  // Player7 leaves
  Players().RequestStatus();
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
  EXPECT_EQ(Table().RowCount(), 32);
  EXPECT_FALSE(p7->Present());
  EXPECT_TRUE(bot->Present());
  EXPECT_GT(view.refills, 1);
}

TEST_F(RconPlayersTest, ButtonsSendTheirCommandsByteExact) {
  server->players[0].uniqueId = "1001";
  ConnectAndSelect(2);
  Players().banMinutes = "30";
  Players().banAndKick = 1;
  EXPECT_EQ(Commands([&] { Players().OnKick(); }), (std::vector<std::string>{"kick # 2", "status"}));
  EXPECT_EQ(lastReceived.front(), Wire("kick # 2\n\n"));
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
  EXPECT_EQ(Commands([&] { Players().OnBanId(); }), (std::vector<std::string>{"banid 30 1001 kick", "status"}));
  EXPECT_EQ(lastReceived.front(), Wire("banid 30 1001 kick\n\n"));
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
  EXPECT_EQ(Commands([&] { Players().OnBanIp(); }),
            (std::vector<std::string>{"addip 30 127.0.0.1", "kick # 2", "status"}));
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
  EXPECT_EQ(Commands([&] { Players().OnSlap(); }),
            (std::vector<std::string>{"admin_command admin_slap 2", "status"}));
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
  // vote_kick: the Clan Mod vote with the WonID, or with Admin Mod the userid.
  EXPECT_EQ(Commands([&] { Players().OnVoteKick(); }), (std::vector<std::string>{"cm_votekick 1001"}));
  EXPECT_EQ(lastReceived.front(), Wire("cm_votekick 1001\n\n"));
  General().adminModText = "2.50.60";
  EXPECT_EQ(Commands([&] { Players().OnVoteKick(); }), (std::vector<std::string>{"admin_command admin_vote_kick 2"}));
  // A ban time that is no number sends nothing and says why.
  Players().banMinutes = "1O";
  EXPECT_TRUE(Commands([&] { Players().OnBanId(); }).empty());
  EXPECT_EQ(prompt.shown.back().caption, "Ban");
  // Not ready (a request is out): nothing at all.
  Socket().state = RconState::GettingStatus;
  EXPECT_TRUE(Commands([&] { Players().OnKick(); }).empty());
}

TEST_F(RconPlayersTest, SelectedPlayerGetsUserInformationAndTeam) {
  server->players[0].uniqueId = "1001";
  ConnectAndSelect(2);
  Players().OnPlayerSelected(view.selected);
  EXPECT_EQ(State(), RconState::GettingUser);
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
  EXPECT_EQ(Players().playerInfo, "name: Alice model: gsg9(CT) rate: 25000 uprate: 30");
  EXPECT_EQ(view.selected->team, 2);
  // A player who left: the row turns absent, the request ends by time-out.
  server->players.erase(server->players.begin());
  Players().OnPlayerSelected(view.selected);
  Settle();
  EXPECT_FALSE(view.selected->Present());
  EXPECT_EQ(State(), RconState::GettingUser);
  const size_t boxes = prompt.shown.size();
  Expire();
  session->TimeoutStep();
  EXPECT_EQ(State(), RconState::Ready);
  EXPECT_EQ(prompt.shown.size(), boxes);
}

// A user reply when no player's information was asked for concerns no row:
// not the bot (WonID 0) nor a player whose unique id read as 4294967295.
TEST_F(RconPlayersTest, UserReplyWithoutAnAskedForRowTouchesNoRow) {
  UseThirtyTwoPlayers(*server);
  server->players[1].uniqueId = "4294967295";
  Connect();
  const PlayerRow* bot = Table().FindRowByText(PlayerFind::kName, "[BOT] Fred");
  ASSERT_NE(bot, nullptr);
  const PlayerRow* minusOne = Table().FindRowById(PlayerFind::kWonId, 4294967295u);
  ASSERT_NE(minusOne, nullptr);
  EXPECT_TRUE(Players().ReadUserReply("User not in server.\n"));
  EXPECT_TRUE(bot->Present());
  EXPECT_TRUE(minusOne->Present());
}

// A log event repaints the rows it changed; the list is refilled only when a
// player comes or goes.
TEST_F(RconPlayersTest, LogEventsRepaintOnlyTheRowsTheyChange) {
  UseThirtyTwoPlayers(*server);
  Connect();
  const int refills = view.refills;
  auto token = [](int i, const char* team) {
    return "\"Player" + std::to_string(i) + "<" + std::to_string(100 + i) + "><" + std::to_string(500000 + i) + "><" +
           team + ">\"";
  };
  const std::string at = "L 12/14/2026 - 20:00:00: ";
  session->Log().ParseLogLine(at + token(3, "CT") + " killed " + token(5, "TERRORIST") + " with \"ak47\"");
  EXPECT_EQ(view.refills, refills);
  ASSERT_EQ(view.updates.size(), 1u);
  std::vector<PlayerRow*> rows = view.updates[0].first;
  std::sort(rows.begin(), rows.end(), [](PlayerRow* a, PlayerRow* b) { return a->name < b->name; });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->name, "Player3");
  EXPECT_EQ(rows[1]->name, "Player5");
  const uint32_t columns = view.updates[0].second;
  EXPECT_TRUE(columns & (1u << RconPlayerColumn::Kills));
  EXPECT_TRUE(columns & (1u << RconPlayerColumn::Deaths));
  EXPECT_FALSE(columns & (1u << RconPlayerColumn::Name));

  // A line that changes no player repaints nothing; a new player refills.
  view.updates.clear();
  session->Log().ParseLogLine(at + "Server cvar \"mp_timelimit\" = \"30\"");
  session->Log().ParseLogLine(at + token(3, "CT") + " killed " + token(5, "TERRORIST") + " with \"ak47\"");
  EXPECT_EQ(view.updates.size(), 1u) << "only the kill";
  EXPECT_EQ(view.refills, refills);
  session->Log().ParseLogLine(at + "\"Newbie<150><600000><>\" entered the game");
  EXPECT_EQ(view.refills, refills + 1);
}

TEST_F(RconPlayersTest, PeriodicRefreshAndIntervalClamp) {
  Connect();
  for (auto [typed, stored] : {std::pair{"0", 1}, {"150", 99}, {"7", 7}}) {
    Players().intervalText = typed;
    Players().StorePageSettings();
    EXPECT_EQ(settings->m_rcon_p_autoupdatedelay, stored) << typed;
  }
  Players().OnAutoUpdateClicked(true);
  session->TimeoutStep();  // the first pass asks at once
  EXPECT_EQ(State(), RconState::GettingStatus);
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
  clock.Advance(5000);
  session->TimeoutStep();
  EXPECT_EQ(State(), RconState::Ready);
  clock.Advance(2001);
  session->TimeoutStep();
  EXPECT_EQ(State(), RconState::GettingStatus);
}

TEST_F(RconPlayersTest, AutoAddCreatesGroupSixEntries) {
  ScriptedPrompt dbPrompt;
  MemoryClipboard clipboard;
  CWonIDDatabase db(CWonIDDatabase::Services{dbPrompt, clock, clipboard});
  db.SetAutoAddFlags(WonIDAutoAdd::kRconOnly);
  Table().SetDatabase(&db);
  server->players[0].uniqueId = "1001";
  server->players[1].uniqueId = "1002";
  Connect();
  const WonIDEntry* e = db.FindEntry(1001, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Group(), 6);
  EXPECT_EQ(GetNamesDisplayText(e->names), "Alice");
  const WonIDEntry* ip = db.FindEntry(0x0100007F, 1);
  ASSERT_NE(ip, nullptr);
  EXPECT_EQ(ip->flags, WonIDFlag::kAutoAddIp);
  EXPECT_EQ(PlayerCellText(*Table().FindRowById(PlayerFind::kWonId, 1002), RconPlayerColumn::DbNames, Table()), "Bob");
  Table().SetDatabase(nullptr);
}

// Every command keyed by the picked player's WonID, for each kind of player:
// with a WonID of his own it goes out; for a LAN or unauthenticated player
// (4294967295, which all of them share) and for a bot or a later engine's id
// (read as 0) the page's button says why and sends nothing, and the menu's
// item is greyed (and sends nothing if run all the same). Commands keyed by
// the userid reach every kind as before.
TEST_F(RconPlayersTest, CommandsKeyedByTheWonIDNeedThePlayersOwn) {
  server->players = {{"Alice", 2, "1001", 3, "12:34", 40, 0, "127.0.0.1:27005"},
                     {"Bo", 19, "4294967295", 2, "03:00", 20, 0, "127.0.0.19:27005"},
                     {"2 users", 23, "4294967295", 0, "02:00", 25, 0, "127.0.0.23:27005"},
                     {"[BOT] Ed", 31, "BOT", 1, "09:00", 0, 0, ""},
                     {"Steamer", 37, "STEAM_0:1:1234", 1, "09:00", 0, 0, "127.0.0.37:27005"}};
  Connect();
  Players().banMinutes = "0";
  Players().banAndKick = 1;
  MemoryClipboard clipboard;
  CPlayerCommands menuCommands(*session, clipboard, nullptr);

  const struct Kind {
    const char* what;
    const char* name;
    const char* why;  // a word of the refusal; null: the player has a WonID of his own
  } kinds[] = {
      {"own WonID", "Alice", nullptr},
      {"LAN / unauthenticated", "Bo", "4294967295"},
      {"bot", "[BOT] Ed", "shows 0"},
      {"later engine's id", "Steamer", "shows 0"},
  };
  // "{u}" stands for the player's userid, "{w}" for his WonID.
  struct Command {
    std::string what;
    std::function<void()> run;  // the page's button, or the menu item run on the picked player
    std::vector<std::string> sent;
    bool byWonId;
    const char* caption;        // the page's refusal box; null: a menu item, greyed instead
    std::function<bool(const std::vector<PlayerMenuItem>&)> enabled;
  };
  PlayerMenuContext ctx;
  auto page = [&](const char* caption, bool adminMod, std::function<void()> press, std::vector<std::string> sent,
                  bool byWonId) {
    return Command{caption, [&, adminMod, press] {
                     General().adminModText = adminMod ? "2.50.60" : "";
                     press();
                   },
                   std::move(sent), byWonId, caption, nullptr};
  };
  auto menuItem = [&](std::string what, int id, const char* popup, std::vector<std::string> sent, bool byWonId) {
    return Command{what, [&, id] { menuCommands.Run(id, ctx); }, std::move(sent), byWonId, nullptr,
                   [id, popup](const std::vector<PlayerMenuItem>& m) {
                     return (!popup || FindMenuPopup(m, popup)->enabled) && FindMenuItem(m, id)->enabled;
                   }};
  };
  std::vector<Command> commands = {
      page("Bann ID", false, [&] { Players().OnBanId(); }, {"banid 0 {w} kick", "status"}, true),
      page("Change team", true, [&] { Players().OnChangeTeam(); }, {"admin_command admin_ct {w}", "status"}, true),
      page("vote_kick", false, [&] { Players().OnVoteKick(); }, {"cm_votekick {w}"}, true),
      page("vote_kick", true, [&] { Players().OnVoteKick(); }, {"admin_command admin_vote_kick {u}"}, false),
      page("slap", true, [&] { Players().OnSlap(); }, {"admin_command admin_slap {u}", "status"}, false),
      page("Kick", false, [&] { Players().OnKick(); }, {"kick # {u}", "status"}, false),
      menuItem("Ban WonID 45 Min", PlayerMenuId::kBanWonIdFirst + 4, "Ban WonID", {"banid 45 {w}"}, true),
      menuItem("Ban WonID Kick permanent", PlayerMenuId::kBanWonIdKickFirst + 11, "Ban WonID Kick",
               {"banid 0 {w} kick"}, true),
      menuItem("Kick", PlayerMenuId::kKick, nullptr, {"kick # {u}"}, false),
  };
  // Every Admin Mod item that names the player by his WonID.
  for (const PlayerCommandItem& item : PlayerCommandItems()) {
    if (item.target != PlayerTarget::WonId || item.group == PlayerItemGroup::Greyed) continue;
    std::string sent = std::string("admin_command ") + item.command + " {w}";
    if (item.prompt) sent += " \"say hi\"";
    commands.push_back(menuItem(item.text, item.id, "AdminMod", {sent}, true));
  }
  ASSERT_EQ(commands.size(), 9u + 13u);

  for (const Kind& k : kinds) {
    PlayerRow* row = Table().FindRowByText(PlayerFind::kName, k.name);
    ASSERT_NE(row, nullptr) << k.name;
    row->team = 1;  // "Change team" needs one
    ctx = PlayerMenuContext{};
    FillMenuContext(ctx, *row, Table());
    ctx.listKind = 1;
    ctx.rconAllowed = ctx.connected = ctx.adminMod = ctx.clanMod = true;
    const std::vector<PlayerMenuItem> menu = BuildPlayerMenu(ctx, nullptr);
    // Copies and the database send nothing: they stay as they were.
    EXPECT_EQ(FindMenuItem(menu, PlayerMenuId::kCopyWonId)->enabled, row->wonId != 0) << k.what;
    EXPECT_EQ(FindMenuPopup(menu, "WonID Database ")->enabled, row->wonId != 0) << k.what;
    for (const Command& c : commands) {
      SCOPED_TRACE(std::string(k.what) + " x " + c.what);
      const bool goes = !c.byWonId || !k.why;
      std::vector<std::string> expected;
      if (goes) {
        for (std::string e : c.sent) {
          if (size_t at = e.find("{u}"); at != std::string::npos) e.replace(at, 3, std::to_string(row->userId));
          if (size_t at = e.find("{w}"); at != std::string::npos) e.replace(at, 3, std::to_string(row->wonId));
          expected.push_back(e);
        }
      }
      if (c.enabled) {
        EXPECT_EQ(c.enabled(menu), goes) << "greyed unless it goes out";
      }
      view.selected = row;
      prompt.values = {std::string("say hi")};  // admin_execclient's command
      const size_t boxes = prompt.shown.size();
      EXPECT_EQ(Commands(c.run), expected);
      if (!goes) {
        EXPECT_TRUE(lastReceived.empty()) << "not even a status request";
        if (c.caption) {
          ASSERT_EQ(prompt.shown.size(), boxes + 1);
          EXPECT_EQ(prompt.shown.back().caption, c.caption);
          for (const char* word : {"no WonID of his own", k.why, "Kick or Bann IP", "Nothing was sent"})
            EXPECT_NE(prompt.shown.back().text.find(word), std::string::npos) << prompt.shown.back().text;
        } else {
          EXPECT_EQ(prompt.shown.size(), boxes) << "not even the item's question";
        }
      }
      ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
      Settle();
    }
  }
}

// Players that share a WonID (every LAN or unauthenticated player reads
// 4294967295): the answer to "user" goes to the player it was asked about,
// whichever of them the table holds first or last.
TEST_F(RconPlayersTest, UserReplyGoesToThePlayerAskedAboutAmongSharedWonIDs) {
  struct Case {
    const char* label;
    const char* asked;
    bool leaves;  // the asked player leaves before the answer: "User not in server."
  } cases[] = {
      {"team, first listed", "Bo", false},
      {"team, last listed", "2 users", false},
      {"not in server, first listed", "Bo", true},
      {"not in server, last listed", "2 users", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    session->General().Disconnect();
    server->players = {{"Bo", 19, "4294967295", 0, "01:00", 30, 0, "127.0.0.19:27005"},
                       {"2 users", 23, "4294967295", 0, "01:00", 30, 0, "127.0.0.23:27005"}};
    Connect();
    PlayerRow* asked = Table().FindRowByText(PlayerFind::kName, c.asked);
    PlayerRow* other = Table().FindRowByText(PlayerFind::kName, c.asked == std::string("Bo") ? "2 users" : "Bo");
    ASSERT_TRUE(asked && other);
    view.selected = asked;
    Players().OnPlayerSelected(asked);
    ASSERT_EQ(State(), RconState::GettingUser);
    if (c.leaves) std::erase_if(server->players, [&](const auto& p) { return p.name == c.asked; });
    Settle();
    EXPECT_EQ(asked->Present(), !c.leaves);
    EXPECT_TRUE(other->Present());
    EXPECT_EQ(asked->team, c.leaves ? 0 : 2);  // the fake answers with a CT model
    EXPECT_EQ(other->team, 0);
  }
}

#include <gtest/gtest.h>

#include "platform/Clipboard.h"
#include "players/WonIDDatabase.h"
#include "rcon/PlayerCommands.h"
#include "rcon/PlayerMenu.h"
#include "rcon/RconTestSupport.h"

namespace {
PlayerMenuContext Player(int kind) {
  PlayerMenuContext c;
  c.listKind = kind;
  c.rconAllowed = kind != 5;
  c.wonId = 1001;
  c.userId = 2;
  c.address = "127.0.0.1";
  c.teamName = "CT";
  c.name = "Alice";
  return c;
}

bool Enabled(const std::vector<PlayerMenuItem>& m, int id) {
  const PlayerMenuItem* item = FindMenuItem(m, id);
  EXPECT_NE(item, nullptr) << id;
  return item && item->enabled;
}
bool PopupEnabled(const std::vector<PlayerMenuItem>& m, const char* text) {
  const PlayerMenuItem* item = FindMenuPopup(m, text);
  EXPECT_NE(item, nullptr) << text;
  return item && item->enabled;
}
}  // namespace

TEST(PlayerMenuTest, ItemStatesByKindSessionAndPlugins) {
  struct Case {
    int kind;
    bool connected, adminMod, clanMod;
    // expected: Kick, Ban WonID, Ban IP, AdminMod, ClanMod, admin_bury, execall,
    // admin_slayteam (team), admin_vote_kick, admin_enableallweapons (general), kill (Clan Mod, by name)
    bool kick, banWonId, banIp, admin, clan, bury, execall, team, vote, general, clanName;
  } cases[] = {
      {1, true, true, true, true, true, true, true, true, true, true, true, true, true, true},
      {1, false, true, true, false, false, false, false, false, false, true, false, false, false, true},
      // pop-ups greyed, their items left as they are
      {1, true, false, false, true, true, true, false, false, true, true, true, true, true, true},
      {2, true, true, false, true, true, true, true, false, true, true, true, true, true, true},
      {3, true, false, true, true, true, true, false, true, true, true, true, true, true, true},
      {4, false, false, false, false, false, false, false, false, true, true, true, true, true, true},
      // rcon items greyed, bans follow the session; Clan Mod's name items need no session
      {5, true, true, true, false, true, true, false, false, false, true, false, false, false, true},
      {5, false, true, true, false, false, false, false, false, false, true, false, false, false, true},
  };
  for (const Case& k : cases) {
    PlayerMenuContext c = Player(k.kind);
    c.connected = k.connected;
    c.adminMod = k.adminMod;
    c.clanMod = k.clanMod;
    const auto m = BuildPlayerMenu(c, nullptr);
    SCOPED_TRACE("kind " + std::to_string(k.kind) + " connected " + std::to_string(k.connected));
    EXPECT_EQ(Enabled(m, PlayerMenuId::kKick), k.kick);
    EXPECT_EQ(Enabled(m, PlayerMenuId::kSetPwKickConnect), k.kick);
    EXPECT_EQ(PopupEnabled(m, "Ban WonID"), k.banWonId);
    EXPECT_EQ(PopupEnabled(m, "Ban WonID Kick"), k.banWonId);
    EXPECT_EQ(PopupEnabled(m, "Ban IP"), k.banIp);
    EXPECT_EQ(PopupEnabled(m, "AdminMod"), k.admin);
    EXPECT_EQ(PopupEnabled(m, "ClanMod"), k.clan);
    EXPECT_EQ(Enabled(m, 32929), k.bury);
    EXPECT_EQ(Enabled(m, 32981), k.execall);
    EXPECT_EQ(Enabled(m, PlayerMenuId::kKickConnect), k.kick);
    EXPECT_EQ(Enabled(m, 32919), k.team);
    EXPECT_EQ(Enabled(m, 32928), k.vote);
    EXPECT_EQ(Enabled(m, 32904), k.general);
    EXPECT_EQ(Enabled(m, 32978), k.clanName);
    EXPECT_FALSE(Enabled(m, PlayerMenuId::kAdminBuryReason));
    EXPECT_FALSE(Enabled(m, PlayerMenuId::kClanExecTeam));
    EXPECT_EQ(FindMenuItem(m, PlayerMenuId::kAddBuddy) != nullptr, k.kind == 5);
    EXPECT_EQ(FindMenuItem(m, PlayerMenuId::kCopyLine) != nullptr, k.kind >= 2 && k.kind <= 4);
    EXPECT_TRUE(PopupEnabled(m, "WonID Database "));
    EXPECT_TRUE(PopupEnabled(m, "IP Database"));
  }
}

TEST(PlayerMenuTest, HeaderTargetsAndUnsafeNames) {
  PlayerMenuContext c = Player(1);
  c.connected = c.adminMod = c.clanMod = true;
  c.userId = 0;
  c.address = "not an address";
  auto m = BuildPlayerMenu(c, nullptr);
  EXPECT_EQ(FindMenuItem(m, PlayerMenuId::kHeader)->text, "<Alice><><1001><CT><not an address>");
  EXPECT_FALSE(Enabled(m, PlayerMenuId::kKick));
  EXPECT_FALSE(PopupEnabled(m, "IP Database"));
  EXPECT_TRUE(Enabled(m, 32982));  // execclient with a name
  c.name = "Eve\"; quit";
  c.teamName = "";
  m = BuildPlayerMenu(c, nullptr);
  for (int id : {32979, 32980, 32982, 32978, 32984}) EXPECT_FALSE(Enabled(m, id)) << id;
  EXPECT_FALSE(Enabled(m, 32910));  // execteam needs a team
  EXPECT_TRUE(ClickNamesSecondPlayer(3, 2));
  EXPECT_FALSE(ClickNamesSecondPlayer(3, 1));
  EXPECT_TRUE(ClickNamesSecondPlayer(2, 0));
}

namespace {
class PlayerCommandsTest : public RconSessionFixture {
 protected:
  void SetUp() override {
    RconSessionFixture::SetUp();
    commands = std::make_unique<CPlayerCommands>(*session, clipboard, &db);
    commands->hooks.wait = [this](int ms) {
      clock.Advance(ms);
      log.push_back("wait " + std::to_string(ms));
    };
    Connect();
    c = Player(1);
    c.connected = true;
  }
  // Runs a command; returns what the server got, with the waits in between.
  std::vector<std::string> Run(int id) {
    log.clear();
    const size_t before = server->commands.size();
    commands->Run(id, c);
    Settle();
    std::vector<std::string> out = log;
    out.insert(out.end(), server->commands.begin() + static_cast<long>(before), server->commands.end());
    return out;
  }
  MemoryClipboard clipboard;
  ScriptedPrompt dbPrompt;
  CWonIDDatabase db{CWonIDDatabase::Services{dbPrompt, clock, clipboard}};
  std::unique_ptr<CPlayerCommands> commands;
  std::vector<std::string> log;
  PlayerMenuContext c;
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(PlayerCommandsTest, KickAndBansByteExact) {
  EXPECT_EQ(Run(PlayerMenuId::kKick), V{"kick # 2"});
  EXPECT_EQ(server->received.back(), Wire("kick # 2\n\n"));
  EXPECT_EQ(Run(PlayerMenuId::kBanWonIdKickFirst + 4), V{"banid 45 1001 kick"});  // "45 Min"
  EXPECT_EQ(server->received.back(), Wire("banid 45 1001 kick"));
  EXPECT_EQ(Run(PlayerMenuId::kBanWonIdFirst + 4), V{"banid 45 1001"});
  // "permanent && write": the ban, then 500 ms later the write command.
  EXPECT_EQ(Run(PlayerMenuId::kBanWonIdFirst + 12), (V{"wait 500", "banid 0 1001", "writeid"}));
  EXPECT_EQ(Run(PlayerMenuId::kBanIpFirst + 12), (V{"wait 500", "addip 0 127.0.0.1", "writeip"}));
  prompt.values = {std::string("90")};
  EXPECT_EQ(Run(PlayerMenuId::kBanIpFirst + 13), V{"addip 90 127.0.0.1"});
  EXPECT_EQ(prompt.valueRequests.back().caption, "Ban Time");
  EXPECT_EQ(prompt.valueRequests.back().secondLine, "Use \"0\" to ban permanently");
  prompt.values = {std::nullopt, std::string("9\" kick"), std::string("ten")};
  EXPECT_TRUE(Run(PlayerMenuId::kBanWonIdFirst + 14).empty());  // cancelled
  EXPECT_TRUE(Run(PlayerMenuId::kBanWonIdFirst + 14).empty());  // quote refused
  EXPECT_TRUE(Run(PlayerMenuId::kBanWonIdFirst + 14).empty());  // no number
  EXPECT_EQ(prompt.shown.back().icon, PromptIcon::Error);
  c.address = "127.0.0.999";
  EXPECT_TRUE(Run(PlayerMenuId::kBanIpFirst).empty());
}

TEST_F(PlayerCommandsTest, PluginCommands) {
  struct Case {
    int id;
    std::vector<std::optional<std::string>> answers;
    V sent;
  } cases[] = {
      {32929, {}, {"admin_command admin_bury 1001"}},
      {32914, {}, {"admin_command admin_slap 1001"}},
      {32919, {}, {"admin_command admin_slayteam CT"}},
      {32921, {}, {"admin_command admin_ungag 1001"}},
      {32902, {}, {}},
      {32911, {std::string("30")}, {"admin_command admin_fraglimit \"30\""}},
      {32910, {std::string("kill")}, {"admin_command admin_execteam CT \"kill\""}},
      {32903, {std::nullopt}, {}},
      {32909, {std::string("say \"hi\"")}, {}},
      {32984, {}, {"cm_votekick \"Alice\""}},
      {32981, {std::string("status")}, {"cm_clexec \"*\"  \"status\""}},
      {32979, {}, {"cm_clexec \"Alice\" chooseteam;wait;wait;wait;wait;wait;wait;wait;menuselect 1"}},
  };
  for (const Case& k : cases) {
    prompt.values.assign(k.answers.begin(), k.answers.end());
    EXPECT_EQ(Run(k.id), k.sent) << k.id;
  }
  EXPECT_EQ(prompt.valueRequests.front().caption, "AdminMod");
  c.teamName.clear();
  EXPECT_TRUE(Run(32910).empty());  // no team: nothing, not even the prompt
}

TEST_F(PlayerCommandsTest, RestrictDialogChoice) {
  RestrictChoice choice;
  choice.mode = kRestrictDisableOnly;
  choice.checks[10] = choice.checks[11] = choice.checks[12] = 1;  // "Shotguns" and both children
  commands->hooks.runRestrictDialog = [&] { return std::optional<RestrictChoice>(choice); };
  EXPECT_EQ(Run(PlayerMenuId::kRestrict),
            (V{"admin_command admin_restrictweapon 2 1", "admin_command admin_restrictweapon 2 2"}));
  choice.mode = kRestrictBoth;
  const V both = Run(PlayerMenuId::kRestrict);
  EXPECT_EQ(both.size(), 6u + 2 + 5 + 8 + 1 + 1 + 1 + 7);
  EXPECT_NE(std::find(both.begin(), both.end(), "admin_command admin_enablemenu 6"), both.end());
  EXPECT_NE(std::find(both.begin(), both.end(), "admin_command admin_enableweapon 8 7"), both.end());
  choice.game = 1;
  EXPECT_TRUE(Run(PlayerMenuId::kRestrict).empty());
  commands->hooks.runRestrictDialog = [] { return std::optional<RestrictChoice>(); };
  EXPECT_TRUE(Run(PlayerMenuId::kRestrict).empty());
}

TEST_F(PlayerCommandsTest, JoinPasswordKickAndConnect) {
  std::string recordPassword;
  int joins = 0;
  commands->hooks.showServer = [] { return true; };
  commands->hooks.serverJoinPassword = [&] { return &recordPassword; };
  commands->hooks.joinServer = [&] { ++joins; };
  const V sent = Run(PlayerMenuId::kSetPwKickConnect);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(recordPassword.size(), 10u);
  EXPECT_EQ(std::count(recordPassword.begin(), recordPassword.end(), '_'), 1);
  EXPECT_EQ(settings->m_DefaultJoinPassword, recordPassword);
  EXPECT_EQ(sent[0], "wait 200");
  EXPECT_EQ(sent[1], "sv_password \"" + recordPassword + "\"");
  EXPECT_EQ(sent[2], "kick # 2");
  EXPECT_EQ(joins, 1);
  recordPassword = "x\" ; quit";
  EXPECT_TRUE(Run(PlayerMenuId::kSetPwKickConnect).empty());
  EXPECT_EQ(joins, 1);
  EXPECT_EQ(prompt.shown.back().icon, PromptIcon::Error);
}

TEST_F(PlayerCommandsTest, DatabaseItemsAndCopies) {
  int changes = 0;
  commands->hooks.databaseChanged = [&] { ++changes; };
  Run(PlayerMenuId::kIpDbFirst);  // "Add to database" of the IP pop-up
  const WonIDEntry* e = db.FindEntry(0x0100007F, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->comment, "Added from Playerlist");
  EXPECT_EQ(GetNamesDisplayText(e->names), "Alice");
  EXPECT_EQ(changes, 1);
  c.ipEntry = const_cast<WonIDEntry*>(e);
  EXPECT_FALSE(FindMenuItem(BuildPlayerMenu(c, &db), PlayerMenuId::kIpDbFirst)->enabled);  // already holds the name
  Run(PlayerMenuId::kWonIdDbFirst);
  EXPECT_NE(db.FindEntry(1001, 0), nullptr);
  Run(PlayerMenuId::kCopySrvId);
  EXPECT_EQ(clipboard.text, "2");
  Run(PlayerMenuId::kCopyWonId);
  EXPECT_EQ(clipboard.text, "1001");
}

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/Clipboard.h"
#include "players/WonIDDatabase.h"
#include "rcon/RconAdminMod.h"
#include "rcon/RconBanList.h"
#include "rcon/RconConsole.h"
#include "rcon/RconLog.h"
#include "rcon/RconMaps.h"
#include "rcon/RconTestSupport.h"
#include "rcon/RconText.h"
#include "rcon/RconVars.h"

namespace {

// A connected session with the Vars, Maps, Ban List and Admin Mod readers in
// their slots.
class RconPagesTest : public RconSessionFixture {
 protected:
  void SetUp() override {
    RconSessionFixture::SetUp();
    RconReaderSet& set = session->ReaderSet();
    set.Set(RconReaderSet::Vars, &vars);
    set.Set(RconReaderSet::Maps, &maps);
    set.Set(RconReaderSet::Bans, &bans);
    set.Set(RconReaderSet::AdminMod, &admin);
  }
  void TearDown() override {
    bans.SetDatabase(nullptr);
    RconSessionFixture::TearDown();
  }
  // The datagrams received since `from`.
  std::vector<std::string> SentSince(size_t from) const {
    return {server->received.begin() + static_cast<long>(from), server->received.end()};
  }
  std::string LastCommand() const { return server->commands.empty() ? "" : server->commands.back(); }

  CRconVars vars;
  CRconMaps maps;
  CRconBanList bans;
  CRconAdminMod admin;
};

const char* const kAllVars[] = {"mp_flashlight", "mp_forcechasecam", "mp_friendlyfire", "mp_autokick",
                                "mp_tkpunish",   "mp_mirrordamage",  "mp_autoteambalance", "mp_footsteps",
                                "sv_cheats",     "sv_lan",           "sv_gravity",      "developer",
                                "mp_timelimit",  "mp_timeleft",      "mp_c4timer",      "mp_roundtime",
                                "mp_buytime",    "mp_freezetime",    "mp_hostagepenalty"};

TEST_F(RconPagesTest, VarsRefreshReadsEveryValueAndApplySendsThemBackByteExact) {
  General().gameDir = "cstrike";
  for (const char* name : kAllVars) server->cvars[name] = "1";
  server->cvars["sv_gravity"] = "800";
  server->cvars["mp_hostagepenalty"] = "";
  server->cvars["mp_logmessages"] = "1";
  Connect();

  vars.Refresh();
  EXPECT_EQ(State(), RconState::GettingVars);
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; })) << console.All();
  EXPECT_EQ(vars.receivedCount, 19);
  EXPECT_EQ(vars.valuesRead, 1);
  EXPECT_EQ(vars.textValues[0], "800");

  const size_t from = server->received.size();
  vars.Apply();
  EXPECT_EQ(State(), RconState::SettingVar);
  Settle();
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) expected.push_back(Wire(std::string(kAllVars[i]) + " 1\n\n"));
  expected.push_back(Wire("sv_gravity \"800\"\n\n"));
  for (int i = 11; i < 18; ++i) expected.push_back(Wire(std::string(kAllVars[i]) + " \"1\"\n\n"));
  expected.push_back(Wire("mp_hostagepenalty \"\"\n\n"));
  EXPECT_EQ(SentSince(from), expected);
  EXPECT_EQ(console.All().find("secret"), std::string::npos);
}

TEST_F(RconPagesTest, VarsRefreshOfAnotherGameEndsAtNineValues) {
  for (int answered : {8, 9}) {
    SCOPED_TRACE(answered);
    server->cvars.clear();
    server->cvars["mp_logmessages"] = "0";
    server->cvars["mp_timelimit"] = "20";  // the password test's variable
    for (int i = 0; i < answered - 1; ++i) server->cvars[kAllVars[i]] = "0";
    if (State() != RconState::Ready) Connect();
    vars.Refresh();
    Settle();
    EXPECT_EQ(vars.receivedCount, answered);
    EXPECT_EQ(State(), answered == 9 ? RconState::Ready : RconState::GettingVars);
    EXPECT_EQ(vars.valuesRead, answered == 9 ? 1 : 0);
    // The time-out ends a short refresh.
    Expire();
    session->TimeoutStep();
    EXPECT_EQ(State(), RconState::Ready);
  }
}

// Apply writes back only what the last refresh read or the user changed. A
// server added by hand has no game folder until it is pinged: its refresh
// ends at another game's count (9), and the answers that follow still fill
// their fields. No field goes out as "" or 0 unless the server said so.
TEST_F(RconPagesTest, VarsApplySendsOnlyWhatWasReadOrChanged) {
  // A Counter-Strike server answers all 19; another game knows 9 of them
  // (mp_timeleft among those it does not know).
  std::map<std::string, std::string> cstrike, valve;
  for (int i = 0; i < 19; ++i) cstrike[kAllVars[i]] = i % 3 == 0 ? "0" : "1";
  cstrike["sv_gravity"] = "800";
  cstrike["mp_timelimit"] = "30";
  cstrike["mp_hostagepenalty"] = "";  // an empty value the server gave
  cstrike["mp_friendlyfire"] = "0";
  for (const char* name : {"mp_flashlight", "mp_forcechasecam", "mp_friendlyfire", "mp_footsteps", "sv_cheats",
                           "sv_lan", "sv_gravity", "developer", "mp_timelimit"})
    valve[name] = cstrike[name];
  struct Server {
    const char* name;
    std::string folder;  // as the session knows it
    const std::map<std::string, std::string>* cvars;
  } servers[] = {{"cstrike known", "cstrike", &cstrike},
                 {"cstrike, folder unknown", "", &cstrike},
                 {"another game", "valve", &valve}};
  enum Edit { Nothing, TickFriendlyFire, TypeTimeleft };
  for (const Server& sv : servers) {
    for (Edit edit : {Nothing, TickFriendlyFire, TypeTimeleft}) {
      SCOPED_TRACE(std::string(sv.name) + ", edit " + std::to_string(edit));
      server->cvars = *sv.cvars;
      server->cvars["mp_logmessages"] = "1";
      General().gameDir = sv.folder;
      Connect();
      vars.Refresh();
      ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; })) << console.All();
      Settle();
      EXPECT_EQ(vars.valuesRead, 1);

      // The user's change, as the page's controls hand it over.
      std::map<std::string, std::string> expected = *sv.cvars;
      if (edit == TickFriendlyFire) {
        vars.checkValues[2] = 1;
        expected["mp_friendlyfire"] = "1";
      } else if (edit == TypeTimeleft) {
        vars.textValues[3] = "15";
        expected["mp_timeleft"] = "15";
      }
      const size_t from = server->received.size();
      vars.Apply();
      Settle();
      std::vector<std::string> wanted;
      for (int i = 0; i < 19; ++i) {
        auto it = expected.find(kAllVars[i]);
        if (it == expected.end()) continue;
        wanted.push_back(Wire(std::string(kAllVars[i]) + (i < 10 ? " " + it->second : " \"" + it->second + "\"") +
                              "\n\n"));
      }
      EXPECT_EQ(SentSince(from), wanted);
      General().ToggleConnection();
      Settle();
    }
  }
}

// Nothing read and nothing changed: Apply sends nothing and starts no
// operation, so no time-out box follows. The read marks go with each
// Refresh and with the connection.
TEST_F(RconPagesTest, VarsApplyWithNothingToSendSendsNothing) {
  General().gameDir = "valve";
  for (const char* name : kAllVars) server->cvars[name] = "1";
  server->cvars["mp_logmessages"] = "1";
  auto applyNothing = [&](const char* when) {
    SCOPED_TRACE(when);
    const size_t from = server->received.size();
    vars.Apply();
    Settle();
    EXPECT_EQ(SentSince(from), std::vector<std::string>{});
    EXPECT_EQ(State(), RconState::Ready);
    Expire();
    session->TimeoutStep();
    Settle();  // the Players page's periodic status
    EXPECT_TRUE(prompt.shown.empty()) << prompt.shown.back().text;
  };
  Connect();
  applyNothing("before any refresh");

  vars.Refresh();
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
  Settle();
  // A second refresh that no server answers: nothing counts as read now,
  // though the fields still show the first one's values.
  server->faults.dropCommands = std::set<std::string>(std::begin(kAllVars), std::end(kAllVars));
  vars.Refresh();
  Settle();
  Expire();
  session->TimeoutStep();
  Settle();
  ASSERT_EQ(State(), RconState::Ready);
  prompt.shown.clear();
  EXPECT_EQ(vars.textValues[0], "1");
  applyNothing("after a refresh with no answers");

  server->faults.dropCommands.clear();
  vars.Refresh();
  ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
  Settle();
  General().ToggleConnection();
  Connect();
  applyNothing("after a reconnect");
}

TEST_F(RconPagesTest, VarReplyReading) {
  session->connectLogMessages = "-1";
  // The connect sequence's reading touches neither the count nor the values.
  EXPECT_TRUE(vars.ReadVarReply("\"mp_logmessages\" is \"0\"\n", true));
  EXPECT_EQ(session->connectLogMessages, "0");
  EXPECT_FALSE(vars.ReadVarReply("\"mp_timelimit\" is \"30\"\n", true));
  EXPECT_EQ(vars.receivedCount, 0);
  EXPECT_EQ(vars.textValues[2], "");
  // Names match in any case; fewer than four quotes and unknown names are not counted.
  EXPECT_TRUE(vars.ReadVarReply("\" MP_FLASHLIGHT \" is \"1\"\n", false));
  EXPECT_EQ(vars.checkValues[0], 1);
  EXPECT_FALSE(vars.ReadVarReply("\"sv_gravity\" is 800\n", false));
  EXPECT_FALSE(vars.ReadVarReply("\"sv_unknown\" is \"1\"\n", false));
  EXPECT_EQ(vars.receivedCount, 1);
  vars.ResetValues();
  EXPECT_EQ(vars.checkValues[0], 0);
  EXPECT_EQ(session->connectLogMessages, "0");
}

TEST_F(RconPagesTest, VarsPasswordAndRestartCommands) {
  Connect();
  std::string stored;
  vars.joinPassword = [] { return std::string("old"); };
  vars.storeJoinPassword = [&](const std::string& p) { stored = p; };

  prompt.values = {std::string("new pw")};
  vars.OnSetPassword();
  EXPECT_EQ(prompt.valueRequests.back().prompt, "Change password to: ");
  EXPECT_EQ(prompt.valueRequests.back().initial, "old");
  vars.OnClearPassword();
  vars.OnRestartRound1();
  prompt.values = {std::string("5")};
  vars.OnRestartRound();
  vars.OnSetPassword();  // cancelled: nothing
  Settle();
  const std::vector<std::string> tail(server->received.end() - 4, server->received.end());
  EXPECT_EQ(tail, (std::vector<std::string>{Wire("sv_password \"new pw\"\n\n"), Wire("sv_password \"\"\n\n"),
                                            Wire("sv_restartround 1 \n\n"), Wire("sv_restartround \"5\"\n\n")}));
  EXPECT_EQ(stored, "new pw");
}

TEST_F(RconPagesTest, TypedTextThatWouldBreakTheQuotingIsRefused) {
  Connect();
  const size_t from = server->received.size();
  const size_t messages = prompt.shown.size();
  for (const char* bad : {"a\"; quit", "a\rb", "a\nb"}) {
    prompt.values = {std::string(bad)};
    vars.OnSetPassword();
    prompt.values = {std::string(bad)};
    vars.OnRestartRound();
    vars.valuesRead = 1;
    vars.textValues[3] = bad;
    vars.Apply();
    EXPECT_EQ(State(), RconState::Ready);
  }
  admin.SetPluginFlags(false, true);
  admin.OnVoteSay([] { return std::string("go \"now\""); });
  Settle();
  EXPECT_EQ(server->received.size(), from);
  // Six prompts for values, ten refusals.
  EXPECT_EQ(prompt.shown.size() - messages, 16u);
  EXPECT_EQ(prompt.shown.back().text, kChatRefusedText);
}

TEST_F(RconPagesTest, MapListInTwoPartsGrowsUntilTheListTimeOut) {
  server->mapList = {"cs_office"};
  server->pakMaps = {"de_dust"};
  Connect();
  maps.LoadMaps();
  EXPECT_EQ(State(), RconState::GettingMaps);
  ASSERT_TRUE(Pump([&] { return maps.rows.size() == 2; }));
  EXPECT_EQ(State(), RconState::Ready);
  EXPECT_EQ(Socket().pendingKind, RconPending::Maps);
  ASSERT_EQ(maps.rows.size(), 2u);
  EXPECT_EQ(maps.rows[0].name, "de_dust.bsp");
  EXPECT_EQ(maps.rows[0].kind, 2);
  EXPECT_EQ(maps.rows[1].name, "cs_office.bsp");
  EXPECT_EQ(maps.rows[1].kind, 1);
  EXPECT_NE(maps.mapListText.find("(pak) maps/de_dust.bsp"), std::string::npos);

  // A part within "TimeoutRcon" still counts; after it the list is closed.
  clock.Advance(settings->m_TimeoutRcon - 10);
  session->TimeoutStep();
  std::string late = "(fs) maps/de_late.bsp\n";
  session->OnRconReply(late);
  EXPECT_EQ(maps.rows.size(), 3u);
  Expire();
  session->TimeoutStep();
  EXPECT_EQ(Socket().pendingKind, RconPending::None);
  std::string later = "(fs) maps/de_later.bsp\n";
  session->OnRconReply(later);
  EXPECT_EQ(maps.rows.size(), 3u);

  // A new list replaces the old rows.
  maps.LoadMaps();
  ASSERT_TRUE(Pump([&] { return Socket().pendingKind == RconPending::Maps && maps.rows.size() == 2; }));
}

TEST_F(RconPagesTest, ChangeMapAndVotesTakeTheBareName) {
  General().adminModText = "2.50";
  Connect();
  maps.ReadMapsReply("(pak) maps/de_dust.bsp\n", false);
  struct Case {
    int shortNames, kickAll;
    const char* shown;
    const char* sent;
  } cases[] = {{1, 0, "de_dust.bsp", "changelevel de_dust"},
               {1, 1, "de_dust.bsp", "map de_dust"},
               {0, 0, "maps/de_dust.bsp", "changelevel de_dust"}};
  for (const Case& c : cases) {
    maps.shortNames = c.shortNames;
    maps.kickAll = c.kickAll;
    maps.OnShortNames();
    maps.mapListText = "(pak) maps/de_dust.bsp\n";
    maps.OnShortNames();
    ASSERT_EQ(maps.rows.size(), 1u);
    EXPECT_EQ(maps.rows[0].name, c.shown);
    maps.selected = 0;
    maps.ChangeMap();
    Settle();
    EXPECT_EQ(LastCommand(), c.sent);
  }
  EXPECT_EQ(settings->m_rcon_m_shortnames, 0);

  maps.VoteMap();
  Settle();
  EXPECT_EQ(LastCommand(), "admin_command admin_vote_map de_dust");
  maps.DenyMap();
  maps.StartVote();
  maps.CancelVote();
  Settle();
  const std::vector<std::string> tail(server->commands.end() - 3, server->commands.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"admin_command admin_denymap de_dust", "admin_command admin_startvote",
                                            "admin_command  admin_cancelvote"}));
  General().adminModText.clear();
  maps.VoteMap();
  Settle();
  EXPECT_EQ(LastCommand(), "cm_votemap de_dust");

  // Without a selection: a message, or nothing for deny_map.
  const size_t sent = server->received.size();
  maps.selected = -1;
  maps.ChangeMap();
  maps.DenyMap();
  Settle();
  EXPECT_EQ(server->received.size(), sent);
  EXPECT_EQ(prompt.shown.back().text, "Please select a map first!");
}

TEST_F(RconPagesTest, MapNamesThatCouldBreakTheCommandAreRefused) {
  Connect();
  const size_t sent = server->received.size();
  for (const char* line : {"(fs) maps/de_\"x.bsp\n", "(fs) maps/de_x;quit.bsp\n", "(fs) maps/de_\x01x.bsp\n",
                           "(fs) maps/de_a\rb.bsp\n", "(fs) maps/.bsp\n"}) {
    maps.ClearMapRows();
    ASSERT_TRUE(maps.ReadMapsReply(line, false));
    maps.selected = 0;
    maps.ChangeMap();
    EXPECT_EQ(prompt.shown[prompt.shown.size() - 2].text, "Invalid map!") << line;
  }
  Settle();
  EXPECT_EQ(server->received.size(), sent);
}

TEST_F(RconPagesTest, MapListRecognition) {
  struct Case {
    const char* text;
    bool isList;
    size_t rows;
  } cases[] = {
      {"Dir:  maps\n-------------\n(fs) maps/a.bsp\n", true, 1},
      {"(fs) maps/a.bsp\nfoo\nbar\n", true, 1},
      {"(fs) maps/a.bsp\nfoo\nbar\nbaz\n", false, 1},
      {"   \n(pak) a.bsp\n", true, 1},
      {"(fs) \n", true, 0},             // an empty short name only counts
      {"(fs) maps/a.bsp", false, 0},    // no line feed: not read
      {"Unknown command\n", false, 0},
  };
  for (const Case& c : cases) {
    maps.ClearMapRows();
    EXPECT_EQ(maps.ReadMapsReply(c.text, true), c.isList) << c.text;
    EXPECT_TRUE(maps.rows.empty());
    maps.ReadMapsReply(c.text, false);
    EXPECT_EQ(maps.rows.size(), c.rows) << c.text;
  }
}

class RconBanListTest : public RconPagesTest {
 protected:
  void SetUp() override {
    RconPagesTest::SetUp();
    bans.SetDatabase(&db);
  }
  void Load() {
    bans.OnLoadBanList();
    ASSERT_TRUE(Pump([&] { return State() == RconState::Ready && Socket().pendingKind == RconPending::Bans; }));
    Settle();
    Expire();
    session->TimeoutStep();
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (const BanRow* r = bans.Head(); r; r = r->next)
      out.push_back(std::to_string(r->type) + " " + r->value + " " + r->time);
    return out;
  }
  MemoryClipboard clipboard;
  CWonIDDatabase db{CWonIDDatabase::Services{prompt, clock, clipboard}};
};

TEST_F(RconBanListTest, BothListsFromTheServerWithDatabaseEntries) {
  for (int autoAdd : {WonIDAutoAdd::kRconOnly, 0, WonIDAutoAdd::kAll | WonIDAutoAdd::kNoIp}) {
    SCOPED_TRACE(autoAdd);
    db.SetAutoAddFlags(autoAdd);
    db.Clear();
    server->bannedIps = {{"1.2.3.4"}};
    server->bannedIds = {{"123456", 5}};
    if (State() != RconState::Ready) Connect();
    Load();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2 123456 5.000min", "1 001.002.003.004 permanent"}));
    EXPECT_EQ(bans.View().RowCount(), 2);
    const WonIDEntry* id = db.FindEntry(123456, 0);
    const WonIDEntry* ip = db.FindEntry(PackIPv4(1, 2, 3, 4), 1);
    EXPECT_EQ(id != nullptr, autoAdd != 0);
    EXPECT_EQ(ip != nullptr, autoAdd == WonIDAutoAdd::kRconOnly);
    if (id) {
      EXPECT_EQ(id->flags, 0x83u);
    }
    if (ip) {
      EXPECT_EQ(ip->flags, 0x183u);
    }
    EXPECT_EQ(bans.Head()->entry, id);
    EXPECT_EQ(bans.Head()->next->entry, ip);
  }
}

TEST_F(RconBanListTest, LongListsSpanSeveralPacketsIntoOneChain) {
  server->packetSize = 500;
  server->bannedIps.clear();
  server->bannedIds.clear();
  for (int i = 1; i <= 120; ++i) server->bannedIds.push_back({std::to_string(1000 + i), i * 1.5});
  for (int i = 1; i <= 60; ++i) server->bannedIps.push_back({"10.0.0." + std::to_string(i)});
  Connect();
  Load();
  EXPECT_EQ(Rows().size(), 180u);
  EXPECT_EQ(bans.View().RowCount(), 180);
  // The chain is newest first: the last line of "listid" leads.
  EXPECT_EQ(bans.Head()->value, "1120");
  EXPECT_EQ(bans.Head()->time, "180.000min");
}

TEST_F(RconBanListTest, ReplyRecognition) {
  struct Case {
    const char* text;
    bool isList;
    std::vector<std::string> rows;
  } cases[] = {
      {"IP filter list:\n", true, {}},
      {"IP filter list:\n  1.  2.  3.  4 : permanent\n", true, {"1 001.002.003.004 permanent"}},
      {"ID filter list: 1 entries\n1 123456 : 5.000 min\n", true, {"2 123456 5.000min"}},
      {"1.2.3.4 : permanent\n", false, {}},  // single-digit groups: no address
      {"IP filter list:\n  1.  2.  3.  4 : permanent", true, {}},  // the last line has no line feed
      {"  1.  2.  3.  4 : permanent", false, {}},
      {"a\nb\n123 : 1.000 min\nc\n", false, {"2 123 1.000min"}},  // three foreign lines; the row stays
      {"a\nb\n123 : 1.000 min\n", true, {"2 123 1.000min"}},
      {"1 2 3 : permanent\n", false, {}},
  };
  for (const Case& c : cases) {
    bans.ClearBanRows();
    EXPECT_EQ(bans.ReadBanReply(c.text, false), c.isList) << c.text;
    EXPECT_EQ(Rows(), c.rows) << c.text;
  }
}

TEST_F(RconBanListTest, RemoveBanAndWriteCommands) {
  db.SetAutoAddFlags(0);
  server->bannedIps = {{"1.2.3.4"}};
  server->bannedIds = {{"123456", 5}};
  Connect();
  Load();
  struct Case {
    int selection;
    std::vector<std::string> sent;
  } cases[] = {
      {0, {"removeid 123456", "listip", "listid"}},
      {0, {"removeip 001.002.003.004", "listip", "listid"}},
      {-1, {"listip", "listid"}},
      {0, {}},  // the list is empty now: the mark stands on no row
  };
  for (const Case& c : cases) {
    bans.View().selection = c.selection;
    const size_t from = server->commands.size();
    bans.OnRemoveFromBanList();
    ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
    Settle();
    Expire();
    session->TimeoutStep();
    EXPECT_EQ(std::vector<std::string>(server->commands.begin() + static_cast<long>(from), server->commands.end()),
              c.sent);
  }
  EXPECT_TRUE(server->bannedIds.empty());
  EXPECT_TRUE(server->bannedIps.empty());

  const size_t from = server->received.size();
  bans.OnWriteIp();
  bans.OnWriteId();
  Settle();
  EXPECT_EQ(SentSince(from), (std::vector<std::string>{Wire("writeip\n\n"), Wire("writeid\n\n")}));
}

// The ban text picks the command (digits of a WonID or nothing: banid, an
// address or its first parts: addip); a text with any other character (an
// id of a later engine, one that could end the command early or add to it),
// digits and dots of no address, a number too large for a WonID, or minutes
// that are no number (typed, or stored in the settings file), send nothing.
TEST_F(RconBanListTest, ManualBanPicksTheCommandByTheText) {
  Connect();
  struct Case {
    const char* text;
    const char* minutes;
    bool fromSetting;    // the minutes come from "rcon_b_bannTime"
    const char* sent;    // null: refused
    const char* refusal; // a word of the message
  } cases[] = {
      {" 123456 ", "30", false, "banid 30 123456\n\n", nullptr},
      {"1.2.3.4", "0", false, "addip 0 1.2.3.4\n\n", nullptr},
      {"", "5", false, "banid 5 \n\n", nullptr},
      {"127.0", "10", true, "addip 10 127.0\n\n", nullptr},
      {"STEAM_0:1:2", "10", true, nullptr, "digits and dots"},
      {"abc", "0", false, nullptr, "digits and dots"},
      {"127.0.0.1a", "0", false, nullptr, "digits and dots"},
      {"127.0.0.1:27015", "0", false, nullptr, "digits and dots"},
      {"12_34", "0", false, nullptr, "digits and dots"},
      {"123", " 30 ", true, "banid 30 123\n\n", nullptr},
      // Digits and dots are an address only in its form: one to four parts
      // of 0-255, none empty; leading zeros as the list shows them.
      {"001.002.003.004", "0", false, "addip 0 001.002.003.004\n\n", nullptr},
      {"255.255.255.255", "15", false, "addip 15 255.255.255.255\n\n", nullptr},
      {"10.0.0", "15", false, "addip 15 10.0.0\n\n", nullptr},
      {"999.1.1.1", "15", false, nullptr, "digits and dots"},
      {"1.2.3.256", "15", false, nullptr, "digits and dots"},
      {"1.2.3.4.5", "15", false, nullptr, "digits and dots"},
      {".", "15", false, nullptr, "digits and dots"},
      {"1..2", "15", false, nullptr, "digits and dots"},
      {"1.2.3.", "15", false, nullptr, "digits and dots"},
      {".1.2.3", "15", false, nullptr, "digits and dots"},
      // Digits are a WonID only while the number fits one (32 bits).
      {"4294967294", "15", false, "banid 15 4294967294\n\n", nullptr},
      {"0004294967294", "15", false, "banid 15 0004294967294\n\n", nullptr},
      {"4294967296", "15", false, nullptr, "digits and dots"},
      {"12345678901234567890", "15", false, nullptr, "digits and dots"},
      {"123456789012345678901234567890", "15", false, nullptr, "digits and dots"},
      {"1.2.3.4;quit", "0", false, nullptr, "ban text"},
      {"12\r\n34", "1", false, nullptr, "ban text"},
      {"12 34", "1", false, nullptr, "ban text"},
      {"\"1.2.3.4\"", "1", false, nullptr, "ban text"},
      {"12\t34", "1", false, nullptr, "ban text"},
      {"12\x7f", "1", false, nullptr, "ban text"},
      {"1.2.3.4", "0;quit", true, nullptr, "minutes"},
      {"123", "0\nquit", true, nullptr, "minutes"},
      {"123", "", false, nullptr, "minutes"},
      {"123", "-5", true, nullptr, "minutes"},
      {"123", "9999999999", true, nullptr, "minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.minutes);
    bans.banText = c.text;
    if (c.fromSetting) {
      settings->m_rcon_b_bannTime = c.minutes;
      bans.LoadSettings();
    } else {
      bans.minutes = c.minutes;
    }
    const size_t from = server->received.size();
    const size_t shown = prompt.shown.size();
    bans.OnBan();
    Settle();
    if (!c.sent) {
      EXPECT_EQ(server->received.size(), from) << "nothing is sent";
      ASSERT_EQ(prompt.shown.size(), shown + 1);
      EXPECT_NE(prompt.shown.back().text.find(c.refusal), std::string::npos) << prompt.shown.back().text;
      EXPECT_NE(prompt.shown.back().text.find("Nothing was sent"), std::string::npos);
      continue;
    }
    EXPECT_EQ(prompt.shown.size(), shown);
    ASSERT_GE(server->received.size(), from + 3);
    EXPECT_EQ(server->received[from], Wire(c.sent));
    EXPECT_EQ(server->received[from + 1], Wire("listip\n\n"));
    Expire();
    session->TimeoutStep();
  }
  bans.minutes = "45";
  bans.OnMinutesChanged();
  EXPECT_EQ(settings->m_rcon_b_bannTime, "45");
}

// A typed id that many players share (4294967295: every LAN or
// unauthenticated player; 0: every bot) bans all of them: the page asks
// first, No by default, and sends nothing unless Yes. A session that ends
// while the question is open gets nothing. Such bans, once listed, are
// removed like any other.
TEST_F(RconBanListTest, ManualBanOfASharedIdAsksFirst) {
  db.SetAutoAddFlags(0);
  server->bannedIps.clear();
  server->bannedIds.clear();
  Connect();
  struct Case {
    const char* text;
    PromptAnswer answer;
    bool endSessionWhileAsked;
    const char* sent;  // null: nothing
    const char* says;  // a word of the question
  } cases[] = {
      {"4294967295", PromptAnswer::No, false, nullptr, "every LAN or unauthenticated player"},
      {"0004294967295", PromptAnswer::Cancel, false, nullptr, "every LAN or unauthenticated player"},
      {"0", PromptAnswer::No, false, nullptr, "every bot"},
      {"00", PromptAnswer::Yes, true, nullptr, "every bot"},
      {"4294967295", PromptAnswer::Yes, false, "banid 15 4294967295\n\n", "this bans all of them"},
      {"0", PromptAnswer::Yes, false, "banid 15 0\n\n", "this bans all of them"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.answer == PromptAnswer::Yes ? " yes" : " no"));
    if (State() != RconState::Ready) Connect();
    bans.banText = c.text;
    bans.minutes = "15";
    prompt.answers = {c.answer};
    if (c.endSessionWhileAsked) prompt.whileOpen = [&](const ScriptedPrompt::Shown&) { General().Disconnect(); };
    const size_t from = server->received.size();
    const size_t shown = prompt.shown.size();
    bans.OnBan();
    prompt.whileOpen = nullptr;
    Settle();
    ASSERT_EQ(prompt.shown.size(), shown + 1);
    const ScriptedPrompt::Shown& q = prompt.shown.back();
    EXPECT_EQ(q.buttons, PromptButtons::YesNo);
    EXPECT_EQ(q.defaultButton, PromptAnswer::No);
    EXPECT_NE(q.text.find(c.says), std::string::npos) << q.text;
    if (!c.sent) {
      for (size_t i = from; i < server->received.size(); ++i)
        EXPECT_EQ(server->received[i].find("banid"), std::string::npos) << server->received[i];
      continue;
    }
    ASSERT_GE(server->received.size(), from + 3);
    EXPECT_EQ(server->received[from], Wire(c.sent));
    EXPECT_EQ(server->received[from + 1], Wire("listip\n\n"));
    Expire();
    session->TimeoutStep();
  }
  // Both bans are listed; removing them asks nothing.
  Load();
  ASSERT_EQ(Rows(), (std::vector<std::string>{"2 0 15.000min", "2 4294967295 15.000min"}));
  for (const char* id : {"0", "4294967295"}) {
    const int row = bans.View().RowAt(0)->value == id ? 0 : 1;
    bans.View().selection = row;
    const size_t from = server->commands.size();
    const size_t shown = prompt.shown.size();
    bans.OnRemoveFromBanList();
    ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; }));
    Settle();
    Expire();
    session->TimeoutStep();
    ASSERT_GT(server->commands.size(), from);
    EXPECT_EQ(server->commands[from], std::string("removeid ") + id);
    EXPECT_EQ(prompt.shown.size(), shown);
  }
  EXPECT_TRUE(server->bannedIds.empty());
}

TEST_F(RconBanListTest, SortingAndDatabaseColumnsFollowTheDatabase) {
  db.SetAutoAddFlags(0);
  ASSERT_TRUE(bans.ReadBanReply("1 123456 : 5.000 min\n2 777 : permanent\n", false));
  const BanRow* permanent = bans.Head();
  const BanRow* timed = permanent->next;
  // Texts that are not all digits compare upper-cased; ascending puts the digit first.
  EXPECT_LT(CompareBanRows(timed, permanent, 2, true, bans), 0);
  EXPECT_GT(CompareBanRows(timed, permanent, 2, false, bans), 0);
  // Numbers compare as numbers: 777 before 123456 ascending.
  EXPECT_LT(CompareBanRows(permanent, timed, 1, true, bans), 0);
  EXPECT_EQ(CompareBanRows(nullptr, timed, 1, true, bans), 0);
  // Empty texts go last while ascending.
  WonIDEntry* e = db.CreateEntry(123456, 0x83, "Cheater Joe", "aimbot");
  bans.RelinkDatabaseEntries();
  EXPECT_EQ(timed->entry, e);
  EXPECT_EQ(bans.CellText(*timed, 3), "Cheater Joe");
  EXPECT_EQ(bans.CellText(*timed, 4), "aimbot");
  EXPECT_EQ(bans.CellText(*timed, 5), db.Groups()[3].name);
  EXPECT_LT(CompareBanRows(timed, permanent, 4, true, bans), 0);

  // A deleted entry leaves no pointer behind.
  db.DeleteEntry(e);
  EXPECT_EQ(timed->entry, nullptr);
  EXPECT_EQ(bans.CellText(*timed, 3), "");
}

// Every Admin Mod page command under each plug-in set-up.
TEST_F(RconPagesTest, AdminModCommandsForEachPlugin) {
  General().adminModText = "x";  // keeps the refresh's plug-in flags ours below
  Connect();
  admin.adminId = "ADMIN";
  admin.identify = 1;
  admin.centerColor = 3;  // Red
  admin.typeColor = 4;    // White
  using A = CRconAdminMod;
  struct Send {
    const char* name;
    std::function<void(A&)> run;
    const char* adminMod;  // also with both
    const char* clanMod;   // null: nothing sent
  };
  auto text = [](const char* t) { return [t] { return std::string(t); }; };
  const Send sends[] = {
      {"say", [&](A& a) { a.OnAdminSay(text("hi")); }, "admin_command admin_ssay Message from 'ADMIN': hi",
       "cm_say @@@@ Message from 'ADMIN': hi"},
      {"chat", [&](A& a) { a.OnAdminChat(text("yo")); }, "admin_command admin_chat (ADMIN) yo",
       "cm_sayadmin (ADMIN) yo"},
      {"csay", [&](A& a) { a.OnCenterSay(text("c")); }, "admin_command admin_csay Red c", "cm_say @@r c"},
      {"tsay", [&](A& a) { a.OnTypeSay(text("t")); }, "admin_command admin_tsay White t", "cm_say @  t"},
      {"vsay", [&](A& a) { a.OnVoteSay(text("Pizza?")); }, "admin_command admin_vsay Pizza?", "cm_vote \"Pizza?\""},
      {"cmd", [&](A& a) { a.OnAdminCmd(text("admin_kick\nx")); }, "admin_command admin_kickx", nullptr},
      {"restart", [](A& a) { a.OnVoteRestartRound(); }, "admin_command admin_vote_restart",
       "cm_vote \"Restart Round?\" \"Yes\" \"sv_restartround 1\" \"No\" \" \""},
      {"fun", [](A& a) { a.funMode = 1; a.OnFunMode(); }, "admin_command admin_fun 1", nullptr},
      {"disco", [](A& a) { a.OnAdminDisco(); }, "admin_command admin_disco", nullptr},
  };
  struct Plugins {
    bool adminMod, clanMod;
  } setups[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const Plugins& p : setups) {
    for (const Send& s : sends) {
      SCOPED_TRACE(std::string(s.name) + (p.adminMod ? " AM" : "") + (p.clanMod ? " CM" : ""));
      admin.SetPluginFlags(p.adminMod, p.clanMod);
      const size_t from = server->commands.size();
      s.run(admin);
      Settle();
      const char* expected = p.adminMod ? s.adminMod : p.clanMod ? s.clanMod : nullptr;
      if (expected) {
        ASSERT_EQ(server->commands.size(), from + 1);
        EXPECT_EQ(LastCommand(), expected);
      } else {
        EXPECT_EQ(server->commands.size(), from);
      }
    }
  }
  EXPECT_EQ(settings->m_rcon_a_csaycolor, 3);
  EXPECT_EQ(settings->m_rcon_a_tsaycolor, 4);

  // Empty texts send nothing and no colour selection counts as Black.
  admin.SetPluginFlags(true, false);
  const size_t from = server->commands.size();
  admin.OnAdminSay(text(""));
  admin.centerColor = -1;
  admin.OnCenterSay(text("x"));
  Settle();
  ASSERT_EQ(server->commands.size(), from + 1);
  EXPECT_EQ(LastCommand(), "admin_command admin_csay Black x");
  EXPECT_EQ(settings->m_rcon_a_csaycolor, 0);

  admin.adminId = "Boss";
  admin.identify = 0;
  admin.typeColor = 5;
  admin.OnFieldChanged();
  EXPECT_EQ(settings->m_rcon_a_ID, "Boss");
  EXPECT_EQ(settings->m_rcon_a_identify, 0);
  EXPECT_EQ(settings->m_rcon_a_tsaycolor, 5);
}

// The five message lines are chat: a ";", a quote or a line break in the
// text (or in the Admin ID that "Identify" puts in front) is refused with a
// message and nothing is sent, for either plug-in. Admin Cmd is a command.
TEST_F(RconPagesTest, AdminModMessagesWithASeparatorAreRefused) {
  General().adminModText = "x";
  Connect();
  admin.adminId = "ADMIN";
  admin.identify = 1;
  using A = CRconAdminMod;
  using Handler = void (A::*)(const A::TextSource&);
  const struct {
    const char* name;
    Handler handler;
  } lines[] = {{"Admin Say", &A::OnAdminSay},
               {"Admin Chat", &A::OnAdminChat},
               {"Center Say", &A::OnCenterSay},
               {"Type Say", &A::OnTypeSay},
               {"Vote Say", &A::OnVoteSay}};
  for (bool adminMod : {true, false}) {
    admin.SetPluginFlags(adminMod, !adminMod);
    for (const auto& line : lines) {
      for (const char* bad : {"hi; quit", "hi \"x\"", "hi\nquit", "hi\r\n"}) {
        SCOPED_TRACE(std::string(line.name) + (adminMod ? " AM: " : " CM: ") + bad);
        const size_t received = server->received.size();
        const size_t boxes = prompt.shown.size();
        (admin.*line.handler)([bad] { return std::string(bad); });
        Settle();
        EXPECT_EQ(server->received.size(), received);
        ASSERT_EQ(prompt.shown.size(), boxes + 1);
        EXPECT_EQ(prompt.shown.back().text, kChatRefusedText);
      }
    }
  }
  const size_t received = server->received.size();
  admin.adminId = "AD;quit";
  admin.OnAdminSay([] { return std::string("hi"); });
  admin.OnAdminChat([] { return std::string("hi"); });
  Settle();
  EXPECT_EQ(server->received.size(), received);
  admin.SetPluginFlags(true, false);
  admin.OnAdminCmd([] { return std::string("admin_kick \"Bob\"; quit"); });
  Settle();
  EXPECT_EQ(LastCommand(), "admin_command admin_kick \"Bob\"; quit");
}

TEST_F(RconPagesTest, TextIsTakenOnlyWhenTheCommandCanGo) {
  int taken = 0;
  auto take = [&] {
    ++taken;
    return std::string("x");
  };
  admin.SetPluginFlags(true, false);
  admin.OnAdminSay(take);  // not connected
  Connect();
  admin.SetPluginFlags(false, true);
  admin.OnAdminCmd(take);  // Admin Mod only
  EXPECT_EQ(taken, 0);
  admin.OnAdminChat(take);
  EXPECT_EQ(taken, 1);
}

TEST_F(RconPagesTest, ConnectionResetEmptiesThePages) {
  Connect();
  maps.ReadMapsReply("(fs) maps/a.bsp\n", false);
  maps.mapListText = "(fs) maps/a.bsp\n";
  bans.ReadBanReply("1 123 : permanent\n", false);
  vars.valuesRead = 1;
  admin.funMode = 1;
  General().ToggleConnection();
  EXPECT_TRUE(maps.rows.empty());
  EXPECT_TRUE(maps.mapListText.empty());
  EXPECT_EQ(bans.Head(), nullptr);
  EXPECT_EQ(vars.valuesRead, 0);
  EXPECT_EQ(admin.funMode, 0);
}

// However a session ends, nothing its server told the pages reaches the next
// server: the next Connect empties them, so an Apply without a Refresh has
// nothing to write. A refused password or a ban sends nothing more with that
// password (each refused rcon counts toward the engine's ban): no restore
// commands, no log address given back, no command of the log stream; the log
// page's lists stay for the admin to read what led to it.
TEST_F(RconPagesTest, NothingOfOneServerReachesTheNextWhateverEndedTheSession) {
  enum End { BadPassword, Ban, Disconnect };
  const char* const names[] = {"Bad Password", "ban", "Disconnect"};
  General().gameDir = "cstrike";
  General().logToAddress = "127.0.0.1";
  General().logPort = 0;
  CRconLog& log = session->Log();
  for (End end : {BadPassword, Ban, Disconnect}) {
    SCOPED_TRACE(names[end]);
    // Server A: every variable (gravity 100), a map, a ban, a player of its own.
    server = std::make_unique<FakeRconServer>(loop, clock);
    for (const char* name : kAllVars) server->cvars[name] = "7";
    server->cvars["sv_gravity"] = "100";
    server->players.push_back({"Only On A", 9, "4242", 0, "00:10", 10, 0, "127.0.0.9:27005"});
    General().serverPort = server->Port();
    Connect();
    vars.Refresh();
    ASSERT_TRUE(Pump([&] { return State() == RconState::Ready; })) << console.All();
    ASSERT_EQ(vars.valuesRead, 1);
    maps.LoadMaps();
    ASSERT_TRUE(Pump([&] { return !maps.rows.empty(); }));
    Expire();
    session->TimeoutStep();
    bans.OnLoadBanList();
    ASSERT_TRUE(Pump([&] { return bans.Head() != nullptr; }));
    Expire();
    session->TimeoutStep();
    log.OnStartStopLog();
    ASSERT_TRUE(log.Running());
    Settle();
    ASSERT_TRUE(server->SendLogLine("\"Only On A<9><4242><CT>\" say \"who changed the password?\""));
    ASSERT_TRUE(Pump([&] { return log.Store().Size() > 0; }));
    Settle();
    const size_t events = log.Store().Size();

    if (end == Disconnect) {
      General().ToggleConnection();
    } else {
      // A co-admin changed the password; the engine bans at the first failure here.
      server->password = "changed";
      if (end == Ban) server->maxFailures = 1;
      ASSERT_EQ(ConsoleSend(*session, "say hello", ConsolePrefix{}), ConsoleSendResult::Sent);
    }
    ASSERT_TRUE(Pump([&] { return State() == RconState::NotConnected; }));
    Settle();
    const size_t sentToA = server->received.size();
    if (end != Disconnect) {
      EXPECT_EQ(Socket().reason, end == Ban ? RconReason::Banned : RconReason::BadPassword);
      EXPECT_FALSE(log.Running()) << "the stream would go on sending with the refused password";
      EXPECT_EQ(log.Store().Size(), events) << "the log page's lists stay at the refusal";
      server->SendLogLine("\"Only On A<9><4242><CT>\" say \"still here\"");
      Settle();
      EXPECT_EQ(log.Store().Size(), events) << "a stream of the ended session";
    }

    // Server B, another game server: Connect, then Apply without a Refresh.
    FakeRconServer b(loop, clock);
    General().serverPort = b.Port();
    Connect();
    EXPECT_EQ(vars.valuesRead, 0);
    EXPECT_TRUE(maps.rows.empty());
    EXPECT_EQ(bans.Head(), nullptr);
    for (int i = 0; i < session->PlayerTable().RowCount(); ++i)
      EXPECT_NE(session->PlayerTable().Row(i)->name, "Only On A");
    const size_t sentToB = b.received.size();
    vars.Apply();
    Settle();
    EXPECT_EQ(server->received.size(), sentToA) << "sent to A after the session ended";
    EXPECT_EQ(b.received.size(), sentToB) << (b.commands.empty() ? "" : b.commands.back());
    EXPECT_EQ(State(), RconState::Ready);
    General().ToggleConnection();
    Settle();
  }
}

// A server of another game that knows 12 of the 19 names: the refresh ends
// at the 9th answer and the 3 that follow still fill their fields. Once
// "TimeoutRcon" has passed since the refresh's last request, or the session
// ended, the page owes nothing: the same name asked on the Console later
// leaves the user's edit, and Apply writes the edit.
TEST_F(RconPagesTest, LateVarsAnswersAreTakenOnlyRightAfterTheRefresh) {
  General().gameDir = "valve";
  enum Close { TimePasses, SessionEnds };
  for (Close close : {TimePasses, SessionEnds}) {
    SCOPED_TRACE(close == TimePasses ? "5 s later" : "after a refused password and a new Connect");
    server->cvars.clear();
    for (const char* name : kAllVars) server->cvars[name] = "1";
    for (const char* unknown : {"mp_autokick", "mp_timeleft", "mp_c4timer", "mp_roundtime", "mp_buytime",
                                "mp_freezetime", "mp_hostagepenalty"})
      server->cvars.erase(unknown);
    server->cvars["sv_gravity"] = "800";
    server->cvars["mp_timelimit"] = "30";
    server->cvars["mp_logmessages"] = "1";
    ASSERT_EQ(server->cvars.size(), 13u);  // mp_logmessages beside the 12
    Connect();
    vars.Refresh();
    Settle();
    EXPECT_EQ(State(), RconState::Ready);
    EXPECT_EQ(vars.receivedCount, 12);
    EXPECT_EQ(vars.textValues[0], "800");  // the late three: sv_gravity, developer, mp_timelimit
    EXPECT_EQ(vars.textValues[1], "1");
    EXPECT_EQ(vars.textValues[2], "30");

    if (close == TimePasses) {
      clock.Advance(5000);
    } else {
      server->password = "changed";
      ASSERT_EQ(ConsoleSend(*session, "say hello", ConsolePrefix{}), ConsoleSendResult::Sent);
      ASSERT_TRUE(Pump([&] { return State() == RconState::NotConnected; }));
      server->password = "secret";
      Connect();
    }
    vars.textValues[0] = "50";  // the admin's edit, not applied yet
    console.lines.clear();
    ASSERT_EQ(ConsoleSend(*session, "sv_gravity", ConsolePrefix{}), ConsoleSendResult::Sent);
    ASSERT_TRUE(Pump([&] { return console.All().find("\"sv_gravity\" is \"800\"") != std::string::npos; }));
    Settle();
    EXPECT_EQ(vars.textValues[0], "50");
    const size_t from = server->received.size();
    vars.Apply();
    Settle();
    const std::vector<std::string> sent = SentSince(from);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Wire("sv_gravity \"50\"\n\n")), 1);
    // After the new Connect nothing was read: the edit alone goes out.
    if (close == SessionEnds) {
      EXPECT_EQ(sent.size(), 1u);
    }
    General().ToggleConnection();
    Settle();
  }
}

}  // namespace

// The log-line parser against lines written from the public log format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDEntry.h"
#include "rcon/LogEventStore.h"
#include "rcon/LogParser.h"
#include "rcon/PlayerTable.h"
#include "support/ScriptedPrompt.h"

namespace {
std::string Tok(const std::string& name, int uid, unsigned won, const std::string& team) {
  return "\"" + name + "<" + std::to_string(uid) + "><" + std::to_string(won) + "><" + team + ">\"";
}
std::string L(const std::string& msg) { return "L 12/31/2002 - 23:59:59: " + msg; }

struct Recorder : LogParserHooks, LogRelayHook {
  void AnswerPelluxKey(const std::string& key) override { keys.push_back(key); }
  void AnswerPelluxHeartbeat() override { ++heartbeats; }
  void SaveLogLine(const std::string& line) override { saved.push_back(line); }
  void EventAdded(LogEvent& e) override { added.push_back(&e); }
  void RelayEvent(const LogEvent& e) override { relayed.push_back(e.kind); }
  void CheckServerGuard(const std::string& chat, PlayerRow*) override { guarded.push_back(chat); }
  std::vector<std::string> keys, saved, guarded;
  std::vector<LogEvent*> added;
  std::vector<LogEventKind> relayed;
  int heartbeats = 0;
};

class LogParserTest : public ::testing::Test {
 protected:
  LogParserTest() {
    parser.hooks = &rec;
    parser.relay = &rec;
  }
  LogEvent& Parse(const std::string& line) {
    parser.ParseLogLine(line);
    return *store.LastEvent();
  }
  PlayerRow* Row(const std::string& name) { return players.FindRowByText(PlayerFind::kName, name); }

  FakeClock clock;
  int limit = 500;
  int replaying = 0;
  CPlayerTable players;
  CLogEventStore store{&limit, &replaying};
  CLogParser parser{store, players, clock, &replaying};
  Recorder rec;
};

struct Case {
  const char* what;
  std::string line;
  LogEventKind kind;
  std::string text;
  std::string extra;
};

TEST_F(LogParserTest, EachFormGivesItsKindTextAndExtra) {
  const std::string al = Tok("Al", 1, 777, "CT"), bo = Tok("Bo", 2, 888, "TERRORIST");
  const std::vector<Case> cases = {
      {"kill", L(al + " killed " + bo + " with \"ak47\""), 2, "ak47", ""},
      {"attack with damage part", L(al + " attacked " + bo + " with \"knife\" (damage \"20\")"), 4, "knife", ""},
      {"kill without weapon", L(al + " killed " + bo), 1, "", ""},
      {"chat", L(al + " say \"hello\""), 6, "hello", ""},
      {"team chat", L(al + " say_team \"hi \"there\"\""), 21, "hi \"there\"", ""},
      {"chat without quotes", L(al + " say hello"), 1, "", ""},
      {"suicide with weapon", L(al + " committed suicide with \"worldspawn\""), 17, "worldspawn", ""},
      {"killed self with", L(al + " killed self with grenade"), 17, "grenade", ""},
      {"suicide without weapon", L(al + " committed suicide"), 45, "", ""},
      {"connect", L(al + " connected, address \"127.0.0.5:27005\""), 13, "", ""},
      {"disconnect", L(al + " disconnected"), 14, "", ""},
      {"enter", L(al + " entered the game"), 15, "", ""},
      {"joined team", L(al + " joined team \"CT\""), 16, "CT", ""},
      {"name change", L(al + " changed name to \"Alan\""), 22, "Alan", ""},
      {"role change", L(al + " changed role to \"Medic\""), 26, "Medic", ""},
      {"unknown player rest", L(al + " did something"), 1, "", ""},
      {"loading map", L("Loading map \"de_dust\""), 23, "de_dust", ""},
      {"started map", L("Started map \"de_dust\" (CRC \"1\")"), 24, "de_dust", ""},
      {"restart 3", L("World triggered \"Restart_Round_(3_seconds)\""), 27,
       "World triggered \"Restart_Round_(3_seconds)\"", "3"},
      {"restart 10", L("World triggered \"Restart_Round_(10_seconds)\""), 27,
       "World triggered \"Restart_Round_(10_seconds)\"", "10"},
      {"round start", L("World triggered \"Round_Start\""), 28, "", ""},
      {"round end", L("World triggered \"Round_End\""), 38, "", ""},
      {"other world trigger", L("World triggered \"Game_Commencing\""), 1, "", ""},
      {"terrorists win", L("Team \"TERRORIST\" triggered \"Terrorists_Win\" (CT \"3\") (T \"5\")"), 39, "(CT 3,T 5)", ""},
      {"target bombed", L("Team \"TERRORIST\" triggered \"Target_Bombed\" (CT \"0\") (T \"1\")"), 40, "(CT 0,T 1)", ""},
      {"other team trigger", L("Team \"Blue\" triggered \"Capture\""), 20, "", ""},
      {"team scored", L("Team \"Blue\" scored \"10\" with \"2\" players"), 75, "",
       "Team \"Blue\" scored \"10\" with \"2\" players"},
      {"won this round", L("Team Red won this round"), 82, "Team Red won this round", ""},
      {"team without closing quote", L("Team \"Blue triggered"), 1, "", ""},
      {"admin", L("[ADMIN] kick Bo"), 8, "[ADMIN] kick Bo", ""},
      {"clan mod", L("[CM] hello"), 8, "[CM] hello", ""},
      {"cvar", L("Server cvar \"mp_timelimit\" = \"30\""), 7, "mp_timelimit", "30"},
      {"cvar without value", L("Server cvar \"mp_timelimit\""), 1, "", ""},
      {"dod score", L("\"Axis\" scored \"5\" with \"3\" players"), 54, "", "\"Axis\" scored \"5\" with \"3\" players"},
      {"rcon say", L("Rcon: \"rcon 123 \"pw\" say hi all\" from \"127.0.0.4:27005\""), 11, "hi all", ""},
      {"rcon admin say", L("Rcon: \"rcon 123 \"pw\" admin_command admin_say hi\" from \"127.0.0.4:27005\""), 12,
       "admin_say hi", ""},
      {"rcon admin say alone", L("Rcon: \"rcon 123 \"pw\" admin_say hi\" from \"127.0.0.4:27005\""), 18, "", ""},
      {"rcon without from", L("Rcon: \"rcon 123 \"pw\" status\""), 18, "", ""},
      {"no date", "garbage without a time", 1, "", ""},
      {"dropped bomb", L(al + " triggered \"Dropped_The_Bomb\""), 32, "", ""},
      {"got bomb lower case", L(al + " triggered \"got_the_bomb\""), 33, "", ""},
      {"sentry destroyed against",
       L(al + " triggered \"Sentry_Destroyed\" against " + bo + " with \"rocket\""), 60, "", "\"rocket\""},
      {"sentry destroyed alone", L(al + " triggered \"Sentry_Destroyed\""), 58, "", ""},
      {"dispenser destroyed alone", L(al + " triggered \"Dispenser_Destroyed\""), 62, "", ""},
      {"red flag", L(al + " triggered \"Red Flag\""), 65, "", ""},
      {"unknown player trigger", L(al + " triggered \"Something\""), 1, "", ""},
      {"userid past 32 bits", L("\"Evil<99999999999999999999><123><CT>\" say_team \"x\""), 1, "", ""},
      {"wonid past 32 bits", L("\"Y<2147483648><4294967296><TERRORIST>\" say \"x\""), 1, "", ""},
      {"short userid past 32 bits", L("\"S<4294967296>\" say \"x\""), 1, "", ""},
      {"victim id past 32 bits", L(al + " killed \"V<4294967296><5><T>\" with \"ak47\""), 1, "", ""},
      {"ids at 32 bits", L("\"Max<4294967295><4294967295><CT>\" say \"hi\""), 6, "hi", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LogEvent& e = Parse(c.line);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.text, c.text);
    EXPECT_EQ(e.extra, c.extra);
    EXPECT_EQ(e.time, c.line.rfind("L ", 0) == 0 ? "23:59:59" : "?");
  }
}

TEST_F(LogParserTest, KillsCountFragsDeathsAndTeams) {
  const std::string al = Tok("Al", 1, 777, "CT"), bo = Tok("Bo", 2, 888, "TERRORIST");
  const LogEvent& e = Parse(L(al + " killed " + bo + " with \"ak47\""));
  PlayerRow* a = Row("Al");
  PlayerRow* b = Row("Bo");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(e.player1, a);
  EXPECT_EQ(e.player2, b);
  EXPECT_EQ(e.teams, (1 << 16) | 2);
  EXPECT_EQ(a->frags, 1);
  EXPECT_EQ(b->deaths, 1);
  EXPECT_TRUE(b->flags & PlayerFlag::kDead);
  EXPECT_TRUE(a->flags & PlayerFlag::kKill);
  EXPECT_EQ(a->killTime, clock.WallSeconds());

  // A team kill marks Al; while the mark stays, his kills give no frag.
  const LogEvent& tk = Parse(L(al + " killed " + Tok("Cy", 3, 999, "CT") + " with \"m4a1\""));
  EXPECT_EQ(tk.kind, 3);
  EXPECT_EQ(a->teamKills, 1);
  EXPECT_TRUE(a->flags & PlayerFlag::kTeamKill);
  EXPECT_FALSE(a->flags & PlayerFlag::kKill);
  Parse(L(al + " killed " + bo + " with \"ak47\""));
  EXPECT_EQ(a->frags, 1);
  EXPECT_EQ(b->deaths, 2);

  // No teams on either side count as one team.
  EXPECT_EQ(Parse(L(Tok("Dm", 4, 1, "") + " killed " + Tok("En", 5, 2, "") + " with \"crowbar\"")).kind, 3);

  // Without a weapon: no kill, but both rows are present.
  Parse(L(Tok("Fa", 6, 3, "CT") + " killed " + Tok("Gi", 7, 4, "TERRORIST")));
  EXPECT_TRUE(Row("Fa")->flags & PlayerFlag::kPresent);
  EXPECT_TRUE(Row("Gi")->flags & PlayerFlag::kPresent);
  EXPECT_EQ(Row("Gi")->deaths, 0);
}

TEST_F(LogParserTest, JoinedTeamTakesTheTeamInsideTheQuotes) {
  Parse(L(Tok("Al", 1, 777, "") + " joined team \"CT\""));
  EXPECT_EQ(Row("Al")->team, players.TeamCodeFromName("CT"));
  EXPECT_TRUE(players.FurtherTeams().empty());
}

TEST_F(LogParserTest, ChatSetsTeamsAndGoesThroughTheGuard) {
  const LogEvent& e = Parse(L(Tok("Al", 1, 777, "CT") + " say \"hello\""));
  EXPECT_EQ(e.teams, players.TeamCodeFromName("CT"));
  EXPECT_EQ(rec.guarded, std::vector<std::string>{"hello"});
}

TEST_F(LogParserTest, TeamTriggerSetsTheLastRoundText) {
  Parse(L("Team \"TERRORIST\" triggered \"Terrorists_Win\" (CT \"3\") (T \"5\")"));
  EXPECT_EQ(parser.lastRoundText, "Terrorists Win (CT 3,T 5)");
}

TEST_F(LogParserTest, BombCarrierAndRoundFlags) {
  const std::string al = Tok("Al", 1, 777, "TERRORIST");
  Parse(L(al + " triggered \"Got_The_Bomb\""));
  EXPECT_TRUE(Row("Al")->flags & PlayerFlag::kCarrier);
  Parse(L(al + " triggered \"Dropped_The_Bomb\""));
  EXPECT_FALSE(Row("Al")->flags & PlayerFlag::kCarrier);
  Parse(L(al + " triggered \"Spawned_With_The_Bomb\""));
  Row("Al")->flags |= PlayerFlag::kDead;
  Parse(L("World triggered \"Round_End\""));
  EXPECT_FALSE(Row("Al")->flags & (PlayerFlag::kCarrier | PlayerFlag::kDead));
}

TEST_F(LogParserTest, SentryAgainstSecondPlayer) {
  const LogEvent& e =
      Parse(L(Tok("Al", 1, 7, "Blue") + " triggered \"Sentry_Destroyed\" against " + Tok("Bo", 2, 8, "Red") +
              " with \"rocket\""));
  EXPECT_EQ(e.player2, Row("Bo"));
}

TEST_F(LogParserTest, RconLinesHideThePasswordAndNameTheSender) {
  const std::string line = L("Rcon: \"rcon 123 \"topsecret\" say hi all\" from \"127.0.0.4:27005\"");
  const LogEvent& e = Parse(line);
  EXPECT_EQ(e.kind, 11);
  EXPECT_EQ(e.player1, Row("127.0.0.4:27005"));
  EXPECT_EQ(e.line.find("topsecret"), std::string::npos);
  EXPECT_NE(e.line.find("\"***\""), std::string::npos);
  EXPECT_EQ(rec.saved.back(), line);  // the saved log keeps the line
  EXPECT_EQ(Parse(L("Rcon: \"rcon 123 topsecret status\" from \"127.0.0.4:1\"")).line.find("topsecret"),
            std::string::npos);
}

// A refused attempt's password is masked too, with or without the time part;
// the event stays an unparsed line and the saved log keeps the server's text.
TEST_F(LogParserTest, BadRconLinesHideTheAttemptedPassword) {
  const std::string lines[] = {
      L("Bad Rcon: \"rcon 123 \"topsecreT\" status\" from \"127.0.0.4:27005\""),
      L("Bad Rcon: \"rcon 123 topsecreT status\" from \"127.0.0.4:27005\""),
      "Bad Rcon: \"rcon 123 \"topsecreT\" say hi\" from \"127.0.0.4:27005\"",
  };
  for (const std::string& line : lines) {
    const LogEvent& e = Parse(line);
    EXPECT_EQ(e.kind, LogKind::kOther) << line;
    EXPECT_EQ(e.line.find("topsecreT"), std::string::npos) << e.line;
    EXPECT_NE(e.line.find("***"), std::string::npos) << e.line;
    EXPECT_EQ(rec.saved.back(), line);
  }
}

TEST_F(LogParserTest, TokenForms) {
  PlayerRow* row = nullptr;
  // A non-numeric WonID is not the long form; a later '<' can still give one.
  EXPECT_EQ(parser.ParsePlayerToken("\"A<b<1><x><T>\"", &row), -1);
  EXPECT_EQ(parser.ParsePlayerToken("  \"Na<me<1><2><T>\" rest", &row), 18);
  EXPECT_EQ(row->name, "Na<me");
  EXPECT_EQ(row->wonId, 2u);
  EXPECT_EQ(parser.ParsePlayerToken("\"Short<5>\"", &row), 10);
  EXPECT_EQ(row->userId, 5);
  EXPECT_EQ(parser.ParsePlayerToken("\"Ro<6><3><d_rebel_sniper>\"", &row), 26);
  EXPECT_EQ(row->role, "sniper");
  EXPECT_EQ(players.TeamName(row->team), "d_rebel");
  EXPECT_EQ(parser.ParsePlayerToken("no quote<1>", &row), -1);
}

// A name holds no double quote (the engine allows none): a token whose ids
// are no numbers (a bot's, a later engine's) never reads on into the next
// token, so its name never reaches the next player's row or database entry.
// Such a line stays unparsed and changes nothing; names with "<" and ">" in
// them still read as before.
TEST_F(LogParserTest, TokenNameNeverSpansAQuote) {
  ScriptedPrompt prompt;
  MemoryClipboard clipboard;
  CWonIDDatabase db{CWonIDDatabase::Services{prompt, clock, clipboard}};
  db.SetAutoAddFlags(WonIDAutoAdd::kRconOnly);
  players.SetDatabase(&db);
  struct Unlink {
    CPlayerTable& table;
    ~Unlink() { table.SetDatabase(nullptr); }
  } unlink{players};
  // The players as the status reply gave them, teams from earlier lines.
  players.UpdateFromStatusLine("Quill Harrow", 51, 6620411, 0, "1:00", "127.0.0.51", 0, 5, true)->team = 2;
  players.UpdateFromStatusLine("Bot Moss", 52, 0, 0, "1:00", "", 0, 0, true)->team = 2;
  players.UpdateFromStatusLine("Steam Sid", 54, 0, 0, "1:00", "127.0.0.54", 0, 5, true)->team = 1;
  auto snapshot = [&] {
    std::string s;
    for (int i = 0; i < players.RowCount(); ++i) {
      const PlayerRow& r = *players.Row(i);
      s += r.name + "|" + std::to_string(r.userId) + "|" + std::to_string(r.wonId) + "|" + std::to_string(r.team) +
           "|" + std::to_string(r.flags) + "|" + std::to_string(r.frags) + "|" + std::to_string(r.deaths) + "\n";
    }
    db.ForEachEntry([&](WonIDEntry& e) { s += std::to_string(e.key) + " " + e.names + "\n"; });
    return s;
  };
  const std::string quill = Tok("Quill Harrow", 51, 6620411, "CT");
  const std::string sid = "\"Steam Sid<54><STEAM_0:1:1234><TERRORIST>\"";
  const struct {
    const char* what;
    std::string line;
    LogEventKind kind;
    const char* killer;  // the name the kill is counted for; null: an unparsed line, nothing changes
  } rows[] = {
      {"bot killer", L("\"Bot Moss<52><BOT><CT>\" killed " + quill + " with \"m4a1\""), LogKind::kOther, nullptr},
      {"STEAM_ killer", L(sid + " killed " + quill + " with \"deagle\""), LogKind::kOther, nullptr},
      {"STEAM_ victim", L(quill + " killed " + sid + " with \"m4a1\""), LogKind::kOther, nullptr},
      {"bot attacker, then chat", L("\"Bot Moss<52><BOT><CT>\" attacked " + quill + " say \"x\""), LogKind::kOther,
       nullptr},
      {"name with <1><2><CT> inside", L("\"Evil<1><2><CT>Twin<53><6620412><TERRORIST>\" killed " + quill + " with \"m4a1\""),
       LogKind::kKill, "Evil<1><2><CT>Twin"},
      {"name ending in <1><2><CT>", L("\"Evil<1><2><CT><55><6620413><TERRORIST>\" killed " + quill + " with \"m4a1\""),
       LogKind::kKill, "Evil<1><2><CT>"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string before = snapshot();
    const int deaths = players.FindRowById(PlayerFind::kWonId, 6620411)->deaths;
    EXPECT_EQ(Parse(r.line).kind, r.kind);
    const PlayerRow* victim = players.FindRowById(PlayerFind::kWonId, 6620411);
    EXPECT_EQ(victim->name, "Quill Harrow");
    EXPECT_EQ(GetNamesDisplayText(db.FindEntry(6620411, 0)->names), "Quill Harrow");
    if (!r.killer) {
      EXPECT_EQ(snapshot(), before);
      continue;
    }
    const PlayerRow* killer = Row(r.killer);
    ASSERT_NE(killer, nullptr);
    EXPECT_EQ(killer->frags, 1);
    EXPECT_EQ(victim->deaths, deaths + 1);
    EXPECT_EQ(GetNamesDisplayText(db.FindEntry(killer->wonId, 0)->names), r.killer);
  }
}

// An id that does not fit 32 bits makes the token unreadable: no row gets a
// wrapped id the server never gave, and a later '<' may still give the token.
TEST_F(LogParserTest, IdsPastThirtyTwoBitsAreNoIds) {
  const struct {
    const char* token;
    int end;  // -1: unreadable
    uint32_t userId, wonId;
  } rows[] = {
      {"\"Big<99999999999999999999><99999999999999999999><CT>\"", -1, 0, 0},
      // The empty last field reads as a short token (an empty id is 0), as
      // with any other unreadable field before it: no wrapped id.
      {"\"Big<99999999999999999999><99999999999999999999><>\"", 51, 0, 0},
      {"\"Evil<99999999999999999999><123><CT>\"", -1, 0, 0},
      {"\"Y<2147483648><4294967296><TERRORIST>\"", -1, 0, 0},
      {"\"S<4294967296>\"", -1, 0, 0},
      {"\"Max<4294967295><4294967295><CT>\"", 33, 4294967295u, 4294967295u},
      {"\"Z<2147483648><0000000000004294967295><CT>\"", 43, 2147483648u, 4294967295u},
      {"\"a<99999999999>b<7><8><CT>\"", 27, 7, 8},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.token);
    PlayerRow* row = nullptr;
    EXPECT_EQ(parser.ParsePlayerToken(r.token, &row), r.end);
    if (r.end < 0) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(row->userId), r.userId);
    EXPECT_EQ(row->wonId, r.wonId);
  }
  EXPECT_EQ(players.FindRowById(PlayerFind::kUserId, 1661992959u), nullptr);
  EXPECT_EQ(players.FindRowByText(PlayerFind::kName, "Y"), nullptr);
}

TEST_F(LogParserTest, PelluxHandshakeIsAnsweredAndNotStored) {
  parser.ParseLogLine("[Pellux] EnableLog: abc123\n");
  parser.ParseLogLine(std::string(CLogParser::kHeartbeat));
  EXPECT_EQ(rec.keys, std::vector<std::string>{"abc123"});
  EXPECT_EQ(rec.heartbeats, 1);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_TRUE(rec.saved.empty());
  std::string changed(CLogParser::kHeartbeat);
  changed.back() = '!';
  EXPECT_EQ(Parse(changed).kind, 1);
}

TEST_F(LogParserTest, RelayLeavesOutPlainVarAndAdminLines) {
  Parse("plain");
  Parse(L("Server cvar \"a\" = \"1\""));
  Parse(L("[ADMIN] x"));
  Parse(L(Tok("Al", 1, 7, "CT") + " entered the game"));
  EXPECT_EQ(rec.relayed, std::vector<LogEventKind>{15});
  EXPECT_EQ(rec.added.size(), 4u);
}

TEST_F(LogParserTest, ReplaySkipsSavedLogAndPresentFlags) {
  replaying = 1;
  Parse(L(Tok("Al", 1, 7, "CT") + " entered the game"));
  EXPECT_TRUE(rec.saved.empty());
  EXPECT_FALSE(Row("Al")->flags & PlayerFlag::kPresent);
}

struct Rows final : LogListRows {
  void RemoveEventRows(const LogEvent& e, uint32_t lists) override { removed.push_back({e.id, lists}); }
  void RemoveAllRows() override { ++cleared; }
  std::vector<std::pair<uint32_t, uint32_t>> removed;
  int cleared = 0;
};

TEST(LogEventStoreTest, RecyclesTheOldestAtTheLimitAfterRemovingItsRows) {
  int limit = 3, replaying = 0;
  CLogEventStore store(&limit, &replaying);
  Rows rows;
  store.lists = &rows;
  LogEvent* first = store.AddEvent("a", "t", "", "", nullptr, nullptr, LogKind::kKill);
  store.AddEvent("b", "t", "", "", nullptr, nullptr, LogKind::kChat);
  store.AddEvent("c", "t", "", "", nullptr, nullptr, LogKind::kOther);
  LogEvent* fourth = store.AddEvent("d", "t", "x", "", nullptr, nullptr, LogKind::kCvar);
  EXPECT_EQ(fourth, first);
  EXPECT_EQ(fourth->id, 3u);
  EXPECT_EQ(fourth->teams, -1);
  EXPECT_EQ(store.Count(), 3u);
  ASSERT_EQ(rows.removed.size(), 1u);
  EXPECT_EQ(rows.removed[0], (std::pair<uint32_t, uint32_t>{0u, LogList::kAll | LogList::kKills}));
  EXPECT_EQ(store.FindOldestEvent()->line, "b");
  // A raised limit appends; the oldest is still the one with the smallest id.
  limit = 0;
  store.AddEvent("e", "t", "", "", nullptr, nullptr, LogKind::kOther);
  EXPECT_EQ(store.Size(), 4u);
  EXPECT_EQ(store.FindOldestEvent()->line, "b");
  // During a replay the lists are not touched.
  limit = 2;
  replaying = 1;
  store.AddEvent("f", "t", "", "", nullptr, nullptr, LogKind::kOther);
  EXPECT_EQ(rows.removed.size(), 1u);
  store.Clear();
  EXPECT_EQ(rows.cleared, 1);
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_EQ(store.FindOldestEvent(), nullptr);
}

TEST(LogEventTest, SkinKeysAndLists) {
  EXPECT_EQ(LogSkinKeys().size(), 78u);
  EXPECT_EQ(LogListsForKind(21), LogList::kAll | LogList::kMessages);
  EXPECT_EQ(LogListsForKind(9), LogList::kAll | LogList::kAdmin);
  EXPECT_EQ(LogListsForKind(32), LogList::kAll);
}
}  // namespace

#include "support/LogLineGenerator.h"

namespace {
TEST_F(LogParserTest, GeneratedMapGivesEveryKind) {
  for (const GeneratedLogLine& g : GenerateLogMap()) {
    SCOPED_TRACE(g.line);
    EXPECT_EQ(Parse(g.line).kind, g.kind);
  }
}
}  // namespace

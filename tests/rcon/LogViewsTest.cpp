// What the log lists take, show and how they order rows.
#include <gtest/gtest.h>

#include "rcon/LogViews.h"

namespace {
struct Events {
  PlayerRow alice = Named("Alice"), bob = Named("Bob");
  static PlayerRow Named(const char* name) {
    PlayerRow r;
    r.name = name;
    return r;
  }
  LogEvent Make(LogEventKind kind, bool first = true, bool second = true) {
    LogEvent e;
    e.kind = kind;
    e.player1 = first ? &alice : nullptr;
    e.player2 = second ? &bob : nullptr;
    return e;
  }
};

LogListFilter Only(LogListKind list, std::initializer_list<int> on) {
  LogListFilter f(list);
  for (bool& b : f.box) b = false;
  for (int i : on) f.box[i] = true;
  return f;
}
}  // namespace

TEST(LogViews, ListsTakeTheirKindsUnderTheirFilters) {
  Events ev;
  const LogEvent kill = ev.Make(LogKind::kKill), tk = ev.Make(LogKind::kTeamKill);
  const LogEvent lonelyKill = ev.Make(LogKind::kKill, true, false);
  const LogEvent chat = ev.Make(LogKind::kChat, true, false), team = ev.Make(LogKind::kTeamChat, true, false);
  const LogEvent speakerless = ev.Make(LogKind::kChat, false, false), rcon = ev.Make(LogKind::kRconOther, false, false);
  const LogEvent other = ev.Make(LogKind::kMapStart, false, false), cvar = ev.Make(LogKind::kCvar, false, false);
  const LogEvent admin = ev.Make(LogKind::kAdmin, false, false), admin2 = ev.Make(LogKind::kAdmin2, false, false);
  struct Case {
    const char* what;
    LogListFilter filter;
    const LogEvent* event;
    bool shown;
  } cases[] = {
      {"All: everything by default but what is Other off", LogListFilter(LogListKind::All), &other, true},
      {"All off, only Kills: a team kill is not listed", Only(LogListKind::All, {1}), &tk, false},
      {"All off, only Kills: a kill is", Only(LogListKind::All, {1}), &kill, true},
      {"All off: rcon lines need Rcon", Only(LogListKind::All, {5}), &rcon, true},
      {"All off: chat needs Msgs", Only(LogListKind::All, {5}), &chat, false},
      {"All off: the rest needs Other", Only(LogListKind::All, {7}), &other, true},
      {"Kills by default: team kills", LogListFilter(LogListKind::Kills), &tk, true},
      {"Kills, All off, TKs on", Only(LogListKind::Kills, {2}), &tk, true},
      {"Kills, All off, TKs on: no plain kill", Only(LogListKind::Kills, {2}), &kill, false},
      {"Kills never take a kill without its victim", LogListFilter(LogListKind::Kills), &lonelyKill, false},
      {"Kills never take chat", LogListFilter(LogListKind::Kills), &chat, false},
      {"Messages: team chat", LogListFilter(LogListKind::Messages), &team, true},
      {"Messages, only Say: no team chat", Only(LogListKind::Messages, {1}), &team, false},
      {"Messages need a speaker", Only(LogListKind::Messages, {0}), &speakerless, false},
      {"Vars take cvars only", LogListFilter(LogListKind::Vars), &cvar, true},
      {"Vars take no admin lines", LogListFilter(LogListKind::Vars), &admin, false},
      {"Admin takes both admin kinds", LogListFilter(LogListKind::Admin), &admin2, true},
  };
  for (const Case& c : cases) EXPECT_EQ(LogListAccepts(c.filter, *c.event), c.shown) << c.what;
}

TEST(LogViews, NoneClearsTheKindBoxesButAllKeepsShowingEverything) {
  Events ev;
  LogListFilter kills(LogListKind::Kills);
  kills.box[kills.NoneIndex()] = true;
  kills.ApplyNone();
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(kills.box[i]) << i;
  EXPECT_TRUE(kills.AllOn());
  for (LogEventKind k : {LogKind::kKill, LogKind::kTeamKill, LogKind::kAttack, LogKind::kTeamAttack})
    EXPECT_TRUE(LogListAccepts(kills, ev.Make(k))) << k;
  kills.box[0] = false;
  EXPECT_FALSE(LogListAccepts(kills, ev.Make(LogKind::kKill)));
  LogListFilter all(LogListKind::All);
  EXPECT_EQ(all.NoneIndex(), -1);
  all.ApplyNone();  // the All page has no "None"
  EXPECT_TRUE(all.box[1]);
}

TEST(LogViews, CellTexts) {
  Events ev;
  LogEvent tk = ev.Make(LogKind::kTeamKill);
  tk.time = "20:00:01";
  tk.text = "deagle";
  tk.teams = (1 << 16) | 2;
  LogEvent team = ev.Make(LogKind::kTeamChat, true, false);
  team.text = "go";
  team.teams = 4;
  LogEvent cvar = ev.Make(LogKind::kCvar, false, false);
  cvar.text = "mp_timelimit";
  cvar.extra = "30";
  LogEvent untagged = ev.Make(LogKind::kChat, true, false);
  untagged.text = "hi";
  untagged.teams = 7;
  LogEvent none = ev.Make(LogKind::kChat, true, false);
  none.teams = -1;
  struct Case {
    LogListKind list;
    const LogEvent* event;
    int column;
    std::string text;
  } cases[] = {
      {LogListKind::Kills, &tk, 0, "20:00:01"},    {LogListKind::Kills, &tk, 1, "(CT)Alice"},
      {LogListKind::Kills, &tk, 2, "(T)Bob"},      {LogListKind::Kills, &tk, 3, "deagle"},
      {LogListKind::Messages, &team, 1, "(RED)Alice"}, {LogListKind::Messages, &team, 2, "(team)go"},
      {LogListKind::Messages, &untagged, 1, "Alice"},  {LogListKind::Messages, &none, 1, "Alice"},
      {LogListKind::Vars, &cvar, 1, "mp_timelimit"},   {LogListKind::Vars, &cvar, 2, "30"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogCellText(c.list, *c.event, c.column), c.text) << c.text;
  EXPECT_EQ(PrefixTeamTag("X", 5), "(BLUE)X");
  EXPECT_EQ(PrefixTeamTag("X", 3), "X");
}

TEST(LogViews, MessagePartOfTheAllList) {
  struct Case {
    std::string line, part;
  } cases[] = {
      {"L 12/14/2026 - 20:00:00: World triggered \"Round_Start\"", "World triggered \"Round_Start\""},
      {"log L 12/14/2026 - 20:00:00:    spaced", "spaced"},
      {"L 12/14/2026 - 20:00:00: ", "L 12/14/2026 - 20:00:00: "},  // empty part: the whole line
      {"L short: x", "L short: x"},                               // ": " too early
      {"X 12/14/2026 - 20:00:00: y", "X 12/14/2026 - 20:00:00: y"},
      {"L 12/14/2026 20:00:00: no dash - here", "L 12/14/2026 20:00:00: no dash - here"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LogMessagePart(c.line), c.part) << c.line;
}

TEST(LogViews, ColoursOfCells) {
  Events ev;
  LogEvent tk = ev.Make(LogKind::kTeamKill);
  tk.teams = (1 << 16) | 0;  // killer without a team colour
  uint32_t text = 1, back = 1;
  LogCellColors(LogListKind::All, tk, 0, &text, &back);
  EXPECT_EQ(text, 0xFFFFFFu);
  EXPECT_EQ(back, 0x0000C0u);
  LogCellColors(LogListKind::Kills, tk, 1, &text, &back);
  EXPECT_EQ(text, 0u) << "white team colour: black on white";
  EXPECT_EQ(back, 0xFFFFFFu);
  LogCellColors(LogListKind::Kills, tk, 2, &text, &back);
  EXPECT_EQ(text, 0xFFFFFFu);
  EXPECT_EQ(back, GetTeamColor(1));
  const LogEvent lonely = ev.Make(LogKind::kAttack, true, false);
  LogCellColors(LogListKind::Kills, lonely, 0, &text, &back);
  EXPECT_EQ(back, 0xFFFFFFu) << "rows without both players stay plain";
  LogCellColors(LogListKind::Vars, tk, 0, &text, &back);
  EXPECT_EQ(back, 0xFFFFFFu);
}

TEST(LogViews, RowOrder) {
  Events ev;
  auto kill = [&](uint32_t id, const char* weapon) {
    LogEvent e = ev.Make(LogKind::kKill);
    e.id = id;
    e.text = weapon;
    return e;
  };
  const LogEvent a = kill(5, "Deagle"), b = kill(7, "awp");
  EXPECT_LT(CompareLogEvents(a, b, LogListKind::Kills, 0, false), 0) << "ids: oldest first while descending";
  EXPECT_GT(CompareLogEvents(a, b, LogListKind::Kills, 0, true), 0);
  EXPECT_GT(CompareLogEvents(a, b, LogListKind::Kills, 3, false), 0) << "weapons without regard to case";
  EXPECT_EQ(CompareLogEvents(kill(1, "AWP"), b, LogListKind::Kills, 3, false), 0);
  // Digit-only texts compare as numbers of any length, without overflow.
  const LogEvent big = kill(1, " 123456789012345678901234567890"), small = kill(2, "99"), zero = kill(3, "");
  EXPECT_GT(CompareLogEvents(big, small, LogListKind::Kills, 3, false), 0);
  EXPECT_LT(CompareLogEvents(zero, small, LogListKind::Kills, 3, false), 0);
  EXPECT_EQ(CompareLogEvents(kill(1, "007"), kill(2, "7"), LogListKind::Kills, 3, false), 0);
  int r = 9;
  EXPECT_FALSE(CompareDigitTexts("12a", "3", &r));
  EXPECT_TRUE(CompareDigitTexts("18446744073709551616", "18446744073709551615", &r));
  EXPECT_EQ(r, 1);
  // Vars: name in column 1, value in column 2.
  LogEvent v1 = ev.Make(LogKind::kCvar, false, false), v2 = v1;
  v1.text = "sv_gravity";
  v1.extra = "800";
  v2.text = "mp_timelimit";
  v2.extra = "1000";
  EXPECT_GT(CompareLogEvents(v1, v2, LogListKind::Vars, 1, false), 0);
  EXPECT_LT(CompareLogEvents(v1, v2, LogListKind::Vars, 2, false), 0);
}

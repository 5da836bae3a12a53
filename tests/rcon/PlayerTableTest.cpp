#include <gtest/gtest.h>

#include <vector>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "players/WonIDDatabase.h"
#include "rcon/PlayerListCells.h"
#include "rcon/PlayerReplies.h"
#include "rcon/PlayerTable.h"
#include "support/ScriptedPrompt.h"

namespace {
// A combo box in memory.
class MemoryCombo final : public SayTargetCombo {
 public:
  int Count() const override { return static_cast<int>(items.size()); }
  std::string Text(int i) const override { return items[i].first; }
  int64_t Data(int i) const override { return items[i].second; }
  int Selected() const override { return selected; }
  void Select(int i) override { selected = i; }
  void Clear() override {
    items.clear();
    selected = -1;
  }
  void Add(const std::string& t, int64_t d) override { items.emplace_back(t, d); }
  std::vector<std::pair<std::string, int64_t>> items;
  int selected = -1;
};

class PlayerTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.SetAutoAddFlags(WonIDAutoAdd::kRconOnly);
    table.SetDatabase(&db);
  }
  ScriptedPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  CWonIDDatabase db{CWonIDDatabase::Services{prompt, clock, clipboard}};
  CPlayerTable table;
};
}  // namespace

TEST_F(PlayerTableTest, TeamCodesKnownAndFurther) {
  struct Case {
    const char* name;
    TeamCode code;
  } cases[] = {{"", 0},           {"TERRORIST", 1}, {"ct", 2},         {"BLUE", 5},  {"red", 4},
               {"Spectators", 3}, {"spectator", 3}, {"Allie", 8},      {"axis", 9},  {"#Dustbowl_team2", 7},
               {"d_army", 11},    {"Pirates", 12},  {"Ninjas", 13},    {"pirates", 12}, {"Robots", 14}};
  for (const Case& c : cases) EXPECT_EQ(table.TeamCodeFromName(c.name), c.code) << c.name;
  EXPECT_EQ(table.TeamName(3), "SPECTATOR");
  EXPECT_EQ(table.TeamName(13), "Ninjas");
  EXPECT_EQ(table.TeamName(40), "");
  EXPECT_EQ(GetTeamColor(14), 0x409200u);  // green (0, 146, 64)
  EXPECT_EQ(GetTeamColor(1), 0x2A2DBDu);
  EXPECT_EQ(GetTeamColor(-1), 0xFFFFFFu);
  EXPECT_EQ(GetTeamColor(18), 0xFFFFFFu);
  EXPECT_STREQ(GetTeamColorTag(1, true), "<DRED>");
  EXPECT_STREQ(GetTeamColorTag(3, true), "<GRAY>");
  EXPECT_STREQ(GetTeamColorTag(15, false), "<DBLUE>");
  EXPECT_STREQ(GetTeamColorTag(0, false), "<DEFCOLOR>");
  EXPECT_STREQ(GetTeamColorTag(18, true), "<DEFCOLOR>");
}

TEST_F(PlayerTableTest, FindOrAddByWonIdUserIdAndName) {
  PlayerRow* a = table.UpdateFromLogToken("Alice", 5, 1001, 1, true, "");
  // Same WonID, new name: one row, and the database entry knows both names.
  EXPECT_EQ(table.UpdateFromLogToken("Alicia", 5, 1001, 0, true, ""), a);
  ASSERT_NE(a->wonIdEntry, nullptr);
  EXPECT_EQ(db.MergeNameIntoList(a->wonIdEntry, "Alice", false), 1);
  EXPECT_EQ(db.MergeNameIntoList(a->wonIdEntry, "Alicia", false), 1);
  EXPECT_EQ(a->wonIdEntry->flags, WonIDFlag::kAutoAddWonID);
  EXPECT_EQ(a->team, 1);  // a team of 0 keeps the old one
  // A name-only token finds the row by name; a userid finds its row.
  PlayerRow* b = table.UpdateFromLogToken("Bob", 7, 0, 2, true, "");
  EXPECT_EQ(table.FindOrAddByName("Alicia"), a);
  EXPECT_EQ(table.UpdateFromLogToken("Bobby", 7, 0, 0, false, "VIP"), b);
  EXPECT_EQ(b->role, "VIP");
  EXPECT_EQ(table.FindOrAddByName("Carol")->flags & PlayerFlag::kPresent, 0u);
  EXPECT_EQ(table.RowCount(), 3);
  // WonID -1 drops the entry.
  table.UpdateFromLogToken("Alicia", 5, 0xFFFFFFFFu, 0, true, "");
  EXPECT_EQ(a->wonIdEntry, nullptr);
}

TEST_F(PlayerTableTest, NamesWithCommasAreStoredOnceEscaped) {
  // Seen twice, by WonID and by address: each entry keeps the one escaped name.
  for (int i = 0; i < 2; ++i) table.UpdateFromStatusLine("a,b", 3, 2002, 4, "01:02", "127.0.0.5", 1, 60, true);
  PlayerRow* r = table.FindOrAddByName("a,b");
  ASSERT_NE(r->wonIdEntry, nullptr);
  ASSERT_NE(r->ipEntry, nullptr);
  EXPECT_EQ(r->wonIdEntry->names, ", a\\,b,");
  EXPECT_EQ(r->ipEntry->names, ", a\\,b,");
  table.RelinkDatabaseEntries();
  EXPECT_EQ(r->wonIdEntry->names, ", a\\,b,");
}

TEST_F(PlayerTableTest, StatusLinesLinkAddressesUnlessIpAddingIsOff) {
  PlayerRow* r = table.UpdateFromStatusLine("Zed", 3, 2002, 4, "01:02", "127.0.0.5", 1, 60, true);
  ASSERT_NE(r->ipEntry, nullptr);
  EXPECT_EQ(r->ipEntry->flags, WonIDFlag::kAutoAddIp);
  EXPECT_EQ(r->ipEntry->key, 0x0500007Fu);
  EXPECT_EQ(db.CountEntries(), 2);
  db.SetAutoAddFlags(WonIDAutoAdd::kRconOnly | WonIDAutoAdd::kNoIp);
  PlayerRow* s = table.UpdateFromStatusLine("Yan", 4, 2003, 0, "00:10", "127.0.0.6", 0, 20, true);
  EXPECT_EQ(s->ipEntry, nullptr);
  EXPECT_NE(s->wonIdEntry, nullptr);
  db.SetAutoAddFlags(0);
  PlayerRow* t = table.UpdateFromStatusLine("Xia", 6, 2004, 0, "00:10", "127.0.0.7", 0, 20, true);
  EXPECT_EQ(t->wonIdEntry, nullptr);
  EXPECT_EQ(db.CountEntries(), 3);
}

TEST_F(PlayerTableTest, DatabaseChangesDropOrRelinkEntries) {
  PlayerRow* r = table.UpdateFromStatusLine("Zed", 3, 2002, 4, "01:02", "127.0.0.5", 1, 60, true);
  db.DeleteEntry(r->wonIdEntry);
  EXPECT_EQ(r->wonIdEntry, nullptr);
  EXPECT_NE(r->ipEntry, nullptr);
  db.Clear();  // the table links again at once, adding the players anew
  ASSERT_NE(r->wonIdEntry, nullptr);
  ASSERT_NE(r->ipEntry, nullptr);
  EXPECT_EQ(db.CountEntries(), 2);
  EXPECT_EQ(db.MergeNameIntoList(r->ipEntry, "Zed", false), 1);
}

TEST_F(PlayerTableTest, SayTargetsKeepTheChoice) {
  table.UpdateFromLogToken("Alice", 5, 0, 0, true, "");
  table.UpdateFromLogToken("Bob", 6, 0, 0, true, "");
  MemoryCombo combo;
  table.FillSayTargetCombo(combo, false, false);
  ASSERT_EQ(combo.Count(), 2);
  EXPECT_EQ(combo.selected, 0);  // nothing was chosen: the first entry
  combo.Select(1);
  table.FillSayTargetCombo(combo, false, false);
  EXPECT_EQ(combo.selected, 1);  // " say " again, by its text
  table.FillSayTargetCombo(combo, true, false);
  ASSERT_EQ(combo.Count(), 12);
  EXPECT_EQ(combo.Text(3), "admin_ssay");
  EXPECT_EQ(combo.Text(10), "psay Bob ");
  EXPECT_EQ(combo.Text(11), "psay Alice ");
  combo.Select(11);
  table.UpdateFromLogToken("Carol", 9, 0, 0, true, "");
  table.FillSayTargetCombo(combo, false, true);
  EXPECT_EQ(combo.Text(combo.selected), "cm_say @Alice ");
  EXPECT_EQ(combo.Count(), 2 + 9 + 3);
}

TEST_F(PlayerTableTest, RecentMarksExpireAfterEightSeconds) {
  PlayerRow* r = table.UpdateFromLogToken("Alice", 5, 0, 1, true, "");
  r->flags |= PlayerFlag::kTeamKill;
  r->killTime = 1000;
  r->deathTime = 1000;
  uint32_t text = 0, back = 0;
  EXPECT_TRUE(PlayerCellColors(*r, RconPlayerColumn::Kills, 1003, &db, &text, &back));
  EXPECT_EQ(text, 150u);  // (150, 0, 0)
  EXPECT_TRUE(PlayerCellColors(*r, RconPlayerColumn::Deaths, 1003, &db, &text, &back));
  EXPECT_EQ(text, 150u << 16);
  EXPECT_FALSE(PlayerCellColors(*r, RconPlayerColumn::Deaths, 1009, &db, &text, &back));
  EXPECT_FALSE(table.ExpireRecentMarks(1008));
  EXPECT_TRUE(table.ExpireRecentMarks(1009));
  EXPECT_EQ(r->flags & PlayerFlag::kRecentMarks, 0u);
  EXPECT_TRUE(PlayerCellColors(*r, RconPlayerColumn::Name, 1009, &db, &text, &back));
  EXPECT_EQ(back, GetTeamColor(1));
  EXPECT_EQ(text, 0xFFFFFFu);
}

TEST_F(PlayerTableTest, CompareNumbersAsNumbersTextsWithoutCase) {
  PlayerRow* a = table.UpdateFromStatusLine("alpha", 9, 0, 10, "1:00", "", 0, 5, true);
  PlayerRow* b = table.UpdateFromStatusLine("Beta", 10, 0, 9, "1:00", "", 0, 5, true);
  EXPECT_EQ(ComparePlayerTableRows(*a, *b, RconPlayerColumn::Id, false, table), -1);   // 9 < 10
  EXPECT_EQ(ComparePlayerTableRows(*a, *b, RconPlayerColumn::Id, true, table), 1);
  EXPECT_EQ(ComparePlayerTableRows(*a, *b, RconPlayerColumn::Name, false, table), -1);  // ALPHA < BETA
  EXPECT_EQ(ComparePlayerTableRows(*a, *b, RconPlayerColumn::Kills, false, table), 1);
  EXPECT_EQ(ComparePlayerTableRows(*a, *b, RconPlayerColumn::Role, false, table), 0);
}

TEST(PlayerRepliesTest, StatusPlayerLines) {
  struct Case {
    const char* line;
    bool ok;
    const char* name;
    int userId;
    uint32_t wonId;
    const char* time;
    const char* address;
  } cases[] = {
      {"#  3 \"Alice\"   12  1001  7  12:34   50   2   127.0.0.4:27005", true, "Alice", 12, 1001, "12:34", "127.0.0.4"},
      {"# 5 \"[BOT] Fred\" 14 BOT 0 05:00 0 0", true, "[BOT] Fred", 14, 0, "05:00", ""},
      {"# 6 \"Cut\" 15 1003 0", false, "", 0, 0, "", ""},
      {"2 users", false, "", 0, 0, "", ""},
      {"#      name userid uniqueid frag time ping loss adr", false, "", 0, 0, "", ""},
      // Numbers beyond 32 bits: the line goes, except for the unique id, which is no WonID.
      {"# 1 \"Wrap\" 3 4294967297 9 44:00 70 1 127.0.0.3:27005", true, "Wrap", 3, 0, "44:00", "127.0.0.3"},
      {"# 1 \"Big\" 3 99999999999999999999 9 44:00 70 1 127.0.0.3:1", true, "Big", 3, 0, "44:00", "127.0.0.3"},
      {"# 1 \"Max\" 2147483647 4294967295 -2147483648 1:00 0 0", true, "Max", 2147483647, 4294967295u, "1:00", ""},
      {"# 4 \"BigUid\" 4294967301 77 9 44:00 70 1 127.0.0.6:27005", false, "", 0, 0, "", ""},
      {"# 4 \"BigUid\" 2147483648 77 9 44:00 70 1 127.0.0.6:27005", false, "", 0, 0, "", ""},
      {"# 4 \"Frags\" 6 77 -2147483649 44:00 70 1 127.0.0.6:27005", false, "", 0, 0, "", ""},
      {"# 4 \"Ping\" 6 77 0 44:00 4294967366 1 127.0.0.6:27005", false, "", 0, 0, "", ""},
      {"# 4 \"Loss\" 6 77 0 44:00 70 4294967297 127.0.0.6:27005", false, "", 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    auto p = ParseStatusPlayerLine(c.line);
    ASSERT_EQ(p.has_value(), c.ok) << c.line;
    if (!p || c.userId == 0) continue;
    EXPECT_EQ(p->name, c.name);
    EXPECT_EQ(p->userId, c.userId);
    EXPECT_EQ(p->wonId, c.wonId);
    EXPECT_EQ(p->time, c.time);
    EXPECT_EQ(p->address, c.address);
  }
  // The name with a quote and a blank inside is cut there; the rest does not parse as numbers.
  auto cut = ParseStatusPlayerLine("# 4 \"Bo\" b\" 13 1002 0 1:00 5 0 127.0.0.5:1");
  EXPECT_FALSE(cut.has_value());
}

TEST(PlayerRepliesTest, StatusTextSkipsUnreadableLinesAnywhere) {
  CPlayerTable table;
  const std::string text =
      "hostname: h\nversion : v\n#      name userid uniqueid frag time ping loss adr\n"
      "# 1 \"A\" 1 11 0 1:00 5 0 127.0.0.1:1\n"
      "garbage line\n"
      "2 users\n"
      "# 2 \"B\" 2 12 0 1:00 5 0 127.0.0.2:1\n";
  EXPECT_TRUE(ReadStatusText(table, text));
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_FALSE(ReadStatusText(table, "# 1 \"A\" 1 11 0 1:00 5 0 127.0.0.1:1\n"));  // no header
  EXPECT_FALSE(table.Row(0)->Present());
}

// A userid beyond 32 bits once became another player's userid and took over
// that player's row; a unique id beyond 32 bits became WonID 1.
TEST(PlayerRepliesTest, StatusNumbersBeyond32BitsLandOnNoOtherRow) {
  CPlayerTable table;
  const std::string text =
      "#      name userid uniqueid frag time ping loss adr\n"
      "# 1 \"Wrap\" 3 4294967297 9 44:00 70 1 127.0.0.3:27005\n"
      "# 2 \"One\" 7 1 9 44:00 70 1 127.0.0.7:27005\n"
      "# 3 \"Neg\" 5 -1 9 44:00 70 1 127.0.0.5:27005\n"
      "# 4 \"BigUid\" 4294967301 77 9 44:00 70 1 127.0.0.6:27005\n";
  EXPECT_TRUE(ReadStatusText(table, text));
  ASSERT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.FindRowById(PlayerFind::kWonId, 1)->name, "One");
  EXPECT_EQ(table.FindRowById(PlayerFind::kUserId, 3)->wonId, 0u);
  const PlayerRow* neg = table.FindRowById(PlayerFind::kUserId, 5);
  ASSERT_NE(neg, nullptr);
  EXPECT_EQ(neg->name, "Neg");
  EXPECT_TRUE(neg->Present());
  EXPECT_EQ(table.FindRowByText(PlayerFind::kName, "BigUid"), nullptr);
}

TEST(PlayerRepliesTest, UserReplies) {
  auto first = ParseUserReply("name Alice\nmodel gsg9\nrate 25000.000000\ncl_updaterate 30\n");
  ASSERT_TRUE(first.has_value());  // keys on the very first line count
  EXPECT_EQ(first->name, "Alice");
  EXPECT_EQ(first->rate, "25000");
  const char* tag = nullptr;
  EXPECT_EQ(TeamFromModel(first->model, &tag), 2);
  EXPECT_STREQ(tag, "(CT)");
  EXPECT_EQ(TeamFromModel("leet", &tag), 1);
  EXPECT_EQ(TeamFromModel("vip", &tag), 0);
  EXPECT_TRUE(ParseUserReply("User not in server.\n")->notInServer);
  EXPECT_FALSE(ParseUserReply("name Alice\nmodel gsg9\n").has_value());
  EXPECT_FALSE(ParseUserReply("Unknown command \"user\"\n").has_value());
}

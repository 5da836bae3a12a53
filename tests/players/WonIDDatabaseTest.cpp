#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <vector>

#include "players/WonIDDatabase.h"
#include "players/WonIDEditorText.h"
#include "players/WonIDTestSupport.h"

namespace {

class WonIDDatabaseTest : public ::testing::Test {
 protected:
  WonIDServices s;
  CWonIDDatabase db{s.Get()};

  std::unique_ptr<WonIDEntry> Imported(uint32_t key, uint32_t flags, uint32_t lastEdit, std::string names,
                                       std::string comment = "") {
    auto e = std::make_unique<WonIDEntry>();
    e->key = key;
    e->flags = flags;
    e->lastEdit = lastEdit;
    e->created = lastEdit - 10;
    e->names = std::move(names);
    e->comment = std::move(comment);
    return e;
  }
};

TEST_F(WonIDDatabaseTest, FindEntryByKeyAndKind) {
  db.CreateEntry(0, 6, "zero", "");
  EXPECT_EQ(db.FindEntry(0, 0), nullptr);  // key 0 is never found
  WonIDEntry* won = db.CreateEntry(0x04030201, 6, "won", "");
  WonIDEntry* ip = db.CreateEntry(0x04030201, 0x106, "ip", "");
  EXPECT_EQ(db.FindEntry(0x04030201, 0), won);
  EXPECT_EQ(db.FindEntry(0x04030201, 1), ip);
  EXPECT_EQ(db.FindEntry(0x04030201 + 128, 0), nullptr);  // same bucket, other key
  EXPECT_EQ(db.CountEntries(), 3);
}

TEST_F(WonIDDatabaseTest, DuplicatesNearestTheHeadWinThroughDeletesAndKindChanges) {
  WonIDEntry* older = db.CreateEntry(77, 6, "old", "");
  db.CreateEntry(77 + 128, 6, "other key, same chain", "");
  WonIDEntry* newer = db.CreateEntry(77, 6, "new", "");
  EXPECT_EQ(db.FindEntry(77, 0), newer);
  db.DeleteEntry(newer);
  EXPECT_EQ(db.FindEntry(77, 0), older);
  // A kind change moves the entry to the other look-up.
  db.UpdateEntry(older, 77, 0x106, ", old,", "");
  EXPECT_EQ(db.FindEntry(77, 0), nullptr);
  EXPECT_EQ(db.FindEntry(77, 1), older);
  db.DeleteEntry(older);
  EXPECT_EQ(db.FindEntry(77, 1), nullptr);
  EXPECT_EQ(db.CountEntries(), 1);
  // The chain itself keeps head-first order.
  EXPECT_EQ(db.BucketHead(77)->key, 77u + 128);
}

TEST_F(WonIDDatabaseTest, CreateEntryTrimsTheNameAndStampsBothTimes) {
  WonIDEntry* a = db.CreateEntry(5, 6, "  a,b  ", "hello");
  EXPECT_EQ(a->names, ", a,b,");  // commas are not escaped here
  EXPECT_EQ(a->comment, "hello");
  EXPECT_EQ(a->created, 1'700'000'000u);
  EXPECT_EQ(a->lastEdit, 1'700'000'000u);
  EXPECT_EQ(db.CreateEntry(6, 6, "", "")->names, ",");
}

TEST_F(WonIDDatabaseTest, MergeNameIntoList) {
  WonIDEntry* e = db.CreateEntry(5, 6, "abc", "");
  s.clock.SetWallSeconds(1'800'000'000);
  EXPECT_EQ(db.MergeNameIntoList(e, " x,y ", false), 0);
  EXPECT_EQ(e->lastEdit, 1'700'000'000u);
  EXPECT_EQ(db.MergeNameIntoList(e, " x,y ", true), 1);
  EXPECT_EQ(e->names, ", x\\,y, abc,");
  EXPECT_EQ(e->lastEdit, 1'800'000'000u);
  EXPECT_EQ(db.MergeNameIntoList(e, "x,y", true), 1);  // stored once
  EXPECT_EQ(e->names, ", x\\,y, abc,");
  EXPECT_EQ(db.MergeNameIntoList(e, "x,y", false), 1);
  EXPECT_EQ(db.MergeNameIntoList(e, "ab", false), 0);  // whole names only
  EXPECT_EQ(db.MergeNameIntoList(e, "", true), 0);
  EXPECT_EQ(db.MergeNameIntoList(nullptr, "abc", true), 0);

  // AddOrMerge merges into the entry of the same kind and keeps flags and comment.
  WonIDEntry* same = db.AddOrMergeEntry(5, 0x83, "new", "other");
  EXPECT_EQ(same, e);
  EXPECT_EQ(e->flags, 6u);
  EXPECT_EQ(e->names, ", new, x\\,y, abc,");
  EXPECT_NE(db.AddOrMergeEntry(5, 0x106, "ip", ""), e);

  // A new entry keeps a name with a comma as one name, found again by the merge.
  WonIDEntry* added = db.AddOrMergeEntry(9, 6, " aa, bb ", "note");
  EXPECT_EQ(added->names, ", aa\\, bb,");
  EXPECT_EQ(added->comment, "note");
  EXPECT_EQ(db.MergeNameIntoList(added, "aa, bb", false), 1);
  EXPECT_EQ(db.AddOrMergeEntry(9, 6, "aa, bb", "")->names, ", aa\\, bb,");
}

// A name is known only where its ", " starts a name of the list, not where
// it follows an escaped comma inside another name; the editor's exact find
// reads the list the same way.
TEST_F(WonIDDatabaseTest, NameSearchSkipsEscapedCommas) {
  const struct {
    const char* names;
    const char* name;
    int found;
  } rows[] = {
      {", a\\, b,", "b", 0},       {", a\\, b,", "a, b", 1},      {", b, a\\, b,", "b", 1},
      {", a\\, b, c,", "c", 1},    {", x\\, b\\, c,", "b, c", 0}, {", x\\, b\\, c,", "x, b, c", 1},
      {", a,", "a", 1},            {", ab,", "b", 0},             {",", "a", 0},
      {", b, a\\,", "a\\", 1},     {", b, a\\,", "b", 1},         {", a\\, b\\, b,", "b", 0},
  };
  WonIDEntry* e = db.CreateEntry(5, 6, "", "");
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.names) + " / " + r.name);
    e->names = r.names;
    EXPECT_EQ(db.MergeNameIntoList(e, r.name, false), r.found);
    EXPECT_EQ(FindMatches(*e, r.name, WonIDFind::kNames), r.found == 1);
  }
  // With add, a name only seen after an escaped comma is stored.
  e->names = ", a\\, b,";
  EXPECT_EQ(db.MergeNameIntoList(e, "b", true), 1);
  EXPECT_EQ(e->names, ", b, a\\, b,");
}

TEST(WonIDText, NamesDisplayTextAndFormats) {
  const std::pair<const char*, const char*> names[] = {
      {",", ""}, {", ", ""}, {", abc,", "abc"}, {", abc, def,", "abc, def"}, {", a\\,b,", "a\\,b"}};
  for (const auto& [list, shown] : names) EXPECT_EQ(GetNamesDisplayText(list), shown) << list;
  EXPECT_EQ(FormatIPv4(0x0400A8C0), "192.168.0.4");
  EXPECT_EQ(FormatWonIDKey(4'000'000'000u, false), "4000000000");  // unsigned
  EXPECT_EQ(FormatWonIDKey(0x0100007F, true), "127.0.0.1");
}

TEST(WonIDText, TimestampsUseEnglishMonthsWhateverTheLocale) {
  UseUtc();
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; the C locale is used either way
  EXPECT_EQ(FormatTimestamp(0), "01.Jan.1970 00:00:00");
  EXPECT_EQ(FormatTimestamp(0xFFFFFFFFu), "07.Feb.2106 06:28:15");  // unsigned 32-bit times
  EXPECT_EQ(FormatTimestamp(1'700'000'000), "14.Nov.2023 22:13:20");
  std::setlocale(LC_ALL, "C");
}

TEST_F(WonIDDatabaseTest, GroupsAndColours) {
  const WonIDGroupTable& g = db.Groups();
  EXPECT_EQ(g[0].name, "None");
  EXPECT_EQ(g[6].name, "Auto Added");
  EXPECT_EQ(g[10].commentColor, 0x008000u);
  EXPECT_EQ(g[12].name, "Cheater");
  EXPECT_EQ(g[12].icon, 7u);
  EXPECT_EQ(g[13].name, "Custom group 1");
  EXPECT_EQ(g[31].name, "Custom group 19");
  EXPECT_EQ(g[31].icon, 0u);

  WonIDEntry* friendEntry = db.CreateEntry(1, 1, "f", "");
  EXPECT_EQ(db.GetNameColor(friendEntry), 0xC00000u);
  EXPECT_EQ(db.GetCommentColor(friendEntry), 0xC00000u);
  friendEntry->flags |= WonIDFlag::kBanned;
  EXPECT_EQ(db.GetCommentColor(friendEntry), 0x0000C0u);
  EXPECT_EQ(db.GetNameColor(nullptr), 0u);
  EXPECT_EQ(db.GetCommentColor(nullptr), 0u);
  EXPECT_EQ(GroupIconIndex(29), 29);
  EXPECT_EQ(GroupIconIndex(30), 0);
  EXPECT_EQ(GroupIconIndex(0xFFFFFFFF), 0);
}

// rules, existing last edit, imported last edit, answer to the question,
// replaced?, asked?
struct MergeCase {
  int rules;
  uint32_t existing, imported;
  PromptAnswer answer;
  bool replaced, asked;
};

TEST_F(WonIDDatabaseTest, MergeRules) {
  const MergeCase cases[] = {
      {0, 100, 50, PromptAnswer::Yes, true, false},          // plain load replaces
      {1, 100, 100, PromptAnswer::Yes, false, false},        // equal times keep
      {1, 100, 101, PromptAnswer::Yes, true, false},         // newer replaces
      {1, 0x7FFFFFFF, 0x80000000, PromptAnswer::Yes, true, false},  // past 2038 still newer
      {1, 0x80000000, 0x7FFFFFFF, PromptAnswer::Yes, false, false},
      {2, 100, 200, PromptAnswer::Yes, false, false},        // keep
      {3, 100, 200, PromptAnswer::Yes, false, false},        // keep wins over "older"
      {5, 100, 100, PromptAnswer::Yes, true, false},         // replace wins
      {6, 100, 100, PromptAnswer::Yes, true, false},
      {12, 100, 100, PromptAnswer::No, false, true},         // ask: No keeps
      {12, 100, 100, PromptAnswer::Yes, true, true},
      {9, 100, 50, PromptAnswer::Yes, false, false},         // nothing to replace, no question
      {8, 100, 50, PromptAnswer::Cancel, false, true},
  };
  for (const MergeCase& c : cases) {
    CWonIDDatabase d(s.Get());
    s.prompt.shown.clear();
    s.prompt.answers = {c.answer};
    WonIDEntry* existing = d.CreateEntry(9, 3, "old", "old comment");
    existing->lastEdit = c.existing;
    d.ResetImportCounters();
    EXPECT_EQ(d.MergeImportedEntry(Imported(9, 0x85, c.imported, ", new,", "new comment"), c.rules), c.replaced)
        << c.rules;
    EXPECT_EQ(d.FindEntry(9, 0), existing);
    EXPECT_EQ(existing->names, c.replaced ? ", new," : ", old,") << c.rules;
    EXPECT_EQ(existing->flags, c.replaced ? 0x85u : 3u);
    EXPECT_EQ(existing->lastEdit, c.replaced ? c.imported : c.existing);
    EXPECT_EQ(d.Processed(), 1);
    EXPECT_EQ(d.Updated(), c.replaced ? 1 : 0);
    EXPECT_EQ(d.Ignored(), c.replaced ? 0 : 1);
    EXPECT_EQ(d.Added(), 0);
    EXPECT_EQ(s.prompt.shown.size(), c.asked ? 1u : 0u) << c.rules;
    EXPECT_EQ(d.CountEntries(), 1);
  }
}

TEST_F(WonIDDatabaseTest, MergeAddsNewKeysWithTheirTimesAndAsksWithBothEntries) {
  UseUtc();
  EXPECT_EQ(db.MergeImportedEntry(Imported(3'000'000'000u, 0x0C, 1000, ", n,", "c"), 8), 1);
  WonIDEntry* e = db.FindEntry(3'000'000'000u, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->lastEdit, 1000u);
  EXPECT_EQ(e->created, 990u);
  EXPECT_EQ(db.Added(), 1);
  e->flags |= WonIDFlag::kBanned;

  s.prompt.answers = {PromptAnswer::No};
  db.MergeImportedEntry(Imported(3'000'000'000u, 0x81, 0, ", m,", "d"), 8);
  ASSERT_EQ(s.prompt.shown.size(), 1u);
  EXPECT_EQ(s.prompt.shown[0].text,
            "Duplicated entries found for 3000000000\r\n\r\nCurrent entry:\r\n"
            ", n, (Cheater, bannedtxt) c(Last edit: 01.Jan.1970 00:16:40, created: 01.Jan.1970 00:16:30)"
            "\r\nNew entry:\r\n"
            ", m, (Friend, banned) d(Last edit: 01.Jan.1970 00:00:00, created: 07.Feb.2106 06:28:06)"
            "\r\n\r\nDo you want to replace the old entry with the new one?");
  EXPECT_EQ(s.prompt.shown[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(s.prompt.shown[0].icon, PromptIcon::Error);

  s.prompt.answers = {PromptAnswer::No};
  db.MergeImportedEntry(Imported(0x0100007F, 0x100, 5, ",", ""), 0);
  db.MergeImportedEntry(Imported(0x0100007F, 0x100, 5, ",", ""), 8);
  EXPECT_NE(s.prompt.shown.back().text.find("Duplicated entries found for 127.0.0.1\r\n"), std::string::npos);

  db.ShowImportReport();
  EXPECT_EQ(s.prompt.shown.back().text, "Processed 4 entries (2 added, 0 updated, 2 ignored)");
}

TEST_F(WonIDDatabaseTest, ContextCommands) {
  WonIDEntry* e = db.CreateEntry(4'000'000'000u, 6, "abc", "note");
  auto request = [&](WonIDEntry* entry, uint32_t key, int isIp) {
    WonIDContextRequest& r = db.Request();
    r.entry = entry;
    r.key = key;
    r.isIp = isIp;
    r.playerName = "Player";
    r.comment = "said hi";
    r.banned = 1;
    r.groupFlags = 2;
  };
  const struct {
    int command;
    uint32_t key;
    int isIp;
    const char* copied;
  } copies[] = {
      {WonIDCmd::kCopyBanLine, 4'000'000'000u, 0, "banid 0.0 4000000000"},
      {WonIDCmd::kCopyBanLine, 0x0100007F, 1, "addip 0.0 127.0.0.1"},
      {WonIDCmd::kCopyComment, 4'000'000'000u, 0, "note"},
      {WonIDCmd::kCopyNames, 4'000'000'000u, 0, ", abc,"},
      {WonIDCmd::kCopyKey, 4'000'000'000u, 0, "4000000000"},
      {WonIDCmd::kCopyKey, 0x0100007F, 1, "127.0.0.1"},
  };
  for (const auto& c : copies) {
    request(e, c.key, c.isIp);
    db.ExecuteContextCommand(c.command);
    EXPECT_EQ(s.clipboard.text, c.copied) << c.command;
  }
  request(nullptr, 1, 0);
  db.ExecuteContextCommand(WonIDCmd::kCopyComment);
  EXPECT_EQ(s.clipboard.text, "");

  request(e, 0, 0);
  db.ExecuteContextCommand(WonIDCmd::kBanned);
  EXPECT_EQ(e->flags, 0x86u);
  request(e, 0, 0);
  db.ExecuteContextCommand(WonIDCmd::kGroupFirst + 12);
  EXPECT_EQ(e->flags, 0x8Cu);
  db.Groups()[20].name.clear();
  request(e, 0, 0);
  db.ExecuteContextCommand(WonIDCmd::kGroupFirst + 20);  // unnamed group: no change
  EXPECT_EQ(e->flags, 0x8Cu);
  request(nullptr, 0, 0);
  db.ExecuteContextCommand(WonIDCmd::kBanned);  // nothing to change

  request(nullptr, 0x0100007F, 1);
  db.ExecuteContextCommand(WonIDCmd::kAdd);
  WonIDEntry* added = db.FindEntry(0x0100007F, 1);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->flags, 0x182u);
  EXPECT_EQ(added->names, ", Player,");
  EXPECT_EQ(added->comment, "said hi");

  // After every command the request is back to its reset state.
  const WonIDContextRequest& r = db.Request();
  EXPECT_EQ(r.entry, nullptr);
  EXPECT_EQ(r.isIp, 1);
  EXPECT_EQ(r.key, 0u);
  EXPECT_EQ(r.banned, 0);
  EXPECT_EQ(r.groupFlags, 0);
  EXPECT_TRUE(r.playerName.empty() && r.comment.empty());
}

TEST_F(WonIDDatabaseTest, EditCommandPresetsTheEditor) {
  std::vector<WonIDEditorPreset> opened;
  db.ExecuteContextCommand(WonIDCmd::kEdit);  // no editor yet: nothing happens
  db.SetEditorHook([&](CWonIDDatabase&, const WonIDEditorPreset& p) { opened.push_back(p); });
  for (auto [key, isIp] : {std::pair<uint32_t, int>{0x0400A8C0, 1}, {3'000'000'000u, 0}}) {
    WonIDContextRequest& r = db.Request();
    r.key = key;
    r.isIp = isIp;
    r.banned = 1;
    r.groupFlags = 4;
    r.playerName = "p";
    r.comment = "c";
    db.ExecuteContextCommand(WonIDCmd::kEdit);
    EXPECT_EQ(db.Request().isIp, 1);
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].keyText, "192.168.0.4");
  EXPECT_EQ(opened[1].keyText, "3000000000");
  EXPECT_EQ(opened[0].banned, 1);
  EXPECT_EQ(opened[0].groupFlags, 4);
  EXPECT_EQ(opened[0].playerName, "p");
  EXPECT_EQ(opened[0].comment, "c");
}

TEST_F(WonIDDatabaseTest, GroupMenuItems) {
  EXPECT_TRUE(db.InsertGroupMenuItems(nullptr).items.empty());
  WonIDEntry* won = db.CreateEntry(1, 2, "", "");
  WonIDGroupMenu m = db.InsertGroupMenuItems(won);
  ASSERT_EQ(m.items.size(), 32u);
  EXPECT_EQ(m.items[0].position, 2);
  EXPECT_EQ(m.items[0].id, 33015);
  EXPECT_EQ(m.items[0].text, "None");
  EXPECT_TRUE(m.items[2].checked);
  EXPECT_FALSE(m.items[1].checked);
  EXPECT_EQ(m.items[31].id, 33046);
  EXPECT_TRUE(m.checkIds.empty());

  db.Groups()[5].name.clear();  // menus stop at the first empty name
  WonIDEntry* ip = db.CreateEntry(2, 0x180, "", "");
  m = db.InsertGroupMenuItems(ip);
  ASSERT_EQ(m.items.size(), 5u);
  EXPECT_EQ(m.items[0].id, 33070);
  EXPECT_EQ(m.items[4].id, 33074);
  EXPECT_TRUE(m.items[0].checked);
  EXPECT_EQ(m.checkIds, (std::vector<int>{33007, 33062}));
}

TEST_F(WonIDDatabaseTest, MenuStateFollowsTheAutoAddFlags) {
  db.SetCurrentPath("/data/wonID_db1.wdb");
  const struct {
    int flags;
    bool all, rcon, noIp, noIpEnabled, blacklist;
  } cases[] = {{6, false, true, true, true, false},
               {1, true, false, false, true, false},
               {4, false, false, true, false, false},
               {0x10, false, false, false, false, true}};
  for (const auto& c : cases) {
    db.SetAutoAddFlags(c.flags);
    CommandStateTable t = db.UpdateMenu();
    EXPECT_FALSE(t.IsEnabled(34000));
    ASSERT_NE(t.Find(34000), nullptr);
    EXPECT_EQ(t.Find(34000)->text, "/data/wonID_db1.wdb");
    EXPECT_EQ(t.IsChecked(34010), c.all) << c.flags;
    EXPECT_EQ(t.IsChecked(34011), c.rcon) << c.flags;
    EXPECT_EQ(t.IsChecked(34012), c.noIp) << c.flags;
    EXPECT_EQ(t.IsEnabled(34012), c.noIpEnabled) << c.flags;
    EXPECT_EQ(t.IsChecked(2081), c.blacklist) << c.flags;
  }
}

TEST_F(WonIDDatabaseTest, ChangeNoticeOnClearAndDelete) {
  std::vector<std::pair<WonIDChange, const WonIDEntry*>> seen;
  const int id = db.AddChangeListener([&](WonIDChange c, const WonIDEntry* e) { seen.emplace_back(c, e); });
  WonIDEntry* a = db.CreateEntry(1, 6, "", "");
  db.MergeNameIntoList(a, "x", true);  // changes in place: no notice
  EXPECT_TRUE(seen.empty());
  db.Request().entry = a;
  db.DeleteEntry(a);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(WonIDChange::EntryDeleted, static_cast<const WonIDEntry*>(a)));
  EXPECT_EQ(db.Request().entry, nullptr);  // the pending request forgets it too
  db.CreateEntry(2, 6, "", "");
  db.Clear();
  EXPECT_EQ(seen.back().first, WonIDChange::Cleared);
  EXPECT_EQ(db.CountEntries(), 0);
  EXPECT_EQ(db.FindEntry(2, 0), nullptr);
  db.RemoveChangeListener(id);
  db.Clear();
  EXPECT_EQ(seen.size(), 2u);
}

// The database's last notice comes while it is still whole, so a listener
// that may outlive it lets go then; one that stays would be left pointing at
// freed memory, which the sanitizer build refuses by name.
TEST(WonIDDatabaseEndTest, ClosingComesWhileTheDatabaseIsWhole) {
  WonIDServices s;
  auto db = std::make_unique<CWonIDDatabase>(s.Get());
  CWonIDDatabase* const raw = db.get();
  db->CreateEntry(1, 6, "", "");
  int id = 0;
  std::vector<std::pair<WonIDChange, int>> seen;
  id = db->AddChangeListener([&](WonIDChange c, const WonIDEntry*) {
    seen.emplace_back(c, raw->CountEntries());
    raw->RemoveChangeListener(id);
  });
  db.reset();
  EXPECT_EQ(seen, (std::vector<std::pair<WonIDChange, int>>{{WonIDChange::Closing, 1}}));
}

TEST(WonIDDatabaseEndTest, TheSanitizerBuildRefusesToEndWithAListenerLeft) {
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_DEATH(
      {
        WonIDServices s;
        CWonIDDatabase db{s.Get()};
        db.AddChangeListener([](WonIDChange, const WonIDEntry*) {});
      },
      "destroyed with 1 change listener");
#else
  GTEST_SKIP() << "the sanitizer build checks this";
#endif
}

}  // namespace

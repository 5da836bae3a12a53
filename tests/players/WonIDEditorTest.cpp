#include <gtest/gtest.h>

#include <fstream>

#include "core/ServerPlayerTable.h"
#include "platform/AtomicFile.h"
#include "players/WonIDEditor.h"
#include "players/WonIDTestSupport.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempDir.h"

namespace {

TEST(WonIDEditorTextTest, NormalizeNamesList) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"abc, def,, ghi", ", abc, def, ghi,"},
      {" , ,, ", ","},
      {"", ","},
      {",,abc", ", abc,"},
      {"a\\,b, c", ", a\\,b, c,"},
      {"x\\y", ", xy,"},
      {"abc ,def", ", abc, def,"},
      {"abc, \\", ", abc,"},
      {"abc\\,", ", abc,"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeNamesList(c.typed), c.stored) << c.typed;
}

TEST(WonIDEditorTextTest, ParseKeyFieldAndCompareRows) {
  const struct {
    const char* text;
    bool valid, ip;
    uint32_t key;
  } keys[] = {{" 12345 ", true, false, 12345},      {"4294967295", true, false, 4294967295u},
              {"4294967296", false, false, 0},       {"0", false, false, 0},
              {"1.2.3.4", true, true, 0x04030201u}, {"abc", false, false, 0}, {"", false, false, 0}};
  for (const auto& k : keys) {
    const WonIDKeyField f = ParseKeyField(k.text);
    EXPECT_EQ(f.valid, k.valid) << k.text;
    if (f.valid) {
      EXPECT_EQ(f.isIp, k.ip) << k.text;
      EXPECT_EQ(f.key, k.key) << k.text;
    }
  }
  WonIDEntry big, small, ip;
  big.key = 4000000000u;  // negative as a signed number
  small.key = 9;
  ip.key = 0x04030201u;
  ip.flags = WonIDFlag::kIp;
  EXPECT_GT(CompareRows(big, small, WonIDColumn::Key, true), 0);
  EXPECT_LT(CompareRows(big, small, WonIDColumn::Key, false), 0);
  big.names = ", Bob,";
  small.names = ", alice,";
  EXPECT_GT(CompareRows(big, small, WonIDColumn::Names, true), 0);  // without case
  big.lastEdit = 4000000000u;
  small.lastEdit = 5;
  EXPECT_GT(CompareRows(big, small, WonIDColumn::LastEdit, true), 0);
}

// The row order is the list rule on the texts the rows show, whichever way
// the compare gets there: digits as numbers, the rest without case.
TEST(WonIDEditorTextTest, CompareRowsOrdersByTheShownTexts) {
  auto entry = [](uint32_t key, bool ip, const char* names, const char* comment) {
    WonIDEntry e;
    e.key = key;
    e.flags = ip ? WonIDFlag::kIp : 0;
    e.names = names;
    e.comment = comment;
    return e;
  };
  const WonIDEntry rows[] = {
      entry(4294967295u, false, ",", ""),         entry(9, false, ", Bob,", "x"),
      entry(0x04030201u, true, ", alice,", "X"),  entry(0xFFFFFFFFu, true, ", 10,", "9"),
      entry(1234, false, ", 9,", "10"),           entry(0x0000000Au, true, ", bob, al,", " a"),
  };
  for (int column : {WonIDColumn::Key, WonIDColumn::Names, WonIDColumn::Comment})
    for (const WonIDEntry& a : rows)
      for (const WonIDEntry& b : rows) {
        const int expected = CompareListTexts(WonIDSortText(a, column), WonIDSortText(b, column));
        EXPECT_EQ(CompareRows(a, b, column, true), expected)
            << column << ": " << WonIDSortText(a, column) << " / " << WonIDSortText(b, column);
        EXPECT_EQ(CompareRows(a, b, column, false), -expected);
      }
  EXPECT_EQ(WonIDSortText(rows[3], WonIDColumn::Key), "255.255.255.255");
  EXPECT_EQ(WonIDSortText(rows[5], WonIDColumn::Key), "10.0.0.0");
  EXPECT_EQ(WonIDSortText(rows[0], WonIDColumn::Key), "4294967295");
  EXPECT_EQ(WonIDSortText(rows[5], WonIDColumn::Names), "bob, al");
}

class WonIDEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { UseUtc(); }
  TempDir dir;
  WonIDServices s;
  CWonIDDatabase db{s.Get()};
  ScriptedFileChooser files;
  int changed = 0;
  std::vector<int> modes;
  std::optional<int> rules = 4;
  std::unique_ptr<CWonIDEditor> editor;
  std::string Path(const char* name) { return dir.Path() + "/" + name; }
  CWonIDEditor& Open() {
    CWonIDEditor::Hooks hooks;
    hooks.databaseChanged = [this] { ++changed; };
    hooks.importExport = [this](int mode) { modes.push_back(mode); };
    hooks.askImportRules = [this](bool) { return rules; };
    editor = std::make_unique<CWonIDEditor>(db, s.prompt, files, hooks);
    editor->RefillList();
    return *editor;
  }
  std::string LastMessage() { return s.prompt.shown.empty() ? "" : s.prompt.shown.back().text; }
};

TEST_F(WonIDEditorTest, AutoAddIsPausedWhileOpen) {
  db.SetAutoAddFlags(0x17 | 0x40);
  Open();
  EXPECT_EQ(db.AutoAddFlags(), 0x40);
  editor.reset();
  EXPECT_EQ(db.AutoAddFlags(), 0x57);
}

TEST_F(WonIDEditorTest, AddApplyAndTwoRowApplyKeepNames) {
  CWonIDEditor& ed = Open();
  ed.Fields() = {"12345", "abc, def,, ghi", "first", 1, false};
  ed.OnKeyChanged();
  EXPECT_TRUE(ed.KeyValid());
  EXPECT_FALSE(ed.ApplyMode());
  ed.OnAddOrApply();
  WonIDEntry* a = db.FindEntry(12345, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->names, ", abc, def, ghi,");
  EXPECT_EQ(a->flags, 1u);
  ed.Fields() = {"1.2.3.4", "", "", 0, true};
  ed.OnKeyChanged();
  ed.OnAddOrApply();
  WonIDEntry* b = db.FindEntry(0x04030201u, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->flags, 0x180u);
  EXPECT_EQ(b->names, ",");
  ASSERT_EQ(ed.Rows().size(), 2u);

  // Two rows, Apply: group, banned and comment for both, names and kinds kept.
  ed.SetSelection({0, 1});
  ed.SyncEditFields(3);
  EXPECT_FALSE(ed.NamesAndKeyEnabled());
  ed.Fields().keyText = "12345";
  ed.Fields().namesText = "should not land";
  ed.Fields().comment = "both";
  ed.Fields().group = 12;
  ed.Fields().banned = true;
  ed.SyncEditFields(3);
  EXPECT_TRUE(ed.ApplyMode());
  ed.OnAddOrApply();
  EXPECT_EQ(a->flags, 0x8Cu);
  EXPECT_EQ(b->flags, 0x18Cu);
  EXPECT_EQ(a->names, ", abc, def, ghi,");
  EXPECT_EQ(b->names, ",");
  EXPECT_EQ(a->comment, "both");
  EXPECT_EQ(b->comment, "both");

  // An invalid key does nothing.
  ed.Fields().keyText = "4294967296";
  ed.SyncEditFields(3);
  EXPECT_FALSE(ed.KeyValid());
  ed.OnAddOrApply();
  EXPECT_EQ(db.CountEntries(), 2);
}

TEST_F(WonIDEditorTest, ViewFilterCommands) {
  db.CreateEntry(1, 0, "none", "");
  db.CreateEntry(2, 6, "auto", "");
  db.CreateEntry(3, 0x81, "", "");
  CWonIDEditor& ed = Open();
  EXPECT_EQ(ed.Rows().size(), 3u);
  ed.OnViewCommand(WonIDEditorCmd::kHideNone);
  EXPECT_EQ(ed.Rows().size(), 2u);
  ed.OnViewCommand(WonIDEditorCmd::kHideAutoAdded);
  EXPECT_EQ(ed.Rows().size(), 1u);
  ed.OnViewCommand(WonIDEditorCmd::kHideAutoAdded);  // twice: every group, group 0 too
  EXPECT_EQ(ed.Rows().size(), 3u);
  EXPECT_FALSE(ed.Filter().NoneHidden());
  ed.OnViewCommand(WonIDEditorCmd::kHideNameless);
  EXPECT_EQ(ed.Rows().size(), 2u);
  EXPECT_EQ(db.ViewFlags(), 2);
  ed.OnViewCommand(WonIDEditorCmd::kBannedOnly);
  EXPECT_EQ(ed.Rows().size(), 0u);
  EXPECT_EQ(db.ViewFlags(), 6);
  ed.OnViewCommand(WonIDEditorCmd::kViewAll);
  EXPECT_EQ(ed.Rows().size(), 3u);
  EXPECT_EQ(db.ViewFlags(), 0);
}

TEST_F(WonIDEditorTest, FindNextExactNameAndSubstring) {
  WonIDEntry* a = db.CreateEntry(1, 0, "Bobby", "");
  WonIDEntry* b = db.CreateEntry(2, 0, "bob", "");
  WonIDEntry* c = db.CreateEntry(3, 0, "x", "Bob's clan");
  (void)c;
  CWonIDEditor& ed = Open();
  ed.Sort(WonIDColumn::Key, true);
  const int names = WonIDFind::kNames | WonIDFind::kDown;
  // Exact name, case-insensitive: only the entry holding "bob".
  EXPECT_TRUE(ed.FindNext("BOB", names));
  EXPECT_EQ(ed.Rows()[ed.Selection().front()], b);
  EXPECT_FALSE(ed.FindNext("BOB", names));
  EXPECT_EQ(LastMessage(), "Found no more entries!");
  EXPECT_EQ(s.prompt.shown.back().caption, "Find in Wonid / IP database");
  // Substring, from the start; row 0 is the start row and is not tested.
  ed.SetSelectionMark(-1);
  EXPECT_TRUE(ed.FindNext("bob", names | WonIDFind::kSubstring | WonIDFind::kComments));
  EXPECT_EQ(ed.Rows()[ed.SelectionMark()], b);
  EXPECT_TRUE(ed.FindNext("bob", names | WonIDFind::kSubstring | WonIDFind::kComments));
  EXPECT_EQ(ed.SelectionMark(), 2);
  // Up, case-sensitive.
  EXPECT_TRUE(ed.FindNext("Bobby", WonIDFind::kNames | WonIDFind::kCaseSensitive));
  EXPECT_EQ(ed.Rows()[ed.SelectionMark()], a);
}

TEST_F(WonIDEditorTest, DeleteSelectsTheNextRowAndRefreshes) {
  for (uint32_t k = 1; k <= 3; ++k) db.CreateEntry(k, 0, "p", "");
  CWonIDEditor& ed = Open();
  ed.Sort(WonIDColumn::Key, true);
  ed.Fields().keyText = "2";
  ed.OnKeyChanged();
  EXPECT_TRUE(ed.DeleteEnabled());
  ed.OnDelete();
  EXPECT_EQ(db.CountEntries(), 2);
  EXPECT_EQ(db.FindEntry(2, 0), nullptr);
  ASSERT_EQ(ed.Selection().size(), 1u);
  EXPECT_EQ(ed.Rows()[ed.Selection().front()]->key, 3u);
  EXPECT_EQ(changed, 1);
  // Someone else deleting an entry removes its row at once.
  db.DeleteEntry(db.FindEntry(1, 0));
  ASSERT_EQ(ed.Rows().size(), 1u);
  EXPECT_EQ(ed.Rows()[0]->key, 3u);
}

TEST_F(WonIDEditorTest, StatisticsOfABannedIpInTheCheaterGroup) {
  db.CreateEntry(0x04030201u, 0x18C, "", "");
  db.CreateEntry(7, 1, "", "");
  const WonIDStatistics st = CountStatistics(db);
  EXPECT_EQ(st.all.total, 2);
  EXPECT_EQ(st.all.bannedIps, 1);
  EXPECT_EQ(st.all.bannedWonIDs, 0);
  EXPECT_EQ(st.groups[12].bannedIps, 1);
  EXPECT_EQ(st.groups[12].ips, 1);
  EXPECT_EQ(st.groups[1].wonids, 1);
}

TEST_F(WonIDEditorTest, FailedLoadKeepsEveryEntryAndThePath) {
  db.CreateEntry(1, 0, "mine", "");
  ASSERT_TRUE(db.Save(Path("mine.wdb")));
  db.CreateEntry(2, 0, "unsaved", "");
  CWonIDDatabase other{s.Get()};
  other.CreateEntry(5, 0, "a", "");
  other.CreateEntry(6, 0, "b", "");
  ASSERT_TRUE(other.Save(Path("other.wdb")));
  std::string bytes;
  ReadWholeFile(Path("other.wdb"), bytes);
  std::ofstream(Path("damaged.wdb"), std::ios::binary) << bytes.substr(0, bytes.size() - 3);

  CWonIDEditor& ed = Open();
  files.paths = {Path("damaged.wdb"), Path("missing.wdb")};
  ed.OnFileCommand(WonIDEditorCmd::kLoad);
  EXPECT_EQ(LastMessage(), "Error loading WonID database (" + Path("damaged.wdb") + ")!");
  EXPECT_EQ(s.prompt.shown.back().caption, "ORV Error");
  EXPECT_EQ(db.CountEntries(), 2);
  EXPECT_EQ(db.CurrentPath(), Path("mine.wdb"));
  ed.OnFileCommand(WonIDEditorCmd::kLoad);
  EXPECT_EQ(db.CountEntries(), 2);
  EXPECT_EQ(ed.Rows().size(), 2u);
  // The save before the load wrote the current entries to the current path.
  CWonIDDatabase check{s.Get()};
  ASSERT_TRUE(check.Load(Path("mine.wdb"), true, 0));
  EXPECT_EQ(check.CountEntries(), 2);

  files.paths = {Path("other.wdb")};
  ed.OnFileCommand(WonIDEditorCmd::kLoad);
  EXPECT_EQ(db.CurrentPath(), Path("other.wdb"));
  EXPECT_NE(db.FindEntry(5, 0), nullptr);
  EXPECT_EQ(db.FindEntry(1, 0), nullptr);
  EXPECT_EQ(ed.Rows().size(), 2u);
  EXPECT_GE(changed, 3);
}

// Loading another file after the current one failed to load asks the same
// question as the exit, with No as the answer Enter gives; No keeps the
// damaged file byte for byte.
TEST_F(WonIDEditorTest, LoadingOverAFileThatFailedToLoadAsksWithNoAsDefault) {
  const std::string damaged = std::string("ORV wonID DB\x04\x00\x00\x00", 16);
  std::ofstream(Path("damaged.wdb"), std::ios::binary) << damaged;
  ASSERT_FALSE(db.Load(Path("damaged.wdb"), true, 0));
  db.SetCurrentPath(Path("damaged.wdb"));
  CWonIDDatabase other{s.Get()};
  other.CreateEntry(5, 0, "a", "");
  ASSERT_TRUE(other.Save(Path("other.wdb")));
  CWonIDEditor& ed = Open();
  files.paths = {Path("other.wdb")};
  s.prompt.answers = {PromptAnswer::No};
  ed.OnFileCommand(WonIDEditorCmd::kLoad);
  ASSERT_GE(s.prompt.shown.size(), 1u);
  const auto& question = s.prompt.shown.front();
  EXPECT_EQ(question.buttons, PromptButtons::YesNo);
  EXPECT_EQ(question.defaultButton, PromptAnswer::No);
  EXPECT_EQ(question.text, "The WonID database " + Path("damaged.wdb") +
                               " could not be loaded when orv started.\r\n"
                               "Do you want to replace it with the current database?\r\n\r\n"
                               "No keeps the file as it is and drops the changes of this session.");
  std::string bytes;
  ReadWholeFile(Path("damaged.wdb"), bytes);
  EXPECT_EQ(bytes, damaged);
  EXPECT_NE(db.FindEntry(5, 0), nullptr);
}

TEST_F(WonIDEditorTest, NewSwitchesOnlyOnceTheEmptyFileIsWritten) {
  db.CreateEntry(1, 0, "mine", "");
  ASSERT_TRUE(db.Save(Path("mine.wdb")));
  CWonIDEditor& ed = Open();
  files.paths = {Path("no/such/folder/new.wdb")};
  ed.OnFileCommand(WonIDEditorCmd::kNew);
  EXPECT_EQ(LastMessage().rfind("Error saving current WonID database (", 0), 0u) << LastMessage();
  EXPECT_EQ(db.CountEntries(), 1);
  EXPECT_EQ(db.CurrentPath(), Path("mine.wdb"));

  files.paths = {Path("new.wdb")};
  ed.OnFileCommand(WonIDEditorCmd::kNew);
  EXPECT_EQ(db.CountEntries(), 0);
  EXPECT_EQ(db.CurrentPath(), Path("new.wdb"));
  EXPECT_TRUE(ed.Rows().empty());
  CWonIDDatabase check{s.Get()};
  ASSERT_TRUE(check.Load(Path("mine.wdb"), true, 0));
  EXPECT_EQ(check.CountEntries(), 1);
  ASSERT_TRUE(check.Load(Path("new.wdb"), true, 0));
  EXPECT_EQ(check.CountEntries(), 0);

  // Cancelled dialogs do nothing; the dialog commands go to their modes.
  files.paths = {std::nullopt};
  ed.OnFileCommand(WonIDEditorCmd::kSaveAs);
  ed.OnFileCommand(WonIDEditorCmd::kExportText);
  ed.OnFileCommand(WonIDEditorCmd::kImportBanned);
  ed.OnFileCommand(WonIDEditorCmd::kExportBanned);
  ed.OnFileCommand(WonIDEditorCmd::kImportUserInfo);
  EXPECT_EQ(modes, (std::vector<int>{1, 0, 2, 3}));
}

TEST_F(WonIDEditorTest, ImportCommandsAskForRules) {
  CWonIDDatabase other{s.Get()};
  other.CreateEntry(5, 0, "a", "");
  ASSERT_TRUE(other.Save(Path("other.wdb")));
  CWonIDEditor& ed = Open();
  rules = std::nullopt;
  files.paths = {Path("other.wdb")};
  ed.OnFileCommand(WonIDEditorCmd::kImportWdb);
  EXPECT_EQ(db.CountEntries(), 0);
  rules = 4;
  files.paths = {Path("other.wdb"), Path("missing.db1")};
  ed.OnFileCommand(WonIDEditorCmd::kImportWdb);
  EXPECT_EQ(db.CountEntries(), 1);
  EXPECT_EQ(ed.Rows().size(), 1u);
  ed.OnFileCommand(WonIDEditorCmd::kImportOtherTool);
  EXPECT_EQ(LastMessage(), "Error importing HLSW WonID database (" + Path("missing.db1") + ")!");
  EXPECT_EQ(files.asked.back().filter, kOtherToolFilter);
}

TEST(WonIDImportRulesTest, Results) {
  // promptEach, olderCheck, radio, times -> rules
  EXPECT_EQ(ImportRulesResult(true, false, 0, true), 8);
  EXPECT_EQ(ImportRulesResult(true, true, 0, true), 9);
  EXPECT_EQ(ImportRulesResult(false, false, 2, true), 1);
  EXPECT_EQ(ImportRulesResult(false, false, 1, true), 2);
  EXPECT_EQ(ImportRulesResult(false, false, 0, false), 4);
  EXPECT_EQ(ImportRulesResult(true, true, 0, false), 8);
}

TEST(WonIDImportExportRunTest, ModesRunTheirOperationAndReportFailures) {
  UseUtc();
  TempDir dir;
  WonIDServices s;
  CWonIDDatabase db{s.Get()};
  ScriptedFileChooser files;
  db.CreateEntry(12345, 0x81, "a", "");
  WonIDImportExportOptions o;
  o.kinds = WonIDKinds::kBoth;
  const std::string out = dir.Path() + "/b.cfg";
  files.paths = {out};
  EXPECT_TRUE(RunImportExport(db, s.prompt, files, WonIDImportExportMode::ExportBanned, o));
  std::string data;
  ReadWholeFile(out, data);
  EXPECT_EQ(data, "banid 0.0 12345\n");
  EXPECT_TRUE(files.asked.back().save);
  files.paths = {dir.Path() + "/missing.cfg"};
  EXPECT_TRUE(RunImportExport(db, s.prompt, files, WonIDImportExportMode::ImportBanned, o));
  EXPECT_FALSE(files.asked.back().save);
  ASSERT_FALSE(s.prompt.shown.empty());
  EXPECT_EQ(s.prompt.shown.back().text.rfind("Error importing *.cfg file (" + dir.Path() + "/missing.cfg)!", 0), 0u);
  files.paths = {dir.Path() + "/nofolder/x.txt"};
  EXPECT_TRUE(RunImportExport(db, s.prompt, files, WonIDImportExportMode::ExportText, o));
  EXPECT_EQ(s.prompt.shown.back().text.rfind("Error exporting *.cfg file (", 0), 0u);
  files.paths = {std::nullopt};
  EXPECT_FALSE(RunImportExport(db, s.prompt, files, WonIDImportExportMode::ImportUserInfo, o));
}

}  // namespace

#include "core/ServerPlayerTable.h"
#include "players/WonIDRelink.h"

namespace {

TEST(WonIDRelinkTest, AutoAddEscapesNamesAndHonoursTheFlags) {
  WonIDServices s;
  CWonIDDatabase db{s.Get()};
  ServerPlayerTable table;
  table.texts[0][PlayerColumn::Name] = "a,b";
  table.texts[0][PlayerColumn::WonID] = "4000000000";
  table.texts[0][PlayerColumn::Ip] = "127.0.0.5:27005";
  table.texts[1][PlayerColumn::Name] = "known";
  table.texts[1][PlayerColumn::WonID] = "77";
  WonIDEntry* known = db.CreateEntry(77, 1, "old", "");
  db.SetAutoAddFlags(0);
  RelinkServerPlayers(table, db);
  EXPECT_EQ(table.wonIdEntry[0], nullptr);
  EXPECT_EQ(table.wonIdEntry[1], known);
  EXPECT_EQ(known->names, ", old,");

  db.SetAutoAddFlags(WonIDAutoAdd::kAll | WonIDAutoAdd::kNoIp);
  RelinkServerPlayers(table, db);
  ASSERT_NE(table.wonIdEntry[0], nullptr);
  EXPECT_EQ(table.wonIdEntry[0]->names, ", a\\,b,");
  EXPECT_EQ(table.wonIdEntry[0]->flags, 6u);
  EXPECT_EQ(table.ipEntry[0], nullptr);
  EXPECT_EQ(known->names, ", known, old,");

  db.SetAutoAddFlags(WonIDAutoAdd::kAll);
  RelinkServerPlayers(table, db);
  ASSERT_NE(table.ipEntry[0], nullptr);
  EXPECT_EQ(table.ipEntry[0]->flags, 0x106u);
  EXPECT_EQ(FormatIPv4(table.ipEntry[0]->key), "127.0.0.5");
  EXPECT_EQ(db.CountEntries(), 3);
}

// A player seen on a server is added as the relink adds him: a comma in his
// name stays part of it, so the next sighting finds the name and adds nothing.
TEST(WonIDRelinkTest, ServerSightingsStoreNamesAsTheRelinkDoes) {
  WonIDServices s;
  CWonIDDatabase db{s.Get()};
  db.SetAutoAddFlags(WonIDAutoAdd::kAll);
  const struct {
    uint32_t key;
    int isIp;
    const char* name;
    const char* names;
  } cases[] = {
      {4000000000u, 0, "a,b", ", a\\,b,"},
      {0x0500007Fu, 1, " -=x,y=- ", ", -=x\\,y=-,"},
      {77, 0, "   ", ","},
  };
  for (const auto& c : cases) {
    WonIDEntry* first = db.LinkServerPlayer(c.key, c.isIp, c.name);
    ASSERT_NE(first, nullptr) << c.name;
    EXPECT_EQ(db.LinkServerPlayer(c.key, c.isIp, c.name), first) << c.name;
    EXPECT_EQ(first->names, c.names) << c.name;
  }
}

TEST(WonIDRelinkTest, AutoAddToggles) {
  WonIDServices s;
  CWonIDDatabase db{s.Get()};
  db.SetAutoAddFlags(2);
  const struct {
    int id, after;
  } steps[] = {{34010, 1}, {34011, 2}, {34011, 0}, {34012, 4}, {2081, 0x14}, {34010, 0x15}, {34012, 0x11}};
  for (const auto& st : steps) {
    EXPECT_TRUE(ToggleAutoAddCommand(db, st.id));
    EXPECT_EQ(db.AutoAddFlags(), st.after) << st.id;
  }
  EXPECT_FALSE(ToggleAutoAddCommand(db, 34001));
}

}  // namespace

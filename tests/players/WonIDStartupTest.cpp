// The program's database: start-up from the settings, the default file, and
// the exit save that never replaces a file it could not read without asking.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/SettingsHelpers.h"
#include "platform/AtomicFile.h"
#include "players/WdbBytes.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDEditor.h"
#include "players/WonIDTestSupport.h"
#include "support/ScriptedFileChooser.h"
#include "support/TempDir.h"

namespace {

class WonIDStartupTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<ScopedSettingsFolder> settings;
  WonIDServices s;
  std::string defaultPath;

  void SetUp() override {
    ::setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<ScopedSettingsFolder>(dir.Path());
    defaultPath = dir.Path() + "/wonID_db1.wdb";
  }
  void TearDown() override {
    settings.reset();
    ::unsetenv("ORV_HOME");
  }
  std::unique_ptr<CWonIDDatabase> Start() { return std::make_unique<CWonIDDatabase>(dir.Path(), s.Get()); }
  static std::string Read(const std::string& path) {
    std::string data;
    ReadWholeFile(path, data);
    return data;
  }
  static void Write(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  std::string Setting(const char* key) {
    std::string v;
    return ReadSettingString(v, key, "<missing>");
  }
};

TEST_F(WonIDStartupTest, FirstStartCreatesTheDefaultFileAndExitSavesWithTheSettings) {
  auto db = Start();
  EXPECT_EQ(Read(defaultPath), wdb::File(3, wdb::DefaultGroups(), {}));
  EXPECT_EQ(db->CurrentPath(), defaultPath);
  EXPECT_EQ(db->AutoAddFlags(), 6);
  EXPECT_EQ(db->ViewFlags(), 0);
  EXPECT_TRUE(s.prompt.shown.empty());
  db->CreateEntry(42, 6, "someone", "");
  db->SetAutoAddFlags(0x11);
  db->SetViewFlags(3);
  db.reset();
  EXPECT_EQ(Setting("WonID_DB_lastPath"), defaultPath);
  EXPECT_EQ(Setting("WonID_DB_AutoAdd"), "17");
  EXPECT_EQ(Setting("WonID_DB_Editor_Filters"), "3");

  auto again = Start();
  ASSERT_NE(again->FindEntry(42, 0), nullptr);
  EXPECT_EQ(again->AutoAddFlags(), 0x11);
  EXPECT_EQ(again->ViewFlags(), 3);
}

TEST_F(WonIDStartupTest, AWindowsPathInTheSettingLiesInTheDataFolder) {
  WriteSettingString("WonID_DB_lastPath", "C:\\Games\\orv\\players.wdb");
  auto db = Start();
  EXPECT_EQ(db->CurrentPath(), dir.Path() + "/Games/orv/players.wdb");
  // The file is missing: the load fails with the message, the database stays
  // empty and is written there at exit.
  ASSERT_EQ(s.prompt.shown.size(), 1u);
  EXPECT_EQ(s.prompt.shown[0].text.substr(0, s.prompt.shown[0].text.find('\r')),
            "Error Loading WonID Database (" + dir.Path() + "/Games/orv/players.wdb)!");
  EXPECT_EQ(s.prompt.shown[0].icon, PromptIcon::Error);
  ::mkdir((dir.Path() + "/Games").c_str(), 0700);
  ::mkdir((dir.Path() + "/Games/orv").c_str(), 0700);
  db.reset();
  EXPECT_EQ(s.prompt.shown.size(), 1u);  // a missing file is simply written
  EXPECT_EQ(Read(dir.Path() + "/Games/orv/players.wdb"), wdb::File(3, wdb::DefaultGroups(), {}));
}

// A file that failed to load survives a start and an exit byte for byte when
// the question is answered cautiously; Yes replaces it.
TEST_F(WonIDStartupTest, AFileThatFailedToLoadIsKeptUnlessTheUserAgrees) {
  const std::string full = wdb::File(3, wdb::DefaultGroups(), {{5, 1, 10, 10, ", a,", ""}, {6, 1, 10, 10, ", b,", ""}});
  const std::string files[] = {wdb::File(4, wdb::DefaultGroups(), {}), full.substr(0, full.size() - 3),
                               "not a database"};
  for (const std::string& bytes : files) {
    Write(defaultPath, bytes);
    s.prompt.shown.clear();
    s.prompt.answers = {PromptAnswer::Ok, PromptAnswer::No};
    auto db = Start();
    EXPECT_EQ(Read(defaultPath), bytes);  // not replaced at start-up
    ASSERT_EQ(s.prompt.shown.size(), 1u);
    EXPECT_EQ(s.prompt.shown[0].text.substr(0, s.prompt.shown[0].text.find('\r')),
              "Error Loading WonID Database (" + defaultPath + ")!");
    EXPECT_EQ(db->FailedLoadPath(), defaultPath);
    EXPECT_FALSE(db->SaveOnExit());
    ASSERT_EQ(s.prompt.shown.size(), 2u);
    EXPECT_EQ(s.prompt.shown[1].buttons, PromptButtons::YesNo);
    EXPECT_EQ(s.prompt.shown[1].defaultButton, PromptAnswer::No);  // Enter keeps the file
    EXPECT_NE(s.prompt.shown[1].text.find("No keeps the file"), std::string::npos);
    db.reset();
    EXPECT_EQ(Read(defaultPath), bytes);
    EXPECT_EQ(s.prompt.shown.size(), 2u);  // asked once
  }

  // The truncated file kept its complete first entry; Yes saves it.
  Write(defaultPath, full.substr(0, full.size() - 3));
  s.prompt.answers = {PromptAnswer::Ok, PromptAnswer::Yes};
  auto db = Start();
  EXPECT_EQ(db->CountEntries(), 1);
  db.reset();
  EXPECT_EQ(Read(defaultPath), wdb::File(3, wdb::DefaultGroups(), {{5, 1, 10, 10, ", a,", ""}}));
}

// The start-up message says under its first line why the load failed and
// what was kept.
TEST_F(WonIDStartupTest, TheStartupMessageSaysWhyAndWhatWasKept) {
  const std::string full =
      wdb::File(3, wdb::DefaultGroups(), {{5, 1, 10, 10, ", a,", ""}, {6, 1, 10, 10, ", b,", ""}, {7, 1, 10, 10, ", c,", ""}});
  const size_t record = 32;  // each entry above: 16 bytes of numbers, 5 + 1 of texts, 10 reserved
  struct Case {
    const char* what;
    std::string bytes;
    std::string secondLine;
  };
  const Case cases[] = {
      {"cut in the last entry", full.substr(0, full.size() - 3),
       "The file ends early or is damaged at byte " + std::to_string(full.size() - record) +
           "; the 2 entries before the damage were kept."},
      {"cut in the second entry", full.substr(0, full.size() - record - 8),
       "The file ends early or is damaged at byte " + std::to_string(full.size() - 2 * record) +
           "; the 1 entry before the damage was kept."},
      {"newer version", wdb::File(4, wdb::DefaultGroups(), {}), "Unknown file version: version 4; no entries were loaded."},
      {"not a database", "not a database", "Not a WonID database file; no entries were loaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(defaultPath, c.bytes);
    s.prompt.shown.clear();
    s.prompt.answers = {PromptAnswer::Ok, PromptAnswer::No};
    auto db = Start();
    ASSERT_FALSE(s.prompt.shown.empty());
    EXPECT_EQ(s.prompt.shown[0].text, "Error Loading WonID Database (" + defaultPath + ")!\r\n" + c.secondLine);
  }
}

TEST_F(WonIDStartupTest, AFailedExitSaveIsReported) {
  auto db = Start();
  db->SetCurrentPath(dir.Path() + "/missing-folder/x.wdb");
  EXPECT_FALSE(db->SaveOnExit());
  ASSERT_EQ(s.prompt.shown.size(), 1u);
  EXPECT_EQ(s.prompt.shown[0].text.rfind("Error Saving WonID Database (" + dir.Path() + "/missing-folder/x.wdb)!", 0),
            0u);
  EXPECT_EQ(s.prompt.shown[0].icon, PromptIcon::Error);
  db.reset();  // the exit save ran already
  EXPECT_EQ(s.prompt.shown.size(), 1u);
}

// An editor left open while the database ends (a window torn down around
// it): the pause it put on automatic adding is lifted before the exit save
// writes the flags, its rows go with the entries, and it reaches the
// database no more, up to its own end.
TEST_F(WonIDStartupTest, AnEditorOpenWhenTheDatabaseEndsLetsGoOfIt) {
  auto db = Start();
  db->CreateEntry(42, 6, "someone", "");
  db->SetAutoAddFlags(0x11);
  ScriptedFileChooser files;
  int rowNotices = 0;
  CWonIDEditor::Hooks hooks;
  hooks.rowsChanged = [&] { ++rowNotices; };
  CWonIDEditor editor(*db, s.prompt, files, hooks);
  editor.RefillList();
  ASSERT_EQ(editor.Rows().size(), 1u);
  editor.SetSelection({0});
  EXPECT_EQ(db->AutoAddFlags(), 0);  // paused while open
  rowNotices = 0;
  db.reset();
  EXPECT_EQ(Setting("WonID_DB_AutoAdd"), "17");
  EXPECT_TRUE(editor.Rows().empty());
  EXPECT_TRUE(editor.Selection().empty());
  EXPECT_EQ(rowNotices, 1);  // the view drops its rows too
  editor.Fields().keyText = "42";
  editor.OnKeyChanged();
  editor.OnAddOrApply();
  editor.OnDelete();
  editor.OnViewCommand(WonIDEditorCmd::kViewAll);
  files.paths = {dir.Path() + "/other.wdb"};
  editor.OnFileCommand(WonIDEditorCmd::kSaveAs);
  EXPECT_TRUE(editor.Rows().empty());
  EXPECT_FALSE(editor.ApplyMode());
  EXPECT_TRUE(files.paths.size() == 1u) << "no file was asked for";
}

}  // namespace

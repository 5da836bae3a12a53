#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/LeagueSet.h"
#include "core/ModTable.h"
#include "core/SettingsHelpers.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct RecordingSender : RconTextSender {
  std::vector<std::string> texts;
  bool SendRconText(const std::string& text) override {
    texts.push_back(text);
    return true;
  }
};

// The rules list's columns: heading and width each.
struct FakeColumns : LeagueColumnList {
  std::vector<std::pair<std::string, int>> columns{{"Rule", 80}, {"Value", 80}};
  int ColumnCount() const override { return static_cast<int>(columns.size()); }
  int ColumnWidth(int c) const override { return columns[c].second; }
  void SetColumn(int c, const std::string& h, int w) override { columns[c] = {h, w}; }
  void InsertColumn(int c, const std::string& h, int w) override { columns.insert(columns.begin() + c, {h, w}); }
  void DeleteColumn(int c) override { columns.erase(columns.begin() + c); }
  std::vector<std::string> Headings() const {
    std::vector<std::string> out;
    for (const auto& c : columns) out.push_back(c.first);
    return out;
  }
};

struct Fixture {
  TempDir dir;
  ScopedSettingsFolder scope{dir.Path()};
  std::string folder = dir.Path() + "/leagues";
  ModTable mods;
  Fixture() { fs::create_directory(folder); }
  void File(const std::string& name, const std::string& text) { WriteFile(folder + "/" + name, text); }
};

}  // namespace

TEST(LeagueSet, FileNamesAndKeys) {
  const struct {
    const char* file;
    bool ok;
    const char* league;
    const char* dir;
  } cases[] = {
      {"CAL Open.cstrike.cfg", true, "CAL Open", "cstrike"},
      {"  Padded  .  tfc.cfg", true, "Padded", "tfc"},
      {"a.b.cstrike.CFG", true, "a.b", "cstrike"},
      {"nodot.cfg", false, "", ""},
      {".cstrike.cfg", true, "", "cstrike"},
  };
  for (const auto& c : cases) {
    std::string league, dir;
    EXPECT_EQ(CLeagueSet::SplitFileName(c.file, league, dir), c.ok) << c.file;
    if (!c.ok) continue;
    EXPECT_EQ(league, c.league) << c.file;
    EXPECT_EQ(dir, c.dir) << c.file;
  }
  EXPECT_EQ(CLeagueSet::WidthKey("CAL Open", "cstrike"), "LeaguesWidth_CAL__a__Open_cstrike");
  EXPECT_EQ(CLeagueSet::EscapeKey("a__b -:;!\"'#[]{}"),
            "a__z__b__a____b____c____d____e____f____g____h____i____j____k____l__");
}

TEST(LeagueSet, LineForms) {
  const struct {
    const char* line;
    bool ok;
    const char* variable;
    const char* value;
    int type;
  } cases[] = {
      {"mp_friendlyfire 0 TRUE", true, "mp_friendlyfire", "0", 1},
      {"mp_friendlyfire 0 true", true, "mp_friendlyfire", "0", 1},
      {"mp_timelimit 30 1", true, "mp_timelimit", "30", 1},
      {"mp_timelimit 30", true, "mp_timelimit", "30", 2},
      {"mp_timelimit   30    FALSE", true, "mp_timelimit", "30", 2},
      {R"(sv_password "a\"b\"c")", true, "sv_password", "a\"b\"c", 2},
      {R"(hostname "Cup Server" TRUE)", true, "hostname", "Cup Server", 1},
      {R"(hostname "open ended)", false, "", "", 0},
      {R"(hostname "")", false, "", "", 0},
      {"sv_gravity", false, "", "", 0},
      {" sv_gravity 800", false, "", "", 0},
  };
  for (const auto& c : cases) {
    auto s = CLeagueSet::ParseLine(c.line);
    ASSERT_EQ(s.has_value(), c.ok) << c.line;
    if (!s) continue;
    EXPECT_EQ(s->variable, c.variable) << c.line;
    EXPECT_EQ(s->value, c.value) << c.line;
    EXPECT_EQ(s->type, c.type) << c.line;
  }
}

TEST(LeagueSet, LoadTakesKnownModsInNameOrderUpTo29) {
  Fixture fx;
  CLeagueSet empty;
  EXPECT_FALSE(empty.Load(fx.folder, fx.mods)) << "no league file";

  fx.File("cal open.cstrike.cfg",
          "// CAL rules\n\nmp_friendlyfire 1 TRUE\r\nsv_password \"x\\\"y\"\nmp_timelimit 20 ; comment\nbroken\n");
  fx.File("Alpha.tfc.CFG", "mp_teamplay 21\n");
  fx.File("Unknown.nosuchmod.cfg", "a 1\n");
  fx.File("nodot.cfg", "a 1\n");
  fx.File("notes.txt", "a 1\n");
  fs::create_directory(fx.folder + "/Folder.cstrike.cfg");
  for (int i = 0; i < 30; ++i) fx.File("z" + std::to_string(100 + i) + ".cstrike.cfg", "mp_c4timer 35\n");
  WriteSettingInt(CLeagueSet::WidthKey("cal open", "cstrike"), 77, 1);
  WriteSettingInt("LeaguesVisible_tfc", 1, 1);

  CLeagueSet set;
  ASSERT_TRUE(set.Load(fx.folder, fx.mods));
  ASSERT_EQ(set.Count(), 29);
  EXPECT_EQ(set.Name(0), "Alpha");
  EXPECT_EQ(set.GameDir(0), "tfc");
  EXPECT_EQ(set.Name(1), "cal open");
  EXPECT_EQ(set.Name(2), "z100");
  EXPECT_EQ(set.Name(28), "z126") << "the 30th and later files are not loaded";
  EXPECT_EQ(set.Width(1), 77);
  EXPECT_EQ(set.Width(0), CLeagueSet::kDefaultWidth);
  ASSERT_EQ(set.Settings(1).size(), 3u);
  EXPECT_EQ(set.Settings(1)[0].type, 1);
  EXPECT_EQ(set.Settings(1)[1].value, "x\"y");
  EXPECT_EQ(set.Settings(1)[2].value, "20");
  ASSERT_EQ(set.SlotCount(), 2);
  EXPECT_EQ(set.SlotDir(0), "tfc");
  EXPECT_EQ(set.SlotBits(0), 1u);
  EXPECT_EQ(set.SlotBits(1), 0u) << "no stored bits for cstrike here";
  EXPECT_EQ(set.IsVisible("TFC", 0), 1);
  EXPECT_EQ(set.IsVisible("dod", 0), 0);
  set.ToggleVisibility("cstrike", 1);
  set.ToggleVisibility("dod", 1);
  EXPECT_EQ(set.IsVisible("cstrike", 1), 1);

  // Saved unsigned and read back by the next run.
  set.ToggleVisibility("cstrike", 28);
  ASSERT_TRUE(set.Save().ok);
  std::string stored;
  ReadSettingString(stored, "LeaguesVisible_cstrike", "");
  EXPECT_EQ(stored, "268435458");
  CLeagueSet again;
  ASSERT_TRUE(again.Load(fx.folder, fx.mods));
  EXPECT_EQ(again.IsVisible("cstrike", 28), 1);
  EXPECT_EQ(again.Width(1), 77);
}

TEST(LeagueSet, ColumnsMenusAndValues) {
  Fixture fx;
  fx.File("A.cstrike.cfg", "mp_friendlyfire 0 TRUE\nmp_timelimit 20\n");
  fx.File("B.cstrike.cfg", "mp_timelimit 30\n");
  fx.File("C.cstrike.cfg", "mp_timelimit 40\n");
  fx.File("D.tfc.cfg", "mp_teamplay 21\n");
  CLeagueSet set;
  ASSERT_TRUE(set.Load(fx.folder, fx.mods));
  set.ToggleVisibility("cstrike", 0);
  set.ToggleVisibility("cstrike", 2);
  set.ToggleVisibility("cstrike", 3);  // a tfc league: never a cstrike column

  FakeColumns list;
  for (const char* h : {"x", "y", "z", "u", "v"}) list.columns.push_back({h, 60});
  set.ShowColumns(list, "cstrike");
  EXPECT_EQ(list.Headings(), (std::vector<std::string>{"Rule", "Value", "A", "C"})) << "columns 4 to 6 deleted";
  EXPECT_EQ(list.columns[2].second, CLeagueSet::kDefaultWidth);
  EXPECT_EQ(set.CurrentGameDir(), "cstrike");
  int32_t type = 0;
  EXPECT_EQ(set.GetColumnSetting("MP_FRIENDLYFIRE", 0, &type), "0");
  EXPECT_EQ(type, 1);
  EXPECT_EQ(set.GetColumnSetting("mp_timelimit", 1, &type), "40");
  EXPECT_EQ(type, 2);
  EXPECT_EQ(set.GetColumnSetting("mp_friendlyfire", 1), "") << "league C lacks it";
  EXPECT_EQ(set.GetColumnSetting("mp_timelimit", 2), "") << "no league in that column";

  // Widths come back from the header; a server without a directory shows none.
  list.columns[3].second = 91;
  set.ShowColumns(list, "");
  EXPECT_EQ(set.Width(2), 91);
  EXPECT_EQ(list.Headings(), (std::vector<std::string>{"Rule", "Value"}));
  EXPECT_EQ(set.GetColumnSetting("mp_timelimit", 0), "");
  set.ShowColumns(list, "CSTRIKE");
  EXPECT_EQ(list.columns[3].second, 91);

  LeagueMenuItems menu = set.InsertMenuItems("cstrike", CLeagueSet::kToggleFirstId, 33201, true);
  ASSERT_TRUE(menu.done);
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(menu.items[1].id, CLeagueSet::kToggleFirstId + 1);
  EXPECT_EQ(menu.items[1].text, "B");
  EXPECT_TRUE(menu.items[0].checked);
  EXPECT_FALSE(menu.items[1].checked);
  EXPECT_FALSE(set.InsertMenuItems("cstrike", CLeagueSet::kSendAllFirstId, 33202, false).items[0].checked);
  EXPECT_FALSE(set.InsertMenuItems("", CLeagueSet::kSendAllFirstId, 33202, false).done);
}

TEST(LeagueSet, ApplyLeagueSendsExactTextsAndSkipsUnsafeSettings) {
  Fixture fx;
  fx.File("Cup.cstrike.cfg",
          "mp_friendlyfire 0 TRUE\n"
          "hostname \"Cup \\\"Final\\\"\"\n"
          "sv.gravity-x 800\n"
          "bad;var 1\n"
          "mp_timelimit 20\n");
  WriteFile(fx.folder + "/Ctrl.cstrike.cfg", std::string("sv_x \"a\x01z\"\nsv_y 1\n"));
  CLeagueSet set;
  ASSERT_TRUE(set.Load(fx.folder, fx.mods));
  ASSERT_EQ(set.Name(1), "Cup");

  RecordingSender sender;
  LeagueSendResult all = set.ApplyLeague(&sender, "12345", "pw", 1, "");
  EXPECT_EQ(sender.texts, (std::vector<std::string>{
                              "rcon 12345 \"pw\" mp_friendlyfire \"0\"",
                              "rcon 12345 \"pw\" sv.gravity-x \"800\"",
                              "rcon 12345 \"pw\" mp_timelimit \"20\"",
                          }));
  EXPECT_EQ(all.sent, 3);
  EXPECT_EQ(all.skipped, (std::vector<std::string>{"hostname"})) << "a quote in a value would end the argument";
  EXPECT_NE(CLeagueSet::SkippedMessage(all).find("hostname"), std::string::npos);
  // "bad;var" was cut at its comment sign by the reader and has no value left.

  sender.texts.clear();
  EXPECT_EQ(set.ApplyLeague(&sender, "1", "p", 1, "mp_timelimit").sent, 1);
  EXPECT_EQ(sender.texts, (std::vector<std::string>{"rcon 1 \"p\" mp_timelimit \"20\""}));
  sender.texts.clear();
  EXPECT_EQ(set.ApplyLeague(&sender, "1", "p", 1, "MP_TIMELIMIT").sent, 0) << "the variable matches exactly";
  EXPECT_EQ(set.ApplyLeague(&sender, "1", "p", 1, "sv_lacking").sent, 0);
  EXPECT_EQ(set.ApplyLeague(&sender, "1", "p", 30, "").sent, 0);
  EXPECT_EQ(set.ApplyLeague(nullptr, "1", "p", 1, "").sent, 0);
  EXPECT_TRUE(sender.texts.empty());

  LeagueSendResult ctrl = set.ApplyLeague(&sender, "1", "p", 0, "");
  EXPECT_EQ(ctrl.skipped, (std::vector<std::string>{"sv_x"})) << "control characters stay out";
  EXPECT_EQ(sender.texts, (std::vector<std::string>{"rcon 1 \"p\" sv_y \"1\""}));
  EXPECT_EQ(CLeagueSet::SkippedMessage(LeagueSendResult{}), "");
}

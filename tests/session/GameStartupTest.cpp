#include "session/GameStartup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/ComboHistory.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "support/TempDir.h"

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(GameStartup, NameLineReplacedOrAppended) {
  const std::string line = PlayerNameLine("New");
  EXPECT_EQ(line, "name \"New\"\n");
  struct Case {
    std::string before, after;
  } cases[] = {
      {"bind x y\nname \"Old\" // mine\nsensitivity 3\n", "bind x y\nname \"New\"\nsensitivity 3\n"},
      {"bind x y\n", "bind x y\nname \"New\"\n"},
      {"bind x y", "bind x y\nname \"New\"\n"},  // a last line without line feed
      {"name \"unclosed\n", "name \"unclosed\nname \"New\"\n"},
      {"name \"\"\n", "name \"New\"\n"},
      {"name Old\nnickname \"x\"\n", "name Old\nnickname \"x\"\nname \"New\"\n"},
      {"", "name \"New\"\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceNameLine(c.before, line), c.after) << c.before;

  EXPECT_EQ(PlayerNameLine("a\"b"), "");
  EXPECT_EQ(PlayerNameLine("a\nb"), "");
  EXPECT_EQ(PlayerNameLine(std::string(502, 'n')).size(), 510u);
  EXPECT_EQ(PlayerNameLine(std::string(503, 'n')), "");
}

// The longest name line is read whole by the next rewrite, which then changes nothing.
TEST(GameStartup, LongestNameLineSurvivesTheNextRewrite) {
  const std::string line = PlayerNameLine(std::string(502, 'n'));
  ASSERT_FALSE(line.empty());
  const std::string once = ReplaceNameLine("bind x y\nname \"old\"\nsensitivity 3\n", line);
  EXPECT_EQ(once, "bind x y\n" + line + "sensitivity 3\n");
  EXPECT_EQ(ReplaceNameLine(once, line), once);
}

TEST(GameStartup, RewriteKeepsTheOldFileOnFailure) {
  TempDir dir;
  const std::string cfg = dir.Path() + "/config.cfg";
  std::ofstream(cfg) << "a\nname \"Old\"\nb\n";
  EXPECT_TRUE(RewriteConfigNameLine(cfg, "New"));
  EXPECT_EQ(ReadAll(cfg), "a\nname \"New\"\nb\n");
  EXPECT_FALSE(std::filesystem::exists(cfg + ".orvbak"));

  EXPECT_FALSE(RewriteConfigNameLine(cfg, "bad\"name"));
  EXPECT_FALSE(RewriteConfigNameLine(dir.Path() + "/missing.cfg", "New"));
  EXPECT_EQ(ReadAll(cfg), "a\nname \"New\"\nb\n");

  // The backup cannot be written (a folder of that name): the old file stays.
  std::filesystem::create_directory(cfg + ".orvbak");
  EXPECT_FALSE(RewriteConfigNameLine(cfg, "Other"));
  EXPECT_EQ(ReadAll(cfg), "a\nname \"New\"\nb\n");
  std::filesystem::remove(cfg + ".orvbak");

  if (::geteuid() != 0) {  // root writes anywhere
    ::chmod(dir.Path().c_str(), 0555);
    EXPECT_FALSE(RewriteConfigNameLine(cfg, "Other"));
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(ReadAll(cfg), "a\nname \"New\"\nb\n");
  }
}

TEST(GameStartup, EnablingRules) {
  struct Case {
    bool invisible, away, whitelist;
    GameStartupEnables want;
  } cases[] = {
      {false, true, true, {false, true, true, true}},
      {true, true, true, {false, false, false, true}},  // the channel edit stays enabled
      {false, false, true, {false, true, false, false}},
      {false, true, false, {false, true, true, false}},
  };
  for (const Case& c : cases) {
    GameStartupChoices ch;
    ch.invisible = c.invisible, ch.ircAway = c.away, ch.whitelist = c.whitelist;
    GameStartupEnables e = StartupEnables(ch);
    EXPECT_EQ(e.ircAway, c.want.ircAway);
    EXPECT_EQ(e.whitelist, c.want.whitelist);
    EXPECT_EQ(e.channels, c.want.channels);
  }
  GameStartupChoices edit;
  edit.editConfig = true;
  EXPECT_TRUE(StartupEnables(edit).configControls);
}

TEST(GameStartup, OkStoresTheChoices) {
  CSettingsRecord s;
  ServerRecord r;
  s.m_IRC_flags = 0;
  s.m_WinAmpAction = 4;
  s.m_lastChangeName = "Prev";
  GameStartupChoices c = InitialStartupChoices(s, r, "/g/config.cfg");
  EXPECT_TRUE(c.ircAway);
  EXPECT_EQ(c.winAmpAction, 4);
  EXPECT_EQ(c.name, "Prev");
  c.ircAway = false;
  c.channels = "  #orv , #two  ";
  c.winAmpAction = 2;
  c.publicPassword = true;
  c.dontShowAgain = true;
  c.name = "Player";
  c.editConfig = true;
  ComboItems combo;
  StoreStartupChoices(c, s, &r, &combo);
  EXPECT_EQ(s.m_IRC_channel_whitelist, "#orv,#two,");
  EXPECT_EQ(s.m_IRC_flags, 1 << 13);
  EXPECT_EQ(s.m_joinWinAmpAction, 2);
  EXPECT_EQ(s.m_WinAmpAction, 4) << "only this join";
  EXPECT_EQ(r.publicPassword, 1);
  EXPECT_EQ(s.m_view_game_options, 0);
  EXPECT_EQ(s.m_lastChangeName, "Player");
  EXPECT_EQ(s.m_changenames[0], "Player");
  EXPECT_EQ(s.m_changeName_enable, 1);
  EXPECT_EQ(TidyChannelList(""), "");
  EXPECT_EQ(TidyChannelList("#a,"), "#a,");
}

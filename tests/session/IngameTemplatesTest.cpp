#include "session/IngameTemplates.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "core/SettingsRecord.h"
#include "session/IngameCommandNames.h"
#include "support/TempDir.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Block removal, input and expected output.
TEST(IngameTemplates, BlockRemovalGoldenCases) {
  struct Case {
    const char* name;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"never changed", "a\nb\n", "a\nb\n"},
      {"trailing white space becomes one line feed", "a\r\nb \t\r\n\n\n", "a\r\nb\n"},
      {"empty file", "", "\n"},
      {"start and end markers", "x\n// Added by ORV - Start\nbind a b\n// Added by ORV - END\ny\n", "x\ny\n"},
      {"other marker pair", "\"blank\" \"=== ORV ingame commands ===\"\n\"orv_db\" \"d\"\n\"blank\" \"End of ORV commands\"\nz\n",
       "z\n"},
      {"two blocks", "1\nAdded by ORV - Start\n2\nAdded by ORV - END\n3\nORV ingame commands\n4\nEnd of ORV command\n5",
       "1\n3\n5\n"},
      {"block at the end", "keep\nAdded by ORV - Start\nx\nAdded by ORV - END\n", "keep\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    ASSERT_TRUE(RemoveIngameBlock(c.in, out));
    EXPECT_EQ(out, c.out);
  }
  std::string out = "unchanged";
  EXPECT_FALSE(RemoveIngameBlock("a\nAdded by ORV - Start\nthe game's own lines\n", out));
}

class IngameTemplateFiles : public ::testing::Test {
 protected:
  std::string P(const std::string& name) const { return dir.Path() + "/" + name; }
  TempDir dir;
  IngameTemplateValues values{11, 3, "1.2.3"};
};

TEST_F(IngameTemplateFiles, PlaceholdersAreReplacedUnlessCopyOnly) {
  Write(P("t.cfg"), "bind \"<orv_ingame_key>\" x\ncon_notifytime <orv_ingame_notifytime> // <ORV_VERSION> <ORV_VERSION>\n");
  ASSERT_EQ(InstallIngameTemplate(P("t.cfg"), P("out.cfg"), 0, values), 1);
  EXPECT_EQ(Read(P("out.cfg")), "bind \"F12\" x\ncon_notifytime 10 // 1.2.3 1.2.3\n");
  ASSERT_EQ(InstallIngameTemplate(P("t.cfg"), P("out.cfg"), IngameTemplateFlag::kCopyOnly, {0, 0, "v"}), 1);
  EXPECT_EQ(Read(P("out.cfg")), Read(P("t.cfg")));
  EXPECT_EQ(InstallIngameTemplate(P("missing.cfg"), P("out2.cfg"), 0, values), 0);
}

TEST_F(IngameTemplateFiles, InstallingTwiceKeepsOneBlockAndRemovalRestoresTheFile) {
  Write(P("block.txt"), "// Added by ORV - Start\norv line\n// Added by ORV - END\n");
  Write(P("menu.txt"), "game line 1\ngame line 2\n");
  ::chmod(P("menu.txt").c_str(), 0640);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(InstallIngameTemplate(P("block.txt"), P("menu.txt"), 5, values), 1);
  EXPECT_EQ(Read(P("menu.txt")),
            "game line 1\ngame line 2\n// Added by ORV - Start\norv line\n// Added by ORV - END\n");
  ASSERT_EQ(InstallIngameTemplate("", P("menu.txt"), 7, values), 1);
  EXPECT_EQ(Read(P("menu.txt")), "game line 1\ngame line 2\n");
  struct stat st {};
  ASSERT_EQ(::stat(P("menu.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // replaced, with its permissions kept
  EXPECT_EQ(dir.FileCount(), 2u);        // no temporary file left
}

TEST_F(IngameTemplateFiles, UnendedBlockOrMissingTargetChangesNothing) {
  Write(P("block.txt"), "Added by ORV - Start\nx\nAdded by ORV - END\n");
  const std::string broken = "a\nAdded by ORV - Start\nthe game's own lines\n";
  Write(P("menu.txt"), broken);
  EXPECT_EQ(InstallIngameTemplate(P("block.txt"), P("menu.txt"), 5, values), 0);
  EXPECT_EQ(Read(P("menu.txt")), broken);
  EXPECT_EQ(InstallIngameTemplate("", P("menu.txt"), 7, values), 0);
  EXPECT_EQ(Read(P("menu.txt")), broken);
  EXPECT_EQ(InstallIngameTemplate(P("block.txt"), P("none.txt"), 5, values), 0);
  EXPECT_EQ(::access(P("none.txt").c_str(), F_OK), -1);
}

// The shipped templates, installed into a game folder the way a launch does
// and removed the way the game end does.
TEST_F(IngameTemplateFiles, ShippedTemplatesInstallAndComeOutAgain) {
  CSettingsRecord settings;
  settings.m_HL_ingame_flags2 = 0;
  settings.m_HL_ingame_key2 = 4;
  const std::string folder = dir.Path() + "/";
  ::mkdir(P("gfx").c_str(), 0755);
  ::mkdir(P("gfx/shell").c_str(), 0755);
  Write(P("commandmenu.txt"), "\"1\" \"Game menu\" \"say hi\"\n");
  Write(P("gfx/shell/kb_act.lst"), "\"+attack\"\t\"Fire\"\n");
  InstallIngameTemplates(folder, IngameTemplateFolder(), settings, "9.9");
  const std::string ingame = Read(P("orv_ingame.cfg"));
  EXPECT_NE(ingame.find("bind \"F5\" \"exec orv_out.cfg\""), std::string::npos);
  EXPECT_NE(ingame.find("ORV_INGAME_CTRL_DB;status;condump"), std::string::npos);
  EXPECT_NE(ingame.find("alias orv_say_wait"), std::string::npos);
  EXPECT_EQ(ingame.find('<'), std::string::npos) << "a placeholder is left";
  EXPECT_NE(Read(P("orv_help.cfg")).find("9.9"), std::string::npos);
  EXPECT_NE(Read(P("commandmenu.txt")).find("orv_db"), std::string::npos);
  EXPECT_NE(Read(P("gfx/shell/kb_act.lst")).find("orv_db"), std::string::npos);

  RemoveIngameTemplates(folder, IngameBlocksOf(settings));
  EXPECT_EQ(Read(P("commandmenu.txt")), "\"1\" \"Game menu\" \"say hi\"\n");
  EXPECT_EQ(Read(P("gfx/shell/kb_act.lst")), "\"+attack\"\t\"Fire\"\n");

  // The "leave alone" bits keep orv out of the game's own files.
  settings.m_HL_ingame_flags2 = 3;
  InstallIngameTemplates(folder, IngameTemplateFolder(), settings, "9.9");
  EXPECT_EQ(Read(P("commandmenu.txt")), "\"1\" \"Game menu\" \"say hi\"\n");
}

// Key and time from a hand-edited orv.ini: outside the options page's lists
// they fall back to the defaults, F12 and 10 seconds, instead of binding
// "F-4" or overflowing the doubled time.
TEST_F(IngameTemplateFiles, OutOfRangeKeyAndTimeFallBackToTheDefaults) {
  struct Case {
    int key, viewTime;
    const char* bound;
    const char* notify;
  } cases[] = {
      {0, 6, "F1", "16"},
      {11, 0, "F12", "4"},
      {12, 7, "F12", "10"},
      {-5, -1, "F12", "10"},
      {2147483647, 2147483647, "F12", "10"},
      {-2147483647 - 1, 1073741824, "F12", "10"},
  };
  Write(P("t.cfg"), "<orv_ingame_key> <orv_ingame_notifytime>\n");
  CSettingsRecord settings;
  for (const Case& c : cases) {
    settings.m_HL_ingame_key2 = c.key;
    settings.m_HL_ingame_viewtime = c.viewTime;
    ASSERT_EQ(InstallIngameTemplate(P("t.cfg"), P("out.cfg"), 0, IngameValuesFrom(settings, "1")), 1);
    EXPECT_EQ(Read(P("out.cfg")), std::string(c.bound) + " " + c.notify + "\n") << c.key << " " << c.viewTime;
  }
}

// What the menus, the key list and the help offer, the templates define.
TEST(IngameTemplates, EveryCommandTheShippedFilesNameIsDefined) {
  const std::set<std::string> defined = DefinedIngameCommands();
  for (const char* name : {"orvhelp", "orvbl", "orvoclp", "orv_help", "orv_db_online", "orv_db_onlinep"})
    EXPECT_EQ(defined.count(name), 1u) << name;
  for (const char* file : {"orv_ingame.cfg", "orv_help.cfg", "commandmenu.txt", "kb_act.lst"}) {
    const std::set<std::string> named = NamedIngameCommands(Read(IngameTemplateFolder() + file));
    EXPECT_FALSE(named.empty()) << file;
    for (const std::string& name : named) EXPECT_EQ(defined.count(name), 1u) << file << " names " << name;
  }
}

}  // namespace

#include "core/IniStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::string text;
  ReadWholeFile(path, text);
  return text;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(IniStore, ReadsWithPrivateProfileRules) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  WriteFile(path,
            "top=ignored\n"
            "; comment = not a key\n"
            "[ORV]\n"
            "  PortAnz =  12  \n"
            "portanz=99\n"
            "quoted=\"  padded  \"\n"
            "single='x'\n"
            "half=\"x\n"
            "empty=\n"
            "big=4294967295\n"
            "wrap=4294967297\n"
            "neg=-17abc\n"
            "junk=abc\n"
            "[orv]\n"
            "late=1\n"
            "[Half Life]\r\n"
            "GameFlags=256\r\n");
  IniStore ini(path);
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> text;
    int number;
  } cases[] = {
      {"orv", "PORTANZ", "12", 12},  // case-insensitive, trimmed, first match wins
      {"orv", "quoted", "  padded  ", 0},
      {"orv", "single", "x", 0},
      {"orv", "half", "\"x", 0},
      {"orv", "empty", "", 0},
      {"orv", "big", "4294967295", -1},
      {"orv", "wrap", "4294967297", 1},
      {"orv", "neg", "-17abc", -17},
      {"orv", "junk", "abc", 0},
      {"orv", "late", std::nullopt, 5},  // in a duplicate section: unseen
      {"orv", "top", std::nullopt, 5},   // before any section
      {"orv", "; comment", std::nullopt, 5},
      {"half life", "gameflags", "256", 256},
      {"missing", "x", std::nullopt, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.Get(c.section, c.key), c.text);
    EXPECT_EQ(ini.GetInt(c.section, c.key, 5), c.number);
  }
  EXPECT_EQ(ini.GetString("orv", "missing", "def"), "def");
}

TEST(IniStore, WriteKeepsEveryOtherByte) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  const std::string original =
      "; my settings\r\n"
      "[orv]\r\n"
      "  AutoPing = 1   ; odd spacing\r\n"
      " Unknown Key = \"keep me\"\r\n"
      "autoping=7\r\n"
      "\r\n"
      "[Other]\r\n"
      "x=1";
  WriteFile(path, original);
  IniStore ini(path);
  ASSERT_TRUE(ini.Set("orv", "unknown key", "keep me"));  // same value: line untouched
  ASSERT_TRUE(ini.Set("ORV", "autoping", "0"));
  ASSERT_TRUE(ini.Set("orv", "NewKey", "v"));
  ASSERT_TRUE(ini.Set("other", "y", "2"));
  ASSERT_TRUE(ini.Set("New Section", "k", "3"));
  EXPECT_EQ(ReadFile(path),
            "; my settings\r\n"
            "[orv]\r\n"
            "AutoPing=0\r\n"
            " Unknown Key = \"keep me\"\r\n"
            "autoping=7\r\n"
            "NewKey=v\r\n"
            "\r\n"
            "[Other]\r\n"
            "x=1\r\n"
            "y=2\r\n"
            "[New Section]\r\n"
            "k=3\r\n");
  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(IniStore, ValuesAndNamesNeverBreakTheFile) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  IniStore ini(path);
  struct Case {
    const char* key;
    std::string value;
    std::string readBack;
  } cases[] = {
      {"plain", "abc", "abc"},
      {"blanks", "  two  ", "  two  "},
      {"quotes", "\"quoted\"", "\"quoted\""},
      {"lines", "a\r\nb\nc", "a\r\nb\r\nc"},  // line breaks come back as line breaks
      {"League=[x]\r\nevil", "1", "1"},
      {";comment", "2", "2"},
  };
  for (const Case& c : cases) ASSERT_TRUE(ini.Set("orv", c.key, c.value));
  IniStore fresh(path);
  for (const Case& c : cases) EXPECT_EQ(fresh.Get("orv", c.key), c.readBack) << c.key;
  std::string text = ReadFile(path);
  EXPECT_EQ(text.find("evil\n"), std::string::npos);
  EXPECT_NE(text.find("lines=a\\r\\nb\\r\\nc\n"), std::string::npos) << "stored on one line";
  EXPECT_NE(text.find("League%3D%5Bx%5D%0D%0Aevil=1\n"), std::string::npos);
  EXPECT_EQ(fresh.SectionNames(), std::vector<std::string>{"orv"});
  EXPECT_EQ(fresh.Entries("orv").size(), std::size(cases));
}

// A bare CR inside a hand-edited line: read as the line break a write
// stores, so saving what was read and reading it again gives the same value.
TEST(IniStore, BareCarriageReturnReadsTheSameAfterASave) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  WriteFile(path, "[orv]\nnick=a\rb\\r\\nc\rd\nend=x\r\n");
  IniStore ini(path);
  const std::optional<std::string> read = ini.Get("orv", "nick");
  EXPECT_EQ(read, "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(ini.Get("orv", "end"), "x") << "a CR before the LF ends the line";
  ASSERT_TRUE(ini.Set("orv", "nick", *read));
  IniStore fresh(path);
  EXPECT_EQ(fresh.Get("orv", "nick"), read);
}

TEST(IniStore, ByteOrderMarkIsKeptButNotPartOfTheSectionName) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  WriteFile(path, "\xEF\xBB\xBF[orv]\nAutoPing=0\n");
  IniStore ini(path);
  EXPECT_EQ(ini.GetInt("orv", "AutoPing", 1), 0);
  ASSERT_TRUE(ini.Set("orv", "AutoPing", "1"));
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF[orv]\nAutoPing=1\n");
}

TEST(IniStore, ReadingNeverCreatesAndBatchWritesOnce) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  IniStore ini(path);
  EXPECT_EQ(ini.GetInt("orv", "x", 3), 3);
  EXPECT_EQ(dir.FileCount(), 0u);
  {
    IniStore::Batch batch(ini);
    for (int i = 0; i < 50; ++i) ini.Set("orv", "k" + std::to_string(i), std::to_string(i));
    EXPECT_EQ(ini.DiskWrites(), 0u);
    EXPECT_EQ(ini.GetInt("orv", "k7", 0), 7);  // pending writes are visible
  }
  EXPECT_EQ(ini.DiskWrites(), 1u);
  ini.Set("orv", "k7", "7");  // unchanged: no write
  EXPECT_EQ(ini.DiskWrites(), 1u);
}

TEST(IniStore, ReloadsWhenTheFileChanges) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  WriteFile(path, "[orv]\na=1\n");
  IniStore ini(path);
  EXPECT_EQ(ini.GetInt("orv", "a", 0), 1);
  WriteFile(path, "[orv]\na=22\nb=3\n");
  EXPECT_EQ(ini.GetInt("orv", "a", 0), 22);
  ini.Set("orv", "c", "4");
  EXPECT_EQ(ReadFile(path), "[orv]\na=22\nb=3\nc=4\n");
  std::remove(path.c_str());
  EXPECT_EQ(ini.GetInt("orv", "a", 0), 0);
}

TEST(IniStore, UnreadableFileIsNeverOverwritten) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);  // exists, cannot be read as a file
  IniStore ini(path);
  EXPECT_EQ(ini.GetInt("orv", "a", 9), 9);
  EXPECT_FALSE(ini.Set("orv", "a", "1"));
  EXPECT_FALSE(ini.LoadError().empty());
  ::rmdir(path.c_str());
  EXPECT_TRUE(ini.Set("orv", "a", "1"));  // a file that appeared (or vanished) is looked at again
  EXPECT_EQ(ReadFile(path), "[orv]\na=1\n");
}

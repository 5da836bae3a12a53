#include "core/SettingsHelpers.h"

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

class SettingsHelpers : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedSettingsFolder folder{dir.Path()};
  std::string Text() {
    std::string text;
    ReadWholeFile(dir.Path() + "/orv.ini", text);
    return text;
  }
};

}  // namespace

TEST_F(SettingsHelpers, IntsSignedAndUnsigned) {
  WriteSettingInt("a", -1, 1);
  WriteSettingInt("b", -1);
  WriteSettingInt("c", 256, 1, "Half Life");
  EXPECT_EQ(Text(), "[orv]\na=4294967295\nb=-1\n[Half Life]\nc=256\n");
  EXPECT_EQ(ReadSettingInt("a", 0), -1);
  EXPECT_EQ(ReadSettingInt("c", 0, "half life"), 256);
  EXPECT_EQ(ReadSettingInt("missing", 42), 42);
}

TEST_F(SettingsHelpers, StringsCutAtTheirBuffer) {
  WriteSettingString("long", std::string(600, 'x'));
  std::string out;
  EXPECT_EQ(ReadSettingString(out, "long", "").size(), 499u);
  EXPECT_EQ(ReadSettingString(out, "long", "", kSettingsFile, kSettingsSection, kUnlimited).size(), 600u);
  EXPECT_EQ(ReadSettingString(out, "missing", std::string(600, 'd')), std::string(600, 'd'));
}

TEST_F(SettingsHelpers, SetupFileIsSeparate) {
  AtomicFile::Save(dir.Path() + "/ORV_SETUP.INI", "[orv]\nInstallPath=/opt/orv\n");
  std::string out;
  EXPECT_EQ(ReadSettingString(out, "InstallPath", "", kSetupFile), "/opt/orv");
  EXPECT_EQ(ReadSettingString(out, "InstallPath", "none"), "none");
}

TEST_F(SettingsHelpers, StringListsEndAtTheFirstEmptyElement) {
  std::string written[3] = {"a", "", "c"};
  WriteSettingList(written, "rcon_cmds", 3);
  EXPECT_EQ(Text(), "[orv]\nrcon_cmds00=a\nrcon_cmds01=\n");
  std::string read[3] = {"x", "y", "z"};
  ReadSettingList(read, "rcon_cmds", 3);
  EXPECT_EQ(read[0], "a");
  EXPECT_EQ(read[1], "");
  EXPECT_EQ(read[2], "z");

  std::string full[2] = {std::string(300, 'n'), "b"};
  WriteSettingList(full, "LastFiles", 2);
  std::string back[2];
  ReadSettingList(back, "LastFiles", 2);
  EXPECT_EQ(back[0].size(), 199u);
  EXPECT_EQ(back[1], "b");
}

TEST_F(SettingsHelpers, NumberLists) {
  struct Case {
    const char* stored;
    std::vector<int> expected;  // first elements after reading into {9,9,9,9}
  } cases[] = {
      {"1,2,3", {1, 2, 9, 9}},
      {"20,21,-80,300,", {20, 21, -80, 300}},
      {"1,2,3,4,5,6,", {1, 2, 3, 4}},
      {" 7,x,,", {7, 0, 0, 9}},
      {"", {9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    WriteSettingString("list", c.stored);
    int values[4] = {9, 9, 9, 9};
    ReadSettingIntList(values, 4, "list");
    EXPECT_EQ(std::vector<int>(values, values + 4), c.expected) << c.stored;
  }
  const int widths[3] = {20, -80, 0};
  WriteSettingIntList(widths, 3, "w");
  std::string out;
  EXPECT_EQ(ReadSettingString(out, "w", ""), "20,-80,0,");
  WriteSettingIntList(widths, 0, "none");
  EXPECT_EQ(ReadSettingString(out, "none", "x"), "");
}

TEST_F(SettingsHelpers, ByteListsAndGrowableArrays) {
  const uint8_t bytes[3] = {1, 200, 255};
  WriteSettingByteList(bytes, 3, "f_view_country");
  std::string out;
  EXPECT_EQ(ReadSettingString(out, "f_view_country", ""), "1,-56,-1,");
  uint8_t back[3] = {};
  ReadSettingByteList(back, 3, "f_view_country");
  EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(bytes, bytes + 3));

  std::vector<uint32_t> order = {5, 0xFFFFFFFFu};
  WriteSettingDWordArray({1, 4294967295u, 3}, "BuddyList_Order");
  EXPECT_EQ(ReadSettingString(out, "BuddyList_Order", ""), "1,-1,3,");
  ReadSettingDWordArray(order, "BuddyList_Order");  // appends
  EXPECT_EQ(order, (std::vector<uint32_t>{5, 0xFFFFFFFFu, 1, 0xFFFFFFFFu, 3}));
}

TEST_F(SettingsHelpers, LongNumberListsAreReadUpToTheirBuffer) {
  std::string text;
  while (text.size() < 6000) text += "1,";
  WriteSettingString("long", text);
  std::vector<uint32_t> array;
  ReadSettingDWordArray(array, "long");
  EXPECT_EQ(array.size(), 2499u);  // 4,999 characters: 2,499 whole "1,"
  array.clear();
  ReadSettingDWordArray(array, "long", kUnlimited);
  EXPECT_EQ(array.size(), 3000u);
  std::vector<int> ints(3000, 0);
  ReadSettingIntList(ints.data(), 3000, "long");
  EXPECT_EQ(std::count(ints.begin(), ints.end(), 1), 2500);  // 5,000 characters
}

TEST(SettingsEscapes, LineBreaksRoundTrip) {
  EXPECT_EQ(settings::EscapeLineBreaks("a\r\nb\nc"), "a\\r\\nb\\r\\nc");
  EXPECT_EQ(settings::UnescapeLineBreaks("a\\r\\nb\\n"), "a\r\nb\\n");
  EXPECT_EQ(settings::IndexedKey("mapname", 1), "mapname01");
  EXPECT_EQ(settings::IndexedKey("BuddyData", 100), "BuddyData100");
  EXPECT_EQ(settings::DecimalValue("99999999999"), 2147483647);
  EXPECT_EQ(settings::DecimalValue("-99999999999"), -2147483647 - 1);
}

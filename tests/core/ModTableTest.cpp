#include <gtest/gtest.h>

#include "core/ModTable.h"

TEST(ModTable, BuiltInEntries) {
  ModTable mods;
  ASSERT_EQ(mods.count, 69);
  EXPECT_EQ(mods.dirs[0], "action");
  EXPECT_EQ(mods.dirs[9], "cstrike");
  EXPECT_EQ(mods.descriptions[9], "CounterStrike");
  EXPECT_EQ(mods.dirs[68], "tod");
  EXPECT_EQ(mods.descriptions[68], "Tour of Duty");
  int palisade = mods.Find("palisade");
  ASSERT_GE(palisade, 0);
  EXPECT_EQ(mods.descriptions[palisade], "");
}

TEST(ModTable, FindIgnoresAsciiCaseOnly) {
  ModTable mods;
  EXPECT_EQ(mods.Find("Cstrike2"), 10);
  EXPECT_EQ(mods.Find("dcrisis"), 11);  // the first of dcrisis / DCRISIS wins
  EXPECT_EQ(mods.Find(""), -1);
  EXPECT_EQ(mods.Find("cstrik"), -1);
  EXPECT_EQ(mods.Add("m\xC3\xA4hk\xC3\xB6", "x"), 69);
  EXPECT_EQ(mods.Find("M\xC3\xA4HK\xC3\xB6"), 69);
  EXPECT_EQ(mods.Find("m\xC3\x84hk\xC3\xB6"), -1);  // bytes beyond ASCII compare exactly
}

TEST(ModTable, AddKeepsKnownEntriesAndStopsAtTheLimit) {
  ModTable mods;
  EXPECT_EQ(mods.Add("CSTRIKE", "Something else"), 9);
  EXPECT_EQ(mods.descriptions[9], "CounterStrike");
  EXPECT_EQ(mods.Add("", "empty"), 0);
  EXPECT_EQ(mods.count, 69);
  EXPECT_EQ(mods.Add("mymod", ""), 69);
  EXPECT_EQ(mods.dirs[69], "mymod");
  for (int i = 1; mods.count < ModTable::kMaxEntries; ++i) mods.Add("user" + std::to_string(i), "d");
  EXPECT_EQ(mods.count, 99);
  EXPECT_EQ(mods.Add("onemore", "d"), -1);
  EXPECT_EQ(mods.Add("cstrike", "d"), -1);  // the limit is tested before the look-up
  EXPECT_EQ(mods.count, 99);
  mods.ResetToBuiltIns();
  EXPECT_EQ(mods.count, 69);
  EXPECT_EQ(mods.Find("mymod"), -1);
}

TEST(ModLaunchEntry, FindCopiesTheFirstMatch) {
  const ModLaunchEntry entries[] = {{"/games/hl", "/games/hl/hl.sh", "cstrike"},
                                    {"/games/hl2", "/games/hl2/hl.sh", "CStrike"},
                                    {"/games/tfc", "/games/tfc/hl.sh", "tfc"}};
  std::string path = "p", dir = "d";
  EXPECT_EQ(FindModLaunchEntry(entries, 3, "CSTRIKE", &path, &dir), 0);
  EXPECT_EQ(path, "/games/hl/hl.sh");
  EXPECT_EQ(dir, "/games/hl");
  EXPECT_EQ(FindModLaunchEntry(entries, 3, "tfc", &path, nullptr), 2);
  path = "p";
  dir = "d";
  EXPECT_EQ(FindModLaunchEntry(entries, 3, "dod", &path, &dir), -1);
  EXPECT_EQ(FindModLaunchEntry(entries, 2, "tfc", &path, &dir), -1);  // only `count` entries are used
  EXPECT_EQ(path, "p");
  EXPECT_EQ(dir, "d");
}

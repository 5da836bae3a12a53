#include <gtest/gtest.h>

#include "core/ModTable.h"

TEST(ModTable, BuiltInEntries) {
  ModTable mods;
  ASSERT_EQ(mods.Count(), 69);
  EXPECT_EQ(mods.Dir(0), "action");
  EXPECT_EQ(mods.Dir(9), "cstrike");
  EXPECT_EQ(mods.Description(9), "CounterStrike");
  EXPECT_EQ(mods.Dir(68), "tod");
  EXPECT_EQ(mods.Description(68), "Tour of Duty");
  int palisade = mods.Find("palisade");
  ASSERT_GE(palisade, 0);
  EXPECT_EQ(mods.Description(palisade), "");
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
  EXPECT_EQ(mods.Description(9), "CounterStrike");
  EXPECT_EQ(mods.Add("", "empty"), 0);
  EXPECT_EQ(mods.Count(), 69);
  EXPECT_EQ(mods.Add("mymod", ""), 69);
  EXPECT_EQ(mods.Dir(69), "mymod");
  for (int i = 1; mods.Count() < ModTable::kMaxEntries; ++i) mods.Add("user" + std::to_string(i), "d");
  EXPECT_EQ(mods.Count(), 99);
  EXPECT_EQ(mods.Add("onemore", "d"), -1);
  EXPECT_EQ(mods.Add("cstrike", "d"), -1);  // the limit is tested before the look-up
  EXPECT_EQ(mods.Count(), 99);
  mods.ResetToBuiltIns();
  EXPECT_EQ(mods.Count(), 69);
  EXPECT_EQ(mods.Find("mymod"), -1);
}

TEST(ModLaunchList, FindCopiesTheFirstMatch) {
  ModLaunchList list;
  ASSERT_TRUE(list.Append({"/games/hl", "/games/hl/hl.sh", "cstrike"}));
  ASSERT_TRUE(list.Append({"/games/hl2", "/games/hl2/hl.sh", "CStrike"}));
  ASSERT_TRUE(list.Append({"/games/tfc", "/games/tfc/hl.sh", "tfc"}));
  std::string path = "p", dir = "d";
  EXPECT_EQ(list.Find("CSTRIKE", &path, &dir), 0);
  EXPECT_EQ(path, "/games/hl/hl.sh");
  EXPECT_EQ(dir, "/games/hl");
  EXPECT_EQ(list.Find("tfc", &path, nullptr), 2);
  path = "p";
  dir = "d";
  EXPECT_EQ(list.Find("dod", &path, &dir), -1);
  EXPECT_EQ(path, "p");
  EXPECT_EQ(dir, "d");
  list.Remove(0);
  EXPECT_EQ(list.Find("cstrike", &path, &dir), 0);
  EXPECT_EQ(dir, "/games/hl2");
  while (list.Count() < ModLaunchList::kMaxEntries) list.Append({"a", "b", "c"});
  EXPECT_FALSE(list.Append({"a", "b", "c"}));
}

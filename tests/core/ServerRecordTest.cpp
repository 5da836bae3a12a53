#include <gtest/gtest.h>

#include <string>

#include "core/ServerRecord.h"

// The texts most records leave empty read and change like strings, and a
// copied record owns its own.
TEST(ServerRecord, SparseTextsBehaveAsStringsAndCopyWhole) {
  ServerRecord a;
  EXPECT_TRUE(a.timeLeft.empty());
  EXPECT_EQ(a.timeLeft, "");
  EXPECT_STREQ(a.dynamicHost.c_str(), "");
  a.timeLeft = std::string_view("12:30");
  a.adminModKey = std::string("key");
  a.dynamicHost = "game.test";
  EXPECT_EQ("de_dust2 (" + a.timeLeft + ")", "de_dust2 (12:30)");
  EXPECT_EQ(a.adminModKey.size(), 3u);

  ServerRecord b = a;
  b.timeLeft = "01:00";
  b.adminModKey.clear();
  EXPECT_EQ(a.timeLeft, "12:30") << "the copy has texts of its own";
  EXPECT_EQ(a.adminModKey, std::string("key"));
  EXPECT_TRUE(b.adminModKey.empty());
  EXPECT_EQ(b.dynamicHost, a.dynamicHost);
  b = a;
  EXPECT_EQ(b.timeLeft, "12:30");
  a.timeLeft = "";
  EXPECT_TRUE(a.timeLeft.empty());
  EXPECT_EQ(b.timeLeft, "12:30");
  const std::string& asString = b.timeLeft;
  EXPECT_EQ(asString, "12:30");
}

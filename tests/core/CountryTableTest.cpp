#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/CountryTable.h"

namespace {

TEST(CountryTable, RowsAreSortedCodesEndedByEuropeAndTerminator) {
  for (int i = 0; i < kCountryCount; ++i) {
    ASSERT_EQ(std::strlen(CountryTable[i].code), 2u) << i;
    ASSERT_GT(std::strlen(CountryTable[i].name), 0u) << i;
    if (i > 0 && i < kCountryEurope) {
      EXPECT_LT(std::strcmp(CountryTable[i - 1].code, CountryTable[i].code), 0) << i;
    }
  }
  EXPECT_STREQ(CountryTable[kCountryCount].code, "");
  EXPECT_STREQ(CountryTable[kCountryEurope].code, "EU");
  EXPECT_STREQ(CountryTable[kCountryEurope].name, "Europe");
  struct { const char* code; int index; const char* name; } known[] = {
      {"AT", 12, "Austria"}, {"DE", 53, "Germany"}, {"GB", 74, "United Kingdom"},
      {"US", 222, "United States"}, {"BA", 16, "Bosnia and Herzegowina"}, {"HK", 91, "Hong kong"},
      {"HR", 94, "Croatia (local name: Hrvatska)"}, {"ZW", 239, "Zimbabwe"}, {"AD", 0, "Andorra"}};
  for (const auto& k : known) {
    EXPECT_EQ(CountryIndexOfCode(k.code), k.index) << k.code;
    EXPECT_STREQ(CountryName(k.index), k.name);
  }
}

TEST(CountryTable, LookupsRejectIndicesAndCodesOutsideTheTable) {
  for (int bad : {-1, -100, kCountryCount, 255, 1 << 20}) {
    EXPECT_STREQ(CountryCode(bad), "");
    EXPECT_STREQ(CountryName(bad), "");
    EXPECT_EQ(CountryFlag(bad), -1);
  }
  for (const char* code : {"", "X", "ZZ", "??", "USA", "AA"}) EXPECT_EQ(CountryIndexOfCode(code), -1) << code;
  EXPECT_EQ(CountryIndexOfCode("de"), 53);
}

TEST(CountryTable, FlagsNumberTheFlaggedCountriesInCodeOrder) {
  int next = 0;
  for (int i = 0; i < kCountryCount; ++i) {
    int flag = CountryFlagTable[i];
    if (flag < 0) {
      EXPECT_EQ(flag, -1) << CountryCode(i);
      continue;
    }
    EXPECT_EQ(flag, next) << CountryCode(i);
    ++next;
  }
  EXPECT_EQ(next, kCountryFlagCount);
  EXPECT_EQ(CountryFlag(CountryIndexOfCode("AE")), 0);
  EXPECT_EQ(CountryFlag(CountryIndexOfCode("DE")), 26);
  EXPECT_EQ(CountryFlag(CountryIndexOfCode("US")), 101);
  EXPECT_EQ(CountryFlag(CountryIndexOfCode("ZW")), 109);
  EXPECT_EQ(CountryFlag(kCountryEurope), -1);
}

bool IsMarker(const CountryTreeRow& row) {
  std::string n = row.name;
  return n == "a" || n == "b" || n.empty() || n == "end";
}

// Every country index is reached exactly once, through a country row or a group.
TEST(CountryTable, TreeRowsAndGroupsReachEveryCountryOnce) {
  std::vector<int> seen(kCountryCount, 0);
  int unknownRows = 0;
  std::set<int> groupsUsed;
  ASSERT_STREQ(CountryTreeTable[kCountryTreeRows - 1].name, "end");
  for (int i = 0; i < kCountryTreeRows; ++i) {
    const auto& row = CountryTreeTable[i];
    if (IsMarker(row)) {
      EXPECT_TRUE(i == kCountryTreeRows - 1 || std::string(row.name) != "end");
      continue;
    }
    if (row.value >= 0) {
      ASSERT_TRUE(IsCountryIndex(row.value)) << row.name;
      ++seen[row.value];
    } else if (IsCountryGroup(row.value)) {
      EXPECT_TRUE(groupsUsed.insert(row.value).second) << row.name;
      for (int32_t c : CountryGroupMembers(row.value)) {
        ASSERT_TRUE(IsCountryIndex(c));
        ++seen[c];
      }
    } else if (row.value == kCountryUnknownRow) {
      ++unknownRows;
    } else {
      EXPECT_EQ(row.value, kCountryHeading) << row.name;
    }
  }
  for (int i = 0; i < kCountryCount; ++i) EXPECT_EQ(seen[i], 1) << CountryCode(i);
  EXPECT_EQ(unknownRows, 1);
  EXPECT_EQ(groupsUsed.size(), size_t(kCountryGroupCount));
}

TEST(CountryTable, GroupsAreTerminatedAndOnlyGroupValuesHaveMembers) {
  for (int g = kCountryFirstGroup; g >= kCountryLastGroup; --g) {
    auto members = CountryGroupMembers(g);
    EXPECT_FALSE(members.empty()) << g;
    EXPECT_LT(members.size(), size_t(kCountryGroupMax)) << g;
  }
  for (int v : {-1, 0, 5, -15, -100}) EXPECT_TRUE(CountryGroupMembers(v).empty()) << v;
  auto france = CountryGroupMembers(-14);
  ASSERT_EQ(france.size(), 2u);
  EXPECT_STREQ(CountryCode(france[0]), "FR");
  EXPECT_STREQ(CountryCode(france[1]), "FX");
}

TEST(CountryTable, DataCodesMapToTableEntriesOrToNoCountry) {
  struct { const char* code; const char* expect; } cases[] = {
      {"DE", "DE"}, {"eu", "EU"}, {"RS", "YU"}, {"ME", "YU"}, {"CS", "YU"}, {"TL", "TP"}, {"GG", "GB"},
      {"UK", "GB"}, {"AX", "FI"}, {"SX", "AN"}, {"SS", "SD"}, {"MF", "GP"},
      {"??", ""}, {"AP", ""}, {"A1", ""}, {"", ""}};
  for (const auto& c : cases) EXPECT_STREQ(CountryCode(CountryIndexForDataCode(c.code)), c.expect) << c.code;
}

}  // namespace

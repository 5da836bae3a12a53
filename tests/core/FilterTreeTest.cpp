#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "core/CountryTable.h"
#include "core/FilterTree.h"
#include "core/SettingsHelpers.h"

namespace {

class FilterTreeTest : public ::testing::Test {
 protected:
  void WriteIni(const std::string& body) {
    std::ofstream(dir.Path() + "/orv.ini") << "[orv]\n" << body;
  }
  std::string ReadIni() {
    std::ifstream in(dir.Path() + "/orv.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::unique_ptr<CFilterTree> Make() {
    auto tree = std::make_unique<CFilterTree>();
    tree->BuildTree();
    tree->SetChangeHandler([this](int code) { changes.push_back(code); });
    return tree;
  }
  int Row(const CFilterTree& t, const char* name) {
    int row = t.FindRow(name);
    EXPECT_GT(row, 0) << name;
    return row;
  }
  std::string ParentName(const CFilterTree& t, const char* name) {
    return t.Node(t.Node(Row(t, name)).parent).name;
  }

  TempDir dir;
  ScopedSettingsFolder scope{dir.Path()};
  std::vector<int> changes;
};

TEST_F(FilterTreeTest, FirstStartShowsTheDefaults) {
  auto t = Make();
  struct { const char* row; FilterMark mark; const char* text; int value; } cases[] = {
      {"Favorits", kMarkOff, "View all and only favorits", 0},
      {"Password", kMarkOn, "known password", 2},
      {"Minimum Players", kMarkOn, "Hide empty servers", 1},
      {"Free Slots", kMarkOn, "Hide full servers", 1},
      {"Ping", kMarkOn, "Have to response", 1},
      {"OTHERS", kMarkOff, "HLG/CSG required", 0},
      {"Dedicated", kMarkOff, "Dedicated only", 0},
      {"Unknown", kMarkOn, "Unknown", 1},
  };
  for (const auto& c : cases) {
    const FilterNode& n = t->Node(Row(*t, c.row));
    EXPECT_EQ(n.mark, c.mark) << c.row;
    EXPECT_EQ(n.text, c.text) << c.row;
    EXPECT_EQ(t->GetFilterValue(n.item), c.value) << c.row;
  }
  for (int i = 0; i < kCountryCount; ++i) EXPECT_EQ(t->CountrySwitch(i), 1) << i;
  EXPECT_EQ(t->Node(t->CountriesRow()).text, "Countries (disabled)");
  EXPECT_EQ(t->Node(t->CountriesRow()).mark, kMarkOn);
  EXPECT_FALSE(t->CountriesOn());
  EXPECT_TRUE(changes.empty());
}

TEST_F(FilterTreeTest, RowsSitUnderTheirHeadings) {
  auto t = Make();
  struct { const char* row; const char* parent; } cases[] = {
      {"Favorits", ""}, {"Ping", ""}, {"VAC/VSM", "Anticheat"}, {"OTHERS", "Anticheat"},
      {"Dedicated", "Server type"}, {"OS", "Server type"}, {"Server type", "Misc"}, {"Password", "Misc"},
      {"FF", "Misc"}, {"Minimum Players", "Players"}, {"Free Slots", "Players"}, {"Countries", ""},
      {"Europe", "Countries"}, {"Austria", "European Union"}, {"Other", "European Union"},
      {"Estonia", "Baltic"}, {"Lithuania", "Baltic"}, {"Albania", "Eastern Europe"},
      {"Yugoslavia", "Eastern Europe"}, {"Svalbard and Jan Mayen Islands", "Northern Europe"},
      {"America", "Countries"}, {"Central America", "America"}, {"Africa", "Countries"},
      {"Central Africa", "Africa"}, {"Asia", "Countries"}, {"Other", "European Union"},
      {"New Zealand", "Australia"}, {"Antarctica", "Countries"}, {"Unknown", "Countries"}};
  for (const auto& c : cases) EXPECT_EQ(ParentName(*t, c.row), c.parent) << c.row;
  EXPECT_TRUE(t->Node(Row(*t, "Players")).expanded);
  EXPECT_TRUE(t->Node(t->CountriesRow()).expanded);
  EXPECT_FALSE(t->Node(Row(*t, "Europe")).expanded);
  EXPECT_FALSE(t->Node(Row(*t, "Germany")).expanded);
  // The Unknown row carries item 12; the first "Other" is EU's catch-all.
  EXPECT_EQ(t->Node(Row(*t, "Unknown")).item, kFilterUnknownCountry);
  EXPECT_EQ(t->Node(Row(*t, "Other")).value, kCountryEurope);
}

TEST_F(FilterTreeTest, CountryTogglesPropagateAndDriveTheCountryFilter) {
  auto t = Make();
  const int germany = Row(*t, "Germany"), countries = t->CountriesRow();
  t->ToggleMark(germany);
  EXPECT_EQ(t->CountrySwitch(53), 0);
  EXPECT_EQ(t->Node(germany).mark, kMarkOff);
  for (const char* heading : {"European Union", "Europe"}) EXPECT_EQ(t->Node(Row(*t, heading)).mark, kMarkPartial);
  EXPECT_EQ(t->Node(Row(*t, "Eastern Europe")).mark, kMarkOn);
  EXPECT_EQ(t->Node(countries).mark, kMarkPartial);
  EXPECT_EQ(t->Node(countries).text, "Countries");
  EXPECT_TRUE(t->CountriesOn());

  t->ToggleMark(germany);
  EXPECT_EQ(t->CountrySwitch(53), 1);
  EXPECT_FALSE(t->CountriesOn());

  // A partly-on heading goes off with everything below it, groups included.
  t->ToggleMark(germany);
  const int europe = Row(*t, "Europe");
  t->ToggleMark(europe);
  EXPECT_EQ(t->Node(europe).mark, kMarkOff);
  for (const char* code : {"DE", "AT", "FR", "FX", "EU", "YU", "CH", "SJ"})
    EXPECT_EQ(t->CountrySwitch(CountryIndexOfCode(code)), 0) << code;
  EXPECT_EQ(t->CountrySwitch(CountryIndexOfCode("US")), 1);

  // Everything off through "Countries" (Unknown included) disables the filter again.
  t->ToggleMark(countries);  // partly on -> off
  for (int i = 0; i < kCountryCount; ++i) ASSERT_EQ(t->CountrySwitch(i), 0) << i;
  EXPECT_EQ(t->Item(kFilterUnknownCountry).enabled, 0);
  EXPECT_EQ(t->Node(countries).mark, kMarkOff);
  EXPECT_EQ(t->Node(countries).text, "Countries (disabled)");
  EXPECT_FALSE(t->CountriesOn());
  t->ToggleMark(countries);
  for (int i = 0; i < kCountryCount; ++i) ASSERT_EQ(t->CountrySwitch(i), 1) << i;
  EXPECT_EQ(t->Item(kFilterUnknownCountry).enabled, 1);
  EXPECT_EQ(changes, std::vector<int>(6, kFilterChangeCode));
}

TEST_F(FilterTreeTest, GroupRowsSwitchAllTheirCountriesAndShowTheFirst) {
  auto t = Make();
  const int central = Row(*t, "Central America");
  t->ToggleMark(central);
  for (int32_t c : CountryGroupMembers(-2)) EXPECT_EQ(t->CountrySwitch(c), 0) << CountryCode(c);
  EXPECT_EQ(t->Node(central).mark, kMarkOff);
  EXPECT_EQ(t->Node(Row(*t, "America")).mark, kMarkPartial);
  t->ToggleMark(central);
  for (int32_t c : CountryGroupMembers(-2)) EXPECT_EQ(t->CountrySwitch(c), 1) << CountryCode(c);
}

// Switching on sets 1; the stored byte could otherwise wrap to 0 (off).
TEST_F(FilterTreeTest, SwitchingOnNeverWrapsAStoredSwitchToOff) {
  std::string list;
  for (int i = 0; i < kCountrySwitchCount; ++i) list += i == CountryIndexOfCode("AI") ? "255," : i == 3 ? "0," : "1,";
  WriteIni("f_view_country=" + list + "\n");
  auto t = Make();
  EXPECT_EQ(t->CountrySwitch(CountryIndexOfCode("AI")), 255);
  const int central = Row(*t, "Central America");  // first member AG is off, so the row is off
  ASSERT_EQ(t->Node(central).mark, kMarkOff);
  t->ToggleMark(central);
  EXPECT_EQ(t->CountrySwitch(CountryIndexOfCode("AI")), 1);
  EXPECT_EQ(t->CountrySwitch(CountryIndexOfCode("AG")), 1);
}

TEST_F(FilterTreeTest, FilterTogglesPropagateDownAndUp) {
  auto t = Make();
  const int misc = Row(*t, "Misc"), type = Row(*t, "Server type");
  EXPECT_EQ(t->Node(misc).mark, kMarkPartial);  // Password on, the rest off
  EXPECT_EQ(t->Node(type).mark, kMarkOff);
  t->ToggleMark(Row(*t, "Dedicated"));
  EXPECT_EQ(t->Item(kFilterDedicated).enabled, 1);
  EXPECT_EQ(t->GetFilterValue(kFilterDedicated), 1);
  EXPECT_EQ(t->Node(type).mark, kMarkPartial);
  t->ToggleMark(misc);  // partly on -> off, for every row below
  for (int item : {kFilterDedicated, kFilterOs, kFilterPassword, kFilterFriendlyFire})
    EXPECT_EQ(t->Item(item).enabled, 0) << item;
  EXPECT_EQ(t->Node(type).mark, kMarkOff);
  t->ToggleMark(misc);
  for (int item : {kFilterDedicated, kFilterOs, kFilterPassword, kFilterFriendlyFire})
    EXPECT_EQ(t->Item(item).enabled, 1) << item;
  EXPECT_EQ(t->Node(type).mark, kMarkOn);
  EXPECT_EQ(t->Node(misc).mark, kMarkOn);
  // Country marks are untouched by filter rows.
  EXPECT_FALSE(t->CountriesOn());
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(FilterTreeTest, ChoosingAMenuItemShowsStoresAndSwitchesOn) {
  auto t = Make();
  const int others = Row(*t, "OTHERS");
  EXPECT_TRUE(t->ChooseMenuItem(others, 8));
  EXPECT_EQ(t->Node(others).text, "PB required");
  EXPECT_EQ(t->Node(others).mark, kMarkOn);
  EXPECT_EQ(t->GetFilterValue(kFilterOthers), 9);
  EXPECT_EQ(t->Node(Row(*t, "Anticheat")).mark, kMarkPartial);
  EXPECT_EQ(changes, std::vector<int>{kFilterChangeCode});
  // Positions outside the menu and rows without a menu are refused.
  for (auto [row, pos] : {std::pair{others, 10}, {others, -1}, {Row(*t, "Unknown"), 0}, {Row(*t, "Misc"), 0}})
    EXPECT_FALSE(t->ChooseMenuItem(row, pos));
  EXPECT_EQ(t->GetFilterValue(kFilterOthers), 9);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(FilterTreeTest, LoadsTheSwappedKeysAndRangeChecksStoredValues) {
  WriteIni(
      "MenuFilterItem_Sel_04=0\nMenuFilterItem_Ena_04=2\n"     // off, "3 players min."
      "MenuFilterItem_Sel_11=1\nMenuFilterItem_Ena_11=99\n"    // on, no such menu item
      "MenuFilterItem_Sel_06=7\nMenuFilterItem_Ena_06=1\n"     // odd flag counts as on
      "MenuFilterItem_Sel_10=1\nMenuFilterItem_Ena_10=-5\n");
  auto t = Make();
  const FilterNode& minPlayers = t->Node(Row(*t, "Minimum Players"));
  EXPECT_EQ(minPlayers.mark, kMarkOff);
  EXPECT_EQ(minPlayers.text, "3 players min.");
  EXPECT_EQ(t->GetFilterValue(kFilterMinPlayers), 0);

  const FilterNode& ping = t->Node(Row(*t, "Ping"));
  EXPECT_EQ(ping.text, "Ping");
  EXPECT_EQ(ping.mark, kMarkOff) << "a position outside the menu filters nothing, so the row shows off";
  EXPECT_EQ(t->GetFilterValue(kFilterPing), 0);
  EXPECT_EQ(t->Node(Row(*t, "OTHERS")).mark, kMarkOff);
  t->ToggleMark(Row(*t, "Ping"));  // switching it on takes a real menu position
  EXPECT_EQ(t->Node(Row(*t, "Ping")).mark, kMarkOn);
  EXPECT_EQ(t->GetFilterValue(kFilterPing), 1);
  EXPECT_NE(t->Node(Row(*t, "Ping")).text, "Ping");
  EXPECT_EQ(t->GetFilterValue(kFilterOthers), 0);
  EXPECT_EQ(t->Node(Row(*t, "FF")).mark, kMarkOn);
  EXPECT_EQ(t->GetFilterValue(kFilterFriendlyFire), 2);
  for (int bad : {-1, 13, 300}) EXPECT_EQ(t->GetFilterValue(bad), 0);
  for (int bad : {-1, 300, 1000}) EXPECT_EQ(t->CountrySwitch(bad), 0);
}

TEST_F(FilterTreeTest, SavesAndLoadsTheSameState) {
  {
    auto t = Make();
    t->ChooseMenuItem(Row(*t, "Minimum Players"), 2);
    t->ToggleMark(Row(*t, "Minimum Players"));
    t->ToggleMark(Row(*t, "Germany"));
    EXPECT_TRUE(t->Save().ok);
  }
  std::string ini = ReadIni();
  EXPECT_NE(ini.find("MenuFilterItem_Sel_04=0\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("MenuFilterItem_Ena_04=2\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("MenuFilterItem_Sel_01=1\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("MenuFilterItem_Ena_10=3\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("f_view_country=1,1,1,"), std::string::npos) << ini;

  auto t = Make();
  EXPECT_EQ(t->Node(Row(*t, "Minimum Players")).text, "3 players min.");
  EXPECT_EQ(t->Node(Row(*t, "Minimum Players")).mark, kMarkOff);
  EXPECT_EQ(t->CountrySwitch(53), 0);
  EXPECT_EQ(t->CountrySwitch(54), 1);
  EXPECT_TRUE(t->CountriesOn());
}

// The main window saves the tree once at its shutdown and reports a failure;
// the tree going away writes nothing more.
TEST_F(FilterTreeTest, GoingAwayWritesNothing) {
  {
    auto t = Make();
    t->ToggleMark(Row(*t, "Minimum Players"));
  }
  EXPECT_EQ(ReadIni(), "");
}

TEST_F(FilterTreeTest, SaveReportsASettingsFileThatCouldNotBeRead) {
  ASSERT_EQ(::mkdir((dir.Path() + "/orv.ini").c_str(), 0700), 0);  // exists, cannot be read
  auto t = Make();
  t->ToggleMark(Row(*t, "Minimum Players"));
  SaveResult saved = t->Save();
  EXPECT_FALSE(saved.ok);
  EXPECT_FALSE(saved.error.empty());
  struct stat st{};
  ASSERT_EQ(::stat((dir.Path() + "/orv.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode)) << "left as it was";
}

}  // namespace

#include "base/ComboHistory.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

ComboItems With(std::initializer_list<const char*> texts, bool caseSensitive = false) {
  ComboItems c;
  for (const char* t : texts) c.AddItem(t);
  c.caseSensitive = caseSensitive;
  return c;
}

std::vector<std::string> Texts(const ComboItems& c) {
  std::vector<std::string> out;
  for (const auto& item : c.items) out.push_back(item.text);
  return out;
}

TEST(ComboHistory, ListSearchesStartAfterTheIndexAndGoRoundOnce) {
  ComboItems c = With({"de_dust", "cs_office", "De_Dust2", "de_aztec"});
  struct Case {
    int start;
    const char* text;
    int prefix;
    int exact;
  } cases[] = {
      {-1, "de_d", 0, -1}, {0, "de_d", 2, -1},   {2, "DE_D", 0, -1},  {-1, "cs", 1, -1},
      {-1, "de_dust2", 2, 2}, {2, "de_dust2", 2, 2}, {-1, "x", -1, -1}, {-1, "", -1, -1},
      {99, "de_a", 3, -1}, {-1, "de_dust", 0, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(FindPrefixNoCase(c, k.start, k.text), k.prefix) << k.start << " " << k.text;
    EXPECT_EQ(FindExactNoCase(c, k.start, k.text), k.exact) << k.start << " " << k.text;
  }
}

TEST(ComboHistory, SelectPrefixShowsTheEntry) {
  ComboItems c = With({"de_dust", "de_dust2", "cs_office"});
  c.editText = "de_d";
  EXPECT_EQ(SelectPrefix(c, -1, "de_d"), 0);
  EXPECT_EQ(c.selected, 0);
  EXPECT_EQ(c.editText, "de_dust");
  c.editText = "zz";
  EXPECT_EQ(SelectPrefix(c, -1, "zz"), -1);
  EXPECT_EQ(c.selected, 0);  // unchanged
  EXPECT_EQ(c.editText, "zz");
}

TEST(ComboHistory, CaseSensitiveSearches) {
  ComboItems c = With({"Map", "map", "", "mAP_x"}, true);
  EXPECT_EQ(FindExact(c, -1, "MAP"), -1);  // and it ends
  EXPECT_EQ(FindExact(c, -1, "map"), 1);
  EXPECT_EQ(FindExact(c, -1, "Map"), 0);
  EXPECT_EQ(SelectPrefix(c, -1, "mA"), 3);
  EXPECT_EQ(SelectPrefix(c, -1, "MA"), -1);
  EXPECT_EQ(SelectPrefix(c, -1, "ma"), 1);
  c.caseSensitive = false;
  EXPECT_EQ(FindExact(c, -1, "MAP"), 0);
}

TEST(ComboHistory, AddToAFullArrayDropsTheOldest) {
  std::array<std::string, 10> history;
  ComboItems c;
  for (int i = 0; i < 10; ++i) history[i] = "s" + std::to_string(i);
  FillComboFromHistory(c, history);
  c.changed = 0;
  c.editText = "  new";
  EXPECT_EQ(AddComboHistory(&c, history, 0), "new");
  EXPECT_EQ(history[0], "s1");
  EXPECT_EQ(history[8], "s9");
  EXPECT_EQ(history[9], "new");
  EXPECT_EQ(c.Count(), 11);
  EXPECT_EQ(c.changed, 1);
  EXPECT_EQ(c.editText, "new");

  // Present in another case: nothing is added, the entry is selected.
  c.changed = 0;
  c.editText = "S5";
  EXPECT_EQ(AddComboHistory(&c, history, 0), "S5");
  EXPECT_EQ(c.Count(), 11);
  EXPECT_EQ(c.changed, 0);
  EXPECT_EQ(history[9], "new");
  EXPECT_EQ(c.editText, "s5");
}

TEST(ComboHistory, AddFillsTheFirstGapAndRemovesBlanksWhenAsked) {
  std::array<std::string, 5> history = {"a", "b"};
  ComboItems c = With({"a", "b"});
  c.editText = " de dust ";
  EXPECT_EQ(AddComboHistory(&c, history, 1), "dedust");
  EXPECT_EQ(history[2], "dedust");
  EXPECT_EQ(history[3], "");
  c.editText = "   ";
  EXPECT_EQ(AddComboHistory(&c, history, 0), "");
  EXPECT_EQ(AddComboHistory(nullptr, history, 0), "");
  EXPECT_EQ(c.Count(), 3);
}

TEST(ComboHistory, StoreCopiesTheListIntoTheArray) {
  std::array<std::string, 6> history = {"live", "x", "y", "z", "old", "older"};
  ComboItems c = With({"live", "x", "y"});
  c.editText = "de dust";
  c.changed = 0;
  StoreComboHistory(c, history, 1);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"live", "x", "y", "dedust"}));
  EXPECT_EQ(c.changed, 1);
  // Item i into index i from 1 on; index 0 keeps its value; "" after the last.
  EXPECT_EQ(history, (std::array<std::string, 6>{"live", "x", "y", "dedust", "", "older"}));

  std::array<std::string, 3> small = {"q", "q", "q"};
  ComboItems d = With({"a", "b", "c", "d"});
  d.editText = "";
  StoreComboHistory(d, small, 0);
  EXPECT_EQ(small, (std::array<std::string, 3>{"a", "b", "c"}));
  EXPECT_EQ(d.Count(), 4);
}

TEST(ComboHistory, FillAndRefill) {
  std::array<std::string, 4> history = {"old", "mid", "", "stale"};
  ComboItems c = With({"junk"});
  EXPECT_EQ(FillComboFromHistory(c, history), 0);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"old", "mid"}));
  std::array<std::string, 2> full = {"a", "b"};
  EXPECT_EQ(FillComboFromHistory(c, full), 2);

  FillComboFromHistoryReversed(c, history);
  EXPECT_EQ(Texts(c), (std::vector<std::string>{"stale", "mid", "old"}));

  ComboItems r = With({"one", "two"});
  r.SetCurSel(1);
  const std::array<std::string, 3> texts = {"zero", "two", "three"};
  RefillComboWithItems(r, texts, 1);
  ASSERT_EQ(r.Count(), 4);
  EXPECT_EQ(r.items[0].text, "");
  EXPECT_EQ(r.items[0].data, -1);
  EXPECT_EQ(r.items[2].data, 1);
  EXPECT_EQ(r.selected, 2);  // "two" again
  RefillComboWithItems(r, std::span<const std::string>(texts.data(), 1), 0);
  EXPECT_EQ(r.selected, -1);
}

}  // namespace

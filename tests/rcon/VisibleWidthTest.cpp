#include "rcon/VisibleWidth.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleWidth, TagsTakeNoRoom) {
  struct Case {
    const char* text;
    int visible;
  };
  const Case cases[] = {
      {"abc", 3},
      {"<RED>ab<DEFCOLOR>", 2},
      {"<COLOR=4,1>x<COLOR>", 1},
      {"<B>x<P>", 7},        // short tags count
      {"x<COLOR=4", 9},      // no ">": the rest stays
      {"<BOLD><BOLD>", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleTextLength(c.text), c.visible) << c.text;
}

TEST(VisibleWidth, PadOrCut) {
  EXPECT_EQ(PadToVisibleWidth("ab", 5), "ab   ");
  EXPECT_EQ(PadToVisibleWidth("<RED>ab", 4), "<RED>ab  ");
  EXPECT_EQ(PadToVisibleWidth("abcdef", 3), "abc");
  EXPECT_EQ(PadToVisibleWidth("<RED>abcdef", 3), "<RE");  // raw characters, tags counted
  EXPECT_EQ(PadToVisibleWidth("abc", 3), "abc");
  EXPECT_EQ(PadToVisibleWidth("abc", 0), "");
  EXPECT_EQ(PadToVisibleWidth("abc", -2), "");
}

}  // namespace

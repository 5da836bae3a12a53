#include <gtest/gtest.h>

#include "base/StringTests.h"

TEST(StringTests, IsAllDigits) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"", 1},        {"0", 1},  {"0123456789", 1}, {"12a", 0}, {" 12", 0}, {"12 ", 0},
      {"-1", 0},      {"+1", 0}, {"1.5", 0},        {"\xd9", 0},  // a high byte is not a digit
      {"٣", 0},                                                    // nor is another script's digit
  };
  for (const Case& c : cases) EXPECT_EQ(IsAllDigits(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_EQ(IsAllDigits(std::string_view("12\0" "3", 4)), 0) << "an embedded NUL is not a digit";
}

TEST(StringTests, PrefixDiffers) {
  struct Case {
    const char* text;
    const char* prefix;
    int expected;
  } cases[] = {
      {"abc", "", 0},  {"abc", "ab", 0}, {"abc", "abc", 0}, {"ab", "abc", 1}, {"", "", 0},
      {"", "a", 1},    {"abc", "AB", 1}, {"abc", "bc", 1},  {"xabc", "abc", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrefixDiffers(c.text, c.prefix), c.expected) << '"' << c.text << "\" / \"" << c.prefix << '"';
}

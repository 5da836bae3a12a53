#include <gtest/gtest.h>

#include <string_view>

#include "base/AsciiCase.h"

namespace {

using namespace std::string_view_literals;

// Only A-Z fold; bytes above 0x7F (UTF-8, code pages) stay as they are,
// whatever the process locale.
TEST(AsciiCaseTest, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(AsciiLower("AZaz09@[`{"), "azaz09@[`{");
  EXPECT_EQ(AsciiLower("\xC3\x89T\xC9"sv), "\xC3\x89t\xC9");
  EXPECT_EQ(AsciiUpper("azAZ09@[`{\xC3\xA9"sv), "AZAZ09@[`{\xC3\xA9");
  EXPECT_TRUE(EqualsIgnoringAsciiCase("Location", "LOCATION"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC3\xA9", "\xC3\x89"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("ab", "abc"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("@", "`"));
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("/ME waves", "/me "));
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("abc", ""));
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("/m", "/me "));
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("\\me ", "/me "));
}

TEST(AsciiCaseTest, CompareOrdersFoldedBytesUnsigned) {
  struct Case {
    std::string_view a, b;
    int expected;
  } const cases[] = {
      {"abc", "ABC", 0},
      {"", "", 0},
      {"a", "B", -1},
      {"Z", "a", 1},
      {"ab", "ABC", -1},   // a prefix first
      {"_", "a", -1},      // '_' (0x5F) before letters once folded
      {"\xE9", "z", 1},    // high bytes after ASCII, not before
      {"\x7F", "\x80", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareIgnoringAsciiCase(c.a, c.b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(CompareIgnoringAsciiCase(c.b, c.a), -c.expected) << c.b << " / " << c.a;
  }
}

}  // namespace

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
      // Longer than a word: the difference before, on and after 8-byte edges,
      // a case-only difference inside an otherwise equal word, and a prefix.
      {"Bench server 1234 | all maps", "Bench server 1234 | all maps", 0},
      {"Bench server 1234 | all maps", "BENCH SERVER 1234 | ALL MAPS", 0},
      {"Bench sErver 1", "Bench server 2", -1},
      {"abcdefgX", "abcdefgy", -1},
      {"abcdefghI", "abcdefghj", -1},
      {"abcdefghijklmnoP", "abcdefghijklmnoq", -1},
      {"abcdefghijklmnop\xE9", "abcdefghijklmnopz", 1},
      {"abcdefgh_", "abcdefghA", -1},
      {"abcdefghijklmnop", "ABCDEFGHIJKLMNOPQ", -1},
      {"Server 10 of the long names", "Server 9 of the long names", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareIgnoringAsciiCase(c.a, c.b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(CompareIgnoringAsciiCase(c.b, c.a), -c.expected) << c.b << " / " << c.a;
  }
}

static_assert(CompareIgnoringAsciiCase("Bench server 10", "BENCH SERVER 9") == -1);
static_assert(CompareIgnoringAsciiCase("abcdefghijklmnop", "ABCDEFGHIJKLMNOP") == 0);

}  // namespace

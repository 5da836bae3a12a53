// Formatting tags to mIRC codes and the outside-text rule.
#include <gtest/gtest.h>

#include "core/ServerRecord.h"
#include "rcon/IrcMarkup.h"

namespace {

struct MarkupCase {
  const char* in;
  bool plain;
  std::string out;
};

TEST(IrcMarkup, ConvertsTagsToMircCodes) {
  const MarkupCase cases[] = {
      {"<COLOR=4>x", false, "\x03" "04x"},
      {"<COLOR=4,1>x", false, "\x03" "04,01x"},
      {"<COLOR=12,0>x", false, "\x03" "12,00x"},
      {"<COLOR=>x", false, "\x03" "01x"},
      {"<COLOR=4,>x", false, "\x03" "04,01x"},
      {"<COLOR>x", false, "\x03" "00x"},
      {"<COLOR=4x", false, "<COLOR=4x"},  // no closing bracket: stays
      {"<COLOR=4>a<COLOR=4>b", false, "\x03" "04a\x03" "04b"},
      {"<COLOR=4>a<COLOR=4,1>b<COLOR>c", true, "abc"},
      {"<PINK>p<GREEN>g<DBLUE>d", false, "\x03" "13p\x03" "03g\x03" "11d"},
      {"<BOLD>b<B>b<DEFCOLOR><P><U><UNDERLINE><R><REVERSE>", false, "\x02" "b\x02" "b\x0F\x0F\x1F\x1F\x16\x16"},
      {"<BOLD>x<B>y<P><U><R><RED>", true, "x<B>y<P><U><R>"},
  };
  for (const MarkupCase& c : cases) EXPECT_EQ(ConvertMarkupToMirc(c.in, c.plain), c.out) << c.in;
}

TEST(IrcMarkup, WidthTagCountsProducedCodesAndIsCapped) {
  // "\x03" "04" is three visible characters once converted.
  EXPECT_EQ(ConvertMarkupToMirc("<SPACE_EXTEND=10><RED>ab", false), "\x03" "04ab     ");
  EXPECT_EQ(ConvertMarkupToMirc("<SPACE_EXTEND=3>abcdef<SPACE_EXTEND=3>", false), "abc");
  EXPECT_EQ(ConvertMarkupToMirc("<SPACE_EXTEND=2000000000>x", false).size(), size_t{kMaxSpaceExtend});
  EXPECT_EQ(ConvertMarkupToMirc("<SPACE_EXTEND=99999999999999999999>x", false).size(), size_t{kMaxSpaceExtend});
  EXPECT_EQ(ConvertMarkupToMirc("<SPACE_EXTEND=0>x", false), "");
}

TEST(IrcMarkup, ServerTagsNeedAServerAndCannotFormTags) {
  EXPECT_EQ(ConvertMarkupToMirc("<MAIN_MAP>", false), "<MAIN_MAP>");
  ServerRecord s;
  s.addressText = "127.0.0.1";
  s.port = 27015;
  s.players = 3;
  s.maxPlayers = 16;
  s.info.map = "de_dust";
  s.info.hostName = "<BOLD>x<SPACE_EXTEND=900>";
  s.info.description = "Counter-Strike";
  s.addonSummary = "PB";
  std::string out = FinishIrcLine(ConvertMarkupToMirc(
      "<MAIN_GAMEDES>|<MAIN_IPPORT>|<MAIN_MAP>|<MAIN_SERVERNAME>|<MAIN_PLAYERCOUNT_INFO>|<MAIN_ANTICHEATS>", false, &s));
  EXPECT_EQ(out, "Counter-Strike|orv://127.0.0.1:27015|de_dust|<BOLD>x<SPACE_EXTEND=900>|3/16|PB");
}

struct OutsideCase {
  const char* format;  // "@" marks where the outside text goes
  const char* outside;
  std::string line;
};

TEST(IrcMarkup, OutsideTextCannotStartOrChainCommands) {
  const OutsideCase cases[] = {
      {"@", "/quit", "\x0F/quit"},
      {"  @", "/quit", "  \x0F/quit"},
      {"<BOLD>@", "/quit", "\x0F/quit"},  // plain: the tag goes, the text would lead
      {"/me @", "hi | /quit", "/me hi \xA6 /quit"},
      {"/me @", "hi|/quit", "/me hi\xA6/quit"},
      {"//echo @", "$decode(x) %v", "//echo $\x02\x02" "decode(x) %\x02\x02v"},
      {"/me @", "$me 50%", "/me $me 50%"},
      {"@", "a\r\nb\x01" "c", "abc"},
      {"<RED>@", "<PLAYER(0,0)><BOLD>", "<PLAYER(0,0)><BOLD>"},
  };
  for (const OutsideCase& c : cases) {
    std::string format = c.format;
    size_t at = format.find('@');
    std::string text = format.substr(0, at) + IrcOutsideText(c.outside) + format.substr(at + 1);
    bool plain = std::string(c.format).find("<BOLD>") != std::string::npos ||
                 std::string(c.format).find("<RED>") != std::string::npos;
    EXPECT_EQ(FinishIrcLine(ConvertMarkupToMirc(text, plain)), c.line) << c.format << " / " << c.outside;
  }
  std::string withNul("a\0b", 3);
  EXPECT_EQ(FinishIrcLine(IrcOutsideText(withNul)), "ab");
}

}  // namespace

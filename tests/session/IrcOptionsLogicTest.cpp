// The "IRC" options page without its window: kinds keep their own texts and
// switches, OK writes only the page's bits of "IRC_flags", and the channel
// lists are stored in the form the list test searches.
#include <gtest/gtest.h>

#include "core/SettingsRecord.h"
#include "session/IrcOptionsLogic.h"
#include "support/ScriptedResolver.h"

namespace {

class IrcOptionsLogicTest : public ::testing::Test {
 protected:
  ScriptedResolver resolver;
  CSettingsRecord s{&resolver};
};

TEST_F(IrcOptionsLogicTest, EachKindKeepsItsTextsAndSwitches) {
  s.m_IRC_flags = 0;
  CIrcOptionsLogic page(s);
  page.Init();
  ASSERT_EQ(page.Kind(), 0);

  struct Edit {
    const char *away, *before, *after;
    bool awayOn, beforeOn, afterOn;
    int bits;  // what the kind's switches make of "IRC_flags"
  } edits[3] = {
      {"  away 0 ", "/me before 0\r\n", "\tafter 0", true, false, false, 0x10},
      {"away 1", "line 1\r\nline 2\r\n\r\n", " after 1", false, true, true, 0x100 | 0x200},
      {"away 2\r\n", "before 2", "after 2 ", true, true, false, 0x400 | 0x800},
  };
  const char* trimmed[3][3] = {{"away 0", "/me before 0", "after 0"},
                               {"away 1", "line 1\r\nline 2", "after 1"},
                               {"away 2", "before 2", "after 2"}};
  for (int k = 0; k < 3; ++k) {
    page.SwitchKind(k);
    ASSERT_EQ(page.Kind(), k);
    page.away = edits[k].away;
    page.before = edits[k].before;
    page.after = edits[k].after;
    page.awayOn = edits[k].awayOn;
    page.beforeOn = edits[k].beforeOn;
    page.afterOn = edits[k].afterOn;
  }
  // Back and forth: every kind shows what was typed for it, trimmed.
  for (int k : {1, 0, 2, 1}) {
    page.SwitchKind(k);
    EXPECT_EQ(page.away, trimmed[k][0]) << k;
    EXPECT_EQ(page.before, trimmed[k][1]) << k;
    EXPECT_EQ(page.after, trimmed[k][2]) << k;
    EXPECT_EQ(page.awayOn, edits[k].awayOn) << k;
    EXPECT_EQ(page.beforeOn, edits[k].beforeOn) << k;
    EXPECT_EQ(page.afterOn, edits[k].afterOn) << k;
  }
  // An edit of the kind shown at OK is stored too, trimmed.
  page.after = " changed 1 ";
  page.afterOn = false;
  ASSERT_EQ(page.Apply(), 1);
  EXPECT_EQ(s.m_IRC_awayMsg0, "away 0");
  EXPECT_EQ(s.m_IRC_beforeMsg1, "line 1\r\nline 2");
  EXPECT_EQ(s.m_IRC_afterMsg1, "changed 1");
  EXPECT_EQ(s.m_IRC_awayMsg2, "away 2");
  EXPECT_EQ(s.m_IRC_afterMsg2, "after 2");
  EXPECT_EQ(s.m_IRC_flags, 0x10 | 0x100 | 0x400 | 0x800);
}

TEST_F(IrcOptionsLogicTest, ApplyWritesBitsFourToFifteen) {
  struct Case {
    int before;
    bool support, minimize, quit;
    int after;
  } cases[] = {
      // Support off is bit 13; minimise wins over quit; other bits stay.
      {0x20000 | 0x7, true, false, false, 0x20000 | 0x7},
      {0, false, false, false, 0x2000},
      {0x2000 | 0x8000, true, true, false, 0x4000},
      {0x4000, true, false, true, 0x8000},
      {0x4000 | 0x8000, true, true, true, 0x4000},
      {-1, true, false, false, ~(0x2000 | 0x4000 | 0x8000)},
  };
  for (const Case& c : cases) {
    s.m_IRC_flags = c.before;
    CIrcOptionsLogic page(s);
    page.Init();
    page.support = c.support;
    page.minimize = c.minimize;
    page.quit = c.quit;
    ASSERT_EQ(page.Apply(), 1);
    EXPECT_EQ(s.m_IRC_flags, c.after) << std::hex << c.before;
  }
}

TEST_F(IrcOptionsLogicTest, ReadsTheSwitchesAndKeepsTheScriptsPagesBit) {
  // Both minimise and quit stored: only minimise is shown.
  s.m_IRC_flags = 0x2000 | 0x4000 | 0x8000 | 0x20 | 0x40;
  CIrcOptionsLogic page(s);
  page.Init();
  EXPECT_FALSE(page.support);
  EXPECT_TRUE(page.minimize);
  EXPECT_FALSE(page.quit);
  EXPECT_FALSE(page.awayOn);
  EXPECT_TRUE(page.beforeOn);
  EXPECT_TRUE(page.afterOn);

  page.quit = true;
  page.QuitClicked();
  EXPECT_FALSE(page.minimize);
  page.minimize = true;
  page.MinimizeClicked();
  EXPECT_FALSE(page.quit);

  // The scripts page sets its bit after this page was read (its Test runs
  // between): this page's OK leaves that bit alone.
  s.m_IRC_flags |= 0x20000;
  page.Apply();
  EXPECT_EQ(s.m_IRC_flags, 0x2000 | 0x4000 | 0x20 | 0x40 | 0x20000);
}

TEST_F(IrcOptionsLogicTest, ChannelListsAreStoredCommaTerminatedWithoutBlanks) {
  const char* cases[][2] = {{"#a, #b", "#a,#b,"},      {"  #chan1,#chan2,  ", "#chan1,#chan2,"},
                            {"", ""},                  {"   ", ""},
                            {"#one", "#one,"},         {"# a , #b ,", "#a,#b,"},
                            {"\t#x,\t#y\r\n", "#x,#y,"}};
  for (const auto& c : cases) EXPECT_EQ(CIrcOptionsLogic::NormaliseChannelList(c[0]), c[1]) << c[0];

  CIrcOptionsLogic page(s);
  page.Init();
  page.whitelistOn = true;
  page.whitelist = "#clan, #war";
  page.blacklist = "#help, #orv";
  page.Apply();
  EXPECT_EQ(s.m_IRC_whitelist_enable, 1);
  EXPECT_EQ(s.m_IRC_channel_whitelist, "#clan,#war,");
  EXPECT_EQ(s.m_IRC_channel_blacklist, "#help,#orv,");
}

TEST_F(IrcOptionsLogicTest, NeverShownStoresNothing) {
  s.m_IRC_flags = 0x1234;
  s.m_IRC_channel_whitelist = "#a, #b";
  s.m_IRC_awayMsg0 = "  keep  ";
  CIrcOptionsLogic page(s);
  EXPECT_EQ(page.Apply(), 1);
  EXPECT_EQ(s.m_IRC_flags, 0x1234);
  EXPECT_EQ(s.m_IRC_channel_whitelist, "#a, #b");
  EXPECT_EQ(s.m_IRC_awayMsg0, "  keep  ");
}

TEST_F(IrcOptionsLogicTest, EnablingRules) {
  CIrcOptionsLogic page(s);
  page.Init();
  struct Case {
    bool support, awayOn, beforeOn, afterOn, whitelistOn;
    IrcPageEnabled e;
  } cases[] = {
      {true, true, false, true, false, {true, true, false, true, false, true}},
      {true, false, true, false, true, {true, false, true, false, true, false}},
      {false, true, true, true, true, {false, false, false, false, true, false}},
  };
  for (const Case& c : cases) {
    page.support = c.support;
    page.awayOn = c.awayOn;
    page.beforeOn = c.beforeOn;
    page.afterOn = c.afterOn;
    page.whitelistOn = c.whitelistOn;
    const IrcPageEnabled e = page.Rules();
    EXPECT_EQ(e.kinds, c.e.kinds);
    EXPECT_EQ(e.away, c.e.away);
    EXPECT_EQ(e.before, c.e.before);
    EXPECT_EQ(e.after, c.e.after);
    EXPECT_EQ(e.whitelist, c.e.whitelist);
    EXPECT_EQ(e.blacklist, c.e.blacklist);
  }
}

TEST_F(IrcOptionsLogicTest, DefaultTextsFollowTheKind) {
  EXPECT_EQ(CIrcOptionsLogic::DefaultTexts(1).before,
            "/ame is playing %GAME on <BOLD>%NAME<BOLD> (%IPPORT) (Password required!) with <BOLD>#ORV<BOLD>");
  EXPECT_EQ(CIrcOptionsLogic::DefaultTexts(2).away,
            "Playing %GAME on <BOLD>%NAME<BOLD> (%IPPORT) (Password: %PASSWORD) with <BOLD>#ORV<BOLD>");
  EXPECT_EQ(CIrcOptionsLogic::DefaultTexts(0).after,
            "/ame returned from playing %GAME on <BOLD>%NAME<BOLD> (%IPPORT) with <BOLD>#ORV<BOLD>");
  // The same texts a fresh record starts with.
  const std::string* stored[3][3] = {{&s.m_IRC_awayMsg0, &s.m_IRC_beforeMsg0, &s.m_IRC_afterMsg0},
                                     {&s.m_IRC_awayMsg1, &s.m_IRC_beforeMsg1, &s.m_IRC_afterMsg1},
                                     {&s.m_IRC_awayMsg2, &s.m_IRC_beforeMsg2, &s.m_IRC_afterMsg2}};
  for (int k = 0; k < 3; ++k) {
    const IrcDefaultTexts d = CIrcOptionsLogic::DefaultTexts(k);
    EXPECT_EQ(d.away, *stored[k][0]) << k;
    EXPECT_EQ(d.before, *stored[k][1]) << k;
    EXPECT_EQ(d.after, *stored[k][2]) << k;
  }
  CIrcOptionsLogic page(s);
  page.Init();
  page.SwitchKind(2);
  EXPECT_EQ(page.Defaults().before, CIrcOptionsLogic::DefaultTexts(2).before);
}

}  // namespace

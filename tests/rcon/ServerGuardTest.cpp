#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "rcon/RconSocket.h"
#include "rcon/RconTestSupport.h"
#include "rcon/ServerGuard.h"
#include "support/ScriptedPrompt.h"

namespace {
const std::string kSep = "\"\\\"";
const std::string kDefaultText = "1" + kSep + "admin" + kSep + "Exclamation" + kSep + "say yes" + kSep + "1" + kSep +
                                 "cheater" + kSep + "Default" + kSep + "say who?" + kSep + "1" + kSep + "kick" + kSep +
                                 "Default" + kSep + "" + kSep + "1" + kSep + "tk" + kSep + "Default" + kSep + "       ";

struct RecordingSounds : GuardSoundPlayer {
  std::vector<std::string> played;
  void PlaySound(std::string_view name) override { played.emplace_back(name); }
};
struct RecordingSender : GuardCommandSender {
  std::vector<std::string> sent;
  void SendGuardCommand(const std::string& command) override { sent.push_back(command); }
};

struct GuardFixture : ::testing::Test {
  CSettingsRecord settings;
  RecordingSounds sounds;
  RecordingSender sender;
  void SetUp() override {
    Use(kDefaultText);
    settings.m_rcon_flags = 1;
  }
  void Use(const std::string& text) {
    FreeGuardRules(settings.m_guardRules);
    settings.m_guardRules = ParseGuardRules(text);
  }
  void Check(std::string_view chat) {
    sounds.played.clear();
    sender.sent.clear();
    CheckServerGuard(chat, &settings, sounds, &sender);
  }
};

std::vector<GuardRule> Rules(const GuardRule* head) {
  std::vector<GuardRule> out;
  for (; head; head = head->next) out.push_back(GuardRule{head->enabled, head->word, head->message, head->command});
  return out;
}
}  // namespace

TEST(ServerGuardText, DefaultTextParsesIntoFourRulesAndSerialisesBackUnchanged) {
  // The built-in default of the settings is the same text.
  CSettingsRecord fresh;
  EXPECT_EQ(fresh.m_rcon_messagesGuard, kDefaultText);
  GuardRule* head = ParseGuardRules(kDefaultText);
  const std::vector<GuardRule> rules = Rules(head);
  ASSERT_EQ(rules.size(), 4u);
  const char* expected[4][3] = {{"admin", "Exclamation", "say yes"},
                                {"cheater", "Default", "say who?"},
                                {"kick", "Default", ""},
                                {"tk", "Default", "       "}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rules[i].enabled, 1);
    EXPECT_EQ(rules[i].word, expected[i][0]);
    EXPECT_EQ(rules[i].message, expected[i][1]);
    EXPECT_EQ(rules[i].command, expected[i][2]);
  }
  EXPECT_EQ(SerializeGuardRules(head), kDefaultText);
  FreeGuardRules(head);
  EXPECT_EQ(ParseGuardRules(""), nullptr);
  EXPECT_EQ(SerializeGuardRules(nullptr), "");
  FreeGuardRules(nullptr);
}

TEST(ServerGuardText, MalformedTextKeepsWhatCanBeRead) {
  struct Case {
    std::string text;
    std::vector<std::vector<std::string>> rules;  // enabled, word, message, command
  } cases[] = {
      {"no separator", {{"0", "", "", ""}}},
      {"1" + kSep + "word", {{"0", "", "", ""}}},
      {"1" + kSep + "word" + kSep + "Hand", {{"0", "", "", ""}}},
      {"0" + kSep + "w" + kSep + "Hand" + kSep + "cmd", {{"0", "w", "Hand", "cmd"}}},
      {"x" + kSep + "w" + kSep + "Hand" + kSep + "", {{"0", "w", "Hand", ""}}},
      // A trailing separator starts a further, empty rule.
      {"1" + kSep + "w" + kSep + "" + kSep + "c" + kSep, {{"1", "w", "", "c"}, {"0", "", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GuardRule* head = ParseGuardRules(c.text);
    const std::vector<GuardRule> rules = Rules(head);
    ASSERT_EQ(rules.size(), c.rules.size());
    for (size_t i = 0; i < rules.size(); ++i) {
      EXPECT_EQ(std::to_string(rules[i].enabled), c.rules[i][0]);
      EXPECT_EQ(rules[i].word, c.rules[i][1]);
      EXPECT_EQ(rules[i].message, c.rules[i][2]);
      EXPECT_EQ(rules[i].command, c.rules[i][3]);
    }
    FreeGuardRules(head);
  }
}

TEST(ServerGuardText, SettingsLoadBuildsTheLiveListThroughTheHooks) {
  CSettingsRecord settings;
  settings.Load();  // scratch home: no file, the defaults stay
  EXPECT_EQ(Rules(settings.m_guardRules).size(), 4u);
}

TEST(ServerGuardText, FieldsThatWouldBreakTheStoredListAreRefused) {
  struct Case {
    std::string word, command;
    bool ok;
  } cases[] = {
      {"admin", "say yes", true},
      {"a\"b", "say \"x\" \\y", true},  // a lone quote or backslash is fine
      {"", "say", false},
      {"ad" + kSep + "min", "", false},
      {"admin", "say " + kSep, false},
      {"admin\"\\", "", false},  // would join the following separator
      {"admin", "say\"\\", false},
      {"line\nbreak", "", false},
      {"admin", "say\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + " / " + c.command);
    EXPECT_EQ(GuardRuleFieldError(c.word, c.command).empty(), c.ok);
    if (!c.ok) continue;
    // What passes survives the round trip next to another rule.
    GuardRule second{1, "w2", "Hand", "c2"};
    GuardRule first{1, c.word, "Default", c.command, &second};
    GuardRule* back = ParseGuardRules(SerializeGuardRules(&first));
    const std::vector<GuardRule> rules = Rules(back);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].word, c.word);
    EXPECT_EQ(rules[0].command, c.command);
    EXPECT_EQ(rules[1].word, "w2");
    FreeGuardRules(back);
  }
}

TEST(ServerGuardText, ListOverTheStoredRoomIsRefusedWithAMessage) {
  const size_t overhead = 1 + 3 * kSep.size() + std::string("Default").size();
  GuardRule rule{1, "w", "Default", std::string(kGuardTextMax - overhead - 1, 'c')};
  ASSERT_EQ(SerializeGuardRules(&rule).size(), kGuardTextMax);
  EXPECT_EQ(GuardListError(&rule), "");
  rule.command += 'c';
  const std::string error = GuardListError(&rule);
  EXPECT_NE(error.find("4096"), std::string::npos);
  EXPECT_NE(error.find("4095"), std::string::npos);
}

TEST_F(GuardFixture, MatchingRulesActInListOrder) {
  struct Case {
    std::string chat;
    std::vector<std::string> sounds, commands;
  } cases[] = {
      {"where is the ADMIN here", {"Exclamation"}, {"say yes"}},
      {"say_team ADMIN here", {"Exclamation"}, {"say yes"}},  // team chat too
      // The command word is cut off before the search.
      {"admin_kick someone", {}, {}},
      {"admin_slap admin", {"Exclamation"}, {"say yes"}},
      {"cm_sayadmin hi", {}, {}},
      {"say cheater admin", {"Exclamation", "Default"}, {"say yes", "say who?"}},
      {"atk", {"Default"}, {"       "}},  // seven blanks still go out
      {"nothing to see", {}, {}},
      // Bytes above 127 stay as they are and never match a lower-cased letter.
      {"\xC4\x44MIN \xC3\x9C", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chat);
    Check(c.chat);
    EXPECT_EQ(sounds.played, c.sounds);
    EXPECT_EQ(sender.sent, c.commands);
  }
}

TEST_F(GuardFixture, RuleWordsAndSoundNames) {
  // The word is lower-cased too; disabled rules and unknown sound names stay quiet.
  Use("1" + kSep + "\xC9T\xC9" + kSep + "Question" + kSep + "" + kSep + "0" + kSep + "x" + kSep + "Hand" + kSep +
      "say x" + kSep + "1" + kSep + "y" + kSep + "hand" + kSep + "say y" + kSep + "1" + kSep + "z" + kSep + "Asterix" +
      kSep + "");
  Check("\xC9t\xC9 x y z");
  EXPECT_EQ(sounds.played, (std::vector<std::string>{"Question", "Asterix"}));
  EXPECT_EQ(sender.sent, (std::vector<std::string>{"say y"}));
}

TEST_F(GuardFixture, NothingHappensWhenOffReplayingOrWithoutRules) {
  struct Case {
    int flags, replay;
    bool rules;
  } cases[] = {{0, 0, true}, {2, 0, true}, {1, 1, true}, {1, 0, false}};
  for (const Case& c : cases) {
    settings.m_rcon_flags = c.flags;
    settings.m_logReplayRunning = c.replay;
    Use(c.rules ? kDefaultText : "");
    Check("admin");
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(sender.sent.empty());
  }
  CheckServerGuard("admin", nullptr, sounds, &sender);
  EXPECT_TRUE(sounds.played.empty());
}

TEST(ServerGuardSocket, CommandLeavesAsAnRconDatagram) {
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  RecordingConsole console;
  DatagramSocket peer;
  ASSERT_TRUE(peer.Open(0, PackIPv4(127, 0, 0, 1)));
  CRconSocket socket(RconSocketServices{loop, clock, prompt, nullptr, PackIPv4(127, 0, 0, 1)});
  socket.echo = &console;
  socket.peerAddress = "127.0.0.1";
  socket.peerPort = peer.LocalPort();
  socket.challenge = "1234";
  socket.password = "pw";
  RconSocketGuardSender sender(socket);
  sender.SendGuardCommand("       ");
  char buf[2048];
  Endpoint from;
  long n = -1;
  loop.RunUntil([&] { return (n = peer.RecvFrom(buf, sizeof buf, from)) > 0; }, 3000);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "\xFF\xFF\xFF\xFFrcon 1234 \"pw\"        \n\n");
  ASSERT_EQ(console.lines.size(), 1u);
}

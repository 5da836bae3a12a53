// The join and leave texts for the IRC clients, checked line by line as a
// fake mIRC and a fake Trillian receive them, and the status test's flow.
#include "session/IrcScript.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "BuildPaths.h"
#include "core/ServerRecord.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/DesktopMessaging.h"
#include "platform/IrcClientDriver.h"
#include "platform/MprisPlayers.h"
#include "support/FakeDesktopMessaging.h"
#include "support/RunTool.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"

namespace {

using Lines = std::vector<std::string>;
const std::string kBar = "\xA7" "124\xA7";
const std::string kReplaceTail = ",\xA7" "124\xA7,$chr(124),\xA7" "d,$chr(36),\xA7" "p,$chr(37),\xA7" "s,$chr(167))";

ServerRecord Server(const std::string& host, char mark = ' ', uint8_t publicPassword = 0) {
  ServerRecord r;
  r.addressText = "127.0.0.1";
  r.port = 27015;
  r.info.hostName = host;
  r.info.map = "de_dust2";
  r.info.description = "Counter-Strike";
  r.info.gameDir = "cstrike";
  r.joinPassword = "pw";
  r.passwordMark = mark;
  r.publicPassword = publicPassword;
  r.players = 5;
  r.maxPlayers = 16;
  r.addonSummary = "HLGuard";
  return r;
}

// What a channel or the status bar finally shows of an expanded template.
std::string Shown(const std::string& text, const ServerRecord* r, const IrcProgramValues* program = nullptr) {
  return FinishIrcScriptLine(ExpandPlaceholders(text, r, true, program));
}

TEST(IrcPlaceholders, EveryPlaceholderOnceLongestNameFirst) {
  const ServerRecord pub = Server("Clan server", 'p', 1);
  const IrcProgramValues program{"ORV 1.0", "! $+ $me"};
  const std::pair<const char*, const char*> cases[] = {
      {"%NAME|%GAMEDIR|%GAME|%MAP|%ANTICHEATS", "Clan server|cstrike|Counter-Strike|de_dust2|HLGuard"},
      {"%IPPORT_WOORV %IPPORT %IP", "127.0.0.1:27015 orv://pw@127.0.0.1:27015 127.0.0.1"},
      {"%PLAYERS %PPASSWORD %PASSWORD", "5/16 (password: pw) pw"},
      {"%TRIGGER_QUERIES_GES %TRIGGER_QUERIES %TRIGGER_TIME",
       "\xA7ORV.Trigger.Querries.ges\xA7 \xA7ORV.Trigger.Querries.akt\xA7 \xA7ORV.Trigger.Awaytime\xA7"},
      {"%ORV_VERSION %TRIGGER_NAME 100%", "ORV 1.0 ! $+ $me 100%"},
      {"<BOLD>%NAME<BOLD><SPACE_EXTEND=14>", "Clan server   "},
  };
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(FinishIrcScriptLine(ExpandPlaceholders(text, &pub, true, &program)), shown) << text;
  EXPECT_EQ(FinishIrcScriptLine(ExpandPlaceholders("<BOLD>%MAP", &pub, false)), "\x02" "de_dust2");

  // Without a record the server's placeholders stay; without the program its own.
  EXPECT_EQ(Shown("%NAME %IPPORT %ORV_VERSION %TRIGGER_TIME", nullptr),
            "%NAME %IPPORT %ORV_VERSION \xA7ORV.Trigger.Awaytime\xA7");

  // "%PPASSWORD" and "%IPPORT" by what the server says of its password.
  struct Case {
    char mark;
    uint8_t pub;
    const char* password;
    const char* shown;
  };
  const Case passwords[] = {
      {'p', 1, "pw", "(password: pw) orv://pw@127.0.0.1:27015"},
      {'p', 1, "", "(password required) orv://127.0.0.1:27015"},
      {'p', 0, "pw", "(password required) orv://127.0.0.1:27015"},
      {' ', 1, "pw", " orv://127.0.0.1:27015"},
      {' ', 0, "pw", " orv://127.0.0.1:27015"},
  };
  for (const Case& c : passwords) {
    ServerRecord r = Server("x", c.mark, c.pub);
    r.joinPassword = c.password;
    EXPECT_EQ(Shown("%PPASSWORD %IPPORT", &r), c.shown) << c.mark << int(c.pub) << c.password;
  }
}

TEST(IrcPlaceholders, ServerValuesStayValues) {
  ServerRecord r = Server("%PASSWORD <RED>evil</RED> <SPACE_EXTEND=2000000000>\r\n/quit", 'p', 0);
  r.joinPassword = "secret";
  const std::string shown = Shown("%NAME", &r);
  EXPECT_EQ(shown, "%PASSWORD <RED>evil</RED> <SPACE_EXTEND=2000000000>/quit");
  EXPECT_EQ(shown.find("secret"), std::string::npos);
  // The template's own width tag is capped, whatever the server says.
  r.info.hostName = "2000000000";
  EXPECT_EQ(Shown("a<SPACE_EXTEND=%NAME>", &r).size(), 512u);
  // A value that would start a line is never a command.
  r.info.hostName = "/quit";
  EXPECT_EQ(Shown("%NAME now", &r), "\x0F/quit now");
  // In evaluated lines a server's "|", "$" and "%" go in as codes.
  r.info.hostName = "a|$me%x";
  EXPECT_EQ(FinishIrcScriptLine(ExpandPlaceholders("//echo %NAME | $me", &r, false)),
            "//echo a" + kBar + "\xA7" "dme\xA7" "px | $me");
  EXPECT_EQ(Shown("say %NAME", &r), "say a\xA6$me%x");
}

class IrcScript : public ::testing::Test {
 protected:
  IrcScript() {
    g_ircJoinedServer.reset();
    s.m_IRC_flags = 0x10 | 0x20 | 0x40;  // away, before, after for public servers
    s.m_IRC_awayMsg0 = "Playing %GAME on <BOLD>%NAME<BOLD> (%IPPORT)";
    s.m_IRC_beforeMsg0 = "/ame is playing %GAME on %NAME\nsee you | bye\n/join #orv";
    s.m_IRC_afterMsg0 = "/amsg back from %MAP";
    s.m_IRC_channel_blacklist = "#help,#orv,";
    s.m_IRC_skript_logtype = 2;
    WriteSettingString("IRC_Skript_triggerresponse", "Hi %TRIGGER_QUERIES\\n%NAME (%IPPORT)\\n  \\n");
    WriteSettingString("IRC_Skript_triggername", "! $+ $me");

    main = desk.AddTopLevel("mIRC", "mIRC - [Status]");
    status = desk.AddChild(main, "mIRC_Status", "Status: me on irc");
    clan = desk.AddChild(main, "channel", "#clan [+nt] topic");
    help = desk.AddChild(main, "mIRC_Channel", "#help [+nt] ask here");
    desk.identifierValues["$script(orv-nick.mrc)"] = "orv-nick.mrc";
  }
  ~IrcScript() override { g_ircJoinedServer.reset(); }

  TempDir dir;
  ScopedSettingsFolder folder{dir.Path()};
  ScriptedResolver resolver;
  CSettingsRecord s{&resolver};
  FakeDesktopMessaging desk;
  WindowId main = 0, status = 0, clan = 0, help = 0;
};

TEST_F(IrcScript, JoinAndLeaveReachTheChannelsAndTheStatusWindow) {
  const WindowId trillian = desk.AddTrillianChannel("#clan - Trillian");
  const ServerRecord server = Server("Clan | server");
  EXPECT_EQ(BuildIrcScript(s, desk, "ORV 1.0", kIrcJoin, &server), 2);
  EXPECT_EQ(desk.Commands(clan), (Lines{"/describe #clan is playing Counter-Strike on Clan \xA6 server",
                                         "/msg #clan see you | bye"}));
  EXPECT_TRUE(desk.Commands(help).empty());
  // The nick script is loaded: commands and script block, no away line.
  const std::string replace = "$replace(";
  EXPECT_EQ(desk.Commands(status),
            (Lines{
                "/join #orv",
                "//set %ORVversion ORV 1.0",
                "//set %ORV.awaymessage Playing Counter-Strike on \x02" "Clan " + kBar + " server\x02 (orv://127.0.0.1:27015)",
                "//set %ORV.awaymessage " + replace + "%ORV.awaymessage" + kReplaceTail,
                "//set %ORV.skripts.nicktrigger.echo 2",
                "//set %ORV.TRIGGER.SERVERNAME Clan " + kBar + " server",
                "//set %ORV.TRIGGER.SERVERNAME " + replace + "%ORV.TRIGGER.SERVERNAME" + kReplaceTail,
                "//set %ORV.TRIGGER.SERVERIPPORT orv://127.0.0.1:27015",
                "//set %ORV.TRIGGER.SERVERIPPORT " + replace + "%ORV.TRIGGER.SERVERIPPORT" + kReplaceTail,
                "//set %ORV.TRIGGER.NAME ! $+ $me",
                "//set %ORV.TRIGGER.NAME " + replace + "%ORV.TRIGGER.NAME" + kReplaceTail,
                "//unset %ORV.changeto.Nick ",
                "//set %ORV.TRIGGER.ANSWER_0 Hi \xA7sORV.Trigger.Querries.akt\xA7s",
                "//set %ORV.TRIGGER.ANSWER_0 " + replace + "%ORV.TRIGGER.ANSWER_0" + kReplaceTail,
                "//set %ORV.TRIGGER.ANSWER_1 Clan " + kBar + " server (orv://127.0.0.1:27015)",
                "//set %ORV.TRIGGER.ANSWER_1 " + replace + "%ORV.TRIGGER.ANSWER_1" + kReplaceTail,
                "//set %ORV.TRIGGER.ANSWER.ANZ 1",
                "/orvconnect",
            }));
  EXPECT_EQ(desk.Typed(trillian), "/me is playing Counter-Strike on Clan \xA6 server\rsee you | bye\r");

  // The leave shows the joined server, even when the record is gone.
  desk.sent.clear();
  EXPECT_EQ(BuildIrcScript(s, desk, "ORV 1.0", kIrcLeave, nullptr), 2);
  EXPECT_EQ(desk.Commands(clan), (Lines{"/msg #clan back from de_dust2"}));
  EXPECT_EQ(desk.Commands(status),
            (Lines{"//set %ORVversion ORV 1.0", "//UNSET %ORV.TRIGGER.ANSWER_0", "//UNSET %ORV.TRIGGER.ANSWER_1",
                   "//UNSET %ORV.TRIGGER.ANSWER_2", "//UNSET %ORV.TRIGGER.ANSWER_3", "//UNSET %ORV.TRIGGER.ANSWER_4",
                   "//UNSET %ORV.TRIGGER.ANSWER.ANZ", "/orvdisconnect"}));
  EXPECT_EQ(g_ircJoinedServer, nullptr);
  EXPECT_EQ(BuildIrcScript(s, desk, "ORV 1.0", kIrcLeave, nullptr), kIrcNoServer);
}

TEST_F(IrcScript, WithoutTheNickScriptTheAwayLineGoesOut) {
  desk.identifierValues.clear();
  const ServerRecord server = Server("Clan");
  BuildIrcScript(s, desk, "ORV 1.0", kIrcJoin, &server);
  EXPECT_EQ(desk.Commands(status), (Lines{"/away Playing Counter-Strike on \x02" "Clan\x02 (orv://127.0.0.1:27015)",
                                          "/join #orv", "//set %ORVversion ORV 1.0"}));
  desk.sent.clear();
  BuildIrcScript(s, desk, "ORV 1.0", kIrcLeave, nullptr);
  EXPECT_EQ(desk.Commands(status), (Lines{"/away", "//set %ORVversion ORV 1.0"}));
}

TEST_F(IrcScript, AwayVariableStaysOneLineWhateverTheText) {
  const ServerRecord server = Server("Clan");
  for (const char* away : {"", "two\nlines"}) {
    s.m_IRC_awayMsg0 = away;
    IrcScriptTexts texts;
    ASSERT_EQ(PrepareIrcScript(s, "v", kIrcJoin, &server, texts), 1);
    const std::string first = texts.scriptBlock.substr(0, texts.scriptBlock.find('\n'));
    EXPECT_EQ(first, std::string("//set %ORV.awaymessage ") + (*away ? "two lines" : "")) << away;
    EXPECT_EQ(texts.awayCommand, *away ? "/away two lines\n" : "/away\n");
  }
}

TEST_F(IrcScript, CodesAndTheKindsBits) {
  const ServerRecord server = Server("Clan", 'p', 0);  // kind 1: none of its bits set
  EXPECT_EQ(BuildIrcScript(s, desk, "v", kIrcJoin, nullptr), kIrcNoServer);
  EXPECT_EQ(BuildIrcScript(s, desk, "v", kIrcLeave, nullptr), kIrcNoServer);
  // Nothing for the channel (which still counts), but the script block
  // still reaches the status window.
  EXPECT_EQ(BuildIrcScript(s, desk, "v", kIrcJoin, &server), 1);
  EXPECT_TRUE(desk.Commands(clan).empty());
  const Lines status1 = desk.Commands(status);
  ASSERT_FALSE(status1.empty());
  EXPECT_EQ(status1.back(), "/orvconnect");
  s.m_IRC_flags |= IrcFlag::kDisabled;
  EXPECT_EQ(BuildIrcScript(s, desk, "v", kIrcJoin, &server), kIrcSupportOff);
  EXPECT_EQ(BuildIrcScript(s, desk, "v", kIrcLeave, nullptr), kIrcSupportOff);
  ASSERT_NE(g_ircJoinedServer, nullptr);  // kept for the leave once IRC support is back
  EXPECT_EQ(IrcServerKindOf(Server("x", 'p', 1)), 2);
  EXPECT_EQ(IrcServerKindOf(Server("x", ' ', 1)), 0);
}

TEST_F(IrcScript, HostileServerTextsStayInsideTheirLine) {
  const char* hosts[] = {
      "a\r\n/run calc", "x | /run y", "x|/run y", "/quit", "$decode(x) %PASSWORD \"q\"", "<BOLD>|//run</BOLD>",
  };
  s.m_IRC_beforeMsg0 = "%NAME\n/me on %NAME\n//echo %NAME";
  s.m_IRC_awayMsg0 = "%NAME";
  for (const char* host : hosts) {
    desk.sent.clear();
    ServerRecord server = Server(host);
    server.joinPassword = "secret";
    BuildIrcScript(s, desk, "v", kIrcJoin, &server);
    const Lines channel = desk.Commands(clan);
    ASSERT_EQ(channel.size(), 2u) << host;
    EXPECT_EQ(channel[0].rfind("/msg #clan ", 0), 0u) << host;
    EXPECT_EQ(channel[1].rfind("/describe #clan on ", 0), 0u) << host;
    for (const FakeDesktopMessaging::Sent& m : desk.sent) {
      if (m.message != kMircCommand) continue;
      const std::string& line = m.block;
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << host;
      EXPECT_EQ(line.find("secret"), std::string::npos) << host;
      // The host's "|" never chains a command; its "/" never starts one.
      const size_t at = line.find(host[0] == '/' ? "quit" : "run");
      if (at != std::string::npos) {
        EXPECT_EQ(line.substr(0, at).find('|'), std::string::npos) << line;
      }
      EXPECT_NE(line.rfind("/quit", 0), 0u) << line;
      EXPECT_NE(line.rfind("/run", 0), 0u) << line;
      // Evaluated lines hold no "$" or "%" of the host's.
      if (line.rfind("//echo", 0) == 0) {
        EXPECT_EQ(line.find_first_of("$|"), std::string::npos) << line;
      }
    }
  }
}

TEST_F(IrcScript, LongLinesAreSkippedAndTheMaskReportsTheScripts) {
  const ServerRecord server = Server(std::string(5000, 'x'));
  BuildIrcScript(s, desk, "v", kIrcJoin, &server);
  for (const std::string& line : desk.Commands(clan)) EXPECT_LT(line.size(), DesktopMessaging::kMircBlockSize);
  EXPECT_EQ(desk.Commands(clan), (Lines{"/msg #clan see you | bye"}));

  desk.identifierValues["$script(orv-irc.mrc)"] = "orv-irc.mrc";
  desk.sent.clear();
  EXPECT_EQ(MircScriptStatus(desk, "/load -rs \"x\"\n"), 6);
  EXPECT_EQ(desk.Commands(status), (Lines{"/load -rs \"x\""}));
  FakeDesktopMessaging empty;
  EXPECT_EQ(MircScriptStatus(empty, ""), 1);
}

// --- the status test --------------------------------------------------------

class IrcTestFlow : public IrcScript {
 protected:
  ScriptedPrompt prompt;
  std::optional<int> chosen = 0;
  std::string description;
  std::optional<ServerRecord> selected;
  std::vector<std::string> messengerCalls;
  int messengerResult = 1;

  IrcTestSeams Seams(DesktopMessaging& d) {
    return {s,
            prompt,
            [this](const std::string& text, int type) {
              description = text;
              return chosen ? std::optional<int>(*chosen) : std::nullopt;
            },
            [this] { return selected; },
            [this, &d](int mode, const ServerRecord* r) { return BuildIrcScript(s, d, "v", mode, r); },
            [this](const ServerRecord* r, int joining) {
              messengerCalls.push_back((r ? r->info.hostName : "none") + " " + std::to_string(joining) +
                                       " invisible " + std::to_string(s.m_IM_invisible));
              return messengerResult;
            }};
  }
};

TEST_F(IrcTestFlow, BothPartsReachTheFakeClient) {
  s.m_IM_invisible = 1;
  IrcTest(Seams(desk), 0, 1);
  ASSERT_EQ(prompt.shown.size(), 2u);
  EXPECT_EQ(prompt.shown[0].caption, "Test IRC");
  EXPECT_EQ(prompt.shown[0].text.rfind("The first part of the test was successful", 0), 0u);
  EXPECT_EQ(prompt.shown[1].text, "Successful transmitted IRC commands to 1 channels");
  EXPECT_EQ(desk.Commands(clan)[0], "/describe #clan is playing Counterstrike on ORV test server");
  EXPECT_EQ(s.m_IM_invisible, 1);
  EXPECT_EQ(description, "");
}

TEST_F(IrcTestFlow, ErrorsCancelAndTheMessengerForm) {
  // Linux has no IRC client windows: no channel.
  auto desktop = MakeLinuxDesktopMessaging(MakeMprisPlayers("unix:path=/nonexistent/bus"));
  IrcTest(Seams(*desktop), 0, 1);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].caption, "Test");
  EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Information);
  EXPECT_EQ(prompt.shown[0].text.rfind("Could not find any channels because\n", 0), 0u);

  // The current server without a selection; a cancelled dialog runs nothing.
  prompt.shown.clear();
  chosen = 3;
  IrcTest(Seams(desk), 1, 1);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "Internal error!");
  chosen.reset();
  IrcTest(Seams(desk), 1, 1);
  EXPECT_EQ(prompt.shown.size(), 1u);

  // Messengers: the selected server, invisible mode off during the test.
  s.m_IM_invisible = 1;
  selected = Server("Sel", 'p', 0);
  chosen = 3;
  IrcTest(Seams(desk), 2, 0);
  EXPECT_EQ(description, "password protected server");
  EXPECT_EQ(messengerCalls, (Lines{"Sel 1 invisible 0", "none 0 invisible 0"}));
  EXPECT_EQ(prompt.shown.back().text, "ICQ Test successful!");
  EXPECT_EQ(s.m_IM_invisible, 1);
  messengerResult = -11;
  IrcTest(Seams(desk), 2, 0);
  EXPECT_EQ(prompt.shown.back().text, "Can't connect to ICQ API!");
}

TEST(IrcTestServer, DescriptionsAndSamples) {
  EXPECT_EQ(TestServerDescription(Server("x", 'p', 1)), "public password protected server");
  EXPECT_EQ(TestServerDescription(Server("x", ' ', 0)), "public server");
  for (int type = 0; type < 3; ++type) EXPECT_EQ(IrcServerKindOf(MakeTestServer(type)), type);
  EXPECT_EQ(MakeTestServer(0).addressText, "127.0.0.1");
}

// --- the probe -------------------------------------------------------------

TEST(IrcScriptProbe, JoinTextsAndALeaveToTheFakeClient) {
  ToolRun join = RunTool(BuildProgram("orv-probe"), {"irc-script", "join", "--kind", "1", "--host", "Clan|srv", "--map",
                                                     "de_aztec", "--password", "pw", "127.0.0.1:27193"});
  ASSERT_EQ(join.exitCode, 0) << join.err;
  std::ifstream fixture(std::string(ORV_TEST_DATA) + "/irc/join-kind1.jsonl");
  std::vector<std::string> want;
  for (std::string line; std::getline(fixture, line);) want.push_back(line);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(join.Lines(), want);

  ToolRun leave = RunTool(BuildProgram("orv-probe"), {"irc-script", "leave", "--fake", "127.0.0.1:27193"});
  ASSERT_EQ(leave.exitCode, 0) << leave.err;
  const std::vector<std::string> lines = leave.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            R"({"window":"#clan","line":"/describe #clan returned from playing Counterstrike on \u0002ORV test server)"
            R"(\u0002 (orv://127.0.0.1:27193) with \u0002#ORV\u0002"})");
  EXPECT_EQ(lines.back(), R"({"result":1})");

  EXPECT_EQ(RunTool(BuildProgram("orv-probe"), {"irc-script", "join", "example"}).exitCode, 2);
}

// --- the codes of the script variables ----------------------------------------

// mIRC turning a variable's codes back, two ways: "$replace" works through
// its pairs one after another, each over the whole text; "$replacex" never
// looks at replaced text again. Both compare without case.
using Pairs = std::vector<std::pair<std::string, std::string>>;

bool MatchesAt(const std::string& text, size_t at, const std::string& what) {
  if (at + what.size() > text.size()) return false;
  for (size_t i = 0; i < what.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(what[i])))
      return false;
  return true;
}

std::string MircReplace(std::string text, const Pairs& pairs) {
  for (const auto& [what, with] : pairs) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
      if (MatchesAt(text, i, what)) {
        out += with;
        i += what.size();
      } else {
        out += text[i++];
      }
    }
    text = out;
  }
  return text;
}

std::string MircReplaceX(const std::string& text, const Pairs& pairs) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [what, with] : pairs) {
      if (!MatchesAt(text, i, what)) continue;
      out += with;
      i += what.size();
      replaced = true;
      break;
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// The value a variable holds once its two lines have run: "//set NAME VALUE"
// and "//set NAME $replace(NAME,a,b,...)" with "$chr(N)" for the b's.
std::string VariableValue(const std::string& block, const std::string& name, bool replacex) {
  const std::string set = "//set " + name + " ";
  const std::string decode = set + "$replace(" + name + ",";
  std::string value;
  Pairs pairs;
  size_t start = 0;
  while (start < block.size()) {
    size_t end = block.find('\n', start);
    if (end == std::string::npos) end = block.size();
    const std::string line = block.substr(start, end - start);
    start = end + 1;
    if (line.rfind(decode, 0) == 0) {
      std::vector<std::string> args;
      std::string arg;
      for (char c : line.substr(decode.size(), line.size() - decode.size() - 1)) {
        if (c == ',') {
          args.push_back(arg);
          arg.clear();
        } else {
          arg += c;
        }
      }
      args.push_back(arg);
      for (size_t i = 0; i + 1 < args.size(); i += 2) {
        EXPECT_EQ(args[i + 1].rfind("$chr(", 0), 0u) << args[i + 1];
        pairs.emplace_back(args[i], std::string(1, static_cast<char>(std::stoi(args[i + 1].substr(5)))));
      }
    } else if (line.rfind(set, 0) == 0) {
      value = line.substr(set.size());
    }
  }
  EXPECT_FALSE(pairs.empty()) << name;
  return replacex ? MircReplaceX(value, pairs) : MircReplace(value, pairs);
}

TEST_F(IrcScript, ScriptVariablesComeBackExactlyAsTheyWere) {
  const std::string names[] = {
      "\xA7" "36\xA7",         "\xA7" "167\xA7",      "\xA7\xA7" "124\xA7",   "$124|",
      "|124|",                 "\xA7" "s\xA7" "d\xA7" "p", "a%b$c|d\xA7" "e", "\xA7" "124\xA7",
      "100% $me | $chr(124)",  "\xA7\xA7\xA7",        "end\xA7",             "\xA7" "S\xA7" "D",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const ServerRecord server = Server(name);
    IrcScriptTexts texts;
    ASSERT_EQ(PrepareIrcScript(s, "v", kIrcJoin, &server, texts), 1);
    for (bool replacex : {false, true}) {
      EXPECT_EQ(VariableValue(texts.scriptBlock, "%ORV.TRIGGER.SERVERNAME", replacex), name) << replacex;
      // The program's own "§" placeholders reach the scripts as they are.
      EXPECT_EQ(VariableValue(texts.scriptBlock, "%ORV.TRIGGER.ANSWER_0", replacex),
                "Hi \xA7ORV.Trigger.Querries.akt\xA7")
          << replacex;
      EXPECT_EQ(VariableValue(texts.scriptBlock, "%ORV.TRIGGER.ANSWER_1", replacex),
                name + " (orv://127.0.0.1:27015)")
          << replacex;
    }
  }
}

}  // namespace

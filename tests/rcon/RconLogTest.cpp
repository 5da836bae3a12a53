// The log stream against the fake server: start and stop, plain and
// forwarded lines, the plug-in's handshake, the saved log, foreign senders.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "rcon/RconLog.h"
#include "rcon/RconTestSupport.h"
#include "rcon/ServerGuard.h"
#include "support/LogLineGenerator.h"

namespace {
class RconLogTest : public RconSessionFixture {
 protected:
  void SetUp() override {
    RconSessionFixture::SetUp();
    server->logTarget = Endpoint{PackIPv4(127, 0, 0, 1), 27500};  // reported at connect, restored at stop
    Connect();
    General().logToAddress = "127.0.0.1";
    General().logPort = 0;  // any free port
  }
  CRconLog& Log() { return session->Log(); }
  Endpoint LogEndpoint() { return Endpoint{PackIPv4(127, 0, 0, 1), Log().LogSocket()->LocalPort()}; }
  bool HasCommand(const std::string& prefix) {
    return std::any_of(server->commands.begin(), server->commands.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
  size_t Events() { return Log().Store().Size(); }
};

TEST_F(RconLogTest, PlainStreamTurnsLinesIntoEventsRowsAndSavedLines) {
  settings->m_rcon_savelogs = 1;
  settings->m_rcon_savelogsFilename = "\\rcon_log.txt";
  Log().OnStartStopLog();
  ASSERT_TRUE(Log().Running());
  const std::string start = "logaddress 127.0.0.1 " + std::to_string(Log().LogSocket()->LocalPort());
  ASSERT_TRUE(Pump([&] { return HasCommand(start); }));
  EXPECT_EQ(server->received.back().back(), '\0');  // counted with its zero byte
  ASSERT_TRUE(Pump([&] { return Events() == 1; }));    // the server's answer comes to the log port

  const std::string kill = GeneratedToken(0, "CT") + " killed " + GeneratedToken(1, "TERRORIST") + " with \"deagle\"";
  ASSERT_TRUE(server->SendLogLine(kill));
  ASSERT_TRUE(server->SendLogLine(GeneratedToken(0, "CT") + " say \"hi\"", true));
  ASSERT_TRUE(Pump([&] { return Events() == 3; }));
  const auto& events = Log().Store().Events();
  ASSERT_EQ(events[1]->kind, LogKind::kKill);
  EXPECT_EQ(events[2]->kind, LogKind::kChat);
  EXPECT_EQ(events[1]->player1->frags, 1);
  EXPECT_EQ(events[1]->player2->deaths, 1);

  Log().OnStartStopLog();
  EXPECT_FALSE(Log().Running());
  ASSERT_TRUE(Pump([&] { return HasCommand("logaddress 127.0.0.1 27500"); }));

  const std::string path = dir.Path() + "/rcon_log.txt";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), std::string("Orvane - RCon Log file\n") + events[0]->line + "\n" + "log L 12/14/2026 - 20:00:00: " + kill + "\n" +
                            "log L 12/14/2026 - 20:00:00: " + GeneratedToken(0, "CT") + " say \"hi\"\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RconLogTest, ForeignSenderGivesOneWarningEventPerTenSeconds) {
  Log().OnStartStopLog();
  ASSERT_TRUE(Log().Running());
  ASSERT_TRUE(Pump([&] { return Events() == 1; }));  // the answer to "logaddress"
  const std::string line = std::string("\xFF\xFF\xFF\xFF", 4) + "log L 12/14/2026 - 20:00:00: foreign\n";
  for (int i = 0; i < 3; ++i) server->SendRaw(line, LogEndpoint(), true);
  Settle();
  ASSERT_EQ(Events(), 2u);
  EXPECT_NE(Log().Store().Events()[1]->line.find("unvalidated IP"), std::string::npos);
  clock.Advance(11'000);
  server->SendRaw(line, LogEndpoint(), true);
  Settle();
  EXPECT_EQ(Events(), 3u);
}

TEST_F(RconLogTest, ForwardedStreamAnswersTheHandshakeOnThePluginPort) {
  General().pelluxFlag = 1;
  General().pelluxWord = server->PelluxPort();
  server->commands.clear();
  Log().OnStartStopLog();
  ASSERT_TRUE(Pump([&] { return server->pelluxForwarding; }));
  EXPECT_FALSE(HasCommand("logaddress"));

  ASSERT_TRUE(server->SendPelluxRaw("[Pellux] EnableLog: k3y\n"));
  ASSERT_TRUE(server->SendPelluxRaw(std::string(CLogParser::kHeartbeat)));
  ASSERT_TRUE(Pump([&] { return server->pelluxReceived.size() == 2; }));
  EXPECT_EQ(server->pelluxReceived[0], std::string("\xFF\xFF\xFF\xFFPellux: Key k3y\0", 20));
  EXPECT_EQ(server->pelluxReceived[1], std::string("\xFF\xFF\xFF\xFFPellux: Heartbeat\0", 22));

  ASSERT_TRUE(server->SendPelluxLine(GeneratedToken(2, "CT") + " entered the game"));
  ASSERT_TRUE(Pump([&] { return Log().Store().LastKind() == LogKind::kEnterGame; }));

  server->commands.clear();
  Log().StopLog();
  Settle();
  EXPECT_FALSE(HasCommand("logaddress"));  // a forwarded stream has nothing to restore
}

TEST_F(RconLogTest, ResetClearsEventsBeforeThePlayerRows) {
  Log().ParseLogLine("L 12/14/2026 - 20:00:00: " + GeneratedToken(0, "CT") + " entered the game");
  ASSERT_EQ(Events(), 1u);
  General().Disconnect();
  EXPECT_EQ(Events(), 0u);
  EXPECT_EQ(session->PlayerTable().RowCount(), 0);
}

TEST_F(RconLogTest, SendBuildsTheCommandFromTheSayTarget) {
  server->commands.clear();
  Log().OnSend("hello", 1, "say", 0);
  Log().OnSend("there", 2, "psay Bob", 12);
  Log().OnSend("admin_kick Bob", 0, "", 0);
  Log().OnSend("\tsay \"x;y\"\r\n", 0, "", 0);  // the Console's rules: CR, LF and TAB go
  Log().OnSend("\r\n", 0, "", 0);                // nothing left: nothing sent
  ASSERT_TRUE(Pump([&] { return server->commands.size() >= 4; }));
  Settle();
  const auto n = server->commands.size();
  EXPECT_EQ(server->commands[n - 4], "say hello");
  EXPECT_EQ(server->commands[n - 3], "admin_command admin_psay 12 there") << "single blanks, as the Console";
  EXPECT_EQ(server->commands[n - 2], "admin_command admin_kick Bob");
  EXPECT_EQ(server->commands[n - 1], "say \"x;y\"");
}

struct RecordingGuardSounds : GuardSoundPlayer {
  std::vector<std::string> played;
  void PlaySound(std::string_view name) override { played.emplace_back(name); }
};
// A bot in place: it keeps getting every event while the guard checks chat.
struct RecordingRelay : LogRelayHook {
  std::vector<LogEventKind> relayed;
  std::vector<std::string> chats;
  void RelayEvent(const LogEvent& e) override { relayed.push_back(e.kind); }
  void CheckServerGuard(const std::string& chat, PlayerRow*) override { chats.push_back(chat); }
};

TEST_F(RconLogTest, ChatLineOverTheLogMakesTheGuardAnswerOnTheServer) {
  settings->m_guardRules = ParseGuardRules(settings->m_rcon_messagesGuard);  // the four default rules
  settings->m_rcon_flags |= 1;
  RecordingGuardSounds sounds;
  RecordingRelay bot;
  Log().guardSounds = &sounds;
  Log().SetRelay(&bot);
  Log().OnStartStopLog();
  ASSERT_TRUE(Log().Running());
  ASSERT_TRUE(Pump([&] { return Events() == 1; }));
  server->commands.clear();

  ASSERT_TRUE(server->SendLogLine(GeneratedToken(0, "CT") + " say \"ADMIN here\""));
  ASSERT_TRUE(server->SendLogLine(GeneratedToken(1, "TERRORIST") + " say_team \"nothing to see\""));
  ASSERT_TRUE(Pump([&] { return !server->commands.empty(); }));
  Settle();
  EXPECT_EQ(server->commands, std::vector<std::string>{"say yes"});
  EXPECT_EQ(sounds.played, std::vector<std::string>{"Exclamation"});
  EXPECT_EQ(bot.chats, (std::vector<std::string>{"ADMIN here", "nothing to see"}));
  EXPECT_EQ(bot.relayed, (std::vector<LogEventKind>{LogKind::kChat, LogKind::kTeamChat}));

  // Switched off: the chat still reaches the bot, the guard stays quiet.
  settings->m_rcon_flags &= ~1;
  ASSERT_TRUE(server->SendLogLine(GeneratedToken(0, "CT") + " say \"admin again\""));
  ASSERT_TRUE(Pump([&] { return bot.chats.size() == 3; }));
  Settle();
  EXPECT_EQ(server->commands.size(), 1u);
  EXPECT_EQ(sounds.played.size(), 1u);
  Log().SetRelay(nullptr);
  Log().guardSounds = nullptr;
}
}  // namespace

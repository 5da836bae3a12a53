#include <gtest/gtest.h>

#include <algorithm>

#include "rcon/RconConsole.h"
#include "rcon/RconTestSupport.h"

namespace {
const std::string kPing("\xFF\xFF\xFF\xFFping\n\0", 10);
const std::string kChallenge("\xFF\xFF\xFF\xFF" "challenge rcon\n\0", 20);
}  // namespace

using RconConnectTest = RconSessionFixture;

TEST_F(RconConnectTest, OtherGamesConnectDatagramByDatagram) {
  Connect();
  const std::vector<std::string> expected{kPing,
                                          kPing,
                                          kChallenge,
                                          Wire("mp_timelimit\n\n"),
                                          Wire("log\n\n"),
                                          Wire("log on\n\n"),
                                          Wire("mp_logmessages 1\n\n"),
                                          Wire("logaddress\n\n"),
                                          Wire("status\n")};
  EXPECT_EQ(server->received, expected);
  EXPECT_EQ(General().statusText, "Connected and Ready");
  EXPECT_EQ(General().hostName, "Fake Rcon Server");
  EXPECT_EQ(General().versionText, "48/1.1.2.2/Stdio 2253 secure");
  EXPECT_EQ(session->connectLogState, 0);
  EXPECT_EQ(session->connectLogMessages, "-1");
  EXPECT_EQ(General().connectButtonText, "Disconnect");
  EXPECT_EQ(console.All().find("secret"), std::string::npos);
}

TEST_F(RconConnectTest, CounterStrikeAsksForLogMessagesAndReadsTheLogAddress) {
  General().gameDir = "CStrike";
  server->logging = true;
  server->logTarget = Endpoint{PackIPv4(127, 0, 0, 3), 7130};
  settings->m_rcon_usestat = 1;
  Connect();
  const std::vector<std::string> expected{kPing,
                                          kPing,
                                          kChallenge,
                                          Wire("mp_timelimit\n\n"),
                                          Wire("log\n\n"),
                                          Wire("mp_logmessages\n\n"),
                                          Wire("mp_logmessages 1\n\n"),
                                          Wire("logaddress\n\n"),
                                          Wire("stat\n")};
  EXPECT_EQ(server->received, expected);
  EXPECT_EQ(session->connectLogState, 1);
  EXPECT_EQ(session->connectLogMessages, "0");
  EXPECT_EQ(General().currentLogAddress, "127.0.0.3");
  EXPECT_EQ(General().currentLogPort, 7130u);
  EXPECT_EQ(General().logAddressText, "127.0.0.3:7130");

  // A server already sending log messages is not told again.
  General().ToggleConnection();
  Settle();
  server->cvars["mp_logmessages"] = "1";
  server->received.clear();
  Connect();
  EXPECT_EQ(std::count(server->received.begin(), server->received.end(), Wire("mp_logmessages 1\n\n")), 0);
}

TEST_F(RconConnectTest, LongPingAnswerPassesThroughTheChallengeState) {
  server->pingAnswer = std::string("j\n\0\0", 4);
  server->faults.dropCommands = {"challenge"};
  General().ToggleConnection();
  ASSERT_TRUE(Pump([&] { return State() == RconState::WaitChallenge; }));
  EXPECT_EQ(General().statusText, "Connecting (challenge)");
}

TEST_F(RconConnectTest, RefusalsEndTheSession) {
  struct Case {
    std::string password;
    int maxFailures;
    RconEndReason reason;
    const char* text;
  } cases[] = {{"wrong", 5, RconReason::BadPassword, "Not Connected (Bad Password)"},
               {"wrong", 1, RconReason::Banned, "Not Connected (Banned from this server)"}};
  for (const Case& c : cases) {
    server->maxFailures = c.maxFailures;
    General().password = c.password;
    General().ToggleConnection();
    ASSERT_TRUE(Pump([&] { return State() == RconState::NotConnected; }));
    EXPECT_EQ(Socket().reason, c.reason);
    EXPECT_EQ(General().statusText, c.text);
    EXPECT_EQ(General().connectButtonText, "Connect");
    Settle();
  }
}

TEST_F(RconConnectTest, BadPasswordInCapitalsEndsTheSessionToo) {
  server->scripted["mp_timelimit"] = "BAD RCON_PASSWORD.\n";
  General().ToggleConnection();
  ASSERT_TRUE(Pump([&] { return State() == RconState::NotConnected; }));
  EXPECT_EQ(Socket().reason, RconReason::BadPassword);
}

TEST_F(RconConnectTest, PasswordsThatCannotStandInQuotesAreRefused) {
  for (const char* pw : {"a\"b", "a\nb", "a\rb", "tab\there"}) {
    General().password = pw;
    General().ToggleConnection();
    EXPECT_EQ(State(), RconState::NotConnected) << pw;
  }
  EXPECT_TRUE(server->received.empty());
  ASSERT_EQ(prompt.shown.size(), 4u);
  General().password.clear();
  General().ToggleConnection();
  EXPECT_EQ(prompt.shown.back().text, "Please enter a Password!");
}

TEST_F(RconConnectTest, TimeOutInEachConnectingState) {
  struct Case {
    const char* gameDir;
    std::set<std::string> drop;
    RconSessionState stalls;
  } cases[] = {
      {"valve", {"ping", "challenge"}, RconState::Connecting},
      {"valve", {"mp_timelimit"}, RconState::CheckPassword},
      {"valve", {"log"}, RconState::CheckLog},
      {"cstrike", {"mp_logmessages"}, RconState::CheckLogMessages},
      {"valve", {"logaddress"}, RconState::CheckLogAddress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stalls);
    server->faults.dropCommands = c.drop;
    General().gameDir = c.gameDir;
    prompt.shown.clear();
    General().ToggleConnection();
    ASSERT_TRUE(Pump([&] { return State() == c.stalls; }));
    Settle();
    session->TimeoutStep();
    EXPECT_EQ(State(), c.stalls) << "not yet";
    Expire();
    session->TimeoutStep();
    EXPECT_EQ(State(), RconState::NotConnected);
    EXPECT_EQ(Socket().reason, RconReason::Timeout);
    EXPECT_EQ(General().statusText, "Not Connected (Timeout)");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Connection timed out!");
    EXPECT_EQ(prompt.shown[0].caption, "rcon - connect timeout");
  }
}

TEST_F(RconConnectTest, RepliesAreIgnoredWhileTheSectionIsHidden) {
  General().sheetCreated = 0;
  General().ToggleConnection();
  ASSERT_TRUE(Pump([&] { return server->received.size() >= 3; }));
  Settle();
  EXPECT_EQ(State(), RconState::Connecting);
  EXPECT_TRUE(Socket().challenge.empty());
  EXPECT_TRUE(console.lines.size() == 3u) << console.All();  // only the echo of what was sent
}

TEST_F(RconConnectTest, DisconnectRestoresWhatTheConnectFound) {
  struct Case {
    const char* gameDir;
    bool logging;
    const char* logMessages;
    int restore;
    std::vector<std::string> sent;
  } cases[] = {
      {"valve", false, "0", 1, {"log off\n\n"}},
      {"valve", true, "0", 1, {}},
      {"cstrike", true, "0", 1, {"mp_logmessages 0"}},
      {"cstrike", false, "0", 1, {"mp_logmessages 0", "log off\n\n"}},
      {"cstrike", true, "1", 1, {}},
      {"cstrike", false, "0", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gameDir) + " logging " + std::to_string(c.logging) + " restore " +
                 std::to_string(c.restore));
    General().gameDir = c.gameDir;
    server->logging = c.logging;
    server->cvars["mp_logmessages"] = c.logMessages;
    settings->m_restoreLogState = c.restore;
    Connect();
    server->received.clear();
    General().ToggleConnection();
    EXPECT_EQ(State(), RconState::NotConnected);
    EXPECT_EQ(General().connectButtonText, "Connect");
    Settle();
    std::vector<std::string> wire;
    for (const std::string& s : c.sent) wire.push_back(Wire(s));
    EXPECT_EQ(server->received, wire);
    EXPECT_TRUE(General().hostName.empty());
    EXPECT_EQ(General().statusText, "Not Connected");
  }
}

TEST_F(RconConnectTest, DisconnectHandsTheSelectedServerBackToThePage) {
  int reselected = 0;
  General().reselectServer = [&] { ++reselected; };
  Connect();
  General().ToggleConnection();
  EXPECT_EQ(reselected, 1);
  // Without a server nothing happens.
  General().serverPort = -1;
  General().ToggleConnection();
  EXPECT_EQ(State(), RconState::NotConnected);
  EXPECT_EQ(reselected, 1);
}

TEST_F(RconConnectTest, ConsoleSendEchoesWithoutThePassword) {
  General().password = "se cret";
  server->password = "se cret";
  Connect();
  console.lines.clear();
  EXPECT_EQ(ConsoleSend(*session, "say hi", ConsolePrefix{}), ConsoleSendResult::Sent);
  Settle();
  ASSERT_FALSE(console.lines.empty());
  EXPECT_EQ(console.lines[0], "--> say hi");
  EXPECT_EQ(server->commands.back(), "say hi");
  EXPECT_EQ(console.All().find("cret"), std::string::npos);
  // One command per datagram: ";" does not split it.
  ConsoleSend(*session, "say a; quit", ConsolePrefix{});
  Settle();
  EXPECT_EQ(server->commands.back(), "say a; quit");

  // Too long for one datagram: refused with a message, nothing cut or sent.
  const size_t before = server->received.size();
  EXPECT_EQ(ConsoleSend(*session, "say " + std::string(1100, 'x'), ConsolePrefix{}), ConsoleSendResult::TooLong);
  Settle();
  EXPECT_EQ(server->received.size(), before);
  EXPECT_EQ(prompt.shown.back().caption, "Error");
}

// The say targets make the typed text a chat message, which the server takes
// unquoted: a ";" would end it and run the rest, so would a quote or a line
// break. Those are refused with a message; plain text goes out as it is; with
// no prefix or "admin_command" the line is a console command by design.
TEST_F(RconConnectTest, ChatTextWithASeparatorIsRefusedOnTheConsoleAndTheLogPage) {
  Connect();
  const ConsolePrefix none{0, " ", false, 0};
  const ConsolePrefix say{1, " say ", false, 0};
  const ConsolePrefix adminSay{2, "admin_say", false, 0};
  const ConsolePrefix clanSay{4, "cm_say @@", false, 0};
  const ConsolePrefix command{9, "admin_command", false, 0};
  const ConsolePrefix psay{20, "psay Alice ", true, 7};
  const ConsolePrefix cmsay{21, "cm_say @Alice ", true, 7};
  struct Case {
    ConsolePrefix prefix;
    std::string typed;
    const char* console;  // what the server gets; null: refused
    const char* log;      // the Log page hands its entry trimmed
  } cases[] = {
      {say, "hello", "say  hello", "say hello"},
      {say, "caf\xE9 \x80 ok?!", "say  caf\xE9 \x80 ok?!", "say caf\xE9 \x80 ok?!"},
      {say, "hi \"there\"; quit", nullptr, nullptr},
      {say, "hi; quit", nullptr, nullptr},
      {say, "say \"x\"", nullptr, nullptr},
      {say, "hi\nquit", nullptr, nullptr},
      {say, "hi\rquit", nullptr, nullptr},
      {adminSay, "hi", "admin_command admin_say hi", "admin_command admin_say hi"},
      {adminSay, "hi;quit", nullptr, nullptr},
      {clanSay, "a\nquit", nullptr, nullptr},
      {psay, "hi there", "admin_command admin_psay 7 hi there", "admin_command admin_psay 7 hi there"},
      {psay, "hi; quit", nullptr, nullptr},
      {cmsay, "ok", "cm_say @ 7 ok", "cm_say @ 7 ok"},
      {cmsay, "a\"b", nullptr, nullptr},
      {none, "hi \"there\"; quit", "hi \"there\"; quit", "hi \"there\"; quit"},
      {command, "admin_kick \"Bob\"; quit", "admin_command admin_kick \"Bob\"; quit",
       "admin_command admin_kick \"Bob\"; quit"},
  };
  for (const Case& c : cases) {
    for (bool logPage : {false, true}) {
      SCOPED_TRACE((logPage ? "log: " : "console: ") + c.prefix.text + " | " + c.typed);
      const size_t received = server->received.size();
      const size_t boxes = prompt.shown.size();
      if (logPage) {
        std::string entry = c.prefix.text;
        entry.erase(0, std::min(entry.size(), entry.find_first_not_of(' ')));
        entry.erase(entry.find_last_not_of(' ') + 1);
        session->Log().OnSend(c.typed, c.prefix.index, entry, c.prefix.isPlayer ? c.prefix.userId : 0);
      } else {
        ConsoleSend(*session, c.typed, c.prefix);
      }
      Settle();
      const char* expected = logPage ? c.log : c.console;
      if (!expected) {
        EXPECT_EQ(server->received.size(), received);
        ASSERT_EQ(prompt.shown.size(), boxes + 1);
        EXPECT_NE(prompt.shown.back().text.find("Nothing was sent"), std::string::npos);
        continue;
      }
      EXPECT_EQ(prompt.shown.size(), boxes);
      ASSERT_EQ(server->received.size(), received + 1);
      EXPECT_EQ(server->received.back(), Wire(std::string(expected) + (logPage ? "\n\n" : "")));
    }
  }
}

TEST_F(RconConnectTest, StatusInSeveralPacketsInAnyOrder) {
  for (int i = 0; i < 30; ++i)
    server->players.push_back({"Player number " + std::to_string(i), 10 + i, "STEAM_0:0:" + std::to_string(i), i,
                               "00:10", 30, 0, "127.0.0.1:27100"});
  struct Case {
    size_t packetSize;
    bool reorder;
    bool split;
  } cases[] = {{1400, false, false}, {900, false, false}, {900, true, false}, {700, true, false},
               {700, false, true},   {700, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.packetSize) + (c.reorder ? " reordered" : "") + (c.split ? " split" : ""));
    server->packetSize = c.packetSize;
    server->faults.reorder = c.reorder;
    server->splitLongReplies = c.split;
    Connect();
    EXPECT_EQ(General().hostName, "Fake Rcon Server");
    EXPECT_TRUE(prompt.shown.empty());
    General().ToggleConnection();
    Settle();
  }
}

TEST_F(RconConnectTest, HundredAndTwentyPlayersComplete) {
  for (int i = 0; i < 118; ++i)
    server->players.push_back({"P" + std::to_string(i), 10 + i, "STEAM_0:0:" + std::to_string(i), i, "00:10", 30, 0,
                               "127.0.0.1:27100"});
  ASSERT_EQ(server->players.size(), 120u);
  Connect();
  EXPECT_EQ(State(), RconState::Ready);
}

TEST_F(RconConnectTest, StatusMissingAMiddlePartIsReadAtTheTimeOut) {
  for (int i = 0; i < 30; ++i)
    server->players.push_back({"P" + std::to_string(i), 10 + i, "STEAM_0:0:" + std::to_string(i), i, "00:10", 30, 0,
                               "127.0.0.1:27100"});
  server->packetSize = 700;
  // Send the status ourselves without its second packet.
  server->faults.dropCommands = {"status"};
  General().ToggleConnection();
  ASSERT_TRUE(Pump([&] { return State() == RconState::GettingStatus; }));
  Settle();
  std::vector<std::string> parts;
  const std::string text = server->StatusText();
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.size(), at + 700);
    if (end < text.size()) end = text.rfind('\n', end - 1) + 1;
    parts.push_back(text.substr(at, end - at));
    at = end;
  }
  ASSERT_GE(parts.size(), 3u);
  for (size_t i = 0; i < parts.size(); ++i)
    if (i != 1) server->SendRaw(std::string("\xFF\xFF\xFF\xFFl", 5) + parts[i], Endpoint{PackIPv4(127, 0, 0, 1), Socket().LocalPort()});
  Settle();
  EXPECT_EQ(State(), RconState::GettingStatus) << "waits for the missing players";
  Expire();
  session->TimeoutStep();
  EXPECT_EQ(State(), RconState::Ready);
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(RconConnectTest, OperationTimeOutsReturnToReady) {
  Connect();
  for (RconSessionState st : {RconState::GettingVars, RconState::GettingUser}) {
    prompt.shown.clear();
    Socket().state = st;
    Socket().lastSendMs = clock.MonotonicMs();
    Expire();
    session->TimeoutStep();
    EXPECT_EQ(State(), RconState::Ready);
    EXPECT_EQ(prompt.shown.size(), st == RconState::GettingUser ? 0u : 1u);
  }
  // A list still arriving ends quietly.
  Socket().pendingKind = RconPending::Maps;
  session->multiPacketStamp = clock.MonotonicMs();
  session->TimeoutStep();
  EXPECT_EQ(Socket().pendingKind, RconPending::Maps);
  Expire();
  session->TimeoutStep();
  EXPECT_EQ(Socket().pendingKind, RconPending::None);
}

TEST_F(RconConnectTest, ForeignAndOversizeDatagrams) {
  Connect();
  const Endpoint me{PackIPv4(127, 0, 0, 1), Socket().LocalPort()};
  console.lines.clear();
  // A forged refusal from another port must not end the session.
  server->SendRaw(std::string("\xFF\xFF\xFF\xFFlBad rcon_password.\n", 24), me, true);
  server->SendRaw(std::string("\xFF\xFF\xFF\xFFlBad rcon_password.\n", 24), me, true);
  Settle();
  EXPECT_EQ(State(), RconState::Ready);
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_NE(console.lines[0].find("127.0.0.1:" + std::to_string(server->OtherPort())), std::string::npos);
  clock.Advance(11'000);
  server->SendRaw(std::string("\xFF\xFF\xFF\xFFlx\n", 8), me, true);
  Settle();
  EXPECT_EQ(console.lines.size(), 2u);

  // Oversize replies are still read; the notice comes at most once per 5 s.
  server->faults.oversize = true;
  ConsoleSend(*session, "mp_timelimit", ConsolePrefix{});
  ConsoleSend(*session, "mp_timelimit", ConsolePrefix{});
  Settle();
  EXPECT_EQ(std::count(prompt.notices.begin(), prompt.notices.end(), "len big!!!"), 1);
  EXPECT_EQ(State(), RconState::Ready);
}

TEST_F(RconConnectTest, InternetAddressDetection) {
  // No address service (the default): an error, the state comes back.
  General().OnDetectInternetIp();
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "Error detecting internet IP!!");
  EXPECT_EQ(prompt.shown[0].caption, "ORV error");
  EXPECT_EQ(State(), RconState::NotConnected);

  DatagramSocket service;
  ASSERT_TRUE(service.Open(0, PackIPv4(127, 0, 0, 1)));
  // A hand-edited port outside 1..65535 means no service: it is never cut
  // to 16 bits (65536 + p reaching port p).
  const struct {
    const char* ip;
    int port;
  } refused[] = {{"127.0.0.1", 65536 + service.LocalPort()}, {"127.0.0.1", 0}, {"127.0.0.1", -65536}};
  for (const auto& r : refused) {
    prompt.shown.clear();
    settings->m_ORV_MasterS_IP = r.ip;
    settings->m_ORV_MasterS_Port = r.port;
    General().OnDetectInternetIp();
    EXPECT_EQ(State(), RconState::NotConnected) << r.ip << ":" << r.port;
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Error detecting internet IP!!");
  }
  settings->m_ORV_MasterS_IP = "127.0.0.1";
  settings->m_ORV_MasterS_Port = service.LocalPort();
  General().OnDetectInternetIp();
  EXPECT_EQ(State(), RconState::DetectingIp);
  EXPECT_EQ(General().statusText, "Detecting external IP");
  char buf[100];
  Endpoint from;
  ASSERT_TRUE(loop.RunUntil([&] { return service.RecvFrom(buf, sizeof buf, from) > 0; }, 3000));
  EXPECT_EQ(std::string(buf, 15), "orvgetip--V0_40");
  // Another sender is not the service; the answer with a zero octet is read.
  server->SendRaw(std::string("\x0A\x00\x00\x01", 4), Endpoint{PackIPv4(127, 0, 0, 1), Socket().LocalPort()});
  Settle();
  EXPECT_EQ(State(), RconState::DetectingIp);
  const std::string answer("\x7F\x00\x00\x05", 4);
  service.SendTo(answer.data(), answer.size(), from);
  Settle();
  EXPECT_EQ(State(), RconState::NotConnected);
  EXPECT_EQ(General().logToAddress, "127.0.0.5");

  // No answer: the time-out restores the state with its message.
  prompt.shown.clear();
  General().OnDetectInternetIp();
  Expire();
  session->TimeoutStep();
  EXPECT_EQ(State(), RconState::NotConnected);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "Can't detect you IP!");
  // Not while another operation runs.
  Socket().state = RconState::GettingVars;
  General().OnDetectInternetIp();
  EXPECT_EQ(State(), RconState::GettingVars);
}

TEST_F(RconConnectTest, DuplicatedSplitPartsDeliverTheReplyOnce) {
  for (int i = 0; i < 200; ++i) server->mapList.push_back("map_number_" + std::to_string(i));
  server->splitLongReplies = true;
  server->packetSize = 600;
  Connect();
  server->faults.duplicate = true;
  console.lines.clear();
  ConsoleSend(*session, "maps *", ConsolePrefix{});
  Settle();
  int copies = 0;
  for (const std::string& line : console.lines) copies += line.find("map_number_199.bsp") != std::string::npos;
  EXPECT_EQ(copies, 1) << console.All();
  EXPECT_EQ(State(), RconState::Ready);
}

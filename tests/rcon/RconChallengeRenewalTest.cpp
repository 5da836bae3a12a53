// A server that restarts mid-session gives a new challenge and refuses the
// old one with "Bad challenge.": the session asks for the new one and sends
// each refused command once more; a second refusal ends the session.
#include <gtest/gtest.h>

#include <algorithm>

#include "rcon/RconChallengeRenewal.h"
#include "rcon/RconConsole.h"
#include "rcon/RconLog.h"
#include "rcon/RconTestSupport.h"

namespace {
const std::string kChallengeRequest("\xFF\xFF\xFF\xFF" "challenge rcon\n\0", 20);

class SelectedPlayerView final : public RconPlayersView {
 public:
  PlayerRow* SelectedRow() const override { return selected; }
  // The table frees its rows after this (a disconnect): so does the list.
  void RemoveAllRows() override { selected = nullptr; }
  PlayerRow* selected = nullptr;
};

class RconChallengeRenewalTest : public RconSessionFixture {
 protected:
  void SetUp() override {
    RconSessionFixture::SetUp();
    session->Players().view = &view;
    session->Players().Init();
  }
  void TearDown() override {
    session->Players().view = nullptr;
    RconSessionFixture::TearDown();
  }
  void ConnectAndSelectAlice() {
    Connect();
    view.selected = session->PlayerTable().FindRowById(PlayerFind::kUserId, 2);
    ASSERT_NE(view.selected, nullptr);
  }
  // The datagram of `command` with `challenge`.
  static std::string WireWith(const std::string& challenge, const std::string& command) {
    return std::string("\xFF\xFF\xFF\xFF", 4) + "rcon " + challenge + " \"secret\" " + command;
  }
  // A reply as the server sends it, handed to the socket's receive path.
  void Reply(const std::string& text) {
    Socket().HandleDatagram(std::string("\xFF\xFF\xFF\xFFl", 5) + text + std::string(1, '\0'), server->Address());
  }
  size_t Count(const std::string& datagram) const {
    return static_cast<size_t>(std::count(server->received.begin(), server->received.end(), datagram));
  }
  std::vector<std::string> ReceivedSince(size_t from) const {
    return {server->received.begin() + static_cast<long>(from), server->received.end()};
  }
  SelectedPlayerView view;
};
}  // namespace

// Kick sends two commands in a row; both are refused after the restart, and
// each arrives once more, and only once, with the new challenge.
TEST_F(RconChallengeRenewalTest, AfterARestartEachLaterCommandArrivesOnceWithTheNewChallenge) {
  ConnectAndSelectAlice();
  const std::string old = Socket().challenge;
  server->NewChallenges();
  server->commands.clear();
  const size_t from = server->received.size();

  session->Players().OnKick();
  ASSERT_TRUE(Pump([&] { return server->commands.size() == 2 && State() == RconState::Ready; }))
      << "state " << State() << "\n" << console.All();
  Settle();
  const std::string renewed = Socket().challenge;
  ASSERT_NE(renewed, old);
  EXPECT_EQ(server->commands, (std::vector<std::string>{"kick # 2", "status"}));
  EXPECT_EQ(ReceivedSince(from),
            (std::vector<std::string>{WireWith(old, "kick # 2\n\n"), WireWith(old, "status\n"), kChallengeRequest,
                                      WireWith(renewed, "kick # 2\n\n"), WireWith(renewed, "status\n")}));
  EXPECT_EQ(General().statusText, "Connected and Ready");
  EXPECT_EQ(General().challengeText, renewed);
  EXPECT_TRUE(view.selected->Present()) << "the status sent again was read";
  EXPECT_NE(console.All().find("Bad challenge."), std::string::npos);
  EXPECT_TRUE(prompt.shown.empty());

  // Later commands go out once, with the new challenge, and ask for nothing.
  const size_t later = server->received.size();
  ASSERT_EQ(ConsoleSend(*session, "say back", ConsolePrefix{}), ConsoleSendResult::Sent);
  Settle();
  EXPECT_EQ(ReceivedSince(later), std::vector<std::string>{WireWith(renewed, "say back")});
  EXPECT_EQ(server->commands.back(), "say back");
}

// The state that a refused command set follows its answer: a variable being
// set (state 12, "any reply") is not ended by the refusal.
TEST_F(RconChallengeRenewalTest, TheStateWaitsForTheAnswerToTheCommandSentAgain) {
  Connect();
  server->NewChallenges();
  server->commands.clear();
  Socket().state = RconState::SettingVar;
  session->Send("mp_timelimit 25\n\n");
  ASSERT_TRUE(Pump([&] { return Socket().RenewingChallenge(); }));
  EXPECT_EQ(State(), RconState::SettingVar);
  ASSERT_TRUE(Pump([&] { return !server->commands.empty(); }));
  Settle();
  EXPECT_EQ(server->commands, std::vector<std::string>{"mp_timelimit 25"});
  EXPECT_EQ(server->cvars["mp_timelimit"], "25");
  // The fake prints nothing for a set variable; the operation ends as before.
  Expire();
  session->TimeoutStep();
  EXPECT_EQ(State(), RconState::Ready);
}

// Replies carry no tag: the refusals that come before the new challenge
// answer the latest commands, one each, in order; commands made meanwhile
// wait for the new challenge.
TEST_F(RconChallengeRenewalTest, RefusalsPairWithTheLatestCommandsInOrder) {
  struct Case {
    int refusals;
    std::vector<std::string> resent;  // before the held command
  } cases[] = {{1, {"status\n"}}, {2, {"kick # 2\n\n", "status\n"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusals);
    ConnectAndSelectAlice();
    server->faults.silence = true;  // the answers below are the test's own
    const std::string old = Socket().challenge;
    session->Players().OnKick();
    Settle();
    const size_t from = server->received.size();
    for (int i = 0; i < c.refusals; ++i) Reply("Bad challenge.\n");
    Settle();
    EXPECT_EQ(ReceivedSince(from), std::vector<std::string>{kChallengeRequest}) << "asked once";
    session->Send("say meanwhile");
    Settle();
    EXPECT_EQ(server->received.size(), from + 1) << "held until the new challenge";

    Reply("challenge rcon 5550001\n");
    Settle();
    std::vector<std::string> expected{kChallengeRequest};
    for (const std::string& r : c.resent) expected.push_back(WireWith("5550001", r));
    expected.push_back(WireWith("5550001", "say meanwhile"));
    EXPECT_EQ(ReceivedSince(from), expected);
    EXPECT_EQ(Count(WireWith(old, "say meanwhile")), 0u);
    EXPECT_EQ(State(), RconState::GettingStatus);

    server->faults.silence = false;
    General().ToggleConnection();
    Settle();
    server->received.clear();
  }
}

// A server that refuses the command sent again with its new challenge: the
// session ends with a reason of its own, after one retry.
TEST_F(RconChallengeRenewalTest, ACommandRefusedAgainEndsTheSession) {
  Connect();
  server->faults.badChallenge = true;
  const size_t from = server->received.size();
  ASSERT_EQ(ConsoleSend(*session, "say once", ConsolePrefix{}), ConsoleSendResult::Sent);
  ASSERT_TRUE(Pump([&] { return State() == RconState::NotConnected; })) << console.All();
  Settle();
  EXPECT_EQ(Socket().reason, RconReason::ChallengeRefused);
  EXPECT_EQ(General().statusText, "Not Connected (Challenge refused)");
  EXPECT_EQ(General().connectButtonText, "Connect");
  const std::vector<std::string> sent = ReceivedSince(from);
  auto says = std::count_if(sent.begin(), sent.end(),
                            [](const std::string& d) { return d.find("\" say once") != std::string::npos; });
  EXPECT_EQ(says, 2) << "sent once more, not again and again";
  EXPECT_LE(std::count(sent.begin(), sent.end(), kChallengeRequest), 2);
  // Nothing is held or sent after the end.
  const size_t after = server->received.size();
  session->Send("say late");
  Settle();
  EXPECT_EQ(Count(WireWith(Socket().challenge, "say late")), 1u) << "a plain send, as before a session";
  EXPECT_EQ(server->received.size(), after + 1);
}

// A refusal and then no new challenge: the session ends as a connect does
// when the server stays silent.
TEST_F(RconChallengeRenewalTest, NoNewChallengeEndsTheSessionAtTheTimeOut) {
  Connect();
  server->NewChallenges();
  server->faults.dropCommands = {"challenge"};
  ASSERT_EQ(ConsoleSend(*session, "say anyone", ConsolePrefix{}), ConsoleSendResult::Sent);
  ASSERT_TRUE(Pump([&] { return Socket().RenewingChallenge(); }));
  Settle();
  session->TimeoutStep();
  EXPECT_EQ(State(), RconState::Ready) << "not before the time-out";
  Expire();
  session->TimeoutStep();
  EXPECT_EQ(State(), RconState::NotConnected);
  EXPECT_EQ(Socket().reason, RconReason::Timeout);
  EXPECT_FALSE(Socket().RenewingChallenge());
  ASSERT_FALSE(prompt.shown.empty());
  EXPECT_EQ(prompt.shown.back().text, "Connection timed out!");
}

// A session that ends while a renewal waits (the password refused, a ban)
// takes no late challenge: nothing goes out again with the password.
TEST_F(RconChallengeRenewalTest, ASessionThatEndedDuringARenewalSendsNothingWithALateChallenge) {
  for (const char* ending : {"Bad rcon_password.\n", "You have been banned from this server.\n"}) {
    SCOPED_TRACE(ending);
    Connect();
    server->NewChallenges();
    server->faults.dropCommands = {"challenge"};
    ASSERT_EQ(ConsoleSend(*session, "say anyone", ConsolePrefix{}), ConsoleSendResult::Sent);
    ASSERT_TRUE(Pump([&] { return Socket().RenewingChallenge(); }));
    Settle();
    Reply(ending);
    EXPECT_EQ(State(), RconState::NotConnected);
    EXPECT_FALSE(Socket().RenewingChallenge());
    const size_t from = server->received.size();
    Reply("challenge rcon 5550002\n");
    Settle();
    EXPECT_EQ(server->received.size(), from) << "sent after the session ended";
    EXPECT_EQ(State(), RconState::NotConnected);
    server->faults.dropCommands.clear();
  }
}

// The log socket sends with its own copy of the challenge: the stream's stop
// restores the server's log address with the new one.
TEST_F(RconChallengeRenewalTest, TheLogSocketTakesTheNewChallenge) {
  server->logTarget = Endpoint{PackIPv4(127, 0, 0, 1), 27500};
  Connect();
  General().logToAddress = "127.0.0.1";
  General().logPort = 0;
  CRconLog& log = session->Log();
  log.OnStartStopLog();
  ASSERT_TRUE(log.Running());
  Settle();
  server->NewChallenges();
  const std::string old = Socket().challenge;
  session->Send("say restart\n\n");
  ASSERT_TRUE(Pump([&] { return Socket().challenge != old && !Socket().RenewingChallenge(); }));
  EXPECT_EQ(log.LogSocket()->challenge, Socket().challenge);
  Settle();
  server->commands.clear();
  log.OnStartStopLog();
  ASSERT_TRUE(Pump([&] { return !server->commands.empty(); }));
  EXPECT_EQ(server->commands, std::vector<std::string>{"logaddress 127.0.0.1 27500"});
}

// Outside a session, and before the connect has its challenge, the refusal
// is only shown.
TEST_F(RconChallengeRenewalTest, RefusalWithoutAChallengeIsOnlyShown) {
  server->faults.silence = true;
  General().ToggleConnection();
  ASSERT_EQ(State(), RconState::Connecting);
  const size_t from = server->received.size();
  Reply("Bad challenge.\n");
  EXPECT_FALSE(Socket().RenewingChallenge());
  EXPECT_EQ(server->received.size(), from);
  EXPECT_EQ(State(), RconState::Connecting);
  General().ToggleConnection();
  Reply("Bad challenge.\n");
  EXPECT_FALSE(Socket().RenewingChallenge());
  EXPECT_EQ(console.lines.back(), "Bad challenge.\n");
}

// How a server answers a command whose challenge it no longer knows: "Bad
// challenge." alone, the password's refusal in front of it, or the
// password's refusal alone. While the session is up, the first two ask for
// a new challenge and send the command once more; in the connect's password
// test a refused password ends it at once, and the password is not sent again.
TEST_F(RconChallengeRenewalTest, EachFormOfRefusalInThePasswordTestAndInASession) {
  const std::string both = FakeRconServer::kBothRefusals;
  const std::string ready = "Connected and Ready", badPassword = "Not Connected (Bad Password)",
                    refused = "Not Connected (Challenge refused)";
  enum Phase { PasswordTest, SessionUp };
  enum Password { Right, Wrong, StillStale };  // StillStale: every challenge refused
  struct Outcome {
    int sends;           // of the refused command, with any challenge
    int askedAgain;      // new challenges asked for
    std::string status;  // the General page's, at the end
  };
  struct Case {
    std::string reply;
    Password password;
    Outcome inPasswordTest, inSession;
  } cases[] = {
      {"Bad challenge.\n", Right, {2, 1, ready}, {2, 1, ready}},
      {"Bad challenge.\n", Wrong, {2, 1, badPassword}, {2, 1, badPassword}},
      {"Bad challenge.\n", StillStale, {2, 2, refused}, {2, 2, refused}},
      {both, Right, {1, 0, badPassword}, {2, 1, ready}},
      {both, Wrong, {1, 0, badPassword}, {2, 1, badPassword}},
      {both, StillStale, {1, 0, badPassword}, {2, 2, refused}},
      {"Bad rcon_password.\n", Right, {1, 0, badPassword}, {1, 0, badPassword}},
      {"Bad rcon_password.\n", Wrong, {1, 0, badPassword}, {1, 0, badPassword}},
  };
  for (const Phase phase : {PasswordTest, SessionUp}) {
    for (const Case& c : cases) {
      const Outcome& want = phase == PasswordTest ? c.inPasswordTest : c.inSession;
      SCOPED_TRACE(c.reply + (phase == PasswordTest ? " in the password test" : " in a session") + ", password " +
                   std::to_string(c.password));
      server = std::make_unique<FakeRconServer>(loop, clock);
      General().serverPort = server->Port();
      server->staleChallengeReply = c.reply;
      std::string probe;
      size_t from = 0;
      if (phase == SessionUp) {
        Connect();
        server->NewChallenges();  // a restart
        if (c.password == Wrong) server->password = "changed";
        server->faults.badChallenge = c.password == StillStale;
        from = server->received.size();
        probe = "say hello";
        ASSERT_EQ(ConsoleSend(*session, probe, ConsolePrefix{}), ConsoleSendResult::Sent);
      } else {
        if (c.password == Wrong) server->password = "changed";
        if (c.password == StillStale) {
          server->faults.badChallenge = true;
          General().ToggleConnection();
        } else {
          // The server restarts between its challenge and the password test:
          // the challenge the program got is one it no longer knows.
          server->faults.dropCommands = {"challenge"};
          General().ToggleConnection();
          Settle();
          server->faults.dropCommands.clear();
          Reply("challenge rcon 5550001\n");
        }
        probe = "mp_timelimit\n\n";
      }
      ASSERT_TRUE(Pump([&] { return State() == RconState::Ready || State() == RconState::NotConnected; }));
      Settle();
      const std::vector<std::string> sent = ReceivedSince(from);
      const auto sends = std::count_if(sent.begin(), sent.end(), [&](const std::string& d) {
        return d.size() > probe.size() && d.compare(d.size() - probe.size(), probe.size(), probe) == 0 &&
               d.compare(4, 5, "rcon ") == 0;
      });
      EXPECT_EQ(sends, want.sends) << console.All();
      const auto asked = std::count(sent.begin(), sent.end(), kChallengeRequest);
      // The connect's own request is one; the refusal may add one.
      EXPECT_EQ(asked, (phase == PasswordTest ? 1 : 0) + want.askedAgain);
      EXPECT_EQ(General().statusText, want.status);
      EXPECT_FALSE(Socket().RenewingChallenge());
      if (want.status == ready && phase == SessionUp) {
        EXPECT_EQ(server->commands.back(), probe);
      }
      prompt.shown.clear();
      if (State() != RconState::NotConnected) General().ToggleConnection();
      Settle();
    }
  }
}

// A reply that holds refusal lines among other output refuses nothing: it
// is only shown.
TEST_F(RconChallengeRenewalTest, OutputWithRefusalLinesAmongOthersIsOnlyShown) {
  Connect();
  server->faults.silence = true;
  for (const char* text : {"players:\nBad challenge.\nBad rcon_password.\n",
                           "Bad rcon_password.\nBad challenge.\nsv_gravity is 800\n",
                           "Bad challenge.\nBad rcon_password.\nmore\n"}) {
    SCOPED_TRACE(text);
    const size_t from = server->received.size();
    Reply(text);
    Settle();
    EXPECT_EQ(State(), RconState::Ready);
    EXPECT_FALSE(Socket().RenewingChallenge());
    EXPECT_EQ(server->received.size(), from);
    EXPECT_EQ(console.lines.back(), text);
  }
}

TEST(RconChallengeRenewal, PairsTheLastRefusedCommandsAndKeepsABoundedRecord) {
  using R = CRconChallengeRenewal;
  R r;
  for (int i = 0; i < 100; ++i) r.Sent({"c" + std::to_string(i), true, false});
  EXPECT_TRUE(r.Refused(10));
  EXPECT_FALSE(r.Refused(11)) << "one request per run of refusals";
  EXPECT_EQ(r.StartedMs(), 10);
  r.Hold({"held", false, false});
  R::Outcome out = r.ChallengeArrived();
  ASSERT_FALSE(out.refusedAgain);
  ASSERT_EQ(out.send.size(), 3u);
  EXPECT_EQ(out.send[0].body, "c98");
  EXPECT_EQ(out.send[1].body, "c99");
  EXPECT_EQ(out.send[2].body, "held");
  EXPECT_FALSE(out.send[2].echo);
  EXPECT_FALSE(r.Pending());

  // More refusals than remembered commands: every remembered one, no more.
  R many;
  for (int i = 0; i < 100; ++i) many.Sent({"c" + std::to_string(i), true, false});
  for (int i = 0; i < 100; ++i) many.Refused(0);
  EXPECT_EQ(many.ChallengeArrived().send.size(), R::kRemembered);

  // A retried command refused again, even behind a fresh one.
  r.Sent({"fresh", true, false});
  r.Refused(20);
  r.Refused(20);
  r.Refused(20);
  out = r.ChallengeArrived();
  EXPECT_TRUE(out.refusedAgain);
  EXPECT_TRUE(out.send.empty());
  // Only the fresh one refused: it goes again.
  r.Clear();
  r.Sent({"old", true, true});
  r.Sent({"fresh", true, false});
  r.Refused(30);
  out = r.ChallengeArrived();
  ASSERT_EQ(out.send.size(), 1u);
  EXPECT_EQ(out.send[0].body, "fresh");
  EXPECT_FALSE(R().ChallengeArrived().refusedAgain) << "nothing pending: nothing to send";
}

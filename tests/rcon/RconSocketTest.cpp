#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "rcon/RconSocket.h"
#include "rcon/RconTestSupport.h"
#include "support/FakeRconServer.h"
#include "support/ScriptedPrompt.h"

namespace {
struct SocketFixture : ::testing::Test {
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  RecordingConsole console;
  DatagramSocket peer;
  std::unique_ptr<CRconSocket> socket;

  void SetUp() override {
    ASSERT_TRUE(peer.Open(0, PackIPv4(127, 0, 0, 1)));
    socket = std::make_unique<CRconSocket>(RconSocketServices{loop, clock, prompt, nullptr, PackIPv4(127, 0, 0, 1)});
    socket->echo = &console;
    socket->peerAddress = "127.0.0.1";
    socket->peerPort = peer.LocalPort();
  }
  std::string Receive() {
    char buf[2048];
    Endpoint from;
    long n = -1;
    loop.RunUntil([&] { return (n = peer.RecvFrom(buf, sizeof buf, from)) > 0; }, 3000);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }
};
}  // namespace

TEST_F(SocketFixture, EchoNeverShowsThePassword) {
  struct Case {
    std::string password, challenge, text, echo;
  } cases[] = {
      {"pw", "1234", "rcon 1234 \"pw\" say hi\n\n", "--> say hi"},
      {" lead", "1234", "rcon 1234 \" lead\" status\n", "--> status"},
      {"a b\" c", "99", "rcon 99 \"a b\" c\" kick # 2", "--> kick # 2"},
      {"pw", "1234", "rcon 42 \"old pw\" say x", "--> say x"},  // an older challenge
      {"pw", "1234", "ping\n", "--> ping"},
  };
  for (const Case& c : cases) {
    console.lines.clear();
    socket->password = c.password;
    socket->challenge = c.challenge;
    EXPECT_EQ(socket->SendCommand(c.text, true), CRconSocket::SendResult::Sent);
    EXPECT_EQ(Receive(), "\xFF\xFF\xFF\xFF" + c.text);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], c.echo);
  }
  console.lines.clear();
  socket->SendCommand("say quiet", false);
  EXPECT_TRUE(console.lines.empty());
}

TEST_F(SocketFixture, StartSessionSendsPingsAndChallengeWithTheirZeros) {
  socket->state = RconState::NotConnected;
  EXPECT_FALSE(socket->StartSession("127.0.0.1", peer.LocalPort(), "bad\"pw"));
  EXPECT_EQ(socket->state, RconState::NotConnected);
  ASSERT_TRUE(socket->StartSession("127.0.0.1", peer.LocalPort(), "pw"));
  EXPECT_EQ(socket->state, RconState::Connecting);
  EXPECT_EQ(Receive().size(), 10u);
  EXPECT_EQ(Receive().size(), 10u);
  EXPECT_EQ(Receive(), std::string("\xFF\xFF\xFF\xFF" "challenge rcon\n\0", 20));
  EXPECT_FALSE(socket->StartSession("127.0.0.1", peer.LocalPort(), "pw")) << "only from state 1";
  socket->EndSession();
  EXPECT_EQ(socket->state, RconState::NotConnected);
}

TEST_F(SocketFixture, LongCommandsAreRefusedNotCut) {
  EXPECT_EQ(socket->SendCommand(std::string(1019, 'a'), false), CRconSocket::SendResult::Sent);
  EXPECT_EQ(Receive().size(), 1023u);
  EXPECT_EQ(socket->SendCommand(std::string(1019, 'a') + std::string(1, '\0'), false), CRconSocket::SendResult::Sent);
  EXPECT_EQ(socket->SendCommand(std::string(1020, 'a'), false), CRconSocket::SendResult::TooLong);
  EXPECT_EQ(prompt.notices.size(), 1u);
}

TEST_F(SocketFixture, SendFailuresShowOneBoxPerFiveSeconds) {
  socket->peerAddress = "";
  socket->SendCommand("status", true);
  socket->SendCommand("status", true);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "Error sending rcon command! Maybe your Internet is down?");
  EXPECT_TRUE(console.lines.empty()) << "nothing echoed";
  clock.Advance(6000);
  socket->SendCommand("status", true);
  EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(SocketFixture, CreationFailureNamesTheError) {
  CRconSocket second(RconSocketServices{loop, clock, prompt, nullptr, PackIPv4(127, 0, 0, 1)}, peer.LocalPort());
  EXPECT_EQ(second.state, RconState::SocketFailed);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text,
            "WSAE ADDRINUSE (Address already in use. Please close other tools or choose a other Port!)");
  EXPECT_EQ(RconSocketErrorText(ENOBUFS), "WSAENOBUFS");
  EXPECT_EQ(RconSocketErrorText(EPERM), "An error occured while initializing Sockets!");
}

// The log socket takes the server's log lines, also behind the forwarding
// prefix; with its source check on, other senders get one warning instead.
TEST(RconLogSocketTest, LogLinesPlainAndForwarded) {
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  FakeRconServer server(loop, clock);
  int checkSource = 1;
  CRconSocket log(RconSocketServices{loop, clock, prompt, nullptr, PackIPv4(127, 0, 0, 1)});
  log.checkSource = &checkSource;
  log.peerAddress = "127.0.0.1";
  log.peerPort = server.Port();
  std::vector<std::string> texts;
  log.callback = [&](std::string& t) { texts.push_back(t.substr(0, t.find('\0'))); };
  server.logTarget = Endpoint{PackIPv4(127, 0, 0, 1), log.LocalPort()};
  ASSERT_TRUE(server.SendLogLine("World triggered \"Round_Start\""));
  ASSERT_TRUE(server.SendLogLine("World triggered \"Round_End\"", true));
  server.SendRaw("\xFF\xFF\xFF\xFFlog L x\n", server.logTarget, true);
  loop.RunUntil([&] { return texts.size() >= 3; }, 3000);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "log L 12/14/2026 - 20:00:00: World triggered \"Round_Start\"\n");
  EXPECT_EQ(texts[1], "log L 12/14/2026 - 20:00:00: World triggered \"Round_End\"\n");
  EXPECT_EQ(texts[2].rfind("Receiving something from a unvalidated IP (127.0.0.1:" + std::to_string(server.OtherPort()), 0),
            0u);
}

TEST_F(SocketFixture, SendFailuresInsideReplyHandlingAreNotices) {
  socket->strictSource = true;
  socket->callback = [&](std::string&) {
    socket->peerAddress = "";  // every send from here on fails
    socket->SendCommand("log\n\n", true);
    socket->SendCommand("log\n\n", true);
  };
  socket->HandleDatagram("\xFF\xFF\xFF\xFFlmp_timelimit is 30", Endpoint{PackIPv4(127, 0, 0, 1), peer.LocalPort()});
  EXPECT_TRUE(prompt.shown.empty()) << "no modal box from the receive path";
  EXPECT_EQ(std::count(prompt.notices.begin(), prompt.notices.end(),
                       "Error sending rcon command! Maybe your Internet is down?"),
            1);
}

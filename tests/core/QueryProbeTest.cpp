#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/FakeGameServer.h"
#include "support/RunTool.h"

namespace {

// What `orv-probe query ARGS...` prints on stdout.
std::string RunProbe(std::vector<std::string> args) {
  args.insert(args.begin(), "query");
  return RunTool(BuildProgram("orv-probe"), args).out;
}

// Runs a fake game server on its own loop thread while the probe runs.
class ServerThread {
 public:
  explicit ServerThread(FakeGameServer& server, PollEventLoop& loop)
      : m_thread([&loop, this] {
          while (!m_stop) loop.RunOnce(10);
        }) {
    (void)server;
  }
  ~ServerThread() {
    m_stop = true;
    m_thread.join();
  }

 private:
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

bool Has(const std::string& json, const std::string& field) { return json.find(field) != std::string::npos; }

}  // namespace

TEST(QueryProbeTest, ReportsTheFieldsOfSingleAndSplitAnswers) {
  struct Case {
    int parts;
    bool textInfo;
  } cases[] = {{1, false}, {2, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    PollEventLoop loop;
    FakeGameServer server(loop);
    server.behaviour.rulesParts = c.parts;
    server.behaviour.playersParts = c.parts;
    server.behaviour.textInfo = c.textInfo;
    server.behaviour.reverse = c.parts == 2;
    for (int i = 0; i < 40; ++i) server.rules.emplace_back("filler_" + std::to_string(i), "value");
    server.rules.emplace_back("public_slots_free", "4");
    server.rules.emplace_back("cdrequired", "1");
    server.rules.emplace_back("cdversion", "4.3");
    server.info.password = true;
    std::string out;
    {
      ServerThread t(server, loop);
      out = RunProbe({"--timeout", "2000", "127.0.0.1:" + std::to_string(server.Port())});
    }
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    const std::string port = std::to_string(server.Port());
    EXPECT_TRUE(Has(out, "\"addressText\":\"127.0.0.1\",\"port\":" + port)) << out;
    EXPECT_TRUE(Has(out, "\"status\":0,")) << out;
    EXPECT_FALSE(Has(out, "\"ping\":4294967295")) << out;
    EXPECT_TRUE(Has(out, "\"reportedAddress\":\"127.0.0.1:" + port + "\"")) << out;
    EXPECT_TRUE(Has(out, "\"hostName\":\"Loopback Test Server\",\"map\":\"de_dust2\",\"gameDir\":\"cstrike\","
                         "\"description\":\"Counter-Strike\",\"players\":5,\"maxPlayers\":16,\"protocolVersion\":47,"
                         "\"serverType\":\"d\",\"os\":\"l\",\"passwordMark\":\"p\",\"infoAnswered\":1"))
        << out;
    EXPECT_TRUE(Has(out, "\"publicSlotsFree\":4,\"anticheatFlags\":32,\"friendlyFire\":0,\"timeLeft\":\"02:05\""))
        << out;
    EXPECT_TRUE(Has(out, "\"addonSummary\":\"C-D required v4.3\"")) << out;
    // The secure bits come only with the text answer.
    EXPECT_TRUE(Has(out, c.textInfo ? "\"flags\":768," : "\"flags\":0,")) << out;
    EXPECT_FALSE(Has(out, "assword\":\"")) << out;  // no password field is printed
    // The detail poll's rules and players, in the order the lists get them.
    EXPECT_TRUE(Has(out, "\"rules\":[{\"name\":\"mp_friendlyfire\",\"value\":\"0\"},"
                         "{\"name\":\"mp_timeleft\",\"value\":\"125\"},")) << out;
    EXPECT_TRUE(Has(out, "{\"name\":\"cdversion\",\"value\":\"4.3\"}]")) << out;
    EXPECT_TRUE(Has(out, "\"players\":[{\"index\":1,\"name\":\"Alice\",\"frags\":\"")) << out;
    // List pass and selected-server poll both asked.
    EXPECT_EQ(std::count(server.Requests().begin(), server.Requests().end(), "rules"), 2);
    EXPECT_EQ(std::count(server.Requests().begin(), server.Requests().end(), "ping"), 1);
  }
}

TEST(QueryProbeTest, SilentServersTimeOutAndBadAddressesAreReported) {
  DatagramSocket silent;  // takes the requests and never answers
  ASSERT_TRUE(silent.Open(0, PackIPv4(127, 0, 0, 1)));
  const std::string out =
      RunProbe({"--timeout", "150", "--list-only", "127.0.0.1:" + std::to_string(silent.LocalPort()), "example"});
  EXPECT_TRUE(Has(out, "\"address\":\"example\",\"error\"")) << out;
  EXPECT_TRUE(Has(out, "\"status\":1,\"ping\":4294967295")) << out;
}

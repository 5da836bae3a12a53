#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/FakeRconServer.h"
#include "support/RunTool.h"

namespace {
bool HasLine(const ToolRun& run, const std::string& part) {
  for (const std::string& l : run.Lines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}
}  // namespace

// The probe speaks to the fake over real loopback sockets, so the fake's
// time is the system's here.
TEST(RconProbeTest, ConnectsSendsAndEndsReady) {
  PollEventLoop loop;
  FakeRconServer server(loop, SystemClock::Instance(), "pw");
  const std::string target = "127.0.0.1:" + std::to_string(server.Port());
  const ToolRun run = RunTool(BuildProgram("orv-probe"), {"rcon", target, "pw", "--wait", "300", "status"}, &loop);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(HasLine(run, "\"state\":3")) << run.out;
  EXPECT_TRUE(HasLine(run, "\"hostname\":\"Fake Rcon Server\"")) << run.out;
  EXPECT_TRUE(HasLine(run, "\"echo\":\"status\"")) << run.out;
  EXPECT_TRUE(HasLine(run, "2 users")) << run.out;
  ASSERT_FALSE(run.Lines().empty());
  EXPECT_NE(run.Lines().back().find("\"state\":2"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("pw\""), std::string::npos) << "the password is never printed";
  ASSERT_FALSE(server.commands.empty()) << run.err;
  EXPECT_EQ(server.commands.back(), "status");
}

TEST(RconProbeTest, PasswordFromStandardInputAndRefusals) {
  PollEventLoop loop;
  FakeRconServer server(loop, SystemClock::Instance(), "from stdin");
  const std::string target = "127.0.0.1:" + std::to_string(server.Port());
  ToolRun run = RunTool(BuildProgram("orv-probe"), {"rcon", target, "-", "--wait", "100", "say hi"}, &loop,
                        "from stdin\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_FALSE(server.commands.empty()) << run.err;
  EXPECT_EQ(server.commands.back(), "say hi");
  EXPECT_EQ(run.out.find("from stdin"), std::string::npos);

  run = RunTool(BuildProgram("orv-probe"), {"rcon", target, "wrong", "status"}, &loop);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(HasLine(run, "\"end\":\"bad password\"")) << run.out;

  run = RunTool(BuildProgram("orv-probe"), {"rcon", "not-an-address", "pw"}, &loop);
  EXPECT_EQ(run.exitCode, 2);
}

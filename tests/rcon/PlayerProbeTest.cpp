#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/FakeRconPlayers.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

// The probe reads the fake server's own status text: every player, the bot
// without an address included.
TEST(PlayerProbeTest, StatusAndUserReplies) {
  TempDir dir;
  PollEventLoop loop;
  FakeRconServer server(loop, SystemClock::Instance());
  UseThirtyTwoPlayers(server);
  const std::string status = dir.Path() + "/status.txt", user = dir.Path() + "/user.txt";
  ASSERT_TRUE(AtomicFile::Save(status, server.StatusText()));
  ASSERT_TRUE(AtomicFile::Save(user, server.Answer("user 101")));
  ToolRun run = RunTool(BuildProgram("orv-probe"), {"rcon-parse", "status", status});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.Lines().size(), 33u) << run.out;
  EXPECT_EQ(run.Lines()[0],
            "{\"name\":\"Player1\",\"userid\":101,\"wonid\":500001,\"frags\":1,\"time\":\"1:01\",\"ping\":21,\"loss\":1,"
            "\"address\":\"127.0.1.1\",\"present\":true}");
  EXPECT_NE(run.Lines()[31].find("\"name\":\"[BOT] Fred\""), std::string::npos);
  EXPECT_EQ(run.Lines().back(), "{\"header\":true,\"rows\":32}");
  run = RunTool(BuildProgram("orv-probe"), {"rcon-parse", "user", user});
  ASSERT_EQ(run.Lines().size(), 1u) << run.out;
  EXPECT_NE(run.Lines()[0].find("\"name\":\"Player1\""), std::string::npos) << run.out;
  EXPECT_NE(run.Lines()[0].find("\"team\":2"), std::string::npos) << run.out;
}

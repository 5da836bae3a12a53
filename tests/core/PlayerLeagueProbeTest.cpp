#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/FakeGameServer.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(PlayersProbe, TableStatesItemsAndDatabaseLinksPerCycle) {
  PollEventLoop loop;
  FakeGameServer server(loop);
  server.rules.push_back({"plx_port", std::to_string(server.PelluxPort())});
  server.rules.push_back({"plx_status", "1"});
  server.rules.push_back({"pellux_version", "0.4b (MM)"});
  const ToolRun run = RunTool(BuildProgram("orv-probe"),
                              {"players", "--cycles", "2", "127.0.0.1:" + std::to_string(server.Port())}, &loop);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = run.Lines();
  ASSERT_EQ(lines.size(), 6u) << run.out;
  EXPECT_TRUE(Has(lines[0], "\"cycle\":1,\"answered\":true"));
  EXPECT_TRUE(Has(lines[1], "\"name\":\"Alice\""));
  EXPECT_TRUE(Has(lines[1], "\"wonidEntry\":null")) << "the first cycle learns the Pellux port";
  EXPECT_TRUE(Has(lines[3], "\"databaseEntries\":2"));
  EXPECT_TRUE(Has(lines[4], "\"key\":\"123456\",\"flags\":6,\"group\":6,\"names\":\"Alice\"")) << lines[4];
  EXPECT_TRUE(Has(lines[4], "\"state\":9")) << "seen and from a plug-in list";

  const ToolRun refused = RunTool(BuildProgram("orv-probe"), {"players", "192.0.2.1:27015"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Has(refused.out, "not a loopback address"));
}

TEST(LeaguesProbe, ListsLeaguesAndTheTextsSent) {
  TempDir dir;
  std::ofstream(dir.Path() + "/CAL Open.cstrike.cfg") << "mp_friendlyfire 0 TRUE\nhostname \"a\\\"b\"\n";
  std::ofstream(dir.Path() + "/Other.unknownmod.cfg") << "x 1\n";
  const ToolRun run = RunTool(BuildProgram("orv-probe"), {"leagues", dir.Path(), "--send", "0"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = run.Lines();
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_TRUE(Has(lines[0], "\"count\":1"));
  EXPECT_TRUE(Has(lines[1], "\"widthKey\":\"LeaguesWidth_CAL__a__Open_cstrike\""));
  EXPECT_TRUE(Has(lines[2], "\"slot\":\"cstrike\""));
  EXPECT_TRUE(Has(lines[3], R"("texts":["rcon <challenge> \"<password>\" mp_friendlyfire \"0\""])")) << lines[3];
  EXPECT_TRUE(Has(lines[3], R"("skipped":["hostname"])"));

  TempDir empty;
  EXPECT_EQ(RunTool(BuildProgram("orv-probe"), {"leagues", empty.Path()}).exitCode, 1);
}

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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

// With $ORV_HOME set the probe shows the widths and visibility stored there,
// as the program would, and leaves the file as it was.
TEST(LeaguesProbe, ReadsTheSettingsOfOrvHome) {
  TempDir leagues, home;
  std::ofstream(leagues.Path() + "/CAL Open.cstrike.cfg") << "mp_friendlyfire 0 TRUE\n";
  const std::string ini = "[orv]\nLeaguesWidth_CAL__a__Open_cstrike=77\nLeaguesVisible_cstrike=5\n";
  std::ofstream(home.Path() + "/orv.ini") << ini;
  const char* before = std::getenv("ORV_HOME");
  const std::string saved = before ? before : "";
  setenv("ORV_HOME", home.Path().c_str(), 1);
  const ToolRun run = RunTool(BuildProgram("orv-probe"), {"leagues", leagues.Path()});
  if (before) setenv("ORV_HOME", saved.c_str(), 1); else unsetenv("ORV_HOME");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "\"width\":77")) << run.out;
  EXPECT_TRUE(Has(run.out, "\"bits\":5")) << run.out;
  std::ifstream in(home.Path() + "/orv.ini");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), ini);
}

// Every line of the probe's help begins with its command's name.
TEST(ProbeHelp, EveryLineNamesItsCommand) {
  const ToolRun help = RunTool(BuildProgram("orv-probe"), {"--help"});
  ASSERT_EQ(help.exitCode, 0) << help.err;
  bool inCommands = false;
  int commands = 0;
  for (const std::string& line : help.Lines()) {
    if (line == "commands:") {
      inCommands = true;
      continue;
    }
    if (!inCommands || line.empty()) continue;
    const std::string name = line.substr(2, line.find(' ', 2) - 2);
    SCOPED_TRACE(line);
    const ToolRun usage = RunTool(BuildProgram("orv-probe"), {name, "--help"});
    EXPECT_EQ(usage.exitCode, 0) << usage.err;
    EXPECT_TRUE(Has(usage.out, "usage: orv-probe " + name)) << usage.out;
    ++commands;
  }
  EXPECT_GT(commands, 10);
}

#include <gtest/gtest.h>

#include <fstream>

#include "support/RunTool.h"
#include "support/TempDir.h"

// orv-probe rcon-parse prints what the page readers make of a reply file.
TEST(RconParseProbeTest, PrintsRowsAndValues) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* file;
    std::vector<std::string> lines;  // expected at the end of the output
  } cases[] = {
      {{"bans"},
       "IP filter list:\n  1.  2.  3.  4 : permanent\n",
       {R"({"type":"IP","ban":"001.002.003.004","time":"permanent"})", R"({"banList":true,"rows":1})"}},
      {{"maps"},
       "(fs) maps/cs_a.bsp\n(pak) maps/de_b.bsp\n",
       {R"({"map":"de_b.bsp","kind":2})", R"({"map":"cs_a.bsp","kind":1})", R"({"mapList":true,"rows":2})"}},
      {{"maps", "--long"}, "(fs) maps/cs_a.bsp\n", {R"({"map":"maps/cs_a.bsp","kind":1})", R"({"mapList":true,"rows":1})"}},
      {{"vars"},
       "\"sv_gravity\" is \"800\"\nUnknown command\n",
       {R"({"name":"mp_hostagepenalty","value":""})", R"({"replies":2,"recognised":1,"received":1})"}},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Path() + "/reply.txt";
    std::ofstream(path, std::ios::binary) << c.file;
    std::vector<std::string> args{"rcon-parse", c.args[0], path};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const ToolRun run = RunTool(BuildProgram("orv-probe"), args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = run.Lines();
    ASSERT_GE(lines.size(), c.lines.size()) << run.out;
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.lines.size()), lines.end()), c.lines)
        << run.out;
  }
  EXPECT_EQ(RunTool(BuildProgram("orv-probe"), {"rcon-parse", "players", "x"}).exitCode, 2);
  EXPECT_EQ(RunTool(BuildProgram("orv-probe"), {"rcon-parse", "bans", dir.Path() + "/missing"}).exitCode, 1);
}

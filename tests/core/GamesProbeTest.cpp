#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunTool.h"

namespace {

// What `orv-probe ARGS...` prints.
std::string Probe(const std::vector<std::string>& args) {
  ToolRun run = RunTool(BuildProgram("orv-probe"), args);
  return run.out + run.err;
}

TEST(GamesProbe, ListsGamesAndLooksUpMods) {
  std::string games = Probe({"games"});
  EXPECT_EQ(games.rfind("{\"index\":0,\"type\":1,\"queryKind\":1,\"name\":\"Half Life\",\"exe\":\"hl.exe\"", 0), 0u)
      << games;
  EXPECT_NE(games.find("\"name\":\"Return to Castle Wolfenstein\""), std::string::npos);
  EXPECT_EQ(Probe({"mods", "CSTRIKE", "palisade", "nomod"}),
            "{\"dir\":\"CSTRIKE\",\"index\":9,\"description\":\"CounterStrike\"}\n"
            "{\"dir\":\"palisade\",\"index\":66,\"description\":\"\"}\n"
            "{\"dir\":\"nomod\",\"index\":-1}\n");
}

}  // namespace

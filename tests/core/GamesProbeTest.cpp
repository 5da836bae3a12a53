#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Probe(const std::string& args) {
  std::string command = std::string(ORV_BINARY_DIR) + "/orv-probe " + args + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(GamesProbe, ListsGamesAndLooksUpMods) {
  std::string games = Probe("games");
  EXPECT_EQ(games.rfind("{\"index\":0,\"type\":1,\"queryKind\":1,\"name\":\"Half Life\",\"exe\":\"hl.exe\"", 0), 0u)
      << games;
  EXPECT_NE(games.find("\"name\":\"Return to Castle Wolfenstein\""), std::string::npos);
  EXPECT_EQ(Probe("mods CSTRIKE palisade nomod"),
            "{\"dir\":\"CSTRIKE\",\"index\":9,\"description\":\"CounterStrike\"}\n"
            "{\"dir\":\"palisade\",\"index\":66,\"description\":\"\"}\n"
            "{\"dir\":\"nomod\",\"index\":-1}\n");
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunTool.h"

namespace {

// What `orv-probe address ARGS...` prints.
std::string Probe(std::vector<std::string> args) {
  args.insert(args.begin(), "address");
  ToolRun run = RunTool(BuildProgram("orv-probe"), args);
  return run.out + run.err;
}

TEST(AddressProbe, ReportsEachParser) {
  std::string out = Probe({"1.2.3.45:27016 My server", " 1.2.3.4"});
  EXPECT_NE(out.find("{\"text\":\"1.2.3.45:27016 My server\",\"parseAddressPort\":{\"ok\":false},"
                     "\"normalizeAddress\":{\"ok\":false},\"parseServerAddress\":{\"ok\":true,\"hostName\":false,"
                     "\"address\":\"1.2.3.45\",\"port\":27016"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"normalizeAddress\":{\"ok\":true,\"address\":\"1.2.3.4\",\"port\":0"), std::string::npos) << out;
}

TEST(AddressProbe, ResolvesHostNamesOnlyWhenAsked) {
  // Only "localhost" is ever looked up; ctest runs inside a loopback-only namespace.
  EXPECT_NE(Probe({"localhost:27020"}).find("\"parseServerAddress\":{\"ok\":false,\"hostName\":true}"),
            std::string::npos);
  std::string out = Probe({"--resolve", "--default-port", "27016", "localhost"});
  EXPECT_NE(out.find("\"parseServerAddress\":{\"ok\":true,\"hostName\":true,\"address\":\"127.0.0.1\",\"port\":27016"),
            std::string::npos)
      << out;
}

}  // namespace

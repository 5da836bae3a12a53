#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Output of `orv-probe address ARGS`.
std::string Probe(const std::string& args) {
  std::string command = std::string(ORV_BINARY_DIR) + "/orv-probe address " + args + " 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(AddressProbe, ReportsEachParser) {
  std::string out = Probe("'1.2.3.45:27016 My server' ' 1.2.3.4'");
  EXPECT_NE(out.find("{\"text\":\"1.2.3.45:27016 My server\",\"parseAddressPort\":{\"ok\":false},"
                     "\"normalizeAddress\":{\"ok\":false},\"parseServerAddress\":{\"ok\":true,\"hostName\":false,"
                     "\"address\":\"1.2.3.45\",\"port\":27016"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"normalizeAddress\":{\"ok\":true,\"address\":\"1.2.3.4\",\"port\":0"), std::string::npos) << out;
}

TEST(AddressProbe, ResolvesHostNamesOnlyWhenAsked) {
  // Only "localhost" is ever looked up; ctest runs inside a loopback-only namespace.
  EXPECT_NE(Probe("localhost:27020").find("\"parseServerAddress\":{\"ok\":false,\"hostName\":true}"),
            std::string::npos);
  std::string out = Probe("--resolve --default-port 27016 localhost");
  EXPECT_NE(out.find("\"parseServerAddress\":{\"ok\":true,\"hostName\":true,\"address\":\"127.0.0.1\",\"port\":27016"),
            std::string::npos)
      << out;
}

}  // namespace

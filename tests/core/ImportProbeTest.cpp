// orv-probe import, export-favorites and lan, run as programs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "core/ServerListFile.h"
#include "core/ServerListImport.h"
#include "core/ServerTable.h"
#include "platform/AtomicFile.h"
#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"
#include "support/FakeGameServer.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace {

std::string DataFile(const std::string& name) { return std::string(ORV_TEST_DATA) + "/import/" + name; }

ToolRun Probe(const std::vector<std::string>& args, PollEventLoop* loop = nullptr) {
  return RunTool(BuildProgram("orv-probe"), args, loop, {}, 30000);
}

}  // namespace

TEST(ImportProbe, PrintsTheServersAndTheFinalMessage) {
  ToolRun fav = Probe({"import", "favorites", DataFile("favsvrs.dat")});
  EXPECT_EQ(fav.exitCode, 0) << fav.err;
  const std::vector<std::string> lines = fav.Lines();
  ASSERT_EQ(lines.size(), 5u) << fav.out;
  EXPECT_EQ(lines[1], "{\"address\":\"127.0.0.5\",\"port\":32768,\"favorite\":true}");
  EXPECT_NE(lines[4].find("\"message\":\"Found 4 favorites in 5 servers\""), std::string::npos);

  ToolRun sslf = Probe({"import", "sslf", DataFile("servers.sslf")});
  EXPECT_EQ(sslf.exitCode, 0);
  ASSERT_EQ(sslf.Lines().size(), 6u) << sslf.out;
  EXPECT_EQ(sslf.Lines()[1],
            "{\"address\":\"127.0.0.3\",\"port\":27015,\"favorite\":true,\"name\":\"No Password\",\"hasPassword\":false}");
  EXPECT_EQ(sslf.out.find("secret"), std::string::npos) << "passwords only when asked";

  ToolRun refused = Probe({"import", "sslf", DataFile("other-version.sslf")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.find("Invalid File! Doesn't seems to be a sslf file!"), std::string::npos);
}

TEST(ImportProbe, ExportsAListFile) {
  TempDir dir;
  CServerTable table;
  table.FindOrAdd("127.0.0.2", 27015, PackIPv4(127, 0, 0, 2))->info.hostName = "one";
  table.FindOrAdd("127.0.0.3", 27016, PackIPv4(127, 0, 0, 3))->favorite = 1;
  const std::string list = dir.Path() + "/list.cfg", out = dir.Path() + "/favsrvs.dat";
  ASSERT_TRUE(AtomicFile::Save(list, ServerListFile::Encode(table, {})));
  ToolRun run = Probe({"export-favorites", list, out});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  std::string written;
  ASSERT_TRUE(ReadWholeFile(out, written));
  EXPECT_EQ(written, ServerListImport::EncodeFavorites(table));
}

TEST(LanProbe, ScansTheRangeAndMergesWhatAnswers) {
  PollEventLoop loop;
  std::unique_ptr<FakeGameServer> server;
  for (int i = 0; i < 10 && !(server && server->IsOpen()); ++i)
    server = std::make_unique<FakeGameServer>(loop, PackIPv4(127, 0, 0, 2), 0);
  ASSERT_TRUE(server->IsOpen());
  server->info.hostName = "Probe LAN";
  const std::string from = std::to_string(server->Port() - 1), to = std::to_string(server->Port() + 1);
  ToolRun run = Probe({"lan", "--from", from, "--to", to, "--target", "127.0.0.2", "--local"}, &loop);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<std::string> lines = run.Lines();
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_NE(lines[0].find("\"name\":\"Probe LAN\""), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "{\"sent\":6,\"found\":1,\"merged\":true}");

  EXPECT_EQ(Probe({"lan", "--from", "1", "--to", "2", "--target", "192.168.0.255"}).exitCode, 2)
      << "only loopback targets";
}

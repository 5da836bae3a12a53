#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>

#include "core/ServerListFile.h"
#include "core/ServerTable.h"
#include "platform/AtomicFile.h"
#include "platform/DatagramSocket.h"
#include "players/WdbBytes.h"
#include "support/ProcessTestUtil.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

TEST(LaunchProbe, DryRunShowsArgumentsFilesStatesAndCleansUp) {
  TempDir dir;
  const std::string game = dir.Path() + "/hl";
  std::filesystem::create_directories(game + "/valve");
  std::ofstream(game + "/valve/config.cfg") << "";
  const std::string ini = dir.Path() + "/orv.ini";
  std::ofstream(ini) << "[orv]\nG_Mod00=valve\nG_Path00=" << game << "/hl_linux\nG_Dir00=" << game
                     << "\nrcon_setIP=0\nrcon_setPort=0\n";
  ToolRun run = RunTool(BuildProgram("orv-probe"), {"launch", "--ini", ini, "--dry-run", "--game", "valve", "--password",
                                                    "a;b", "127.0.0.7:27020"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> want = {
      R"({"state":0})",
      R"({"ran":")" + game + R"(/hl_linux","args":["-console","-zone","4096","-noipx","-full","-game","valve",)"
                             R"("+exec","orvam.cfg","+connect","127.0.0.7:27020"],"folder":")" +
          game + R"(","priority":0,"pid":2147483647,"error":0})",
      R"({"state":5})",
      R"({"file":")" + game + R"(/valve/orvam.cfg","bytes":"password \"a;b\"\u000asetinfo \"eq-tqjk\" \"\"\u000a"})",
      R"({"state":0})",
      R"({"cleanup":")" + game + R"(/valve/","orvam.cfg":false})",
  };
  EXPECT_EQ(run.Lines(), want);
  EXPECT_FALSE(std::filesystem::exists(game + "/valve/orvam.cfg"));

  ToolRun bad = RunTool(BuildProgram("orv-probe"), {"tools", "sometime"});
  EXPECT_EQ(bad.exitCode, 2);
}

// A game directory the game would take for a console command or an option
// is refused even when the user has set a path for it.
TEST(LaunchProbe, GameDirectoryThatIsACommandOrOptionIsRefused) {
  TempDir dir;
  const std::string game = dir.Path() + "/hl";
  const std::string ini = dir.Path() + "/orv.ini";
  std::ofstream out(ini);
  out << "[orv]\n";
  const char* const dirs[] = {"+quit", "-dev"};
  for (int i = 0; i < 2; ++i) {
    std::filesystem::create_directories(game + "/" + dirs[i]);
    std::ofstream(game + "/" + dirs[i] + "/config.cfg") << "";
    out << "G_Mod0" << i << "=" << dirs[i] << "\nG_Path0" << i << "=" << game << "/hl_linux\nG_Dir0" << i << "="
        << game << "\n";
  }
  out.close();
  for (const char* gameDir : dirs) {
    ToolRun run = RunTool(BuildProgram("orv-probe"),
                          {"launch", "--ini", ini, "--dry-run", "--game", gameDir, "127.0.0.7:27020"});
    EXPECT_EQ(run.exitCode, 1) << gameDir;
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{R"({"state":0})", R"({"state":0})"})) << gameDir << ": nothing ran";
    EXPECT_NE(run.err.find("The server reports an invalid address or game directory; the game was not started."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(game + "/" + gameDir + "/orvam.cfg"));
  }
}

// Every probe command that builds a session reads the user's settings but
// saves only into its own scratch folder: the user's server list, player
// database and orv.ini stay byte for byte, whether the settings name them
// by full path or inside the data folder.
TEST(LaunchProbe, SessionsLeaveTheUsersDataFolderAsItWas) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string data = dir.Path() + "/data", game = dir.Path() + "/hl";
  fs::create_directories(data);
  fs::create_directories(game + "/valve");
  std::ofstream(game + "/valve/config.cfg") << "";
  {
    CServerTable table;
    std::vector<ServerRecord*> rows;
    for (uint8_t i = 1; i <= 8; ++i) {
      const std::string address = "127.0.0." + std::to_string(i);
      rows.push_back(table.FindOrAdd(address, 27015, PackIPv4(127, 0, 0, i)));
    }
    std::ofstream(data + "/servers.lst", std::ios::binary) << ServerListFile::Encode(table, {rows, 0, false});
  }
  const std::string listBytes = [&] {
    std::string b;
    ReadWholeFile(data + "/servers.lst", b);
    return b;
  }();
  std::ofstream(data + "/old.lst", std::ios::binary) << listBytes;
  std::ofstream(data + "/players.wdb", std::ios::binary)
      << wdb::File(4, wdb::DefaultGroups(), {{0x0100007F, 0x183, 7, 6, ", a,", "note"}});
  std::ofstream(data + "/orv.ini") << "[orv]\nLastFiles00=" << data << "/servers.lst\nLastFiles01=\\old.lst\n"
                                   << "WonID_DB_lastPath=" << data << "/players.wdb\nrcon_savelogs=1\n"
                                   << "G_Mod00=valve\nG_Path00=" << game << "/hl_linux\nG_Dir00=" << game << "\n";
  auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(data)) ReadWholeFile(e.path().string(), files[e.path().string()]);
    return files;
  };
  const auto before = snapshot();
  ASSERT_EQ(before.size(), 4u);

  const std::vector<std::vector<std::string>> commands = {
      {"launch", "--dry-run", "--game", "valve", "127.0.0.7:27020"},
      {"tools", "start"},
      {"tools", "quit"},
      {"tools", "connect"},
      {"tools", "disconnect"},
  };
  setenv("ORV_HOME", data.c_str(), 1);
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    ToolRun run = RunTool(BuildProgram("orv-probe"), args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(snapshot(), before);
  }
  unsetenv("ORV_HOME");
}

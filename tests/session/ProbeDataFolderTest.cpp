// Every probe command that builds a server manager, a settings record or a
// player database, run as a program on a data folder: it works in a scratch
// folder of its own and leaves the user's alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"
#include "players/WdbBytes.h"
#include "support/ListFileBuilder.h"
#include "support/FakeGameServer.h"
#include "support/FakeMaster.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace {

struct ProbeRun {
  int exitCode = -1;
  std::string errors;  // stderr
};

// orv-probe with `args`, while `loop` keeps this process's fakes answering.
ProbeRun RunProbe(PollEventLoop& loop, const std::vector<std::string>& args) {
  ToolRun t = RunTool(BuildProgram("orv-probe"), args, &loop, {}, 20000);
  return ProbeRun{t.exitCode, t.err};
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Server-list bytes from the format's description.

}  // namespace

// A probe works on a scratch data folder: with ORV_HOME at the user's, the
// files there stay byte for byte and none is added, whatever the command
// builds (server manager, settings record, player database). Only the files
// a command is given to write are written, and those lie elsewhere.
TEST(ProbeDataFolder, NoCommandWritesTheUsersDataFolder) {
  namespace fs = std::filesystem;
  TempDir dir;
  PollEventLoop loop;
  const std::string data = dir.Path() + "/data", out = dir.Path() + "/out", game = dir.Path() + "/hl";
  for (const std::string& d : {data, out, game + "/valve", dir.Path() + "/leagues"}) fs::create_directories(d);
  const std::string list = data + "/orvslist1.cfg", db = data + "/wonID_db1.wdb";
  ListFileBuilder f;
  f.bytes = "ORVV";
  f.U8(4).U32(2);
  f.Record4(1, 27015, "alpha", "rcon-a").Record4(2, 27016, "beta \xE9", "");
  WriteText(list, f.bytes);
  WriteText(data + "/orv.ini", "[orv]\nORV_Version=16843011\nAutoPing=0\nLastFiles00=" + list +
                                  "\nWonID_DB_lastPath=" + db + "\nIM_invisible=0\n");
  WriteText(db, wdb::File(3, wdb::DefaultGroups(), {{0x0100007F, 0x183, 7, 6, ", a,", "note"}}));
  WriteText(game + "/hl_linux", "");
  WriteText(game + "/valve/config.cfg", "");
  WriteText(game + "/valve/condump000.txt", "ORV_INGAME_CTRL_HELP\n");

  FakeGameServer server(loop);
  FakeMaster master(loop, {server.Address()}, 7);
  const std::string serverText = "127.0.0.1:" + std::to_string(server.Port());
  WriteText(out + "/addresses.txt", serverText + "\n");
  uint16_t silentPort;
  {
    DatagramSocket s;  // closed again at once: nobody answers there
    ASSERT_TRUE(s.Open(0, PackIPv4(127, 0, 0, 1)));
    silentPort = s.LocalPort();
  }
  const std::string port = std::to_string(server.Port());

  auto snapshot = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(data)) ReadWholeFile(e.path().string(), files[e.path().string()]);
    return files;
  };
  const auto before = snapshot();
  ASSERT_EQ(before.size(), 3u);

  const struct {
    std::vector<std::string> args;
    std::string writes;  // the output it is given, outside the data folder
  } commands[] = {
      {{"ping-pass", "--timeout", "300", out + "/addresses.txt"}, ""},
      {{"master", "127.0.0.1:" + std::to_string(master.Port())}, ""},
      {{"players", "--cycles", "2", "--timeout", "300", serverText}, ""},
      {{"lan", "--from", port, "--to", port, "--target", "127.0.0.1"}, ""},
      {{"launch", "--dry-run", "--game", "valve", "127.0.0.7:27020"}, ""},
      {{"tools", "start"}, ""},
      {{"rcon", "127.0.0.1:" + std::to_string(silentPort), "pw", "--timeout", "300", "--wait", "100", "status"}, ""},
      {{"irc-script", "join", "127.0.0.1:27015"}, ""},
      {{"messenger", "start"}, ""},
      {{"messenger", "end"}, ""},
      {{"autodetect", game}, ""},
      {{"ingame-poll", game + "/valve", "--db", db}, ""},
      {{"leagues", dir.Path() + "/leagues"}, ""},
      {{"settings", "defaults"}, ""},
      {{"wdb", "dump", db}, ""},
      {{"wdb", "convert", db, out + "/converted.wdb"}, out + "/converted.wdb"},
      {{"wdb", "import", "wdb", db, out + "/merged.wdb"}, out + "/merged.wdb"},
      {{"listfile", "dump", list}, ""},
      {{"listfile", "convert", list, out + "/converted.cfg"}, out + "/converted.cfg"},
      {{"export-favorites", list, out + "/favsvrs.dat"}, out + "/favsvrs.dat"},
  };
  ::setenv("ORV_HOME", data.c_str(), 1);
  for (const auto& c : commands) {
    std::string name;
    for (const std::string& a : c.args) name += a + " ";
    SCOPED_TRACE(name);
    ProbeRun run = RunProbe(loop, c.args);
    EXPECT_NE(run.exitCode, -1) << "did not end: " << run.errors;
    // What changed, and the folder back as it was for the next command.
    std::string changes;
    const auto now = snapshot();
    for (const auto& [path, bytes] : now) {
      if (before.count(path) && before.at(path) == bytes) continue;
      changes += (before.count(path) ? "changed " : "added ") + path + "\n";
      if (!before.count(path)) fs::remove_all(path);
    }
    for (const auto& [path, bytes] : before) {
      if (!now.count(path)) changes += "removed " + path + "\n";
      if (!now.count(path) || now.at(path) != bytes) WriteText(path, bytes);
    }
    EXPECT_EQ(changes, "") << run.errors;
    if (!c.writes.empty()) {
      EXPECT_TRUE(fs::exists(c.writes)) << run.errors;
    }
  }
  ::unsetenv("ORV_HOME");
}

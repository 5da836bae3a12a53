// orv-probe ping-pass, master and listfile, run as programs against loopback
// fakes served from this process's event loop.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/EventLoop.h"
#include "support/ListFileBuilder.h"
#include "support/FakeGameServer.h"
#include "support/RunTool.h"
#include "support/FakeMaster.h"
#include "support/TempDir.h"

namespace {

struct ProbeRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // stdout, one JSON object each
  std::string errors;              // stderr
};

// orv-probe with `args`, while `loop` keeps this process's fakes answering.
ProbeRun RunProbe(PollEventLoop& loop, const std::vector<std::string>& args, int maxMs = 20000) {
  ToolRun t = RunTool(BuildProgram("orv-probe"), args, &loop, {}, maxMs);
  return ProbeRun{t.exitCode, t.Lines(), t.err};
}

// The raw JSON value of `key` in a flat object line ("" when absent).
std::string Field(const std::string& line, const std::string& key) {
  const std::string tag = "\"" + key + "\":";
  size_t at = line.find(tag);
  if (at == std::string::npos) return {};
  at += tag.size();
  size_t end = at;
  if (line[at] == '"') {
    end = at + 1;
    while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
    return line.substr(at, end + 1 - at);
  }
  while (end < line.size() && line[end] != ',' && line[end] != '}') ++end;
  return line.substr(at, end - at);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

const std::string* LineWith(const std::vector<std::string>& lines, const std::string& key, const std::string& value) {
  for (const std::string& l : lines)
    if (Field(l, key) == value) return &l;
  return nullptr;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

}  // namespace

TEST(PingPassProbe, AnswersAndTimeOutsAsJsonLines) {
  TempDir dir;
  PollEventLoop loop;
  std::vector<std::unique_ptr<FakeGameServer>> servers;
  std::string list = "# three fakes and one silent port\n";
  for (int i = 0; i < 3; ++i) {
    servers.push_back(std::make_unique<FakeGameServer>(loop));
    servers.back()->info.hostName = "fake " + std::to_string(i);
    servers.back()->info.players = i;
    list += "127.0.0.1:" + std::to_string(servers.back()->Port()) + "\n";
  }
  servers[1]->info.password = true;
  servers[2]->info.map = "cs_office";
  uint16_t silentPort;
  {
    DatagramSocket s;  // closed again at once: nobody answers there
    ASSERT_TRUE(s.Open(0, PackIPv4(127, 0, 0, 1)));
    silentPort = s.LocalPort();
  }
  list += "\n 127.0.0.1:" + std::to_string(silentPort) + " \r\n";
  WriteText(dir.Path() + "/list.txt", list);

  // The user's data folder keeps its list and settings as they were.
  const std::string home = dir.Path() + "/home";
  ASSERT_TRUE(std::filesystem::create_directory(home));
  WriteText(home + "/orvslist1.cfg", "user list");
  WriteText(home + "/orv.ini", "[orv]\nbuddyt_id=5\n");
  ::setenv("ORV_HOME", home.c_str(), 1);
  ProbeRun run = RunProbe(loop, {"ping-pass", "--sockets", "5", "--timeout", "300", dir.Path() + "/list.txt"});
  ::unsetenv("ORV_HOME");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::string kept;
  EXPECT_TRUE(ReadWholeFile(home + "/orvslist1.cfg", kept) && kept == "user list");
  EXPECT_TRUE(ReadWholeFile(home + "/orv.ini", kept) && kept == "[orv]\nbuddyt_id=5\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home), std::filesystem::directory_iterator()), 2);
  ASSERT_EQ(run.lines.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string* l = LineWith(run.lines, "name", Quoted("fake " + std::to_string(i)));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Field(*l, "address"), "\"127.0.0.1\"");
    EXPECT_EQ(Field(*l, "port"), std::to_string(servers[i]->Port()));
    EXPECT_EQ(Field(*l, "status"), "\"answered\"");
    EXPECT_EQ(Field(*l, "map"), i == 2 ? "\"cs_office\"" : "\"de_dust2\"");
    EXPECT_EQ(Field(*l, "gameDir"), "\"cstrike\"");
    EXPECT_EQ(Field(*l, "players"), std::to_string(i));
    EXPECT_EQ(Field(*l, "maxPlayers"), "16");
    EXPECT_EQ(Field(*l, "passworded"), i == 1 ? "true" : "false");
    EXPECT_NE(Field(*l, "ping"), "null");
    EXPECT_EQ(Field(*l, "joinPassword"), "") << "passwords are never printed";
    // The default pass asks info and rules, not players.
    EXPECT_EQ(servers[i]->Requests(), (std::vector<std::string>{"rules", "infostring"}));
  }
  const std::string* silent = LineWith(run.lines, "port", std::to_string(silentPort));
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(Field(*silent, "status"), "\"timeout\"");
  EXPECT_EQ(Field(*silent, "ping"), "null");
  const std::string& summary = run.lines.back();
  EXPECT_EQ(Field(summary, "pass"), "\"complete\"");
  EXPECT_EQ(Field(summary, "servers"), "4");
  EXPECT_EQ(Field(summary, "pings"), "4");
  EXPECT_EQ(Field(summary, "timeouts"), "1");
  EXPECT_EQ(Field(summary, "answered"), "3");
  EXPECT_EQ(Field(summary, "ended"), "true");
  EXPECT_NE(Field(summary, "wallMs"), "");
}

TEST(PingPassProbe, RefusesBadInput) {
  TempDir dir;
  PollEventLoop loop;
  WriteText(dir.Path() + "/bad.txt", "127.0.0.1:27015\nnot an address\n");
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* error;
  } cases[] = {
      {{"ping-pass", dir.Path() + "/bad.txt"}, 1, "not an address"},
      {{"ping-pass", dir.Path() + "/missing.txt"}, 1, "cannot read"},
      {{"ping-pass", "--sockets", "62", dir.Path() + "/bad.txt"}, 2, "usage"},
      {{"ping-pass"}, 2, "usage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    ProbeRun run = RunProbe(loop, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(Field(run.lines[0], "error").find(c.error), std::string::npos) << run.lines[0];
  }
}

// A refused line is echoed only in part: a long text line by its first 80
// bytes, a binary server-list file (one long "line") named as what it is.
TEST(PingPassProbe, EchoesOnlyTheStartOfARefusedLine) {
  TempDir dir;
  PollEventLoop loop;
  const std::string longLine = "x" + std::string(500, 'y');
  WriteText(dir.Path() + "/long.txt", "127.0.0.1\n\n" + longLine + "\n");
  std::string binary("ORVV\x06\x02\x00\x00\x00", 9);
  binary += std::string(3000, '\x01') + std::string(2000, 'z');
  WriteText(dir.Path() + "/servers.lst", binary);
  const struct {
    std::string file;
    const char* error;
    const char* line;
    std::string text;
  } cases[] = {
      {"long.txt", "not an address", "3", Quoted(longLine.substr(0, 80))},
      {"servers.lst", "a server-list file", "1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ProbeRun run = RunProbe(loop, {"ping-pass", dir.Path() + "/" + c.file});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    const std::string& out = run.lines[0];
    EXPECT_NE(Field(out, "error").find(c.error), std::string::npos) << out;
    EXPECT_EQ(Field(out, "line"), c.line);
    if (!c.text.empty()) {
      EXPECT_EQ(Field(out, "text"), c.text);
    }
    EXPECT_LT(out.size(), 80u * 6 + 100) << "at most 80 bytes, escaped";
    EXPECT_EQ(Field(out, "text").rfind("\"ORVV", 0), c.text.empty() ? 0u : std::string::npos);
  }
}

TEST(MasterProbe, FetchesEveryBatchAndSendsTheFilters) {
  PollEventLoop loop;
  std::vector<Endpoint> listed;
  for (int i = 1; i <= 25; ++i) listed.push_back(Endpoint{PackIPv4(127, 0, 1, static_cast<uint8_t>(i)), 27015});
  listed.push_back(Endpoint{PackIPv4(127, 0, 1, 1), 27016});
  FakeMaster master(loop, listed, 7);
  ASSERT_EQ(master.BatchCount(), 4u);

  ProbeRun run = RunProbe(loop, {"master", "127.0.0.1:" + std::to_string(master.Port()), "--filter",
                                 "gamedir=valve,map=crossfire,notfull,notempty,linux,secure"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 27u);
  for (const Endpoint& e : listed) {
    const std::string text = EndpointText(e);
    const std::string address = text.substr(0, text.find(':'));
    bool found = false;
    for (const std::string& l : run.lines)
      found |= Field(l, "address") == Quoted(address) && Field(l, "port") == std::to_string(e.port);
    EXPECT_TRUE(found) << text;
  }
  EXPECT_EQ(Field(run.lines.back(), "received"), "26");
  EXPECT_EQ(Field(run.lines.back(), "complete"), "true");
  ASSERT_EQ(master.Requests().size(), 4u);
  const std::string filter = "\\secure\\1\\gamedir\\valve\\map\\crossfire\\linux\\1\\empty\\1\\full\\1";
  EXPECT_EQ(master.Requests()[0], std::string("1\0\0\0\0", 5) + filter + std::string(1, '\0'));
  EXPECT_EQ(master.Requests()[3], std::string("1\3\0\0\0", 5) + filter + std::string(1, '\0'));
}

TEST(MasterProbe, NoFilterSilenceAndAMasterThatStopsPartWay) {
  PollEventLoop loop;
  FakeMaster master(loop, {{PackIPv4(127, 0, 0, 9), 27015}}, 10);
  std::vector<Endpoint> partList;
  for (uint8_t i = 1; i <= 10; ++i) partList.push_back(Endpoint{PackIPv4(127, 0, 2, i), 27015});
  ProbeRun all = RunProbe(loop, {"master", "127.0.0.1:" + std::to_string(master.Port())});
  ASSERT_EQ(all.exitCode, 0) << all.errors;
  ASSERT_EQ(master.Requests().size(), 1u);
  EXPECT_EQ(master.Requests()[0], std::string("e\0\0\0\0", 5));

  master.SetMode(FakeMaster::Mode::Silent);
  ProbeRun silent = RunProbe(loop, {"master", "127.0.0.1:" + std::to_string(master.Port()), "--timeout", "50"}, 10000);
  EXPECT_EQ(silent.exitCode, 4);
  ASSERT_EQ(silent.lines.size(), 1u);
  EXPECT_EQ(Field(silent.lines[0], "error"), "\"the master server did not answer\"");
  EXPECT_EQ(master.Requests().size(), 1u + 6u) << "the first request and five resends";

  // A master that stops after its first batch: what arrived is kept.
  FakeMaster partial(loop, partList, 4);
  partial.SetMode(FakeMaster::Mode::StopAfterFirstBatch);
  ProbeRun cut = RunProbe(loop, {"master", "127.0.0.1:" + std::to_string(partial.Port())});
  ASSERT_EQ(cut.exitCode, 0) << cut.errors;
  ASSERT_EQ(cut.lines.size(), 5u);
  EXPECT_EQ(Field(cut.lines.back(), "received"), "4");
  EXPECT_EQ(Field(cut.lines.back(), "complete"), "false");

  ProbeRun bad = RunProbe(loop, {"master", "127.0.0.1", "--filter", "gamedir=a\\b"});
  EXPECT_EQ(bad.exitCode, 2);
}

namespace {

// A server-list file built field by field from the format description.

}  // namespace

TEST(ListFileProbe, DumpHidesPasswordsAndConvertKeepsEveryRecord) {
  TempDir dir;
  PollEventLoop loop;
  ListFileBuilder f;
  f.bytes = "ORVV";
  f.U8(4).U32(3);
  f.Record4(1, 27015, "alpha", "secret-rcon").Record4(2, 27016, "beta", "").Record4(3, 27017, "gamma \xE9", "x");
  const std::string v4 = dir.Path() + "/v4.cfg", v6 = dir.Path() + "/v6.cfg";
  ASSERT_TRUE(AtomicFile::Save(v4, f.bytes));

  ProbeRun dump = RunProbe(loop, {"listfile", "dump", v4});
  ASSERT_EQ(dump.exitCode, 0) << dump.errors;
  ASSERT_EQ(dump.lines.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(dump.lines[i].find("secret"), std::string::npos);
    EXPECT_EQ(dump.lines[i].find("pw\""), std::string::npos) << dump.lines[i];
  }
  EXPECT_EQ(Field(dump.lines[0], "name"), "\"alpha\"");
  EXPECT_EQ(Field(dump.lines[0], "hasRconPassword"), "true");
  EXPECT_EQ(Field(dump.lines[1], "hasRconPassword"), "false");
  EXPECT_EQ(Field(dump.lines[2], "name"), "\"gamma \\u00e9\"") << "bytes that are not UTF-8 stay valid JSON";
  EXPECT_EQ(Field(dump.lines[3], "version"), "4");

  // Every stored field is shown as the program reads it.
  EXPECT_NE(dump.lines[0].find("\"stored\":{\"address\":\"127.0.0.1\",\"port\":27015,\"maxPlayers\":20,"
                               "\"slotOverride\":0,\"os\":\"l\",\"serverType\":\"d\",\"anticheatFlags\":0,"
                               "\"favorite\":1,\"publicPassword\":1,\"hostName\":\"alpha\",\"spareText1\":\"\","
                               "\"pelluxPort\":0,\"flags\":128,"),
            std::string::npos)
      << dump.lines[0];

  ProbeRun withPasswords = RunProbe(loop, {"listfile", "dump", "--passwords", v4});
  ASSERT_EQ(withPasswords.exitCode, 0);
  EXPECT_NE(withPasswords.lines[0].find("\"adminModKey\":\"amkey\",\"adminModPassword\":\"ampw\","
                                        "\"clanModKey\":\"cmkey\",\"clanModPassword\":\"cmpw\"}"),
            std::string::npos)
      << withPasswords.lines[0];
  EXPECT_EQ(Field(withPasswords.lines[0], "rconPassword"), "\"secret-rcon\"");
  EXPECT_EQ(Field(withPasswords.lines[0], "joinPassword"), "\"joinpw\"");

  ProbeRun convert = RunProbe(loop, {"listfile", "convert", v4, v6});
  ASSERT_EQ(convert.exitCode, 0) << convert.lines.front();
  EXPECT_EQ(Field(convert.lines[0], "written"), "3");
  struct stat st{};
  ASSERT_EQ(::stat(v6.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string written;
  ASSERT_TRUE(ReadWholeFile(v6, written));
  EXPECT_EQ(written.substr(0, 5), "ORVV\x06");

  ProbeRun again = RunProbe(loop, {"listfile", "dump", "--passwords", v6});
  ASSERT_EQ(again.exitCode, 0);
  ASSERT_EQ(again.lines.size(), 4u);
  ProbeRun before = withPasswords;
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(again.lines[i], before.lines[i]);
  EXPECT_EQ(Field(again.lines[3], "version"), "6");

  // A damaged file is reported and never converted.
  const std::string damaged = dir.Path() + "/damaged.cfg", out = dir.Path() + "/out.cfg";
  ASSERT_TRUE(AtomicFile::Save(damaged, f.bytes.substr(0, f.bytes.size() - 3)));
  ProbeRun bad = RunProbe(loop, {"listfile", "convert", damaged, out});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_EQ(Field(bad.lines[0], "status"), "\"damaged\"");
  EXPECT_NE(::access(out.c_str(), F_OK), 0);
}

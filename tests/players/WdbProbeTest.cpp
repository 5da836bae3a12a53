#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "players/WdbBytes.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace {

ToolRun Probe(std::vector<std::string> args) {
  args.insert(args.begin(), "wdb");
  return RunTool(BuildProgram("orv-probe"), args);
}

void Write(const std::string& path, const std::string& data) { std::ofstream(path, std::ios::binary) << data; }

std::string Read(const std::string& path) {
  std::string data;
  ReadWholeFile(path, data);
  return data;
}

TEST(WdbProbe, DumpListsGroupsAndEntriesAndTellsWhereADamagedFileStops) {
  TempDir dir;
  const std::string file = dir.Path() + "/a.wdb";
  const std::string full =
      wdb::File(2, wdb::DefaultGroups(), {{0x0100007F, 0x183, 7, 6, ", a\\,b,", "ban me"}, {9, 1, 5, 5, ",", ""}});
  Write(file, full);
  ToolRun run = Probe({"dump", file});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  std::vector<std::string> lines = run.Lines();
  ASSERT_EQ(lines.size(), 32u + 2 + 1) << run.out;
  EXPECT_EQ(lines[0], R"({"group":0,"name":"None","icon":0,"nameColor":6316128,"commentColor":6316128})");
  EXPECT_EQ(lines[33],
            R"({"key":16777343,"ip":true,"keyText":"127.0.0.1","flags":387,"group":3,"banned":true,"lastEdit":7,)"
            R"("created":6,"names":", a\\,b,","comment":"ban me"})");
  EXPECT_EQ(lines[34], R"({"file":")" + file + R"(","ok":true,"entries":2})");

  // Cut inside the second record: the first is kept, the offset is where the second began.
  Write(file, full.substr(0, full.size() - 2));
  run = Probe({"dump", file});
  EXPECT_EQ(run.exitCode, 1);
  lines = run.Lines();
  ASSERT_FALSE(lines.empty());
  const size_t secondStart = full.size() - wdb::EntryRecord({9, 1, 5, 5, ",", ""}, 2).size();
  EXPECT_EQ(lines.back(), R"({"file":")" + file + R"(","ok":false,"error":"the file ends early or is damaged",)"
                              R"("offset":)" + std::to_string(secondStart) + R"(,"entries":1})");

  Write(file, wdb::File(4, wdb::DefaultGroups(), {}));
  run = Probe({"dump", file});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_EQ(run.Lines().size(), 1u);
  EXPECT_NE(run.out.find(R"("error":"unknown file version: version 4","offset":12)"), std::string::npos) << run.out;
}

TEST(WdbProbe, ConvertAndImport) {
  TempDir dir;
  const std::string v1 = dir.Path() + "/v1.wdb", out = dir.Path() + "/out.wdb", into = dir.Path() + "/into.wdb";
  Write(v1, wdb::File(1, wdb::DefaultGroups(), {{5, 1, 10, 0, ", a,", ""}, {6, 1, 10, 0, ", b,", ""}}));
  ToolRun run = Probe({"convert", v1, out});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // Version 3 with created = last edit; chain order reversed by the load (buckets 5 and 6 hold one each).
  EXPECT_EQ(Read(out), wdb::File(3, wdb::DefaultGroups(), {{5, 1, 10, 10, ", a,", ""}, {6, 1, 10, 10, ", b,", ""}}));

  // Created when missing.
  run = Probe({"import", "wdb", v1, into});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find(R"("processed":2,"added":2,"updated":0,"ignored":0,"ok":true,"entries":2)"),
            std::string::npos)
      << run.out;
  // Asking for each: the cautious answer keeps every entry.
  Write(v1, wdb::File(3, wdb::DefaultGroups(), {{5, 2, 99, 99, ", new,", ""}, {7, 1, 10, 10, ", c,", ""}}));
  run = Probe({"import", "wdb", v1, into, "--rules", "12"});
  EXPECT_NE(run.out.find(R"("processed":2,"added":1,"updated":0,"ignored":1,"ok":true,"entries":3)"),
            std::string::npos)
      << run.out;
  // A target that is not a database is left alone.
  Write(into, "something else");
  run = Probe({"import", "wdb", v1, into});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Read(into), "something else");
}

}  // namespace

namespace {

TEST(WdbProbe, ImportsOtherFormatsAndExports) {
  TempDir dir;
  const std::string cfg = dir.Path() + "/banned.cfg", db = dir.Path() + "/out.wdb", csv = dir.Path() + "/x.csv";
  Write(cfg, "banid 0.0 12345\naddip 0.0 127.0.0.9\nbanid 0.0 4294967296\n");
  ToolRun run = Probe({"import", "banned", cfg, db});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(R"("processed":2,"added":2,"updated":0,"ignored":0,"ok":true,"entries":2)"),
            std::string::npos)
      << run.out;
  run = Probe({"import", "banned", cfg, db, "--kind", "wonids", "--rules", "1"});
  EXPECT_NE(run.out.find(R"("processed":1,"added":0,"updated":0,"ignored":1)"), std::string::npos) << run.out;
  run = Probe({"export", "banned", db, cfg});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string out = Read(cfg);
  EXPECT_NE(out.find("banid 0.0 12345\n"), std::string::npos) << out;
  EXPECT_NE(out.find("addip 0.0 127.0.0.9\n"), std::string::npos) << out;
  run = Probe({"export", "csv", db, csv, "--options", "0x4030", "--groups", "8"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(Read(csv).find("12345,banned,\"\"\n"), std::string::npos) << Read(csv);
  EXPECT_EQ(Probe({"import", "xyz", cfg, db}).exitCode, 2);
  EXPECT_EQ(Probe({"import", "db2", dir.Path() + "/missing.db2", db}).exitCode, 1);
}

}  // namespace

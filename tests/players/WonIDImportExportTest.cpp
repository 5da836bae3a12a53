#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "players/WdbBytes.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDKeyText.h"
#include "players/WonIDTestSupport.h"
#include "support/TempDir.h"

namespace {

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  ASSERT_TRUE(out.good());
}

std::string ReadFile(const std::string& path) {
  std::string data;
  ReadWholeFile(path, data);
  return data;
}

// One record of the other tool's database, from its format description.
std::string OtherToolRecord(uint32_t key, const std::vector<std::string>& names, const std::string& comment,
                            uint8_t group, int banned /* -1: version 2 */) {
  std::string r = wdb::U32(key);
  r += static_cast<char>(names.size() & 0xFF);
  r += static_cast<char>(names.size() >> 8);
  for (const auto& n : names) r += wdb::Str(n);
  r += wdb::Str(comment);
  r += static_cast<char>(group);
  if (banned >= 0) r += static_cast<char>(banned);
  return r;
}

class WonIDImportExportTest : public ::testing::Test {
 protected:
  void SetUp() override { UseUtc(); }
  TempDir dir;
  WonIDServices s;
  CWonIDDatabase db{s.Get()};
  std::string Path(const char* name) { return dir.Path() + "/" + name; }
  std::map<std::string, WonIDEntry> Entries() {
    std::map<std::string, WonIDEntry> out;
    db.ForEachEntry([&](WonIDEntry& e) { out[FormatWonIDKey(e.key, e.IsIp())] = e; });
    return out;
  }
  std::string Report() { return s.prompt.shown.empty() ? "" : s.prompt.shown.back().text; }
};

TEST(WonIDKeyTextTest, WonIDsAreUnsignedAndNeverWrap) {
  const struct {
    const char* text;
    bool ok;
    uint32_t key;
  } cases[] = {{"12345", true, 12345},   {"4294967295", true, 4294967295u}, {"4294967296", false, 0},
               {"99999999999999999999", false, 0}, {"0", false, 0}, {"", false, 0}, {"12a", false, 0},
               {"STEAM_0:0:1", false, 0}, {"000042", true, 42}};
  for (const auto& c : cases) {
    uint32_t key = 0;
    EXPECT_EQ(ParseWonIDNumber(c.text, &key), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(key, c.key) << c.text;
    }
  }
  uint32_t ip = 0;
  EXPECT_TRUE(ParseIpKey("1.2.3.4", &ip));
  EXPECT_EQ(FormatIPv4(ip), "1.2.3.4");
  EXPECT_FALSE(ParseIpKey("12345", &ip));
}

TEST_F(WonIDImportExportTest, OtherToolVersionsTwoAndThreeMapGroupsAndEscapeNames) {
  std::string v2 = wdb::U32(2) + wdb::U32(2) + OtherToolRecord(100, {"a,b", "c"}, "note", 2, -1) +
                   OtherToolRecord(101, {}, "", 9, -1);
  WriteFile(Path("v2.db1"), v2);
  ASSERT_EQ(db.ImportOtherToolDatabase(Path("v2.db1"), WonIDRules::kReplace), 1);
  auto e = Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e["100"].Group(), 3);
  EXPECT_EQ(e["100"].names, ", a\\,b, c,");
  EXPECT_EQ(GetNamesDisplayText(e["100"].names), "a\\,b, c");
  EXPECT_EQ(e["100"].comment, "note");
  EXPECT_EQ(e["100"].created, 1'700'000'000u);
  EXPECT_EQ(e["101"].Group(), 9);  // unknown groups stay as they are
  EXPECT_EQ(e["101"].names, ",");
  EXPECT_EQ(Report(), "Processed 2 entries (2 added, 0 updated, 0 ignored)");

  // Version 3: each group of the map, the banned byte, and the merge rules.
  std::string v3 = wdb::U32(3) + wdb::U32(6);
  const uint8_t groups[] = {0, 1, 2, 3, 4, 5};
  const uint32_t expected[] = {0, 1, 3, 6, 7, 8};
  for (int i = 0; i < 6; ++i) v3 += OtherToolRecord(200 + i, {"p"}, "", groups[i], i == 1 ? 1 : 0);
  WriteFile(Path("v3.db2"), v3);
  ASSERT_EQ(db.ImportOtherToolDatabase(Path("v3.db2"), WonIDRules::kKeep), 1);
  e = Entries();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(e[std::to_string(200 + i)].Group(), static_cast<int>(expected[i]));
  EXPECT_TRUE(e["201"].IsBanned());
  EXPECT_FALSE(e["202"].IsBanned());
  ASSERT_EQ(db.ImportOtherToolDatabase(Path("v3.db2"), WonIDRules::kKeep), 1);
  EXPECT_EQ(Report(), "Processed 6 entries (0 added, 0 updated, 6 ignored)");
}

// A group byte beyond our 32 groups is "None"; the flags then hold no stray
// bits, and only the banned byte (version 3) marks a player banned, so the
// banned.cfg export writes no one the other tool did not ban.
TEST_F(WonIDImportExportTest, OtherToolGroupBytesBeyondOurGroups) {
  const struct {
    int version;
    uint8_t group;
    int banned;  // -1: version 2 has no banned byte
    uint32_t flags;
  } rows[] = {
      {3, 31, 0, 31},  {3, 31, 1, 31 | 0x80}, {3, 32, 0, 0},   {3, 32, 1, 0x80},  {3, 128, 0, 0},
      {3, 200, 0, 0},  {3, 255, 7, 0x80},     {3, 6, 0, 6},    {2, 200, -1, 0},   {2, 0x80, -1, 0},
      {2, 0x9F, -1, 0}, {2, 31, -1, 31},      {2, 5, -1, 8},
  };
  constexpr uint32_t key = 300;
  for (const auto& r : rows) {
    SCOPED_TRACE("version " + std::to_string(r.version) + " group " + std::to_string(r.group));
    CWonIDDatabase fresh{s.Get()};
    WriteFile(Path("one.db"), wdb::U32(r.version) + wdb::U32(1) + OtherToolRecord(key, {"p"}, "", r.group, r.banned));
    ASSERT_EQ(fresh.ImportOtherToolDatabase(Path("one.db"), WonIDRules::kReplace), 1);
    WonIDEntry* e = fresh.FindEntry(key, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags, r.flags);
    ASSERT_EQ(fresh.ExportBannedCfg(Path("banned.cfg"), WonIDKinds::kBoth | 0x80, 0xFFFFFFFFu), 1);
    EXPECT_EQ(ReadFile(Path("banned.cfg")), (r.flags & 0x80) ? "banid 0.0 300\n" : "");
  }
}

// Stored texts hold no NUL: every reader ends a text at its first one, and
// what follows in the record is still read in its place.
TEST_F(WonIDImportExportTest, EveryReaderEndsATextAtItsFirstNul) {
  const std::string cut("ab\0cd", 5);
  std::vector<wdb::Group> groups = wdb::DefaultGroups();
  groups[14].name = cut;
  const std::string wdbFile = wdb::File(3, groups, {{7, 14, 5, 5, ", " + cut + ",", cut}});
  const std::string otherTool = wdb::U32(3) + wdb::U32(1) + OtherToolRecord(7, {cut}, cut, 1, 0);
  const struct {
    const char* what;
    std::string file;
    std::function<int(CWonIDDatabase&, const std::string&)> read;
    const char* names;  // the stored list: a .wdb stores it whole, the others build it from the name
    bool comment;       // the reader takes a comment
    bool group;         // and group names
  } cases[] = {
      {"wdb load", wdbFile, [](CWonIDDatabase& d, const std::string& p) { return d.Load(p, true, 0); }, ", ab",
       true, true},
      {"wdb import", wdbFile,
       [](CWonIDDatabase& d, const std::string& p) { return d.Load(p, false, WonIDRules::kReplace); }, ", ab", true,
       true},
      {"other tool", otherTool,
       [](CWonIDDatabase& d, const std::string& p) { return d.ImportOtherToolDatabase(p, WonIDRules::kReplace); },
       ", ab,", true, false},
      {"user info", "7," + cut + "\n",
       [](CWonIDDatabase& d, const std::string& p) { return d.ImportUserInfoIni(p, WonIDKinds::kBoth, 1, 0); },
       ", ab,", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWonIDDatabase d(s.Get());
    WriteFile(Path("nul"), c.file);
    ASSERT_EQ(c.read(d, Path("nul")), 1);
    const WonIDEntry* e = d.FindEntry(7, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->names, c.names);
    if (c.comment) {
      EXPECT_EQ(e->comment, "ab");
    }
    if (c.group) {
      EXPECT_EQ(d.Groups()[14].name, "ab");
      EXPECT_EQ(d.Groups()[15].name, "Custom group 3");  // the next record read in its place
    }
  }
}

// Key 0 is never found: an import that took it would add it once more on
// every run. Both database imports skip it and count it as ignored.
TEST_F(WonIDImportExportTest, KeyZeroIsNeverImported) {
  WriteFile(Path("zero.db2"), wdb::U32(2) + wdb::U32(2) + OtherToolRecord(0, {}, "", 1, -1) +
                                  OtherToolRecord(7, {"x"}, "", 1, -1));
  WriteFile(Path("zero.wdb"), wdb::File(3, wdb::DefaultGroups(), {{0, 0x81, 5, 5, ",", ""}, {8, 1, 5, 5, ",", ""}}));
  const std::function<int()> imports[] = {
      [&] { return db.ImportOtherToolDatabase(Path("zero.db2"), WonIDRules::kReplace); },
      [&] { return db.Load(Path("zero.wdb"), false, WonIDRules::kReplace); },
  };
  for (const auto& import : imports) {
    db.Clear();
    for (int run = 0; run < 3; ++run) ASSERT_EQ(import(), 1);
    int zeros = 0;
    db.ForEachEntry([&](WonIDEntry& e) { zeros += e.key == 0; });
    EXPECT_EQ(zeros, 0);
    EXPECT_EQ(db.CountEntries(), 1);
    EXPECT_EQ(Report(), "Processed 2 entries (0 added, 1 updated, 1 ignored)");
  }
}

TEST_F(WonIDImportExportTest, OtherToolShortReadsAndBadHeaders) {
  const std::string full = wdb::U32(3) + wdb::U32(1000000) + OtherToolRecord(1, {"x"}, "c", 1, 0) +
                           OtherToolRecord(2, {"y"}, "c", 1, 0);
  // Cut anywhere: whole records before the cut are kept, the cut one dropped,
  // and a count far beyond the data allocates nothing.
  const size_t firstEnd = 8 + OtherToolRecord(1, {"x"}, "c", 1, 0).size();
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    CWonIDDatabase d{s.Get()};
    WriteFile(Path("cut.db2"), full.substr(0, cut));
    ASSERT_EQ(d.ImportOtherToolDatabase(Path("cut.db2"), WonIDRules::kReplace), 1);
    const int want = cut >= full.size() ? 2 : cut >= firstEnd ? 1 : 0;
    EXPECT_EQ(d.CountEntries(), want) << cut;
  }
  WriteFile(Path("v4.db2"), wdb::U32(4) + wdb::U32(1) + OtherToolRecord(1, {"x"}, "", 1, 0));
  EXPECT_EQ(db.ImportOtherToolDatabase(Path("v4.db2"), WonIDRules::kReplace), 1);
  EXPECT_EQ(db.CountEntries(), 0);
  // A huge name count and string length end at the data's end.
  WriteFile(Path("huge.db2"), wdb::U32(3) + wdb::U32(1) + wdb::U32(5) + std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7));
  EXPECT_EQ(db.ImportOtherToolDatabase(Path("huge.db2"), WonIDRules::kReplace), 1);
  EXPECT_EQ(db.CountEntries(), 0);
  EXPECT_EQ(db.ImportOtherToolDatabase(Path("missing.db1"), WonIDRules::kReplace), 0);
}

TEST_F(WonIDImportExportTest, UserInfoLines) {
  WriteFile(Path("users.ini"),
            "// admins\n"
            "12345,Alpha\n"
            "1.2.3.4,\tBeta \n"
            ",nobody\n"
            "nocomma\n"
            "STEAM_0:0:1,Steamer\n"
            "4294967295,Max\n"
            "4294967296,Wrapped\n"
            "777,x,y\n");
  ASSERT_EQ(db.ImportUserInfoIni(Path("users.ini"), WonIDKinds::kBoth, 0x80 | 1, 0), 1);
  auto e = Entries();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e["12345"].names, ", Alpha,");
  EXPECT_EQ(e["12345"].flags, 0x81u);
  EXPECT_TRUE(e["1.2.3.4"].IsIp());
  EXPECT_EQ(e["1.2.3.4"].flags, 0x181u);
  EXPECT_EQ(e["1.2.3.4"].names, ", Beta,");
  EXPECT_EQ(e["4294967295"].names, ", Max,");
  EXPECT_EQ(e["777"].names, ", x\\,y,");  // a comma inside the name stays one name
  EXPECT_EQ(Report(), "Processed 4 entries (4 added, 0 updated, 0 ignored)");

  // Kinds select the keys; the rules decide what an existing entry takes.
  WriteFile(Path("again.ini"), "12345,Gamma\n1.2.3.4,Delta\n");
  s.clock.Advance(100000);
  ASSERT_EQ(db.ImportUserInfoIni(Path("again.ini"), WonIDKinds::kWonIDs, 2, WonIDImportRule::kKeepGroup), 1);
  e = Entries();
  EXPECT_EQ(e["12345"].names, ", Gamma, Alpha,");
  EXPECT_EQ(e["12345"].flags, 0x81u);
  EXPECT_EQ(e["12345"].lastEdit, 1'700'000'100u);
  EXPECT_EQ(e["1.2.3.4"].names, ", Beta,");
  EXPECT_EQ(Report(), "Processed 1 entries (0 added, 1 updated, 0 ignored)");
  ASSERT_EQ(db.ImportUserInfoIni(Path("again.ini"), WonIDKinds::kIps, 2, WonIDImportRule::kDontChange), 1);
  EXPECT_EQ(Entries()["1.2.3.4"].names, ", Beta,");
  EXPECT_EQ(Report(), "Processed 1 entries (0 added, 0 updated, 1 ignored)");
  ASSERT_EQ(db.ImportUserInfoIni(Path("again.ini"), WonIDKinds::kBoth, 2, 0), 1);
  EXPECT_EQ(Entries()["1.2.3.4"].flags, 0x102u);
  EXPECT_EQ(db.ImportUserInfoIni(Path("none.ini"), WonIDKinds::kBoth, 0, 0), 0);
}

// A name seen so far only inside another name (after its escaped comma) is
// new to the player: the second import stores it and counts an update.
TEST_F(WonIDImportExportTest, UserInfoNameInsideAnotherNameIsNew) {
  WriteFile(Path("first.ini"), "4242,a, b\n");
  ASSERT_EQ(db.ImportUserInfoIni(Path("first.ini"), WonIDKinds::kWonIDs, 1, 0), 1);
  WriteFile(Path("second.ini"), "4242,b\n");
  ASSERT_EQ(db.ImportUserInfoIni(Path("second.ini"), WonIDKinds::kWonIDs, 1, 0), 1);
  EXPECT_EQ(Entries()["4242"].names, ", b, a\\, b,");
  EXPECT_EQ(Report(), "Processed 1 entries (0 added, 1 updated, 0 ignored)");
}

TEST_F(WonIDImportExportTest, BannedCfgLines) {
  WriteFile(Path("banned.cfg"),
            "banid 0.0 12345\n"
            "banid \"0\" 23456\n"
            "banid '5 min' 34567\n"
            "banid 0.0\n"
            "banid \"0 99\n"
            "banid 0.0 STEAM_0:0:1\n"
            "banid 0.0 4294967295\n"
            "banid 0.0 4294967296\n"
            "addip 0.0 1.2.3.4\n"
            "addip 0.0 not-an-ip\n"
            "kick 0.0 1\n");
  ASSERT_EQ(db.ImportBannedCfg(Path("banned.cfg"), WonIDKinds::kBoth, 0x83, 0), 1);
  auto e = Entries();
  ASSERT_EQ(e.size(), 5u);
  for (const char* k : {"12345", "23456", "34567", "4294967295"}) {
    EXPECT_EQ(e[k].flags, 0x83u) << k;
    EXPECT_EQ(e[k].names, ",");
  }
  EXPECT_EQ(e["1.2.3.4"].flags, 0x183u);
  EXPECT_EQ(Report(), "Processed 5 entries (5 added, 0 updated, 0 ignored)");

  db.UpdateEntry(db.FindEntry(12345, 0), 12345, 1, ", Named,", "kept");
  WriteFile(Path("one.cfg"), "banid 0.0 12345\naddip 0.0 1.2.3.4\n");
  ASSERT_EQ(db.ImportBannedCfg(Path("one.cfg"), WonIDKinds::kWonIDs, 0x84, 1), 1);
  EXPECT_EQ(Report(), "Processed 1 entries (0 added, 0 updated, 1 ignored)");
  ASSERT_EQ(db.ImportBannedCfg(Path("one.cfg"), WonIDKinds::kWonIDs, 0x84, 0), 1);
  e = Entries();
  EXPECT_EQ(e["12345"].flags, 0x84u);
  EXPECT_EQ(e["12345"].names, ", Named,");
  EXPECT_EQ(e["12345"].comment, "kept");
  EXPECT_EQ(db.ImportBannedCfg(Path("none.cfg"), WonIDKinds::kBoth, 0, 0), 0);
}

TEST_F(WonIDImportExportTest, BannedCfgExportSelectsEntries) {
  db.CreateEntry(12345, 0x81, "a", "");
  db.CreateEntry(23456, 0x06, "b", "");
  db.CreateEntry(0x04030201, 0x183, "", "");  // 1.2.3.4
  db.CreateEntry(0, 0x81, "zero", "");
  const struct {
    int options;
    uint32_t mask;
    std::string lines;
  } cases[] = {
      {WonIDKinds::kBoth, 0xFFFFFFFF, "addip 0.0 1.2.3.4\nbanid 0.0 12345\nbanid 0.0 23456\n"},
      {WonIDKinds::kBoth | WonIDExportOption::kBannedOnly, 0xFFFFFFFF, "addip 0.0 1.2.3.4\nbanid 0.0 12345\n"},
      {WonIDKinds::kWonIDs, 1u << 6, "banid 0.0 23456\n"},
      {WonIDKinds::kIps, 0xFFFFFFFF, "addip 0.0 1.2.3.4\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(db.ExportBannedCfg(Path("out.cfg"), c.options, c.mask), 1);
    // Lines follow the bucket walk; compare as sets of lines.
    std::string got = ReadFile(Path("out.cfg"));
    std::multiset<std::string> a, b;
    for (size_t p = 0, q; (q = got.find('\n', p)) != std::string::npos; p = q + 1) a.insert(got.substr(p, q - p));
    for (size_t p = 0, q; (q = c.lines.find('\n', p)) != std::string::npos; p = q + 1)
      b.insert(c.lines.substr(p, q - p));
    EXPECT_EQ(a, b) << c.options;
    EXPECT_EQ(got.back(), '\n');
  }
}

TEST_F(WonIDImportExportTest, AppendAndFailuresKeepTheOldFile) {
  db.CreateEntry(12345, 0x81, "a", "");
  WriteFile(Path("old.cfg"), "// mine\n");
  ::chmod(Path("old.cfg").c_str(), 0640);
  ASSERT_EQ(db.ExportBannedCfg(Path("old.cfg"), WonIDKinds::kBoth | WonIDExportOption::kAppend, ~0u), 1);
  EXPECT_EQ(ReadFile(Path("old.cfg")), "// mine\nbanid 0.0 12345\n");
  struct stat st {};
  ASSERT_EQ(::stat(Path("old.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_EQ(db.ExportBannedCfg(Path("old.cfg"), WonIDKinds::kBoth, ~0u), 1);
  EXPECT_EQ(ReadFile(Path("old.cfg")), "banid 0.0 12345\n");
  // A folder that cannot be written: failure, nothing changed.
  ::mkdir(Path("ro").c_str(), 0700);
  WriteFile(Path("ro/x.csv"), "old\n");
  ::chmod(Path("ro").c_str(), 0500);
  if (::access(Path("ro").c_str(), W_OK) != 0) {
    EXPECT_EQ(db.ExportTextFile(Path("ro/x.csv"), WonIDKinds::kBoth | WonIDExportOption::kAppend, ~0u), 0);
    EXPECT_EQ(ReadFile(Path("ro/x.csv")), "old\n");
    EXPECT_FALSE(db.LastError().empty());
  }
  ::chmod(Path("ro").c_str(), 0700);
}

TEST_F(WonIDImportExportTest, TextExportColumnsAndCsvReadBack) {
  WonIDEntry* e = db.CreateEntry(12345, 0x81, "", "said \"hi\", left");
  db.MergeNameIntoList(e, "Joe \"The\" Gun", true);
  db.MergeNameIntoList(e, "a,b", true);
  ASSERT_EQ(db.ExportTextFile(Path("all.csv"), 0xFFFF & ~WonIDExportOption::kAppend & ~WonIDExportOption::kBannedOnly,
                              ~0u),
            1);
  const std::string t = FormatTimestamp(1'700'000'000);
  EXPECT_EQ(ReadFile(Path("all.csv")), "12345,banned,\"Friend\",\"said \"\"hi\"\", left\",\"" + t + "\",\"" + t +
                                           "\",\"a\\,b, Joe \"\"The\"\" Gun\"\n");
  ASSERT_EQ(db.ExportTextFile(Path("min.csv"), WonIDKinds::kBoth, ~0u), 1);
  EXPECT_EQ(ReadFile(Path("min.csv")), "12345,\"a\\,b, Joe \"\"The\"\" Gun\"\n");

  // Python's csv module reads every field back.
  const std::string script = Path("check.py");
  WriteFile(script,
            "import csv,sys\n"
            "rows=list(csv.reader(open(sys.argv[1],newline='')))\n"
            "assert len(rows)==1 and len(rows[0])==7, rows\n"
            "assert rows[0][3]=='said \"hi\", left', rows\n"
            "assert rows[0][6]=='a\\\\,b, Joe \"The\" Gun', rows\n");
  const std::string cmd = "python3 '" + script + "' '" + Path("all.csv") + "'";
  if (std::system("python3 -c 1 >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
}

// Text cells a spreadsheet would take as a formula get an apostrophe after
// their opening quote; the key, the banned flag and the times stay as they are.
TEST_F(WonIDImportExportTest, TextCellsThatLookLikeFormulasStayText) {
  struct Case {
    const char* what;
    std::string name, comment;
    std::string line;  // the key and the comment column, then the names
  };
  const Case cases[] = {
      {"clan tag", "-=ABC=- Bob", "=1+2", "7,\"'=1+2\",\"'-=ABC=- Bob\"\n"},
      {"plus and at", "+x", "@SUM(A1)", "7,\"'@SUM(A1)\",\"'+x\"\n"},
      {"tab and carriage return", "\tname", "\rnote", "7,\"'\rnote\",\"'\tname\"\n"},
      {"harmless", "Bob -=ABC=-", "a=b", "7,\"a=b\",\"Bob -=ABC=-\"\n"},
      {"empty", "", "", "7,\"\",\"\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db.Clear();
    WonIDEntry* e = db.CreateEntry(7, 1, "", c.comment);
    if (!c.name.empty()) e->names = ", " + c.name + ",";
    ASSERT_EQ(db.ExportTextFile(Path("f.csv"), WonIDKinds::kBoth | WonIDExportOption::kComment, ~0u), 1);
    EXPECT_EQ(ReadFile(Path("f.csv")), c.line);
  }
  // The group column too; banned.cfg lines never change.
  db.Groups()[1].name = "-Friends-";
  ASSERT_EQ(db.ExportTextFile(Path("g.csv"), WonIDKinds::kBoth | WonIDExportOption::kGroup, ~0u), 1);
  EXPECT_EQ(ReadFile(Path("g.csv")), "7,\"'-Friends-\",\"\"\n");
  ASSERT_EQ(db.ExportBannedCfg(Path("banned.cfg"), WonIDKinds::kBoth, ~0u), 1);
  EXPECT_EQ(ReadFile(Path("banned.cfg")), "banid 0.0 7\n");
}

}  // namespace


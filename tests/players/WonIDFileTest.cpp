#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <vector>

#include "platform/AtomicFile.h"
#include "players/WdbBytes.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDTestSupport.h"
#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::string data;
  ReadWholeFile(path, data);
  return data;
}

// Plain writes: the fixtures need no fsync.
void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  ASSERT_TRUE(out.good());
}

class WonIDFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  WonIDServices s;
  CWonIDDatabase db{s.Get()};
  std::string Path(const char* name) { return dir.Path() + "/" + name; }

  // (key, names) of every entry in file order.
  std::vector<std::pair<uint32_t, std::string>> Walk(const CWonIDDatabase& d) {
    std::vector<std::pair<uint32_t, std::string>> out;
    d.ForEachEntry([&](WonIDEntry& e) { out.emplace_back(e.key, e.names); });
    return out;
  }
};

TEST_F(WonIDFileTest, EmptyDatabaseSavesTheExactBytes) {
  ASSERT_EQ(db.Save(Path("empty.wdb")), 1);
  EXPECT_EQ(ReadFile(Path("empty.wdb")), wdb::File(3, wdb::DefaultGroups(), {}));
  EXPECT_TRUE(db.LastSaveSucceeded());
  EXPECT_EQ(db.CurrentPath(), Path("empty.wdb"));
}

TEST_F(WonIDFileTest, StringLengthPrefixesBothWays) {
  const struct {
    size_t length;
    std::string prefix;
  } cases[] = {
      {0, std::string("\x00", 1)},
      {254, "\xFE"},
      {255, std::string("\xFF\xFF\x00", 3)},
      {300, "\xFF\x2C\x01"},
      {65534, "\xFF\xFE\xFF"},  // a length, not the marker
      {65535, std::string("\xFF\xFF\xFF\xFF\xFF\x00\x00", 7)},
      {70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
  };
  for (const auto& c : cases) {
    const std::string text(c.length, 'n');
    ASSERT_EQ(wdb::Str(text), c.prefix + text) << c.length;  // the fixture builder agrees with the table

    // Written as a group name and as an entry comment.
    CWonIDDatabase d(s.Get());
    d.Groups()[0].name = text;
    d.CreateEntry(7, 6, "", text)->lastEdit = 5;
    ASSERT_EQ(d.Save(Path("s.wdb")), 1);
    std::vector<wdb::Group> groups = wdb::DefaultGroups();
    groups[0].name = text;
    EXPECT_EQ(ReadFile(Path("s.wdb")),
              wdb::File(3, groups, {{7, 6, 5, 1'700'000'000, ",", text}}))
        << c.length;

    // Read from bytes built from the table.
    WriteFile(Path("r.wdb"), wdb::File(3, groups, {{7, 6, 5, 9, ",", text}}));
    CWonIDDatabase r(s.Get());
    ASSERT_EQ(r.Load(Path("r.wdb"), true, 0), 1) << c.length;
    EXPECT_EQ(r.Groups()[0].name, text);
    ASSERT_NE(r.FindEntry(7, 0), nullptr);
    EXPECT_EQ(r.FindEntry(7, 0)->comment, text);
  }
}

TEST_F(WonIDFileTest, ReadsVersionsOneToThree) {
  std::vector<wdb::Group> groups = wdb::DefaultGroups();
  groups[1] = {0xFFFFFFFF, 0x111111, 0x222222, "Pals"};  // an icon past the icon list
  const std::vector<wdb::Entry> entries = {{1234, 0x81, 500, 400, ", a, b,", "x"},
                                           {0x0100007F, 0x106, 600, 300, ",", ""}};
  for (uint32_t version : {1u, 2u, 3u}) {
    CWonIDDatabase d(s.Get());
    WriteFile(Path("v.wdb"), wdb::File(version, groups, entries));
    ASSERT_EQ(d.Load(Path("v.wdb"), true, 0), 1) << version;
    EXPECT_EQ(d.Groups()[1].name, "Pals");
    EXPECT_EQ(d.Groups()[1].icon, 0xFFFFFFFFu);  // kept as it came; drawn as icon 0
    EXPECT_EQ(GroupIconIndex(d.Groups()[1].icon), 0);
    // Before version 3 the colours stay as they were.
    EXPECT_EQ(d.Groups()[1].nameColor, version >= 3 ? 0x111111u : 0xC00000u) << version;
    EXPECT_EQ(d.Groups()[1].commentColor, version >= 3 ? 0x222222u : 0xC00000u) << version;
    const WonIDEntry* a = d.FindEntry(1234, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->flags, 0x81u);
    EXPECT_EQ(a->names, ", a, b,");
    EXPECT_EQ(a->comment, "x");
    EXPECT_EQ(a->lastEdit, 500u);
    EXPECT_EQ(a->created, version == 1 ? 500u : 400u) << version;  // version 1 has no created field
    ASSERT_NE(d.FindEntry(0x0100007F, 1), nullptr);
    EXPECT_EQ(d.CountEntries(), 2);
    EXPECT_EQ(d.CurrentPath(), Path("v.wdb"));
  }
}

TEST_F(WonIDFileTest, EachLoadAndSaveCycleReversesTheChains) {
  // Keys 1, 129 and 257 share bucket 1; in the file they are 1, 129, 257.
  WriteFile(Path("a.wdb"), wdb::File(3, wdb::DefaultGroups(),
                                     {{1, 0, 1, 1, ", a,", ""}, {129, 0, 1, 1, ", b,", ""}, {257, 0, 1, 1, ", c,", ""},
                                      {2, 0, 1, 1, ", d,", ""}}));
  ASSERT_EQ(db.Load(Path("a.wdb"), true, 0), 1);
  using W = std::vector<std::pair<uint32_t, std::string>>;
  EXPECT_EQ(Walk(db), (W{{257, ", c,"}, {129, ", b,"}, {1, ", a,"}, {2, ", d,"}}));
  ASSERT_EQ(db.Load(Path("a.wdb"), true, 0), 1);  // the same file again: the same order
  EXPECT_EQ(Walk(db), (W{{257, ", c,"}, {129, ", b,"}, {1, ", a,"}, {2, ", d,"}}));
  ASSERT_EQ(db.Save(Path("b.wdb")), 1);
  ASSERT_EQ(db.Load(Path("b.wdb"), true, 0), 1);
  EXPECT_EQ(Walk(db), (W{{1, ", a,"}, {129, ", b,"}, {257, ", c,"}, {2, ", d,"}}));
}

TEST_F(WonIDFileTest, PlainLoadOfADuplicateKeyEndsWithTheLaterRecord) {
  WriteFile(Path("d.wdb"),
            wdb::File(3, wdb::DefaultGroups(), {{5, 1, 10, 10, ", first,", "1"}, {5, 2, 5, 5, ", second,", "2"}}));
  ASSERT_EQ(db.Load(Path("d.wdb"), true, 0), 1);
  EXPECT_EQ(db.CountEntries(), 1);
  EXPECT_EQ(db.FindEntry(5, 0)->names, ", second,");
  EXPECT_TRUE(s.prompt.shown.empty());  // a plain load asks nothing and shows no report
}

TEST_F(WonIDFileTest, ImportKeepingEntriesStillTakesTheGroups) {
  db.CreateEntry(5, 1, "mine", "")->lastEdit = 1;
  std::vector<wdb::Group> groups = wdb::DefaultGroups();
  groups[1] = {4, 1, 2, "Buddies"};
  WriteFile(Path("i.wdb"), wdb::File(3, groups, {{5, 2, 99, 99, ", theirs,", ""}, {6, 2, 99, 99, ", new,", ""}}));
  const std::string current = "/somewhere/current.wdb";
  db.SetCurrentPath(current);
  ASSERT_EQ(db.Load(Path("i.wdb"), false, 2), 1);
  EXPECT_EQ(db.FindEntry(5, 0)->names, ", mine,");
  EXPECT_EQ(db.FindEntry(6, 0)->names, ", new,");
  EXPECT_EQ(db.Groups()[1].name, "Buddies");
  EXPECT_EQ(db.Groups()[1].icon, 4u);
  EXPECT_EQ(db.CurrentPath(), current);  // an import keeps the current file
  ASSERT_FALSE(s.prompt.shown.empty());
  EXPECT_EQ(s.prompt.shown.back().text, "Processed 2 entries (1 added, 0 updated, 1 ignored)");
}

TEST_F(WonIDFileTest, ImportAfterAFailedSaveAsksFirst) {
  db.Save("");  // fails: the flag stays clear
  EXPECT_FALSE(db.LastSaveSucceeded());
  WriteFile(Path("i.wdb"), wdb::File(3, wdb::DefaultGroups(), {{6, 2, 99, 99, ", new,", ""}}));
  s.prompt.answers = {PromptAnswer::No};
  EXPECT_EQ(db.Load(Path("i.wdb"), false, 4), 0);
  EXPECT_EQ(db.LastLoadStatus(), WonIDLoadStatus::Cancelled);
  EXPECT_EQ(s.prompt.shown.at(0).text, "The current WonID database was not saved!\r\nDo you want to continue??");
  EXPECT_EQ(db.CountEntries(), 0);
  EXPECT_EQ(db.Load(Path("i.wdb"), false, 4), 1);  // Yes
  EXPECT_EQ(db.CountEntries(), 1);
}

TEST_F(WonIDFileTest, WrongMagicOrNewerVersionChangesNothing) {
  const std::string good = wdb::File(3, wdb::DefaultGroups(), {{5, 1, 10, 10, ", x,", ""}});
  std::string badMagic = good;
  badMagic[0] = 'X';
  const struct {
    std::string bytes;
    WonIDLoadStatus status;
  } cases[] = {
      {badMagic, WonIDLoadStatus::BadMagic},
      {wdb::File(4, wdb::DefaultGroups(), {}), WonIDLoadStatus::BadVersion},
      {"ORV wo", WonIDLoadStatus::BadMagic},
      {"", WonIDLoadStatus::BadMagic},
  };
  for (const auto& c : cases) {
    CWonIDDatabase d(s.Get());
    d.CreateEntry(77, 6, "kept", "");
    d.Groups()[0].name = "Mine";
    d.SetCurrentPath("/current.wdb");
    int notices = 0;
    const int listener = d.AddChangeListener([&](WonIDChange, const WonIDEntry*) { ++notices; });
    WriteFile(Path("bad.wdb"), c.bytes);
    EXPECT_EQ(d.Load(Path("bad.wdb"), true, 0), 0);
    EXPECT_EQ(d.LastLoadStatus(), c.status);
    EXPECT_EQ(d.CountEntries(), 1);  // not even cleared
    EXPECT_EQ(d.Groups()[0].name, "Mine");
    EXPECT_EQ(d.CurrentPath(), "/current.wdb");
    EXPECT_EQ(notices, 0);
    d.RemoveChangeListener(listener);
  }
  EXPECT_EQ(db.Load(Path("missing.wdb"), true, 0), 0);
  EXPECT_EQ(db.LastLoadStatus(), WonIDLoadStatus::CannotOpen);
  EXPECT_EQ(db.Load("", true, 0), 0);
}

// The file cut at every offset: the entries complete before the cut are
// there, nothing is built from bytes that were not read, and the load fails.
TEST_F(WonIDFileTest, FileCutAtEveryOffset) {
  const std::vector<wdb::Entry> entries = {
      {1, 1, 10, 10, ", a,", "first"}, {2, 2, 20, 20, std::string(300, 'b'), ""}, {3, 3, 30, 30, ", c,", "third"}};
  std::vector<wdb::Group> groups = wdb::DefaultGroups();
  groups[31].name = "Last";
  const std::string full = wdb::File(3, groups, entries);
  std::vector<size_t> entryEnds;
  size_t pos = full.size();
  for (size_t i = entries.size(); i-- > 0;) {
    entryEnds.insert(entryEnds.begin(), pos);
    pos -= wdb::EntryRecord(entries[i], 3).size();
  }
  const size_t groupsEnd = pos - 4;
  for (size_t cut = 0; cut < full.size(); ++cut) {
    CWonIDDatabase d(s.Get());
    WriteFile(Path("cut.wdb"), full.substr(0, cut));
    ASSERT_EQ(d.Load(Path("cut.wdb"), true, 0), 0) << cut;
    size_t complete = 0;
    while (complete < entryEnds.size() && entryEnds[complete] <= cut) ++complete;
    ASSERT_EQ(d.CountEntries(), static_cast<int>(complete)) << cut;
    for (size_t i = 0; i < complete; ++i) {
      const WonIDEntry* e = d.FindEntry(entries[i].key, 0);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->names, entries[i].names);
      EXPECT_EQ(e->comment, entries[i].comment);
    }
    EXPECT_EQ(d.Groups()[31].name, cut >= groupsEnd ? "Last" : "Custom group 19") << cut;
    if (cut >= 16) {
      EXPECT_EQ(d.LastLoadStatus(), WonIDLoadStatus::Damaged) << cut;
    }
  }
}

TEST_F(WonIDFileTest, DamagedLengthsAndCountsNeverReachPastTheData) {
  const std::string head = "ORV wonID DB" + wdb::U32(3);
  std::string groups;
  for (const wdb::Group& g : wdb::DefaultGroups()) groups += wdb::GroupRecord(g, 3);
  const std::string cases[] = {
      head + wdb::U32(0) + wdb::U32(0) + wdb::U32(0) + std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7),  // 2 GB name
      head + groups + wdb::U32(0xFFFFFFFF),                                                     // 4 G entries, none there
      head + groups + wdb::U32(2) + wdb::EntryRecord({9, 0, 1, 1, ",", ""}, 3) + wdb::U32(10) + std::string("\xFE", 1),
  };
  for (const std::string& bytes : cases) {
    CWonIDDatabase d(s.Get());
    WriteFile(Path("d.wdb"), bytes);
    EXPECT_EQ(d.Load(Path("d.wdb"), true, 0), 0);
    EXPECT_EQ(d.LastLoadStatus(), WonIDLoadStatus::Damaged);
    EXPECT_LE(d.CountEntries(), 1);
  }
}

TEST_F(WonIDFileTest, AFailedSaveKeepsTheOldFileThePathAndClearsTheFlag) {
  const std::string target = Path("keep.wdb");
  WriteFile(target, "old bytes");
  db.SetCurrentPath("/current.wdb");
  for (int i = 0; i < 2000; ++i) db.CreateEntry(i + 1, 6, "player", std::string(100, 'c'));

  // A write that fails part way (the file-size limit works for root too).
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int saved = db.Save(target);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(saved, 0);
  EXPECT_FALSE(db.LastSaveSucceeded());
  EXPECT_FALSE(db.LastError().empty());
  EXPECT_EQ(ReadFile(target), "old bytes");
  EXPECT_EQ(db.CurrentPath(), "/current.wdb");
  EXPECT_EQ(dir.FileCount(), 1u);  // no temporary file left behind

  // A folder that cannot be written.
  EXPECT_EQ(db.Save(Path("no-such-folder/x.wdb")), 0);
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(dir.Path().c_str(), 0500), 0);
    EXPECT_EQ(db.Save(target), 0);
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadFile(target), "old bytes");
  }
  EXPECT_EQ(db.CurrentPath(), "/current.wdb");
  EXPECT_EQ(db.Save(target), 1);
  EXPECT_TRUE(db.LastSaveSucceeded());
  EXPECT_EQ(db.CurrentPath(), target);
}

TEST_F(WonIDFileTest, LoadSendsTheChangeNotice) {
  WriteFile(Path("n.wdb"), wdb::File(3, wdb::DefaultGroups(), {{5, 1, 10, 10, ", x,", ""}}));
  std::vector<WonIDChange> seen;
  const int listener = db.AddChangeListener([&](WonIDChange c, const WonIDEntry*) { seen.push_back(c); });
  EXPECT_EQ(db.Load(Path("n.wdb"), true, 0), 1);
  EXPECT_EQ(seen, (std::vector<WonIDChange>{WonIDChange::Cleared, WonIDChange::Loaded}));
  EXPECT_EQ(db.Load(Path("n.wdb"), false, 4), 1);
  EXPECT_EQ(seen.back(), WonIDChange::Loaded);
  db.RemoveChangeListener(listener);  // `seen` ends before the database
}

}  // namespace

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The database holds players' addresses and the user's notes: every save,
// new file or over an open one, leaves it readable by the user only.
TEST_F(WonIDFileTest, EverySaveLeavesTheFileToTheUserOnly) {
  const mode_t oldMask = ::umask(0);
  db.CreateEntry(0x0100007F, 0x100, "someone", "note");
  WriteFile(Path("open.wdb"), "old");
  ::chmod(Path("open.wdb").c_str(), 0644);
  struct Case {
    const char* what;
    std::string path;
    int (*save)(CWonIDDatabase&, const std::string&);
  };
  const Case cases[] = {
      {"new file", Path("new.wdb"), [](CWonIDDatabase& d, const std::string& p) { return d.Save(p); }},
      {"over a 0644 file", Path("open.wdb"), [](CWonIDDatabase& d, const std::string& p) { return d.Save(p); }},
      {"empty copy", Path("empty.wdb"), [](CWonIDDatabase& d, const std::string& p) { return d.SaveEmptyCopy(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.save(db, c.path), 1);
    EXPECT_EQ(ModeOf(c.path), 0600u);
  }
  ::umask(oldMask);
}

}  // namespace

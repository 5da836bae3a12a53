#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "support/TempDir.h"

TEST(AtomicFile, SaveReplacesWholeFileWithMode) {
  TempDir dir;
  const std::string path = dir.Path() + "/list.cfg";
  ASSERT_TRUE(AtomicFile::Save(path, "old contents", 0644));
  ASSERT_TRUE(AtomicFile::Save(path, "new", 0600));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "new");
  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.FileCount(), 1u) << "no temporary file left behind";
}

TEST(AtomicFile, WriterFailingHalfWayLeavesOldFile) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  ASSERT_TRUE(AtomicFile::Save(path, "[orv]\nkey=1\n"));
  SaveResult r = AtomicFile::SaveWith(path, 0600, [](AtomicFile& f) {
    f.Write("[orv]\nkey=");
    return false;  // the writer gives up half way
  });
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("orv.ini"), std::string::npos);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "[orv]\nkey=1\n");
  EXPECT_EQ(dir.FileCount(), 1u);
}

// Sizes around the read buffer's and the size from which the buffer is faulted
// in at once, and one that ends inside a page.
TEST(AtomicFile, ReadWholeFileReadsEveryByteOfAnySize) {
  TempDir dir;
  const std::string path = dir.Path() + "/list.cfg";
  for (size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65537), size_t(262143), size_t(262144),
                      size_t(1048576 + 123)}) {
    std::string image(size, '\0');
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
    ASSERT_TRUE(AtomicFile::Save(path, image));
    std::string text = "left over";
    ASSERT_TRUE(ReadWholeFile(path, text)) << size;
    EXPECT_EQ(text.size(), size);
    EXPECT_TRUE(text == image) << "contents differ at size " << size;
  }
}

TEST(AtomicFile, UnwritableFolderReportsWhy) {
  SaveResult r = AtomicFile::Save("/nonexistent-folder-for-test/x.cfg", "data");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("x.cfg"), std::string::npos);
}

TEST(DataFolder, EnvironmentAndSettingPaths) {
  TempDir dir;
  const std::string home = dir.Path() + "/home/orv";
  setenv("ORV_HOME", home.c_str(), 1);
  EXPECT_EQ(DataFolder(), home);
  struct stat st{};
  ASSERT_EQ(stat(home.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ResolveDataPath("\\rcon_log.txt"), home + "/rcon_log.txt");
  EXPECT_EQ(ResolveDataPath("logs\\..\\..\\x.txt"), home + "/x.txt");
  EXPECT_EQ(ResolveDataPath("/var/tmp/y"), "/var/tmp/y");
  unsetenv("ORV_HOME");
}

namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A save in another process that waits half way until told to go on.
struct SaveInChild {
  pid_t pid = -1;
  bool ended = false;
  int ready[2] = {-1, -1}, go[2] = {-1, -1};
  SaveInChild(const std::string& path) {
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      // A test that ends early closes the other ends: the waits below then end too.
      ::close(ready[0]);
      ::close(go[1]);
      const SaveResult r = AtomicFile::SaveWith(path, 0600, [&](AtomicFile& f) {
        char c = 0;
        const bool half = f.Write("first half ");
        return half && ::write(ready[1], "r", 1) == 1 && ::read(go[0], &c, 1) == 1 && f.Write("second half");
      });
      ::_exit(r.ok ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(go[0]);
    ready[1] = go[0] = -1;
    char c = 0;
    if (pid < 0 || ::read(ready[0], &c, 1) != 1) pid = -1;
  }
  // The child's exit code once it has finished its save (after `go`).
  int Finish() {
    if (::write(go[1], "g", 1) != 1) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    ended = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ended = true;
  }
  ~SaveInChild() {
    if (pid > 0 && !ended) Kill();
    for (int fd : {ready[0], ready[1], go[0], go[1]})
      if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// A start removes what a killed save left behind, and leaves a live copy's
// save in progress alone.
TEST(AtomicFile, AStartRemovesOnlyTheTemporaryFilesOfDeadWriters) {
  TempDir dir;
  ASSERT_TRUE(AtomicFile::Save(dir.Path() + "/orv.ini", "[orv]\n"));
  ASSERT_TRUE(AtomicFile::Save(dir.Path() + "/wonID_db1.wdb", "old database"));

  SaveInChild killed(dir.Path() + "/wonID_db1.wdb");
  ASSERT_GT(killed.pid, 0);
  killed.Kill();
  SaveInChild live(dir.Path() + "/orv.ini");
  ASSERT_GT(live.pid, 0);
  // The earlier naming named no writer: old leftovers go, a fresh one stays.
  const std::string oldNamed = dir.Path() + "/wonID_db1.wdb.tmpAb12Cd";
  const std::string freshOldNamed = dir.Path() + "/orvslist1.cfg.tmpXy34Zw";
  ASSERT_TRUE(AtomicFile::Save(oldNamed, "left by a crash long ago"));
  ASSERT_TRUE(AtomicFile::Save(freshOldNamed, "being written"));
  const struct timespec longAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, oldNamed.c_str(), longAgo, 0), 0);
  // Names that only look like it are not the program's temporary files.
  for (const char* other : {"notes.tmp-1-2-abc", "x.tmp-a-1-abcdef", ".tmpabcdef"})
    ASSERT_TRUE(AtomicFile::Save(dir.Path() + "/" + other, "user's"));

  const std::vector<std::string> before = Names(dir.Path());
  ASSERT_EQ(before.size(), 9u);
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path(), {"orv.ini", "orvslist1.cfg", "wonID_db1.wdb"}), 2);
  std::vector<std::string> after = Names(dir.Path());
  std::vector<std::string> gone;
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
  ASSERT_EQ(gone.size(), 2u);
  EXPECT_EQ(gone[0].rfind("wonID_db1.wdb.tmp-" + std::to_string(killed.pid) + "-", 0), 0u) << gone[0];
  EXPECT_EQ(gone[1], "wonID_db1.wdb.tmpAb12Cd");

  EXPECT_EQ(live.Finish(), 0) << "the live copy's save went through";
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir.Path() + "/orv.ini", text));
  EXPECT_EQ(text, "first half second half");
  ASSERT_TRUE(ReadWholeFile(dir.Path() + "/wonID_db1.wdb", text));
  EXPECT_EQ(text, "old database");
}

// The writer a name gives is asked about; a reused process id with another
// start time is not the writer.
TEST(AtomicFile, TheTemporaryNameTellsTheWriter) {
  TempDir dir;
  for (const char* name : {"a.tmp-100-5000-aaaaaa", "b.tmp-100-5001-bbbbbb", "c.tmp-200-7-cccccc"})
    ASSERT_TRUE(AtomicFile::Save(dir.Path() + "/" + name, "x"));
  std::vector<std::pair<int, uint64_t>> asked;
  const int removed = RemoveStaleTemporaryFiles(
      dir.Path(), {},
      [&](int pid, uint64_t start) {
        asked.emplace_back(pid, start);
        return pid == 100 && start == 5000;
      },
      std::time(nullptr));
  EXPECT_EQ(removed, 2);
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::pair<int, uint64_t>>{{100, 5000}, {100, 5001}, {200, 7}}));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"a.tmp-100-5000-aaaaaa"});
}

// A name of the earlier naming names no writer: it is a leftover only beside
// a file saved in that folder, and only once nothing has written to it for a
// while. Anything else that looks like it is the user's, even with a file of
// its name beside it.
TEST(AtomicFile, AnEarlierTemporaryNameGoesOnlyBesideASavedFile) {
  TempDir dir;
  struct Case {
    const char* name;
    bool old;
    bool removed;
  } cases[] = {
      {"notes.tmpbackup", true, false},
      {"serverlist.tmp123456", true, false},
      {"orv.ini.tmpAbC123", true, true},
      {"orvslist1.cfg.tmpXyZ789", true, true},
      {"orv.ini.tmpQwE456", false, false},  // a save may be writing it
      {"ORV.INI.tmpAbC123", true, false},
  };
  ASSERT_TRUE(AtomicFile::Save(dir.Path() + "/serverlist", "the user's list"));
  ASSERT_TRUE(AtomicFile::Save(dir.Path() + "/notes", "the user's notes"));
  const struct timespec longAgo[2] = {{std::time(nullptr) - 15 * 60, 0}, {std::time(nullptr) - 15 * 60, 0}};
  for (const Case& c : cases) {
    const std::string path = dir.Path() + "/" + c.name;
    ASSERT_TRUE(AtomicFile::Save(path, "x"));
    if (c.old) {
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), longAgo, 0), 0);
    }
  }
  RemoveStaleTemporaryFiles(dir.Path(), {"orv.ini", "orvslist1.cfg"}, [](int, uint64_t) { return false; },
                            std::time(nullptr));
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::exists(dir.Path() + "/" + c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/serverlist"));
}

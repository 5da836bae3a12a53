// The kernel's lock table, as read to judge a file nobody lets us open.
#include "platform/FileLockTable.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/ProcessList.h"
#include "support/TempDir.h"

// Lines written from proc(5)'s description of /proc/locks.
TEST(FileLockTable, HoldersAreReadAndAnythingElseMakesItUnreadable) {
  using Table = std::optional<std::vector<LockedFile>>;
  struct Case {
    const char* name;
    const char* text;
    Table table;
  } cases[] = {
      {"empty", "", std::vector<LockedFile>{}},
      {"flock and POSIX holders",
       "1: FLOCK  ADVISORY  WRITE 15047 fe:00:10953493 0 EOF\n"
       "2: POSIX  ADVISORY  READ 812 103:0a:42 0 100\n",
       std::vector<LockedFile>{{0xfe, 0, 10953493, 15047}, {0x103, 0x0a, 42, 812}}},
      {"a waiter holds nothing",
       "1: FLOCK  ADVISORY  WRITE 15047 fe:00:7 0 EOF\n"
       "1: -> FLOCK  ADVISORY  WRITE 15050 fe:00:7 0 EOF\n",
       std::vector<LockedFile>{{0xfe, 0, 7, 15047}}},
      {"an open file description's lock has no process",
       "3: OFDLCK ADVISORY  WRITE -1 08:01:99 0 EOF\n", std::vector<LockedFile>{{8, 1, 99, -1}}},
      {"a lease, and a lock on no inode",
       "4: LEASE  ACTIVE    READ  77 00:2f:5 0 EOF\n5: POSIX  *NOINODE* WRITE 3 <none>:0 0 EOF\n",
       std::vector<LockedFile>{{0, 0x2f, 5, 77}}},
      {"another machine's lock has a pid of 0 or below",
       "6: POSIX  ADVISORY  WRITE -4321 00:31:77 0 EOF\n7: POSIX  ADVISORY  READ 0 00:31:78 0 EOF\n",
       std::vector<LockedFile>{{0, 0x31, 77, -4321}, {0, 0x31, 78, 0}}},
      {"an inode number past 63 bits (an overlay's layer in its top bits)",
       "8: FLOCK  ADVISORY  WRITE 99 00:2a:13835058055282164946 0 EOF\n"
       "9: FLOCK  ADVISORY  WRITE 99 00:2a:18446744073709551615 0 EOF\n",
       std::vector<LockedFile>{{0, 0x2a, 13835058055282164946ULL, 99}, {0, 0x2a, 18446744073709551615ULL, 99}}},
      {"an inode past 64 bits", "1: FLOCK  ADVISORY  WRITE 99 00:2a:18446744073709551616 0 EOF\n", std::nullopt},
      {"a pid past 32 bits", "1: FLOCK  ADVISORY  WRITE -2147483649 00:2a:1 0 EOF\n", std::nullopt},
      {"a lone minus for a pid", "1: FLOCK  ADVISORY  WRITE - 00:2a:1 0 EOF\n", std::nullopt},
      {"a line cut short", "1: FLOCK  ADVISORY  WRITE 15047\n", std::nullopt},
      {"no device", "1: FLOCK  ADVISORY  WRITE 15047 10953493 0 EOF\n", std::nullopt},
      {"a device that is no number", "1: FLOCK  ADVISORY  WRITE 15047 fg:00:1 0 EOF\n", std::nullopt},
      {"an inode that is no number", "1: FLOCK  ADVISORY  WRITE 15047 fe:00:1x 0 EOF\n", std::nullopt},
      {"a process that is no number", "1: FLOCK  ADVISORY  WRITE 1a fe:00:1 0 EOF\n", std::nullopt},
      {"no line number", "FLOCK  ADVISORY  WRITE 1 fe:00:1 0 EOF\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseFileLockTable(c.text), c.table);
  }
}

// A process in a pid namespace with its own /proc (a container, a sandbox)
// reads a table without the locks of the processes outside it, whatever its
// status says of its ids: only the initial namespace is known to see all.
TEST(FileLockTable, OnlyTheInitialPidNamespaceIsKnownToSeeEveryLock) {
  struct Case {
    const char* pidNamespace;
    bool seesAll;
  } cases[] = {
      {"pid:[4026531836]", true},
      {"pid:[4026532201]", false},  // unshare --pid --mount-proc, a container
      {"pid:[402653183]", false},
      {"pid:[4026531836]\n", false},
      {"4026531836", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pidNamespace);
    EXPECT_EQ(PidNamespaceSeesEveryProcess(c.pidNamespace), c.seesAll);
  }
}

// The live table shows a lock this process holds, by inode and process.
TEST(FileLockTable, TheLiveTableShowsOurLock) {
  if (!SeesEveryProcess()) GTEST_SKIP() << "runs in a pid namespace of its own: the table is not read there";
  TempDir dir;
  const std::string path = dir.Path() + "/locked";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  struct stat st{};
  ASSERT_EQ(::fstat(fd, &st), 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const auto table = ReadFileLockTable();
  ASSERT_TRUE(table.has_value());
  EXPECT_TRUE(MayBeLocked(*table, st.st_ino));
  bool ours = false;
  for (const LockedFile& f : *table) ours |= f.inode == st.st_ino && f.pid == ::getpid();
  EXPECT_TRUE(ours);
  ::close(fd);
}

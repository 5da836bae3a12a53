// What a start of the real program removes from its data folder: the
// leftovers of its own saves that a killed copy left, and nothing the user
// keeps there under a name that only looks like one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "core/ServerListFile.h"
#include "core/ServerTable.h"
#include "support/ProcessTestUtil.h"
#include "support/SignalMasks.h"

TEST(StartSweep, OnlyLeftoversOfTheProgramsOwnSavesGo) {
  if (!getenv("ORV_LOOPBACK_ONLY")) GTEST_SKIP() << "needs the loopback-only network namespace";
  OrvProgramHome home;
  ASSERT_TRUE(home.ready);
  // A list the settings name, saved here: its earlier temporary name is ours too.
  CServerTable empty;
  ASSERT_TRUE(AtomicFile::Save(home.File("clan.cfg"), ServerListFile::Encode(empty, {}), 0600));
  ASSERT_TRUE(AtomicFile::Save(home.File("orv.ini"), "[orv]\nORV_Version=16843011\nAutoPing=0\nLastFiles00=" +
                                                         home.File("clan.cfg") + "\n"));
  ASSERT_TRUE(AtomicFile::Save(home.File("serverlist"), "the user's own list"));
  struct Case {
    const char* name;
    bool removed;
  } cases[] = {
      {"notes.tmpbackup", false},
      {"serverlist.tmp123456", false},
      {"orv.ini.tmpAbC123", true},
      {"orvslist1.cfg.tmpXyZ789", true},
      {"clan.cfg.tmpQwErTy", true},
  };
  // Written to a quarter of an hour ago: no save of a live copy.
  const struct timespec before[2] = {{std::time(nullptr) - 15 * 60, 0}, {std::time(nullptr) - 15 * 60, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(AtomicFile::Save(home.File(c.name), "x"));
    ASSERT_EQ(::utimensat(AT_FDCWD, home.File(c.name).c_str(), before, 0), 0);
  }

  const pid_t pid = SpawnWithEnvironment({home.orv}, home.env);
  ASSERT_GT(pid, 0);
  KillOnExit cleanup;
  cleanup.Add(pid);
  ASSERT_TRUE(home.Listening(pid, 15000)) << "the window never came up";
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(home.File(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::exists(home.File("serverlist")));
  ASSERT_TRUE(PollUntil([&] { return CatchesSignal(pid, SIGTERM); }, 15000));
  ::kill(pid, SIGTERM);
  EXPECT_EQ(WaitExitCode(pid, 15000), 0);
}

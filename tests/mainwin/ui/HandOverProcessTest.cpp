#include <gtest/gtest.h>
#include "BuildPaths.h"
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/ServerListFile.h"
#include "core/ServerTable.h"
#include "platform/AtomicFile.h"
#include "platform/DatagramSocket.h"
#include "support/ProcessTestUtil.h"

// A second orv started with a link hands it to the running copy and exits;
// the running copy adds the server with the link's join password.
TEST(HandOver, SecondCopyPassesItsLinkToTheFirst) {
  // The real program looks up its master servers' names at start: only
  // where no look-up can leave this machine.
  if (!getenv("ORV_LOOPBACK_ONLY")) GTEST_SKIP() << "needs the loopback-only namespace";
  OrvProgramHome home;  // not a first start: no questions on the screen
  ASSERT_TRUE(home.ready);

  pid_t first = SpawnWithEnvironment({home.orv}, home.env);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(home.Listening(first, 15000)) << "first copy never listened";

  pid_t second = SpawnWithEnvironment({home.orv, "-URL:orv://pw@127.0.0.1:27016/"}, home.env);
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitExitCode(second, 15000), 0) << "the second copy hands over and exits";

  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a good many ticks, even on a loaded machine
  kill(first, SIGTERM);
  EXPECT_EQ(WaitExitCode(first, 15000), 0);

  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(home.File("orvslist1.cfg"), bytes));
  CServerTable table;
  auto res = ServerListFile::Decode(bytes, table);
  ASSERT_EQ(res.status, ServerListFile::LoadResult::Status::Ok);
  const ServerRecord* r = table.Find(PackIPv4(127, 0, 0, 1), 27016);
  ASSERT_NE(r, nullptr) << "the linked server was added";
  EXPECT_EQ(r->joinPassword, "pw");
  EXPECT_EQ(res.rows.size(), 1u);
}

// SIGTERM during the first start's dialogs (About, then the questions and the
// options window would follow) ends the program as a normal quit does: the
// chain stops, and the settings are saved in full.
TEST(HandOver, SigtermDuringTheFirstStartDialogsEndsTheProgram) {
  if (!getenv("ORV_LOOPBACK_ONLY")) GTEST_SKIP() << "needs the loopback-only namespace";
  OrvProgramHome home(true);  // a first start
  ASSERT_TRUE(home.ready);
  pid_t pid = SpawnWithEnvironment({home.orv}, home.env);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(home.Listening(pid, 15000)) << "never listened";
  // The first ticks bring up About; an earlier SIGTERM must end the program all the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitExitCode(pid, 15000), 0) << "a dialog of the chain kept the program";
  std::string ini;
  ASSERT_TRUE(ReadWholeFile(home.File("orv.ini"), ini));
  EXPECT_NE(ini.find("WindowPos_cx="), std::string::npos) << "settings not saved:\n" << ini;
}

// A reader that goes away from a pipe orv writes to (the saved log named as
// a FIFO, between its open and its write) must not end the program: the
// real program ignores SIGPIPE from its start, whatever it inherited.
#include <gtest/gtest.h>
#include "BuildPaths.h"
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <fstream>

#include "support/ProcessTestUtil.h"

namespace {

// The signals the process ignores (the "SigIgn" mask of /proc), 0 when unknown.
unsigned long long IgnoredSignals(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigIgn:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  return 0;
}

}  // namespace

TEST(BrokenPipe, TheProgramIgnoresSigpipe) {
  if (!getenv("ORV_LOOPBACK_ONLY")) GTEST_SKIP() << "needs the loopback-only namespace";
  OrvProgramHome home;
  ASSERT_TRUE(home.ready);
  std::vector<char*> argv{const_cast<char*>(home.orv.c_str()), nullptr}, envp;
  for (const std::string& e : home.env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // Started with SIGPIPE at its default, as from a shell.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, home.orv.c_str(), nullptr, &attr, argv.data(), envp.data()), 0);
  posix_spawnattr_destroy(&attr);
  EXPECT_TRUE(home.Listening(pid, 15000)) << "the window never came up";
  EXPECT_TRUE(IgnoredSignals(pid) & (1ull << (SIGPIPE - 1)));
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitExitCode(pid, 15000), 0);
}

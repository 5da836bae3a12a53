// The chess program started as a shell starts it: a save that reaches a
// file-size limit (ulimit -f) fails with its message, and the game goes on.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "support/ProcessTestUtil.h"
#include "support/RunTool.h"

namespace {
bool Ignores(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigIgn:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}
}  // namespace

TEST(ChessProgram, AFileSizeLimitDoesNotEndIt) {
  TempDir home;
  const pid_t pid = SpawnWithEnvironment(
      {BuildProgram("chess")}, {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + home.Path(),
                                "XDG_DATA_HOME=" + home.Path(), "QT_QPA_PLATFORM=offscreen", "PATH=/usr/bin:/bin"});
  ASSERT_GT(pid, 0);
  KillOnExit cleanup;
  cleanup.Add(pid);
  // Ignored from the start, as the program sets it; a write past the limit
  // then fails with EFBIG, which the save reports.
  EXPECT_TRUE(PollUntil([&] { return Ignores(pid, SIGXFSZ); }, 15000)) << "SIGXFSZ is not ignored";
}

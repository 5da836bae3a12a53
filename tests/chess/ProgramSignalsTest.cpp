// The chess program started as a shell starts it: a save that reaches a
// file-size limit (ulimit -f) fails with its message, and the game goes on.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/ProcessTestUtil.h"
#include "support/RunTool.h"
#include "support/SignalMasks.h"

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
  EXPECT_TRUE(PollUntil([&] { return IgnoresSignal(pid, SIGXFSZ); }, 15000)) << "SIGXFSZ is not ignored";
}

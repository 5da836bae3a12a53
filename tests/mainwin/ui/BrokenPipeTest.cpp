// The signals the real program inherits from whoever started it: a reader
// that goes away from a pipe orv writes to (the saved log named as a FIFO,
// between its open and its write) must not end the program, so SIGPIPE is
// ignored from its start whatever it inherited, and so is SIGXFSZ (a log or
// save that reaches `ulimit -f` fails with its message); a closed terminal's hang-up
// and Ctrl+C quit it the normal way, unless it was started with them ignored
// (`nohup orv &`; `orv &` in a script, which ignores SIGINT for it).
#include <gtest/gtest.h>
#include "BuildPaths.h"
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

#include "support/ProcessTestUtil.h"
#include "support/SignalMasks.h"

TEST(BrokenPipe, TheProgramKeepsOrSetsTheSignalsItInherits) {
  if (!getenv("ORV_LOOPBACK_ONLY")) GTEST_SKIP() << "needs the loopback-only namespace";
  struct Case {
    int signal;
    bool ignoredAtStart;  // as inherited; else at its default, as from a shell
    bool ignoredWhileRunning;
    bool sentEndsIt;  // the signal sent to the running program ends it, cleanly
  } cases[] = {
      {SIGPIPE, false, true, false},
      {SIGXFSZ, false, true, false},  // a file-size limit fails the write instead
      {SIGHUP, true, true, false},   // nohup
      {SIGHUP, false, false, true},  // a terminal that closes
      {SIGINT, true, true, false},   // `orv &` from a script
      {SIGINT, false, false, true},  // Ctrl+C in the terminal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(sigabbrev_np(c.signal)) + (c.ignoredAtStart ? " ignored" : " at its default"));
    OrvProgramHome home;
    ASSERT_TRUE(home.ready);
    std::vector<char*> argv{const_cast<char*>(home.orv.c_str()), nullptr}, envp;
    for (const std::string& e : home.env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, c.signal);
    if (!c.ignoredAtStart) {
      posix_spawnattr_setsigdefault(&attr, &set);
      posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    }
    // An ignored signal stays ignored across exec: the child gets this one.
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    if (c.ignoredAtStart) sigaction(c.signal, &ignore, &before);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, home.orv.c_str(), nullptr, &attr, argv.data(), envp.data());
    if (c.ignoredAtStart) sigaction(c.signal, &before, nullptr);
    posix_spawnattr_destroy(&attr);
    ASSERT_EQ(spawned, 0);
    EXPECT_TRUE(home.Listening(pid, 15000)) << "the window never came up";
    // The quit signals are handled just after the window listens.
    EXPECT_TRUE(PollUntil([&] { return CatchesSignal(pid, SIGTERM); }, 15000)) << "SIGTERM never handled";
    EXPECT_EQ(IgnoresSignal(pid, c.signal), c.ignoredWhileRunning);
    // An ignored hang-up or interrupt leaves the program to the SIGTERM that
    // follows; one that killed it would show as no exit code.
    if (c.signal != SIGPIPE) kill(pid, c.signal);
    if (!c.sentEndsIt) kill(pid, SIGTERM);
    EXPECT_EQ(WaitExitCode(pid, 15000), 0) << "not ended by a normal quit";
    std::string ini;
    ASSERT_TRUE(ReadWholeFile(home.File("orv.ini"), ini));
    EXPECT_NE(ini.find("WindowPos_cx="), std::string::npos) << "settings not saved:\n" << ini;
  }
}

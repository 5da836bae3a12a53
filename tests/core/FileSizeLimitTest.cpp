// A file-size limit (ulimit -f) makes a save fail like any other write error:
// the program goes on, says why, and the file it saved over stays as it was.
// Shown on orv-probe's `ini set`, the settings store's own save, in a child
// that gets the signal at its default, as from a shell.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace {

struct LimitedRun {
  int status = -1;  // as waitpid gives it
  std::string output;
};

LimitedRun RunUnderFileSizeLimit(const std::vector<std::string>& args, rlim_t limit) {
  LimitedRun run;
  int fds[2];
  if (::pipe(fds) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit lim {};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = limit;
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) run.output.append(buf, size_t(n));
  ::close(fds[0]);
  ::waitpid(pid, &run.status, 0);
  return run;
}

}  // namespace

TEST(FileSizeLimit, ASavePastTheLimitFailsAndKeepsTheOldFile) {
  TempDir dir;
  const std::string ini = dir.Path() + "/orv.ini";
  const std::string before = "[orv]\nAutoPing=0\n";
  ASSERT_TRUE(AtomicFile::Save(ini, before, 0600));
  const LimitedRun run =
      RunUnderFileSizeLimit({BuildProgram("orv-probe"), "ini", "set", ini, "orv", "Big", std::string(8192, 'x')}, 4096);
  ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : 0);
  EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output;
  EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
  std::string after;
  ASSERT_TRUE(ReadWholeFile(ini, after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(dir.FileCount(), 1u) << "the temporary file stays";
}

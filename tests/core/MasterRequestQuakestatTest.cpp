#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include "core/MasterSocket.h"
#include "platform/EventLoop.h"

extern char** environ;

// Debian's quakestat speaks the same filtered list request; its bytes must
// match ours for the same filters.
TEST(MasterRequest, FilteredRequestMatchesQuakestat) {
  const char* qstat = "/usr/bin/quakestat";
  if (access(qstat, X_OK) != 0) GTEST_SKIP() << "quakestat not installed";

  DatagramSocket master;
  ASSERT_TRUE(master.Open(0, PackIPv4(127, 0, 0, 1)));
  const std::string target = "127.0.0.1:" + std::to_string(master.LocalPort());
  std::vector<std::string> words = {qstat, "-timeout", "1", "-hlm,game=cstrike,map=de_dust", target};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, qstat, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  PollEventLoop loop;
  std::string request;
  loop.Watch(master.Fd(), [&] {
    char buf[512];
    Endpoint from;
    long n = master.RecvFrom(buf, sizeof buf, from);
    if (n > 0 && request.empty()) request.assign(buf, static_cast<size_t>(n));
  });
  loop.RunUntil([&] { return !request.empty(); }, 3000);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);

  MasterFilters f;
  f.notFull = false;
  f.gameDir = "cstrike";
  f.map = "de_dust";
  EXPECT_EQ(request, BuildMasterRequest(0, f));
}

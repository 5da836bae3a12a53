#include <gtest/gtest.h>
#include <unistd.h>

#include "core/MasterSocket.h"
#include "platform/EventLoop.h"
#include "support/RunTool.h"

// Debian's quakestat speaks the same filtered list request; its bytes must
// match ours for the same filters.
TEST(MasterRequest, FilteredRequestMatchesQuakestat) {
  const char* qstat = "/usr/bin/quakestat";
  if (access(qstat, X_OK) != 0) GTEST_SKIP() << "quakestat not installed";

  DatagramSocket master;
  ASSERT_TRUE(master.Open(0, PackIPv4(127, 0, 0, 1)));
  const std::string target = "127.0.0.1:" + std::to_string(master.LocalPort());
  PollEventLoop loop;
  std::string request;
  loop.Watch(master.Fd(), [&] {
    char buf[512];
    Endpoint from;
    long n = master.RecvFrom(buf, sizeof buf, from);
    if (n > 0 && request.empty()) request.assign(buf, static_cast<size_t>(n));
  });
  // quakestat gives up after its one-second time-out; the loop hears it meanwhile.
  RunTool(qstat, {"-timeout", "1", "-hlm,game=cstrike,map=de_dust", target}, &loop, {}, 5000);

  MasterFilters f;
  f.notFull = false;
  f.gameDir = "cstrike";
  f.map = "de_dust";
  EXPECT_EQ(request, BuildMasterRequest(0, f));
}

// Host-name look-ups started by the main window (master hosts at start, links
// handed over) are never waited for when the window goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/ServerTable.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Resolver.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

// Answers only when released, like a name server that does not reply.
struct BlockingResolver : Resolver {
  std::atomic<bool> release{false};
  std::atomic<int> entered{0};
  std::atomic<int> returned{0};
  std::optional<uint32_t> ResolveIPv4(const std::string&) override {
    ++entered;
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++returned;
    return std::nullopt;
  }
  std::optional<uint32_t> LocalAddress() override { return std::nullopt; }
};

}  // namespace

TEST(MainDlgLookups, ClosingTheWindowNeverWaitsForALookUp) {
  TempDir home;
  setenv("ORV_HOME", home.Path().c_str(), 1);
  static BlockingResolver resolver;  // lives for the program, as the system's does
  // Frees the look-ups after a while, so a window that waits shows up as a
  // failed test instead of a hung one.
  std::thread unblock([] {
    for (int i = 0; i < 300 && !resolver.release.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    resolver.release = true;
  });
  ScriptedPrompt prompt;
  {
    CMainDlg::Options o;
    o.prompt = &prompt;
    o.resolver = &resolver;
    o.resolverOutlivesWindow = true;
    o.localAddr = PackIPv4(127, 0, 0, 1);
    o.startTimer = false;
    CMainDlg dlg(o);
    EXPECT_TRUE(dlg.OpenServerLink("slow.test:27020", ""));  // looked up on a worker
    for (int i = 0; i < 500 && resolver.entered.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GE(resolver.entered.load(), 2) << "the master hosts and the link are being looked up";
    EXPECT_TRUE(dlg.close());
  }
  EXPECT_FALSE(resolver.release.load()) << "the window waited for a look-up";
  resolver.release = true;
  unblock.join();
  for (int i = 0; i < 500 && resolver.returned.load() < resolver.entered.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  unsetenv("ORV_HOME");
}

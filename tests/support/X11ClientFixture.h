#pragma once
// Tests on a real X server (xvfb-run, no window manager) with the test
// client standing in for a game or messenger window; skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "platform/ProcessHelper.h"
#include "support/ProcessTestUtil.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>

class X11ClientFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    windows = MakeX11WindowSystem();
    helper = std::make_unique<CProcessHelper>(procs, *windows);
    check = XOpenDisplay(nullptr);
    ASSERT_NE(check, nullptr);
  }
  void TearDown() override {
    if (check) XCloseDisplay(check);
  }

  // Starts the test client (optionally as a copy under another name); its pid.
  int StartClient(const std::vector<std::string>& args, const std::string& program = ORV_X11_TEST_CLIENT) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--max-ms", "15000"});
    int pid = procs.Spawn(program, all, "").pid;
    cleanup.Add(pid);
    return pid;
  }
  bool Mapped(WindowId w) {
    XWindowAttributes attrs;
    return XGetWindowAttributes(check, Window(w), &attrs) && attrs.map_state == IsViewable;
  }

  LinuxProcessSpawner& procs = LinuxProcessSpawner::Instance();
  std::unique_ptr<WindowSystem> windows;
  std::unique_ptr<CProcessHelper> helper;
  Display* check = nullptr;
  KillOnExit cleanup;
};

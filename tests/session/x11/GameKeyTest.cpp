// The answer key of the in-game control on a real X server (xvfb-run, no
// window manager): the test client plays the game window and logs its keys.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BuildPaths.h"
#include "mainwin/ProcessHelper.h"
#include "session/IngameControl.h"
#include "support/ProcessTestUtil.h"
#include "support/TempDir.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameKey : public ::testing::Test {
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
  WindowId StartClient(const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--max-ms", "15000"});
    const int pid = procs.Spawn(ORV_X11_TEST_CLIENT, all, "").pid;
    cleanup.Add(pid);
    WindowId w = 0;
    PollUntil([&] {
      w = helper->FindMainWindow(pid);
      XWindowAttributes attrs;
      return w != 0 && XGetWindowAttributes(check, Window(w), &attrs) && attrs.map_state == IsViewable;
    });
    return w;
  }
  void Focus(WindowId w) {
    XSetInputFocus(check, Window(w), RevertToParent, CurrentTime);
    XSync(check, False);
  }

  LinuxProcessHelper& procs = LinuxProcessHelper::Instance();
  std::unique_ptr<WindowSystem> windows;
  std::unique_ptr<CProcessHelper> helper;
  Display* check = nullptr;
  KillOnExit cleanup;
  TempDir dir;
};

TEST_F(GameKey, AnswerKeyReachesTheFocusedGameWindowOnly) {
  const std::string keys = dir.Path() + "/keys.log";
  const std::string folder = dir.Path() + "/";
  const WindowId game = StartClient({"--class", "Half-Life", "--title", "Half-Life", "--log-keys", keys});
  ASSERT_NE(game, 0u);
  EXPECT_EQ(FindGameWindow(*windows), game);

  Focus(game);
  EXPECT_EQ(SendIngameScript(*windows, folder, "echo one\n", 11), 0);
  EXPECT_TRUE(PollUntil([&] { return Read(keys) == "F12\n"; })) << Read(keys);
  EXPECT_EQ(Read(folder + "orv_out.cfg"), "echo one\n");

  // Another window has the focus: the file is written, nothing is pressed.
  const WindowId other = StartClient({"--class", "editor", "--title", "notes"});
  ASSERT_NE(other, 0u);
  Focus(other);
  EXPECT_EQ(SendIngameScript(*windows, folder, "echo two\n", 11), 1);
  EXPECT_EQ(Read(folder + "orv_out.cfg"), "echo two\n");

  // Back in the game, F1 goes through; the log shows nothing came between.
  Focus(game);
  EXPECT_EQ(SendIngameScript(*windows, folder, "echo three\n", 0), 0);
  EXPECT_TRUE(PollUntil([&] { return Read(keys) == "F12\nF1\n"; })) << Read(keys);
  EXPECT_EQ(SendIngameScript(*windows, folder, "x\n", 12), 1);  // no such key
}

}  // namespace

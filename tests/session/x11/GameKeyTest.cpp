// The answer key of the in-game control on a real X server (xvfb-run, no
// window manager): the test client plays the game window and logs its keys.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BuildPaths.h"
#include "platform/ProcessHelper.h"
#include "session/IngameControl.h"
#include "support/ProcessTestUtil.h"
#include "support/TempDir.h"
#include "support/X11ClientFixture.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GameKey : public X11ClientFixture {
 protected:
  // The test client's main window, once it is shown.
  WindowId StartShownClient(const std::vector<std::string>& args) {
    const int pid = StartClient(args);
    WindowId w = 0;
    PollUntil([&] { return (w = helper->FindMainWindow(pid)) != 0 && Mapped(w); });
    return w;
  }
  void Focus(WindowId w) {
    XSetInputFocus(check, Window(w), RevertToParent, CurrentTime);
    XSync(check, False);
  }

  TempDir dir;
};

TEST_F(GameKey, AnswerKeyReachesTheFocusedGameWindowOnly) {
  const std::string keys = dir.Path() + "/keys.log";
  const std::string folder = dir.Path() + "/";
  const WindowId game = StartShownClient({"--class", "Half-Life", "--title", "Half-Life", "--log-keys", keys});
  ASSERT_NE(game, 0u);
  EXPECT_EQ(FindGameWindow(*windows), game);

  Focus(game);
  EXPECT_EQ(SendIngameScript(*windows, folder, "echo one\n", 11), 0);
  EXPECT_TRUE(PollUntil([&] { return Read(keys) == "F12\n"; })) << Read(keys);
  EXPECT_EQ(Read(folder + "orv_out.cfg"), "echo one\n");

  // Another window has the focus: the file is written, nothing is pressed.
  const WindowId other = StartShownClient({"--class", "editor", "--title", "notes"});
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

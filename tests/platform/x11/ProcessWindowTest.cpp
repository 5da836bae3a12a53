// Other programs' windows on a real X server (xvfb-run, no window manager):
// the test client stands in for a game or messenger.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include "platform/ProcessHelper.h"
#include "support/ProcessTestUtil.h"
#include "support/TempDir.h"
#include "support/X11ClientFixture.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace {

class ProcessWindows : public X11ClientFixture {
 protected:
  WindowId WaitForMainWindow(int pid) {
    WindowId w = 0;
    PollUntil([&] { return (w = helper->FindMainWindow(pid)) != 0; });
    return w;
  }
  bool InClientList(WindowId w) { return HasAtom(DefaultRootWindow(check), "_NET_CLIENT_LIST", XA_WINDOW, w); }
  // Set only by a window manager, never by the test client.
  bool HiddenByManager(WindowId w) {
    return HasAtom(Window(w), "_NET_WM_STATE", XA_ATOM, XInternAtom(check, "_NET_WM_STATE_HIDDEN", False));
  }
  bool HasAtom(Window where, const char* property, Atom itemType, unsigned long item) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(check, where, XInternAtom(check, property, False), 0, 1024, False, itemType, &type,
                           &format, &count, &after, &data) == Success && data) {
      auto* items = reinterpret_cast<unsigned long*>(data);
      found = std::find(items, items + count, item) != items + count;
    }
    if (data) XFree(data);
    return found;
  }
};

}  // namespace

TEST_F(ProcessWindows, FindsMinimisesRestoresAndClosesByProgramName) {
  TempDir dir;
  const std::string file = UniqueExeName();
  const std::string bare = file.substr(0, file.size() - 4);
  ASSERT_TRUE(CopyProgram(dir.Path() + "/" + file, ORV_X11_TEST_CLIENT));
  int pid = StartClient({"--title", "Test Game", "--class", "testgame"}, dir.Path() + "/" + file);
  ASSERT_GT(pid, 0);
  WindowId w = WaitForMainWindow(pid);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(helper->FindProcess(bare), pid);

  bool listed = false;
  for (const WindowInfo& info : windows->TopLevelWindows()) {
    if (info.id != w) continue;
    listed = true;
    EXPECT_EQ(info.pid, pid);
    EXPECT_EQ(info.title, "Test Game");
    EXPECT_EQ(info.instanceName, "testgame");
    EXPECT_EQ(info.className, "Testgame");
    EXPECT_FALSE(info.owned);
  }
  EXPECT_TRUE(listed);
  ASSERT_TRUE(PollUntil([&] { return Mapped(w); }));

  EXPECT_EQ(helper->ShowProcessWindowByName(bare, true, 1), 0);
  EXPECT_TRUE(PollUntil([&] { return windows->IsMinimised(w); })) << "minimised";
  EXPECT_FALSE(Mapped(w));
  EXPECT_EQ(helper->FindMainWindow(pid), w) << "a minimised window is still found";

  EXPECT_EQ(helper->ShowProcessWindowByName(bare, false, 1), 0);
  EXPECT_TRUE(PollUntil([&] { return !windows->IsMinimised(w) && Mapped(w); })) << "restored";

  EXPECT_EQ(helper->CloseProcessByName(bare), 1);
  EXPECT_EQ(procs.WaitForExit(pid, 5000), 0) << "the client ends on the close request";
  EXPECT_EQ(helper->FindProcess(bare), 0);
  EXPECT_EQ(helper->FindMainWindow(pid), 0u);
  EXPECT_FALSE(windows->Close(w)) << "a window that is gone is not found";
}

TEST_F(ProcessWindows, HiddenWindowIsFoundAndShownAgain) {
  int pid = StartClient({"--title", "123456"});
  ASSERT_GT(pid, 0);
  WindowId w = WaitForMainWindow(pid);
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(PollUntil([&] { return Mapped(w); }));

  helper->ShowProcessWindow(pid, true, 2);  // a number title: hidden
  EXPECT_TRUE(PollUntil([&] { return !Mapped(w); }));
  EXPECT_EQ(helper->FindMainWindow(pid), w);
  helper->ShowProcessWindow(pid, false, 2);
  EXPECT_TRUE(PollUntil([&] { return Mapped(w); }));
  EXPECT_EQ(helper->CloseProcessWindow(pid), 1);
  EXPECT_EQ(procs.WaitForExit(pid, 5000), 0);
}

TEST_F(ProcessWindows, MediaHelperWindowIsNoMainWindow) {
  int pid = StartClient({"--media-helper", "--no-main"});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(PollUntil([&] {
    for (const WindowInfo& info : windows->TopLevelWindows())
      if (info.pid == pid) return true;
    return false;
  }));
  EXPECT_EQ(helper->FindMainWindow(pid), 0u);
  EXPECT_EQ(helper->CloseProcessWindow(pid), 0);

  int second = StartClient({"--media-helper", "--title", "Player"});
  WindowId w = WaitForMainWindow(second);
  ASSERT_NE(w, 0u);
  for (const WindowInfo& info : windows->TopLevelWindows()) {
    if (info.id == w) {
      EXPECT_EQ(info.title, "Player") << "the main window, not the helper before it";
    }
  }
}

// The same requests through a window manager (EWMH client list, close
// request and iconify through the root window).
TEST_F(ProcessWindows, WorksThroughAWindowManager) {
  if (::access("/usr/bin/openbox", X_OK) != 0) GTEST_SKIP() << "openbox is not installed";
  int wm = procs.Spawn("/usr/bin/openbox", {"--sm-disable"}, "").pid;
  cleanup.Add(wm);
  ASSERT_GT(wm, 0);
  int pid = StartClient({"--title", "Managed Game"});
  ASSERT_GT(pid, 0);
  WindowId w = WaitForMainWindow(pid);
  ASSERT_NE(w, 0u);
  ASSERT_TRUE(PollUntil([&] { return InClientList(w); }, 10000)) << "the window manager took the window";
  EXPECT_EQ(helper->FindMainWindow(pid), w);
  int seen = 0;
  for (const WindowInfo& info : windows->TopLevelWindows()) seen += info.id == w;
  EXPECT_EQ(seen, 1) << "listed once, though also a child of the root";

  helper->ShowProcessWindow(pid, true, 1);
  EXPECT_TRUE(PollUntil([&] { return windows->IsMinimised(w); })) << "minimised";
  EXPECT_TRUE(HiddenByManager(w)) << "through the manager, not the client's own fallback";
  helper->ShowProcessWindow(pid, false, 1);
  EXPECT_TRUE(PollUntil([&] { return !windows->IsMinimised(w) && Mapped(w); })) << "restored";
  EXPECT_EQ(helper->CloseProcessWindow(pid), 1);
  EXPECT_EQ(procs.WaitForExit(pid, 5000), 0) << "the manager passed the close request on";
  EXPECT_TRUE(procs.Terminate(wm));
  procs.WaitForExit(wm, 5000);
}

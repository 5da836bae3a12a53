// Plain Xlib client for the window tests: one top-level window with a title,
// a class and _NET_WM_PID. Without a window manager it honours what one would
// otherwise do for it: WM_DELETE_WINDOW ends it, WM_CHANGE_STATE (iconic)
// unmaps it and marks WM_STATE iconic, mapping marks it normal again.
//   orv-x11-test-client [--title T] [--class NAME] [--media-helper] [--no-main] [--max-ms MS]
// --media-helper first creates a window titled like the media layer's hidden
// helper; --no-main leaves only that one. It exits by itself after --max-ms
// (default 20 s) so that a failed test leaves nothing behind.
// --log-keys FILE appends the name of every key pressed in the main window
// (one line each, "F12") to FILE.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <X11/XKBlib.h>

namespace {

Display* g_display;
Atom g_wmState, g_wmChangeState, g_wmProtocols, g_wmDelete, g_netWmPid, g_netWmName, g_utf8;

void SetWmState(Window w, long state) {
  long data[2] = {state, 0};
  XChangeProperty(g_display, w, g_wmState, g_wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data), 2);
}

Window MakeWindow(const std::string& title, const std::string& cls, bool map) {
  Window w = XCreateSimpleWindow(g_display, DefaultRootWindow(g_display), 10, 10, 200, 100, 0, 0, 0);
  XStoreName(g_display, w, title.c_str());
  XChangeProperty(g_display, w, g_netWmName, g_utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
  XClassHint hint;
  std::string name = cls, klass = cls;
  if (!klass.empty()) klass[0] = char(std::toupper(klass[0]));
  hint.res_name = name.data();
  hint.res_class = klass.data();
  XSetClassHint(g_display, w, &hint);
  long pid = getpid();
  XChangeProperty(g_display, w, g_netWmPid, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
  XSetWMProtocols(g_display, w, &g_wmDelete, 1);
  XSelectInput(g_display, w, StructureNotifyMask | KeyPressMask);
  if (map) XMapWindow(g_display, w);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  std::string title = "orv test window", cls = "orvtest";
  bool mediaHelper = false, main = true;
  std::string keyLog;
  long maxMs = 20000;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--title" && i + 1 < argc) title = argv[++i];
    else if (a == "--class" && i + 1 < argc) cls = argv[++i];
    else if (a == "--media-helper") mediaHelper = true;
    else if (a == "--no-main") main = false;
    else if (a == "--max-ms" && i + 1 < argc) maxMs = std::atol(argv[++i]);
    else if (a == "--log-keys" && i + 1 < argc) keyLog = argv[++i];
  }
  g_display = XOpenDisplay(nullptr);
  if (!g_display) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  g_wmState = XInternAtom(g_display, "WM_STATE", False);
  g_wmChangeState = XInternAtom(g_display, "WM_CHANGE_STATE", False);
  g_wmProtocols = XInternAtom(g_display, "WM_PROTOCOLS", False);
  g_wmDelete = XInternAtom(g_display, "WM_DELETE_WINDOW", False);
  g_netWmPid = XInternAtom(g_display, "_NET_WM_PID", False);
  g_netWmName = XInternAtom(g_display, "_NET_WM_NAME", False);
  g_utf8 = XInternAtom(g_display, "UTF8_STRING", False);

  if (mediaHelper) MakeWindow("MCI command handling window", cls, false);
  if (main) MakeWindow(title, cls, true);
  XFlush(g_display);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  for (;;) {
    while (XPending(g_display)) {
      XEvent e;
      XNextEvent(g_display, &e);
      if (e.type == MapNotify) {
        SetWmState(e.xmap.window, NormalState);
      } else if (e.type == KeyPress && !keyLog.empty()) {
        const KeySym sym = XkbKeycodeToKeysym(g_display, KeyCode(e.xkey.keycode), 0, 0);
        const char* name = XKeysymToString(sym);
        if (FILE* f = std::fopen(keyLog.c_str(), "a")) {
          std::fprintf(f, "%s\n", name ? name : "?");
          std::fclose(f);
        }
      } else if (e.type == ClientMessage && e.xclient.message_type == g_wmProtocols &&
                 Atom(e.xclient.data.l[0]) == g_wmDelete) {
        XCloseDisplay(g_display);
        return 0;
      } else if (e.type == ClientMessage && e.xclient.message_type == g_wmChangeState &&
                 e.xclient.data.l[0] == IconicState) {
        XUnmapWindow(g_display, e.xclient.window);
        SetWmState(e.xclient.window, IconicState);
      }
      XFlush(g_display);
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 3;
    pollfd p{ConnectionNumber(g_display), POLLIN, 0};
    poll(&p, 1, int(left.count() < 100 ? left.count() : 100));
  }
}

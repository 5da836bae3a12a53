// Other programs' windows through Xlib: EWMH when a window manager runs,
// plain ICCCM requests to the client when none does (e.g. a bare Xvfb).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>

#include <algorithm>
#include <cstring>

#include "platform/WindowSystem.h"

namespace {

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Windows of other programs can vanish between two requests; their errors
// must not end our process, so every batch of requests runs under this trap.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* d) : m_display(d), m_old(XSetErrorHandler(IgnoreXErrors)) {}
  ~ErrorTrap() {
    XSync(m_display, False);
    XSetErrorHandler(m_old);
  }

 private:
  Display* m_display;
  int (*m_old)(Display*, XErrorEvent*);
};

// Without this, Xlib ends the whole program when the X server goes away.
void OnConnectionLost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

class X11WindowSystem final : public WindowSystem {
 public:
  explicit X11WindowSystem(const char* displayName) : m_displayName(displayName ? displayName : "") {}
  ~X11WindowSystem() override {
    if (m_display && !m_lost) XCloseDisplay(m_display);
  }

  std::vector<WindowInfo> TopLevelWindows() override {
    std::vector<WindowInfo> result;
    Display* d = Connect();
    if (!d) return result;
    ErrorTrap trap(d);
    std::vector<Window> windows;
    if (WindowManagerRunning()) {
      for (unsigned long w : Cardinals(Root(), m_netClientList, XA_WINDOW)) windows.push_back(Window(w));
    }
    // Clients that are hidden (withdrawn) or live without a window manager
    // are direct children of the root; they identify themselves by their pid.
    Window rootOut = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, Root(), &rootOut, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) {
        Window w = children[i];
        if (std::find(windows.begin(), windows.end(), w) != windows.end()) continue;
        if (Cardinals(w, m_netWmPid, XA_CARDINAL).empty()) continue;
        XWindowAttributes attrs;
        if (XGetWindowAttributes(d, w, &attrs) && !attrs.override_redirect) windows.push_back(w);
      }
      if (children) XFree(children);
    }
    for (Window w : windows) {
      WindowInfo info;
      if (Describe(w, info)) result.push_back(std::move(info));
    }
    return result;
  }

  bool Close(WindowId id) override {
    Display* d = Connect();
    if (!d || !Exists(id)) return false;
    ErrorTrap trap(d);
    if (WindowManagerRunning() && Supported(m_netCloseWindow)) {
      SendToRoot(id, m_netCloseWindow, CurrentTime, 2);  // 2: request from a pager-like tool
    } else {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = Window(id);
      e.xclient.message_type = m_wmProtocols;
      e.xclient.format = 32;
      e.xclient.data.l[0] = long(m_wmDeleteWindow);
      e.xclient.data.l[1] = CurrentTime;
      XSendEvent(d, Window(id), False, NoEventMask, &e);
    }
    XFlush(d);
    return true;
  }

  bool Minimise(WindowId id) override {
    Display* d = Connect();
    if (!d || !Exists(id)) return false;
    ErrorTrap trap(d);
    if (WindowManagerRunning()) {
      XIconifyWindow(d, Window(id), DefaultScreen(d));
    } else {
      // Nobody watches the root: ask the client itself (ICCCM WM_CHANGE_STATE).
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = Window(id);
      e.xclient.message_type = m_wmChangeState;
      e.xclient.format = 32;
      e.xclient.data.l[0] = IconicState;
      XSendEvent(d, Window(id), False, NoEventMask, &e);
    }
    XFlush(d);
    return true;
  }

  bool Restore(WindowId id) override {
    Display* d = Connect();
    if (!d || !Exists(id)) return false;
    ErrorTrap trap(d);
    XMapRaised(d, Window(id));
    if (WindowManagerRunning()) SendToRoot(id, m_netActiveWindow, 2, CurrentTime);
    XFlush(d);
    return true;
  }

  bool Hide(WindowId id) override {
    Display* d = Connect();
    if (!d || !Exists(id)) return false;
    ErrorTrap trap(d);
    XWithdrawWindow(d, Window(id), DefaultScreen(d));
    XFlush(d);
    return true;
  }

  bool IsMinimised(WindowId id) override {
    Display* d = Connect();
    if (!d || !Exists(id)) return false;
    ErrorTrap trap(d);
    std::vector<unsigned long> state = Cardinals(Window(id), m_wmState, m_wmState);
    if (!state.empty() && state[0] == IconicState) return true;
    for (unsigned long a : Cardinals(Window(id), m_netWmState, XA_ATOM))
      if (Atom(a) == m_netWmStateHidden) return true;
    return false;
  }

  bool PressFunctionKey(WindowId id, int index) override {
    if (index < 0 || index > 11) return false;
    Display* d = Connect();
    if (!d || !Exists(id)) return false;
    ErrorTrap trap(d);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!HasFocus(Window(id)) || !XTestQueryExtension(d, &event, &error, &major, &minor)) return false;
    const KeyCode code = XKeysymToKeycode(d, KeySym(XK_F1 + index));
    if (code == 0) return false;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    return true;
  }

 private:
  // The focus is on the window or inside it (a window manager may focus a
  // child, a toolkit its own focus proxy).
  bool HasFocus(Window w) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    for (int depth = 0; focus != 0 && focus != PointerRoot && depth < 32; ++depth) {
      if (focus == w) return true;
      Window rootOut = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(m_display, focus, &rootOut, &parent, &children, &count)) return false;
      if (children) XFree(children);
      if (parent == rootOut) break;
      focus = parent;
    }
    return false;
  }

  Display* Connect() {
    if (m_lost) return nullptr;
    if (m_display || m_tried) return m_display;
    m_tried = true;
    m_display = XOpenDisplay(m_displayName.empty() ? nullptr : m_displayName.c_str());
    if (!m_display) return nullptr;
    ::fcntl(ConnectionNumber(m_display), F_SETFD, FD_CLOEXEC);  // tools and the game must not inherit it
    XSetIOErrorExitHandler(m_display, OnConnectionLost, &m_lost);
    struct Name {
      Atom* atom;
      const char* text;
    } names[] = {
        {&m_netClientList, "_NET_CLIENT_LIST"},   {&m_netWmPid, "_NET_WM_PID"},
        {&m_netWmName, "_NET_WM_NAME"},           {&m_utf8String, "UTF8_STRING"},
        {&m_netCloseWindow, "_NET_CLOSE_WINDOW"}, {&m_netActiveWindow, "_NET_ACTIVE_WINDOW"},
        {&m_netSupported, "_NET_SUPPORTED"},      {&m_netSupportingCheck, "_NET_SUPPORTING_WM_CHECK"},
        {&m_netWmState, "_NET_WM_STATE"},         {&m_netWmStateHidden, "_NET_WM_STATE_HIDDEN"},
        {&m_wmProtocols, "WM_PROTOCOLS"},         {&m_wmDeleteWindow, "WM_DELETE_WINDOW"},
        {&m_wmChangeState, "WM_CHANGE_STATE"},    {&m_wmState, "WM_STATE"},
    };
    for (const Name& n : names) *n.atom = XInternAtom(m_display, n.text, False);
    return m_display;
  }

  Window Root() const { return DefaultRootWindow(m_display); }

  bool Exists(WindowId id) {
    if (id == 0) return false;
    ErrorTrap trap(m_display);
    XWindowAttributes attrs;
    return XGetWindowAttributes(m_display, Window(id), &attrs) != 0;
  }

  // A 32-bit property as a list of values; empty when missing or of another type.
  std::vector<unsigned long> Cardinals(Window w, Atom property, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(m_display, w, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && actualType == type && format == 32) {
      auto* longs = reinterpret_cast<unsigned long*>(data);  // Xlib hands 32-bit items as longs
      values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
  }

  std::string Utf8Property(Window w, Atom property) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(m_display, w, property, 0, 1024, False, m_utf8String, &actualType, &format, &count, &after,
                           &data) == Success &&
        data && actualType == m_utf8String && format == 8)
      text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
  }

  std::string Title(Window w) {
    std::string title = Utf8Property(w, m_netWmName);
    if (!title.empty()) return title;
    XTextProperty prop{};
    if (!XGetWMName(m_display, w, &prop) || !prop.value) return title;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(m_display, &prop, &list, &count) >= Success && list && count > 0) {
      title = list[0];
    } else {
      title.assign(reinterpret_cast<char*>(prop.value), prop.nitems);
    }
    if (list) XFreeStringList(list);
    XFree(prop.value);
    return title;
  }

  bool Describe(Window w, WindowInfo& info) {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(m_display, w, &attrs)) return false;  // gone meanwhile
    info.id = w;
    std::vector<unsigned long> pid = Cardinals(w, m_netWmPid, XA_CARDINAL);
    info.pid = pid.empty() ? 0 : int(pid[0]);
    info.title = Title(w);
    XClassHint hint{};
    if (XGetClassHint(m_display, w, &hint)) {
      if (hint.res_name) info.instanceName = hint.res_name;
      if (hint.res_class) info.className = hint.res_class;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    Window owner = 0;
    info.owned = XGetTransientForHint(m_display, w, &owner) && owner != 0;
    return true;
  }

  // A compliant window manager names a check window that names itself.
  bool WindowManagerRunning() {
    std::vector<unsigned long> check = Cardinals(Root(), m_netSupportingCheck, XA_WINDOW);
    if (check.empty() || check[0] == 0) return false;
    std::vector<unsigned long> self = Cardinals(Window(check[0]), m_netSupportingCheck, XA_WINDOW);
    return !self.empty() && self[0] == check[0];
  }

  bool Supported(Atom feature) {
    for (unsigned long a : Cardinals(Root(), m_netSupported, XA_ATOM))
      if (Atom(a) == feature) return true;
    return false;
  }

  void SendToRoot(WindowId id, Atom message, long l0, long l1) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(id);
    e.xclient.message_type = message;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    XSendEvent(m_display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }

  std::string m_displayName;
  Display* m_display = nullptr;
  bool m_tried = false;
  bool m_lost = false;
  Atom m_netClientList = 0, m_netWmPid = 0, m_netWmName = 0, m_utf8String = 0, m_netCloseWindow = 0,
       m_netActiveWindow = 0, m_netSupported = 0, m_netSupportingCheck = 0, m_netWmState = 0, m_netWmStateHidden = 0,
       m_wmProtocols = 0, m_wmDeleteWindow = 0, m_wmChangeState = 0, m_wmState = 0;
};

}  // namespace

std::unique_ptr<WindowSystem> MakeX11WindowSystem(const char* displayName) {
  return std::make_unique<X11WindowSystem>(displayName);
}

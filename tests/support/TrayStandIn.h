#pragma once
// A stand-in for a desktop's system tray on a real X server (Xvfb): it owns
// the tray selection of screen 0, so programs see a tray, and takes in the
// icons they dock, in a small window of its own at a known place, where a
// test can click them. Nothing runs by itself: Pump() handles what came.
//
// Included last: Xlib's macros (None, Bool) clash with names in other headers.
#include <X11/Xlib.h>

class TrayStandIn {
 public:
  // The tray's window on the screen (override-redirect: no manager moves it).
  static constexpr int kLeft = 600, kTop = 0, kSize = 48;

  TrayStandIn() : m_display(XOpenDisplay(nullptr)) {
    if (!m_display) return;
    const Window root = DefaultRootWindow(m_display);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = WhitePixel(m_display, DefaultScreen(m_display));
    attrs.event_mask = SubstructureNotifyMask;
    m_window = XCreateWindow(m_display, root, kLeft, kTop, kSize, kSize, 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attrs);
    XMapWindow(m_display, m_window);
    m_selection = XInternAtom(m_display, "_NET_SYSTEM_TRAY_S0", False);
    m_opcode = XInternAtom(m_display, "_NET_SYSTEM_TRAY_OPCODE", False);
    XSetSelectionOwner(m_display, m_selection, m_window, CurrentTime);
    if (XGetSelectionOwner(m_display, m_selection) != m_window) return;
    // Told to every client, as a tray that starts after them does.
    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(m_display, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = long(m_selection);
    manager.xclient.data.l[2] = long(m_window);
    XSendEvent(m_display, root, False, StructureNotifyMask, &manager);
    XSync(m_display, False);
    m_owned = true;
  }
  ~TrayStandIn() {
    if (!m_display) return;
    if (m_window) XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
  }
  TrayStandIn(const TrayStandIn&) = delete;
  TrayStandIn& operator=(const TrayStandIn&) = delete;

  bool Ok() const { return m_owned; }

  // Handles the requests that came: a dock request puts the icon into the
  // tray's window; an icon that goes is forgotten.
  void Pump() {
    if (!m_display) return;
    const Quiet quiet(m_display);
    XSync(m_display, False);
    while (XPending(m_display) > 0) {
      XEvent e;
      XNextEvent(m_display, &e);
      if (e.type == ClientMessage && e.xclient.message_type == m_opcode && e.xclient.data.l[1] == 0) {
        m_icon = Window(e.xclient.data.l[2]);
        XReparentWindow(m_display, m_icon, m_window, 0, 0);
        XMapRaised(m_display, m_icon);
        XSync(m_display, False);
      } else if (e.type == DestroyNotify && e.xdestroywindow.window == m_icon) {
        m_icon = 0;
      } else if (e.type == ReparentNotify && e.xreparent.window == m_icon && e.xreparent.parent != m_window) {
        m_icon = 0;
      }
    }
  }
  // The icon docked now; 0 when none is.
  Window Icon() {
    Pump();
    return m_icon;
  }
  // Whether the docked icon shows.
  bool IconShows() {
    const Window icon = Icon();
    const Quiet quiet(m_display);
    XWindowAttributes a;
    return icon && XGetWindowAttributes(m_display, icon, &a) && a.map_state == IsViewable;
  }

 private:
  // An icon may go at any time: what is asked of a window that is gone fails
  // quietly, instead of ending the test in Xlib's default handler.
  struct Quiet {
    explicit Quiet(Display* d) : display(d), old(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    ~Quiet() {
      XSync(display, False);
      XSetErrorHandler(old);
    }
    Display* display;
    XErrorHandler old;
  };

  Display* m_display;
  Window m_window = 0;
  Window m_icon = 0;
  Atom m_selection = 0, m_opcode = 0;
  bool m_owned = false;
};

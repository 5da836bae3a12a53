// Minimising the main window into a desktop's tray, on a real X server with a
// window manager (openbox) and a stand-in for the tray: the window leaves the
// screen until the tray's icon is clicked, and then comes back at its place,
// drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QScreen>

#include "mainwin/ui/MainDlg.h"
#include "platform/ProcessSpawner.h"
#include "support/ProcessTestUtil.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/RealInput.h"
#include "support/ui/WaitUntil.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include "support/TrayStandIn.h"

namespace {

// What the X server says of a top-level window: whether it shows, and where
// its top-left corner is on the screen.
class XView {
 public:
  XView() : m_display(XOpenDisplay(nullptr)) {}
  ~XView() {
    if (m_display) XCloseDisplay(m_display);
  }
  XView(const XView&) = delete;
  XView& operator=(const XView&) = delete;
  bool Ok() const { return m_display != nullptr; }

  bool Viewable(WId w) {
    XWindowAttributes a;
    return XGetWindowAttributes(m_display, Window(w), &a) && a.map_state == IsViewable;
  }
  QPoint Place(WId w) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display, Window(w), DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return {x, y};
  }
  // Set by the window manager once it runs.
  bool ManagerRuns() {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(m_display, DefaultRootWindow(m_display),
                           XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        count == 1;
    if (data) XFree(data);
    return found;
  }
  // The minimise button's road: the window manager is asked to iconify it.
  void Minimise(WId w) {
    XIconifyWindow(m_display, Window(w), DefaultScreen(m_display));
    XSync(m_display, False);
  }
  // Everything sent before has reached the window manager and been handled:
  // it answers a frame-extents request of a window of our own, in turn.
  bool ManagerCaughtUp() {
    const Window probe = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
    const Atom extents = XInternAtom(m_display, "_NET_FRAME_EXTENTS", False);
    XEvent ask{};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = probe;
    ask.xclient.message_type = XInternAtom(m_display, "_NET_REQUEST_FRAME_EXTENTS", False);
    ask.xclient.format = 32;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ask);
    XSync(m_display, False);
    const bool answered = WaitUntil([&] {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(m_display, probe, extents, 0, 4, False, AnyPropertyType, &type, &format, &count, &after,
                         &data);
      if (data) XFree(data);
      return count == 4;
    });
    XDestroyWindow(m_display, probe);
    XSync(m_display, False);
    return answered;
  }

 private:
  Display* m_display;
};

// Qt's complaints about the window's state, kept for the test to look at.
QStringList g_stateWarnings;
QtMessageHandler g_otherHandler = nullptr;
void KeepStateWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains("WmState")) g_stateWarnings << text;
  if (g_otherHandler) g_otherHandler(type, context, text);
}

// The window as the screen shows it has more than one colour: it is drawn.
bool Drawn(QWidget& w) {
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, w.x(), w.y(), w.width(), w.height()).toImage();
  if (shot.isNull()) return false;
  const QRgb first = shot.pixel(0, 0);
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3)
      if (shot.pixel(x, y) != first) return true;
  return false;
}

}  // namespace

TEST(TrayMinimise, TheWindowLeavesTheScreenUntilTheTrayBringsItBackDrawn) {
  if (::access("/usr/bin/openbox", X_OK) != 0) GTEST_SKIP() << "openbox is not installed";
  XView x;
  ASSERT_TRUE(x.Ok());
  KillOnExit cleanup;
  const int wm = LinuxProcessSpawner::Instance().Spawn("/usr/bin/openbox", {"--sm-disable"}, "").pid;
  ASSERT_GT(wm, 0);
  cleanup.Add(wm);
  ASSERT_TRUE(WaitUntil([&] { return x.ManagerRuns(); }, 10000)) << "the window manager did not start";
  TrayStandIn tray;
  ASSERT_TRUE(tray.Ok()) << "the tray selection is taken";

  g_stateWarnings.clear();
  g_otherHandler = qInstallMessageHandler(KeepStateWarnings);
  DataHome home(kRunBeforeIni + "GetListOnStartup=0\n");
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  dlg.setGeometry(60, 90, 900, 600);
  dlg.show();
  const WId w = dlg.winId();
  ASSERT_TRUE(WaitUntil([&] { return dlg.Tick()->startupState == 2 && x.Viewable(w) && Drawn(dlg); }, 10000));
  const QPoint place = x.Place(w);

  // Twice: the second time the window comes from the tray.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    x.Minimise(w);
    ASSERT_TRUE(WaitUntil([&] { return dlg.InTray() && tray.IconShows(); })) << "the icon is in the tray";
    EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(w); })) << "the window left the screen";
    // Whatever the window and the manager still had to do, in turns, is done.
    ASSERT_TRUE(x.ManagerCaughtUp());
    ASSERT_TRUE(x.ManagerCaughtUp());
    EXPECT_FALSE(x.Viewable(w)) << "an empty window stays on the screen";
    EXPECT_FALSE(dlg.isVisible());

    RealInput input;
    ASSERT_TRUE(input.Ok());
    input.MoveToScreen(QPoint(TrayStandIn::kLeft + 8, TrayStandIn::kTop + 8));
    input.Button(1, true);
    input.Button(1, false);
    EXPECT_TRUE(WaitUntil([&] { return !dlg.InTray() && x.Viewable(w); }, 5000)) << "the tray brought it back";
    EXPECT_TRUE(WaitUntil([&] { return Drawn(dlg); }, 5000)) << "drawn";
    EXPECT_EQ(x.Place(w), place) << "at its old place";
    EXPECT_EQ(tray.Icon(), 0u) << "the icon left the tray";
  }
  EXPECT_TRUE(dlg.close());
  qInstallMessageHandler(g_otherHandler);
  EXPECT_TRUE(g_stateWarnings.isEmpty()) << g_stateWarnings.join("\n").toStdString();
}

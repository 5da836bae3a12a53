// orv-bench-startwatch: starts a program and watches its window through X
// (the same way for every program, none of which is instrumented): the time
// from the spawn to the first frame whose list area shows drawn rows, and
// the program's resident memory a while after that.
//
//   orv-bench-startwatch --area X,Y,W,H [--rows N] [--rss-after-ms 2000]
//                        [--timeout-ms 20000] [--shot FILE.ppm]
//                        [--key KEYS [--quiet-ms 1500]] -- PROGRAM ARGS...
//
// The area is in the program's top-level window (the largest viewable child
// of the root window whose _NET_WM_PID is the program's). A pixel row of the
// area is inked when it holds dark pixels; the rows are drawn once the area
// shows at least N separate inked bands (text lines). Prints one JSON line:
// {"mappedMs":..,"rowsMs":..,"mainCpuMs":..,"rssKiB":..,"bands":..} (-1 for
// what never came; mainCpuMs: the time the program's main thread had run on
// a processor when the rows were seen, which varies less from run to run
// than the wall-clock time) and then ends the program.
//
// With --key (a key with modifiers, such as "alt+p" or "ctrl+r") it goes on
// once the rows are drawn: gives the window the keyboard, presses the key
// through XTest, and waits until the UDP traffic (the datagrams received in
// this network namespace, which in the benchmarks holds only the program and
// its servers) has been quiet for the quiet time. It adds "answersMs" (key to
// the last datagram), "refreshMs" (key to the end of the burst of drawing in
// the list's rows, the area's height across the window, that follows the
// last datagram: the last answer shown), "ownCpuMs" (the processor time of
// the program, from its CPU clock, from the key to the quiet),
// "helpersCpuMs" (that of the children it has reaped in between, such as
// XQF's quakestat, in the kernel's clock ticks), "datagrams"
// (received in between) and "idleDraws" (drawings in the rows in the second
// before the key, once the drawing of its start has been over for half a
// second). The memory is read at the end then.
//
// The watcher stays off the processors it measures: it is told by the server
// when a window is mapped and when anything is drawn (the damage extension),
// and looks at the area only then, once per drawn frame. Where the server has
// no damage extension it looks every millisecond instead.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#ifdef ORV_BENCH_XDAMAGE
#include <X11/extensions/Xdamage.h>
#endif
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int64_t NowUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

// The time the process's main thread has spent on a processor, in ms; -1 when unknown.
long MainThreadCpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  return in >> ns && ns >= 0 ? static_cast<long>(ns / 1000000) : -1;
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }  // a window may go away while we look

long WindowPid(Display* d, Window w, Atom pidAtom) {
  Atom type;
  int format;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
          Success &&
      data && items == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

// The program's largest viewable top-level window, or 0.
Window FindWindow(Display* d, pid_t pid, Atom pidAtom) {
  Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  Window best = 0;
  long bestArea = 0;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    if (WindowPid(d, children[i], pidAtom) != pid) continue;
    const long area = long(a.width) * a.height;
    if (area > bestArea) best = children[i], bestArea = area;
  }
  if (children) XFree(children);
  return best;
}

bool Dark(unsigned long pixel, const XImage* img) {
  auto channel = [pixel](unsigned long mask) {
    if (!mask) return 0ul;
    const int shift = __builtin_ctzl(mask);
    return ((pixel & mask) >> shift) * 255 / (mask >> shift);
  };
  const unsigned long r = channel(img->red_mask), g = channel(img->green_mask), b = channel(img->blue_mask);
  return r * 299 + g * 587 + b * 114 < 96 * 1000;
}

// Separate runs of pixel rows that hold at least two dark pixels.
int InkedBands(XImage* img) {
  // The usual 32-bit little-endian pixels are read in place; others through Xlib.
  const bool direct = img->bits_per_pixel == 32 && img->byte_order == LSBFirst;
  auto pixel = [img, direct](int x, int y) -> unsigned long {
    if (!direct) return XGetPixel(img, x, y);
    uint32_t p;
    std::memcpy(&p, img->data + std::ptrdiff_t(y) * img->bytes_per_line + std::ptrdiff_t(x) * 4, 4);
    return p;
  };
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < img->height; ++y) {
    int dark = 0;
    for (int x = 0; x < img->width && dark < 2; ++x) dark += Dark(pixel(x, y), img);
    const bool inked = dark >= 2;
    if (inked && !inBand) ++bands;
    inBand = inked;
  }
  return bands;
}

void WritePpm(const std::string& path, XImage* img) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << img->width << ' ' << img->height << "\n255\n";
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      const char rgb[3] = {char((p & img->red_mask) >> 16), char((p & img->green_mask) >> 8),
                           char(p & img->blue_mask)};
      out.write(rgb, 3);
    }
}

long RssKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Datagrams received so far in this network namespace; -1 when unknown.
long long UdpDatagramsIn() {
  std::ifstream in("/proc/net/snmp");
  std::string heading, values;
  while (std::getline(in, heading) && std::getline(in, values)) {
    if (heading.rfind("Udp:", 0) != 0) continue;
    std::istringstream names(heading), numbers(values);
    std::string name, number;
    names >> name, numbers >> number;  // the "Udp:" labels
    while (names >> name && numbers >> number)
      if (name == "InDatagrams") return std::atoll(number.c_str());
  }
  return -1;
}

// Processor time of the process and, apart, of its children it has waited
// for, in microseconds; -1 when unknown. The process's own comes from its CPU
// clock (to the nanosecond, every thread, ended ones too); its children's
// only from /proc, in whole clock ticks (10 ms), the finest the kernel gives
// them. They are kept apart because a helper's time follows how it paces
// itself (quakestat spins between its sends), not what the program does.
struct CpuUse {
  long long ownUs = -1, childrenUs = -1;
};
CpuUse ProcessCpu(pid_t pid) {
  CpuUse use;
  clockid_t clock;
  timespec own{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &own) != 0) return use;
  use.ownUs = own.tv_sec * 1000000LL + own.tv_nsec / 1000;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(in, text);
  const size_t close = text.rfind(')');  // the name may hold spaces
  if (close == std::string::npos || close + 2 > text.size()) return use;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long childTicks = 0;
  int n = 3;
  // Fields 3-13 come first; 14-17 are utime, stime, cutime and cstime.
  for (; n <= 17 && fields >> field; ++n)
    if (n >= 16) childTicks += std::atoll(field.c_str());
  if (n == 18) use.childrenUs = childTicks * 1000000 / sysconf(_SC_CLK_TCK);
  return use;
}

// Milliseconds between two readings, rounded; -1 when either is unknown.
long ElapsedMs(long long beforeUs, long long afterUs) {
  return beforeUs >= 0 && afterUs >= 0 ? static_cast<long>((afterUs - beforeUs + 500) / 1000) : -1;
}

// "ctrl+alt+p" as key codes: the modifiers first, the key last; empty when a
// name is unknown.
std::vector<KeyCode> KeyCodes(Display* d, const std::string& keys) {
  std::vector<KeyCode> codes;
  std::string rest = keys;
  while (!rest.empty()) {
    const size_t plus = rest.find('+', 1);
    std::string name = rest.substr(0, plus);
    rest = plus == std::string::npos ? "" : rest.substr(plus + 1);
    if (name == "ctrl") name = "Control_L";
    else if (name == "alt") name = "Alt_L";
    else if (name == "shift") name = "Shift_L";
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!code) return {};
    codes.push_back(code);
  }
  return codes;
}

struct Refresh {
  long answersMs = -1, refreshMs = -1, ownCpuMs = -1, helpersCpuMs = -1, idleDraws = -1;
  long long datagrams = -1;
};

// Presses the key in window w and waits until the traffic has been quiet for
// quietMs (at most timeoutMs). Drawings count where they meet the rows of
// the list area (ay, ah in the window), across the window's width: what a
// refresh changes, not a blinking text cursor above the list. damageEvent:
// the damage extension's first event, -1 when the server has none (then the
// traffic alone is watched).
Refresh WatchRefresh(Display* d, Window w, int ay, int ah, pid_t pid, const std::vector<KeyCode>& keys,
                     long quietMs, long timeoutMs, int damageEvent) {
  Refresh r;
  const Window root = DefaultRootWindow(d);
  int rootX = 0, top = 0;
  Window child;
  XTranslateCoordinates(d, w, root, 0, ay, &rootX, &top, &child);
  XWindowAttributes wa{};
  const int width = XGetWindowAttributes(d, w, &wa) ? wa.width : 1 << 16;
#ifdef ORV_BENCH_XDAMAGE
  // Every drawing on the screen with its rectangle.
  const Damage damage = damageEvent >= 0 ? XDamageCreate(d, root, XDamageReportRawRectangles) : 0;
#endif
  XSync(d, False);
  // True when the event is a drawing in the list's rows.
  auto listDrawn = [&](XEvent& e) {
#ifdef ORV_BENCH_XDAMAGE
    if (!damage || e.type != damageEvent + XDamageNotify) return false;
    const auto& de = reinterpret_cast<const XDamageNotifyEvent&>(e);
    return de.damage == damage && de.area.y < top + ah && de.area.y + de.area.height > top &&
           de.area.x < rootX + width && de.area.x + de.area.width > rootX;
#else
    return false;
#endif
  };

  // A new damage object first reports the whole screen as drawn: that report
  // is the watcher's own, not the program's.
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
  }
  // Counts the drawings in the list's rows until the given time; with
  // settleUs, ends early once none has come for that long.
  auto countDraws = [&](int64_t until, int64_t settleUs) {
    long n = 0;
    int64_t last = NowUs();
    while (NowUs() < until && !(settleUs && NowUs() - last >= settleUs)) {
      pollfd pfd{ConnectionNumber(d), POLLIN, 0};
      if (!XPending(d)) poll(&pfd, 1, 20);
      while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (listDrawn(e)) ++n, last = NowUs();
      }
    }
    return n;
  };
  // The rows seen are not yet the whole window: the drawing of the start goes
  // on for a while. Drawings while idle count only after it (at most 5 s).
  countDraws(NowUs() + 5000000, 500000);
  r.idleDraws = countDraws(NowUs() + 1000000, 0);
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  XSync(d, False);
  const CpuUse cpuBefore = ProcessCpu(pid);
  const long long datagramsBefore = UdpDatagramsIn();
  const int64_t key = NowUs();
  for (KeyCode code : keys) XTestFakeKeyEvent(d, code, True, CurrentTime);
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) XTestFakeKeyEvent(d, *it, False, CurrentTime);
  XFlush(d);

  long long datagrams = datagramsBefore;
  int64_t lastDatagram = -1;
  std::vector<int64_t> draws;  // since the last datagram
  bool quiet = false;
  while (!quiet) {
    const int64_t now = NowUs();
    if ((now - key) / 1000 >= timeoutMs) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it ended on its own
    quiet = lastDatagram >= 0 && (now - lastDatagram) / 1000 >= quietMs;
    pollfd pfd{ConnectionNumber(d), POLLIN, 0};
    if (!XPending(d)) poll(&pfd, 1, 2);
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (listDrawn(e)) draws.push_back(NowUs());
    }
    if (const long long in = UdpDatagramsIn(); in != datagrams) {
      datagrams = in;
      lastDatagram = NowUs();
      draws.clear();
    }
  }
#ifdef ORV_BENCH_XDAMAGE
  if (damage) XDamageDestroy(d, damage);
#endif
  if (!quiet) return r;
  const CpuUse cpuAfter = ProcessCpu(pid);
  r.ownCpuMs = ElapsedMs(cpuBefore.ownUs, cpuAfter.ownUs);
  r.helpersCpuMs = ElapsedMs(cpuBefore.childrenUs, cpuAfter.childrenUs);
  r.datagrams = datagrams - datagramsBefore;
  r.answersMs = (lastDatagram - key) / 1000;
  // The last answer shows with the burst of drawing that follows it: it ends
  // at the first pause of kBurstGapUs (a later drawing is the program's own
  // business, such as a repaint on a timer).
  constexpr int64_t kBurstGapUs = 100000;
  int64_t shown = lastDatagram;
  for (const int64_t t : draws) {
    if (shown > lastDatagram && t - shown >= kBurstGapUs) break;
    shown = t;
  }
  r.refreshMs = (shown - key) / 1000;
  return r;
}

int Usage() {
  std::fprintf(stderr,
               "usage: orv-bench-startwatch --area X,Y,W,H [--rows N] [--rss-after-ms MS] [--timeout-ms MS] "
               "[--shot FILE.ppm] [--key KEYS [--quiet-ms MS]] -- PROGRAM ARGS...\n");
  return 2;
}

// The program being watched, ended with the watcher when the X server stops
// answering (a request to a stalled server never returns).
volatile sig_atomic_t g_child = 0;
void GiveUp(int) {
  if (g_child > 0) kill(g_child, SIGKILL);
  static const char message[] = "startwatch: the X server did not answer in time\n";
  (void)!write(2, message, sizeof message - 1);
  _exit(1);
}
}  // namespace

int main(int argc, char** argv) {
  int ax = -1, ay = 0, aw = 0, ah = 0, rows = 8;
  long rssAfterMs = 2000, timeoutMs = 20000, quietMs = 1500;
  std::string shot, keyNames;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--") {
      ++i;
      break;
    } else if (a == "--area" && more) {
      if (std::sscanf(argv[++i], "%d,%d,%d,%d", &ax, &ay, &aw, &ah) != 4) return Usage();
    } else if (a == "--rows" && more) {
      rows = std::atoi(argv[++i]);
    } else if (a == "--rss-after-ms" && more) {
      rssAfterMs = std::atol(argv[++i]);
    } else if (a == "--timeout-ms" && more) {
      timeoutMs = std::atol(argv[++i]);
    } else if (a == "--shot" && more) {
      shot = argv[++i];
    } else if (a == "--key" && more) {
      keyNames = argv[++i];
    } else if (a == "--quiet-ms" && more) {
      quietMs = std::atol(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (i >= argc || ax < 0 || aw <= 0 || ah <= 0) return Usage();

  // Every wait below is bounded but those inside the X library: the whole
  // watch is, with room for the memory reading and the ending.
  signal(SIGALRM, GiveUp);
  // A refresh gets the same time as the start, and the quiet time after it;
  // before its key, at most 5 s for the start's drawing to settle and the idle second.
  const long refreshTimeoutMs = keyNames.empty() ? 0 : timeoutMs + quietMs;
  const long beforeKeyMs = keyNames.empty() ? 0 : 6000;
  alarm(static_cast<unsigned>((timeoutMs + rssAfterMs + refreshTimeoutMs + beforeKeyMs) / 1000 + 10));
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "startwatch: no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXError);
  std::vector<KeyCode> keys;
  if (!keyNames.empty()) {
    int event, error, major, minor;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
      std::fprintf(stderr, "startwatch: the X server has no XTest\n");
      return 1;
    }
    if ((keys = KeyCodes(d, keyNames)).empty()) {
      std::fprintf(stderr, "startwatch: unknown key in %s\n", keyNames.c_str());
      return 2;
    }
  }
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  const Window root = DefaultRootWindow(d);
  // Told of every window mapped on the screen, and of every drawing on it.
  XSelectInput(d, root, SubstructureNotifyMask);
  bool told = false;
#ifdef ORV_BENCH_XDAMAGE
  int damageEvent = 0, damageError = 0;
  Damage damage = 0;
  if (XDamageQueryExtension(d, &damageEvent, &damageError)) {
    damage = XDamageCreate(d, root, XDamageReportNonEmpty);
    told = true;
  }
#endif
  XSync(d, False);

  const int64_t start = NowUs();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[i], argv + i);
    _exit(127);
  }
  if (pid < 0) return 1;
  g_child = pid;

  long mappedMs = -1, rowsMs = -1, mainCpuMs = -1;
  int bands = 0;
  Window w = 0;
  // Told: look when a window was mapped or anything drawn, and every 50 ms
  // besides in case word was missed; else every millisecond.
  const int waitMs = told ? 50 : 1;
  while ((NowUs() - start) / 1000 < timeoutMs) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it ended on its own
    bool mapped = !told, drawn = !told;
    if (!XPending(d)) {
      pollfd pfd{ConnectionNumber(d), POLLIN, 0};
      if (poll(&pfd, 1, waitMs) == 0) mapped = drawn = true;  // nothing said: look anyway
    }
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify) mapped = true;
#ifdef ORV_BENCH_XDAMAGE
      if (damage && e.type == damageEvent + XDamageNotify) drawn = true;
#endif
    }
    if (!w && (mapped || drawn) && (w = FindWindow(d, pid, pidAtom)) != 0) {
      mappedMs = (NowUs() - start) / 1000;
      drawn = true;
    }
    if (w && drawn) {
#ifdef ORV_BENCH_XDAMAGE
      // Cleared before looking: whatever is drawn after the look is told again.
      if (damage) XDamageSubtract(d, damage, None, None);
#endif
      XImage* img = XGetImage(d, w, ax, ay, unsigned(aw), unsigned(ah), AllPlanes, ZPixmap);
      if (!img) w = 0;  // gone, or not yet as large as the area: look again
      if (img) {
        bands = InkedBands(img);
        if (bands >= rows) {
          rowsMs = (NowUs() - start) / 1000;
          mainCpuMs = MainThreadCpuMs(pid);
        }
        if (!shot.empty()) WritePpm(shot, img);  // the last frame looked at
        XDestroyImage(img);
        if (rowsMs >= 0) break;
      }
    }
  }
  Refresh refresh;
  if (rowsMs >= 0 && !keys.empty()) {
#ifdef ORV_BENCH_XDAMAGE
    if (damage) XDamageDestroy(d, damage);  // the refresh watches its own way
    refresh = WatchRefresh(d, w, ay, ah, pid, keys, quietMs, refreshTimeoutMs, damage ? damageEvent : -1);
#else
    refresh = WatchRefresh(d, w, ay, ah, pid, keys, quietMs, refreshTimeoutMs, -1);
#endif
    rssAfterMs = 0;  // the memory after the refresh
  }
  long rss = -1;
  if (rowsMs >= 0) {
    const int64_t due = start + (rowsMs + rssAfterMs) * 1000;
    while (NowUs() < due) usleep(10000);
    rss = RssKiB(pid);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  g_child = 0;
  XCloseDisplay(d);
  std::printf("{\"mappedMs\":%ld,\"rowsMs\":%ld,\"mainCpuMs\":%ld,\"rssKiB\":%ld,\"bands\":%d", mappedMs, rowsMs,
              mainCpuMs, rss, bands);
  if (!keys.empty())
    std::printf(",\"answersMs\":%ld,\"refreshMs\":%ld,\"ownCpuMs\":%ld,\"helpersCpuMs\":%ld,\"datagrams\":%lld,"
                "\"idleDraws\":%ld",
                refresh.answersMs, refresh.refreshMs, refresh.ownCpuMs, refresh.helpersCpuMs, refresh.datagrams,
                refresh.idleDraws);
  std::printf("}\n");
  return rowsMs >= 0 && (keys.empty() || refresh.refreshMs >= 0) ? 0 : 1;
}

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Top-level windows of other programs. Logic gets this seam at construction;
// tests pass a fake, the program passes the X11 one. Without a display every
// query finds nothing and every request reports failure.
using WindowId = uint64_t;  // 0: no window

struct WindowInfo {
  WindowId id = 0;
  int pid = 0;                // owning process (_NET_WM_PID); 0 when unknown
  std::string title;          // UTF-8
  std::string instanceName;   // first part of WM_CLASS
  std::string className;      // second part of WM_CLASS
  bool owned = false;         // transient for another window (a dialog, not a main window)
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Every top-level window, in the window manager's order (oldest first),
  // including hidden ones, so that a hidden window can be shown again.
  virtual std::vector<WindowInfo> TopLevelWindows() = 0;
  // Asks the window to close, as its close button would.
  virtual bool Close(WindowId window) = 0;
  virtual bool Minimise(WindowId window) = 0;
  // Brings a minimised or hidden window back and raises it.
  virtual bool Restore(WindowId window) = 0;
  // Takes the window off the screen and the task bar; Restore shows it again.
  virtual bool Hide(WindowId window) = 0;
  virtual bool IsMinimised(WindowId window) = 0;
  // Presses and releases the function key F1 + `index` (0-11) in the window,
  // but only while that window has the keyboard focus: the press goes to
  // whatever window is focused, so it is dropped otherwise. False when
  // nothing was pressed.
  virtual bool PressFunctionKey(WindowId window, int index) { return false; }
};

// X11 back-end (EWMH when a window manager runs, plain ICCCM without one).
// Connects on first use to $DISPLAY.
std::unique_ptr<WindowSystem> MakeX11WindowSystem(const char* displayName = nullptr);

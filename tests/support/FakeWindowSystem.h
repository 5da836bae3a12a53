#pragma once
// Scripted stand-in for the WindowSystem seam: a window list and a log of
// the requests made, as "Close 7", "Minimise 7", "Restore 7", "Hide 7".
#include <set>
#include <string>
#include <vector>

#include "platform/WindowSystem.h"

class FakeWindowSystem final : public WindowSystem {
 public:
  WindowInfo& Add(WindowId id, int pid, const std::string& title, bool owned = false) {
    WindowInfo w;
    w.id = id;
    w.pid = pid;
    w.title = title;
    w.owned = owned;
    windows.push_back(w);
    return windows.back();
  }

  std::vector<WindowInfo> TopLevelWindows() override { return windows; }
  bool Close(WindowId w) override { return Log("Close", w); }
  bool Minimise(WindowId w) override {
    minimised.insert(w);
    return Log("Minimise", w);
  }
  bool Restore(WindowId w) override {
    minimised.erase(w);
    return Log("Restore", w);
  }
  bool Hide(WindowId w) override { return Log("Hide", w); }
  bool IsMinimised(WindowId w) override { return minimised.count(w) != 0; }
  // Pressed only in the focused window ("Key 7 F12").
  bool PressFunctionKey(WindowId w, int index) override {
    if (w == 0 || w != focused || index < 0 || index > 11) return false;
    calls.push_back("Key " + std::to_string(w) + " F" + std::to_string(index + 1));
    return true;
  }
  WindowId focused = 0;

  std::vector<WindowInfo> windows;
  std::set<WindowId> minimised;
  std::vector<std::string> calls;

 private:
  bool Log(const char* what, WindowId w) {
    calls.push_back(std::string(what) + " " + std::to_string(w));
    for (const WindowInfo& i : windows)
      if (i.id == w) return true;
    return false;
  }
};

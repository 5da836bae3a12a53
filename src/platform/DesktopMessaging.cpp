#include "platform/DesktopMessaging.h"

#include <array>
#include <cstring>

#include "platform/MprisPlayers.h"
#include "platform/WinampOnMpris.h"

namespace {

// No IRC client runs natively here: windows are never found, and the command
// block is kept in memory only so that writing it follows the same rules.
class LinuxDesktopMessaging final : public DesktopMessaging {
 public:
  explicit LinuxDesktopMessaging(std::unique_ptr<MusicPlayers> players) : music_(std::move(players)) {}

  std::vector<DesktopWindow> TopLevelWindows() override {
    std::vector<DesktopWindow> windows;
    if (auto w = music_.Window()) windows.push_back(*w);
    return windows;
  }
  std::vector<DesktopWindow> ChildWindows(WindowId) override { return {}; }
  WindowId TrillianInputWindow(WindowId) override { return 0; }
  bool IsWindow(WindowId window) override { return music_.IsWindow(window); }
  bool PostWindowMessage(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    return music_.Message(window, message, wParam, lParam) != 0 || music_.IsWindow(window);
  }
  std::string WindowText(WindowId window) override { return music_.Text(window); }

  bool HasMircBlock() override { return true; }
  bool WriteMircBlock(std::string_view text) override {
    if (text.size() + 1 > block_.size()) return false;
    std::memcpy(block_.data(), text.data(), text.size());
    block_[text.size()] = '\0';
    return true;
  }
  std::string ReadMircBlock() override {
    return std::string(block_.data(), strnlen(block_.data(), block_.size()));
  }

  intptr_t SendWindowMessage(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    return music_.Message(window, message, wParam, lParam);
  }
  void BeginAction() override { music_.BeginAction(); }
  void EndAction() override { music_.EndAction(); }

 private:
  std::array<char, kMircBlockSize> block_{};
  WinampOnMpris music_;
};

}  // namespace

std::unique_ptr<DesktopMessaging> MakeLinuxDesktopMessaging() { return MakeLinuxDesktopMessaging(MakeMprisPlayers()); }

std::unique_ptr<DesktopMessaging> MakeLinuxDesktopMessaging(std::unique_ptr<MusicPlayers> players) {
  return std::make_unique<LinuxDesktopMessaging>(std::move(players));
}

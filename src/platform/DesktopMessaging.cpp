#include "platform/DesktopMessaging.h"

#include <array>
#include <cstring>

namespace {

// No IRC client runs natively here: windows are never found, and the command
// block is kept in memory only so that writing it follows the same rules.
class LinuxDesktopMessaging final : public DesktopMessaging {
 public:
  std::vector<DesktopWindow> TopLevelWindows() override { return {}; }
  std::vector<DesktopWindow> ChildWindows(WindowId) override { return {}; }
  WindowId TrillianInputWindow(WindowId) override { return 0; }
  bool IsWindow(WindowId) override { return false; }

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

  intptr_t SendWindowMessage(WindowId, uint32_t, uintptr_t, intptr_t) override { return 0; }

 private:
  std::array<char, kMircBlockSize> block_{};
};

}  // namespace

std::unique_ptr<DesktopMessaging> MakeLinuxDesktopMessaging() {
  return std::make_unique<LinuxDesktopMessaging>();
}

// Bot skins come from anywhere: any bytes must load, and every format must
// relay events with hostile player names and texts without crashing, without
// growing beyond a bound (width tags are capped), and as one line: no line
// break or NUL, which would end the message early and start another.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzScratch.h"
#include "base/TextLineReader.h"
#include "core/SettingsHelpers.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "rcon/IrcBot.h"
#include "rcon/PlayerTable.h"

namespace {

// One mIRC channel; checks what it is sent.
class CheckingDesktop final : public DesktopMessaging {
 public:
  std::vector<DesktopWindow> TopLevelWindows() override { return {}; }
  std::vector<DesktopWindow> ChildWindows(WindowId) override { return {}; }
  WindowId TrillianInputWindow(WindowId) override { return 0; }
  bool IsWindow(WindowId w) override { return w == 1; }
  bool HasMircBlock() override { return true; }
  size_t bound = 0;
  bool WriteMircBlock(std::string_view text) override {
    if (text.size() > bound || text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
      std::abort();
    return text.size() + 1 <= kMircBlockSize;
  }
  std::string ReadMircBlock() override { return {}; }
  intptr_t SendWindowMessage(WindowId, uint32_t, uintptr_t, intptr_t) override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bot's options are read from a settings file that is never the user's.
  static ScopedSettingsFolder folder(FuzzScratchFolder());
  FakeClock clock;
  QuietPrompt prompt;
  CheckingDesktop desktop;
  desktop.bound = 16 * (size + 64) + 4096;
  CIrcBot bot(IrcBotServices{desktop, clock, prompt, nullptr, nullptr, nullptr});
  CTextLineReader skin;
  skin.Open(FuzzInputStream(data, size));
  if (!bot.Start(skin, 1, kIrcModeMirc)) return 0;
  PlayerRow a, b;
  a.name = "/quit|<PLAYER(1,0)><SPACE_EXTEND=9999>";
  a.frags = -5;
  a.flags = PlayerFlag::kDead;
  b.name = "<COLOR=4>$me%v";
  b.deaths = 3;
  for (LogEventKind kind = 0; kind < kIrcFormatSlots; ++kind) {
    LogEvent e;
    e.kind = kind;
    e.player1 = &a;
    e.player2 = kind % 2 ? &b : nullptr;
    e.text = "/quit <SPACE_EXTEND=9999>";
    e.extra = "<MAP>|x";
    bot.RelayEvent(e);
  }
  return 0;
}

// The server guard's stored rules and its chat check: the input up to the
// first zero byte is the stored text, the rest the chat lines (one per line
// feed). A parsed list must store and read back to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/SettingsRecord.h"
#include "rcon/ServerGuard.h"

namespace {
struct Sounds final : GuardSoundPlayer {
  void PlaySound(std::string_view name) override {
    if (name.empty()) __builtin_trap();
  }
};
struct Sender final : GuardCommandSender {
  void SendGuardCommand(const std::string& command) override {
    if (command.empty()) __builtin_trap();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string stored(input.substr(0, zero));
  const std::string_view chats = zero == std::string_view::npos ? std::string_view{} : input.substr(zero + 1);

  GuardRule* rules = ParseGuardRules(stored);
  const std::string once = SerializeGuardRules(rules);
  GuardRule* again = ParseGuardRules(once);
  if (SerializeGuardRules(again) != once) __builtin_trap();
  FreeGuardRules(again);
  for (const GuardRule* r = rules; r; r = r->next) (void)GuardRuleFieldError(r->word, r->command);
  (void)GuardListError(rules);

  CSettingsRecord settings;
  settings.m_guardRules = rules;
  settings.m_rcon_flags = 1;
  Sounds sounds;
  Sender sender;
  size_t start = 0;
  while (start <= chats.size()) {
    size_t end = chats.find('\n', start);
    if (end == std::string_view::npos) end = chats.size();
    CheckServerGuard(chats.substr(start, end - start), &settings, sounds, &sender);
    start = end + 1;
  }
  settings.m_guardRules = nullptr;
  FreeGuardRules(rules);
  return 0;
}

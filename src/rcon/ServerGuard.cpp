#include "rcon/ServerGuard.h"

#include "base/AsciiCase.h"
#include "base/StringTests.h"
#include "core/SettingsRecord.h"
#include "rcon/RconSocket.h"

int GuardMessageIndex(std::string_view message) {
  for (int i = 0; i < 5; ++i)
    if (message == kGuardSoundNames[i]) return i;
  return kGuardNoMessageIndex;
}

std::string GuardMessageForIndex(int index) {
  return index >= 0 && index < 5 ? std::string(kGuardSoundNames[index]) : std::string();
}

namespace {
// Empty when `field` can stand between two separators.
std::string FieldError(std::string_view what, std::string_view field) {
  if (field.find(kGuardSeparator) != std::string_view::npos || field.ends_with("\"\\"))
    return "The " + std::string(what) + " must not contain the characters \"\\\".";
  if (field.find_first_of("\r\n") != std::string_view::npos)
    return "The " + std::string(what) + " must not contain a line break.";
  return {};
}
}  // namespace

std::string GuardRuleFieldError(std::string_view word, std::string_view command) {
  if (word.empty()) return "You have to enter one word at least";
  std::string error = FieldError("word", word);
  if (error.empty()) error = FieldError("command", command);
  return error;
}

std::string GuardListError(const GuardRule* head) {
  const size_t length = SerializeGuardRules(head).size();
  if (length <= kGuardTextMax) return {};
  return "The rules take " + std::to_string(length) + " characters, but only " + std::to_string(kGuardTextMax) +
         " can be stored. Shorten or delete rules.";
}

void PlayGuardSound(GuardSoundPlayer& player, std::string_view message) {
  const int index = GuardMessageIndex(message);
  if (index < 5) player.PlaySound(kGuardSoundNames[index]);
}

void RconSocketGuardSender::SendGuardCommand(const std::string& command) {
  m_socket.SendCommand(m_socket.RconText(command + "\n\n"), true);
}

void CheckServerGuard(std::string_view chatText, const CSettingsRecord* settings, GuardSoundPlayer& sounds,
                      GuardCommandSender* sender) {
  if (!settings || !settings->m_guardRules || !(settings->m_rcon_flags & 1) || settings->m_logReplayRunning) return;
  std::string text = AsciiLower(chatText);
  static constexpr std::string_view kCommandWords[] = {"say ",        "say_team ",    "cm_say ",
                                                       "cm_sayadmin ", "cm_teamsay ", "admin_"};
  for (std::string_view prefix : kCommandWords) {
    if (PrefixDiffers(text, prefix) == 0) {
      const size_t blank = text.find(' ');
      text = blank == std::string::npos ? std::string() : text.substr(blank);
      break;
    }
  }
  for (const GuardRule* rule = settings->m_guardRules; rule; rule = rule->next) {
    if (!rule->enabled) continue;
    if (text.find(AsciiLower(rule->word)) == std::string::npos) continue;
    PlayGuardSound(sounds, rule->message);
    if (!rule->command.empty() && sender) sender->SendGuardCommand(rule->command);
  }
}

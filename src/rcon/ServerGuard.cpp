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

GuardRule* ParseGuardRules(const std::string& text) {
  if (text.empty()) return nullptr;
  const size_t sep = kGuardSeparator.size();
  GuardRule* head = new GuardRule;
  GuardRule* rule = head;
  size_t pos = 0;
  for (;;) {
    const size_t s1 = text.find(kGuardSeparator, pos);
    if (s1 == std::string::npos) break;
    const size_t s2 = text.find(kGuardSeparator, s1 + sep);
    if (s2 == std::string::npos) break;
    const size_t s3 = text.find(kGuardSeparator, s2 + sep);
    if (s3 == std::string::npos) break;  // no message: the rule stays empty and disabled
    const char flag = s1 > 0 ? text[s1 - 1] : '0';
    rule->enabled = flag >= '0' && flag <= '9' ? flag - '0' : 0;
    rule->word = text.substr(s1 + sep, s2 - s1 - sep);
    rule->message = text.substr(s2 + sep, s3 - s2 - sep);
    const size_t s4 = text.find(kGuardSeparator, s3 + sep);
    if (s4 == std::string::npos) {
      rule->command = text.substr(s3 + sep);
      break;
    }
    rule->command = text.substr(s3 + sep, s4 - s3 - sep);
    rule->next = new GuardRule;
    rule = rule->next;
    pos = s4 + sep;
  }
  return head;
}

std::string SerializeGuardRules(const GuardRule* head) {
  std::string out;
  for (const GuardRule* r = head; r; r = r->next) {
    if (r != head) out += kGuardSeparator;
    out += std::to_string(r->enabled);
    out += kGuardSeparator;
    out += r->word;
    out += kGuardSeparator;
    out += r->message;
    out += kGuardSeparator;
    out += r->command;
  }
  return out;
}

void FreeGuardRules(GuardRule* head) {
  while (head) {
    GuardRule* next = head->next;
    delete head;
    head = next;
  }
}

void InstallGuardRuleHooks() {
  CSettingsRecord::s_parseGuardRules = &ParseGuardRules;
  CSettingsRecord::s_freeGuardRules = &FreeGuardRules;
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

#include "rcon/RconConsole.h"

#include <cstdio>

#include "core/SettingsRecord.h"
#include "platform/Prompt.h"
#include "rcon/RconSession.h"
#include "rcon/RconText.h"

namespace {
bool IsBareAdminCommand(const std::string& s) {
  return s.compare(0, 6, "admin_") == 0 && s.compare(0, 13, "admin_command") != 0;
}
}  // namespace

bool IsChatPrefix(const ConsolePrefix& prefix) {
  if (prefix.index <= 0) return false;
  if (prefix.isPlayer) return true;
  const size_t first = prefix.text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const size_t last = prefix.text.find_last_not_of(' ');
  return prefix.text.substr(first, last - first + 1) != "admin_command";
}

std::string BuildConsoleCommand(const std::string& typed, const ConsolePrefix& prefix, bool autodetect) {
  std::string command = typed;
  if (prefix.index > 0) {
    std::string p;
    if (prefix.isPlayer) {
      p = (prefix.text.compare(0, 5, "psay ") == 0 ? "admin_command admin_psay " : "cm_say @ ") +
          std::to_string(prefix.userId);
    } else {
      p = IsBareAdminCommand(prefix.text) ? "admin_command " + prefix.text : prefix.text;
    }
    command = p + " " + typed;
  }
  // One typed line stays one command: no line breaks, no tabs.
  std::erase_if(command, [](char c) { return c == '\r' || c == '\n' || c == '\t'; });
  const size_t first = command.find_first_not_of(' ');
  command.erase(0, first == std::string::npos ? command.size() : first);
  if (autodetect && IsBareAdminCommand(command)) command = "admin_command " + command;
  return command;
}

ConsoleSendResult ConsoleSend(CRconSession& session, const std::string& typed, const ConsolePrefix& prefix,
                              std::string_view ending) {
  if (session.State() != RconState::Ready || typed.empty()) return ConsoleSendResult::NotSent;
  // A chat line goes out unquoted: a ";" or a line break would end it and
  // run the rest as a server command.
  if (IsChatPrefix(prefix) && !IsChatSafeText(typed)) {
    session.GetPrompt().Message(kChatRefusedText, "Error", PromptIcon::Error);
    return ConsoleSendResult::Refused;
  }
  const std::string command = BuildConsoleCommand(typed, prefix, session.Settings().m_rcon_autodetectAcmds != 0);
  if (command.empty()) return ConsoleSendResult::NotSent;
  std::string text = session.Socket().RconText(command);
  text += ending;
  if (text.size() > kRconMaxCommand) {
    char message[160];
    std::snprintf(message, sizeof message,
                  "The command is too long: with the rcon prefix it has %zu characters, at most %zu fit. "
                  "Nothing was sent.",
                  text.size(), kRconMaxCommand);
    session.GetPrompt().Message(message, "Error", PromptIcon::Error);
    return ConsoleSendResult::TooLong;
  }
  return session.Socket().SendCommand(text, true) == CRconSocket::SendResult::Sent ? ConsoleSendResult::Sent
                                                                                    : ConsoleSendResult::NotSent;
}


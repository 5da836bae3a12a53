#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class CRconSession;

// The entry chosen in a say-target combo (the Console's or the Log page's).
struct ConsolePrefix {
  int index = 0;          // 0 is the blank first entry: no prefix
  std::string text;
  bool isPlayer = false;  // a player entry (item data = userid)
  uint32_t userId = 0;
};

// The command the Console and the Log page send for `typed` with `prefix`:
// player entries become a private say to the userid, Admin Mod commands get
// "admin_command " in front (the chosen entry always, typed ones when
// `autodetect` is on). CR, LF and TAB are removed (a history entry read from
// orv.ini can hold them); quotes and ";" stay in a console command (ConsoleSend
// refuses them in chat text). Empty when nothing is left to send.
std::string BuildConsoleCommand(const std::string& typed, const ConsolePrefix& prefix, bool autodetect);

// True when `prefix` makes the typed text a chat message: every entry but
// none and "admin_command" (with those the line is a console command).
bool IsChatPrefix(const ConsolePrefix& prefix);

enum class ConsoleSendResult { NotSent, Sent, TooLong, Refused };
// The Send of the Console and the Log page (only in state 2): "rcon
// <challenge> \"<password>\" <command>" and `ending` with echo. Chat text
// holding ";", a quote or a control character is refused with a message.
ConsoleSendResult ConsoleSend(CRconSession& session, const std::string& typed, const ConsolePrefix& prefix,
                              std::string_view ending = {});


#pragma once
#include <cstdint>
#include <string>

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
// orv.ini can hold them); quotes and ";" are the user's and stay. Empty when
// nothing is left to send.
std::string BuildConsoleCommand(const std::string& typed, const ConsolePrefix& prefix, bool autodetect);

enum class ConsoleSendResult { NotSent, Sent, TooLong };
// The console's Send (only in state 2): "rcon <challenge> \"<password>\" <command>" with echo.
ConsoleSendResult ConsoleSend(CRconSession& session, const std::string& typed, const ConsolePrefix& prefix);


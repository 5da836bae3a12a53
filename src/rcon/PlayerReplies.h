#pragma once
// Readers of the two player replies of the rcon console: the player lines of
// "status" and the answer to "user <userid>". Outside bytes: every read is
// bounds-checked and a line that does not fit is skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CPlayerTable;

// One player line of a status reply:
// #<slot> "<name>" <userid> <wonid> <frags> <time> <ping> <loss> [<address>[:<port>]]
struct StatusPlayerLine {
  std::string name;
  int32_t userId = 0;
  uint32_t wonId = 0;  // a unique id that is not a number (a bot's, a newer id) or beyond 32 bits reads as 0
  int32_t frags = 0;
  std::string time;
  int32_t ping = 0;
  int32_t loss = 0;
  std::string address;  // without the port; empty when the line has none (bots)
};

// The player line as above, or nothing when it is not one (the header, the
// "users" line, anything cut short, a userid, frags, ping or loss beyond 32 bits).
std::optional<StatusPlayerLine> ParseStatusPlayerLine(std::string_view line);

// Reads a collected status text into the table: every present flag is
// cleared, then every player line after the header updates its row and marks
// it present. Lines that are not player lines are skipped, wherever they
// stand. Returns true when the header line was found.
bool ReadStatusText(CPlayerTable& table, std::string_view text);

// The answer to "user <userid>".
struct UserReply {
  bool notInServer = false;  // "User not in server."
  std::string name, model, rate, updateRate;
};
// The reply, or nothing when the text is no user reply. The keys are found
// at the text's start as well as after a line feed.
std::optional<UserReply> ParseUserReply(std::string_view text);

// The team a player model belongs to: 1 (terrorist models), 2 (counter-
// terrorist models) or 0; `tag` gets "(T)" or "(CT)".
int TeamFromModel(std::string_view model, const char** tag);

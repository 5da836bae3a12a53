#pragma once
// The right-click menu every player list shares, without its toolkit: the
// items with their enabled and checked states for the clicked player, and
// the command ids. The list shows it as a Qt menu (src/rcon/ui); the commands
// run in CPlayerCommands.
#include <cstdint>
#include <string>
#include <vector>

class CPlayerTable;
class CWonIDDatabase;
struct PlayerRow;
struct WonIDEntry;

namespace PlayerMenuId {
inline constexpr int kHeader = 32951;
inline constexpr int kGetWonIds = 32838;
inline constexpr int kAddBuddy = 32994;
inline constexpr int kCopyName = 32828, kCopyWonId = 32836, kCopySrvId = 32837, kCopyIp = 32862;
inline constexpr int kCopyTime = 32955, kCopyText = 32956, kCopyValue = 32957, kCopyLine = 32958;
inline constexpr int kKick = 32839, kKickConnect = 32933, kSetPwKickConnect = 32930;
inline constexpr int kBanWonIdFirst = 32936;      // "Ban WonID", 15 items
inline constexpr int kBanWonIdKickFirst = 32844;  // "Ban WonID Kick"
inline constexpr int kBanIpFirst = 32863;         // "Ban IP"
inline constexpr int kBanItems = 15;
inline constexpr int kWonIdDbFirst = 33005;  // 33005-33010
inline constexpr int kIpDbFirst = 33060;     // 33060-33065 (the WonID ids + 55)
inline constexpr int kIpDbOffset = 55;
inline constexpr int kRestrict = 32917;
inline constexpr int kAdminBuryReason = 32902;
inline constexpr int kClanExecTeam = 32983;
}  // namespace PlayerMenuId

// One item; an item with children (or `popup`) is a pop-up.
struct PlayerMenuItem {
  int id = 0;  // 0 for pop-ups and separators
  std::string text;
  bool enabled = true;
  bool checked = false;
  bool separator = false;
  bool popup = false;
  std::vector<PlayerMenuItem> children;
};

// The clicked player and the list it was clicked in.
struct PlayerMenuContext {
  int listKind = 0;        // 1 rcon players, 2-4 log lists, 5 the main window's players list
  bool rconAllowed = false;
  bool connected = false;  // the session is in state 2
  bool adminMod = false;
  bool clanMod = false;
  bool getWonIds = false;  // the "getwonids" setting (kind 5)
  uint32_t wonId = 0;
  int32_t userId = 0;
  std::string address;  // without a port
  std::string teamName;
  std::string name;
  WonIDEntry* wonIdEntry = nullptr;
  WonIDEntry* ipEntry = nullptr;
  // Log rows only.
  int eventKind = 0;
  std::string eventTime, eventText, extraText, wholeLine;

  bool RconAvailable() const { return rconAllowed && connected; }
};

// Fills the player part of the context from a table row.
void FillMenuContext(PlayerMenuContext& ctx, const PlayerRow& row, const CPlayerTable& table);
// Log lists: whether a click in `column` names the event's second player
// (kinds 2 and 4: the first column; kind 3: right of the first two).
bool ClickNamesSecondPlayer(int listKind, int column);

// The whole menu for the context (menu 183 for kind 5, else 184).
std::vector<PlayerMenuItem> BuildPlayerMenu(const PlayerMenuContext& ctx, const CWonIDDatabase* database);
// The item with that id anywhere in the menu, or null.
const PlayerMenuItem* FindMenuItem(const std::vector<PlayerMenuItem>& menu, int id);
const PlayerMenuItem* FindMenuPopup(const std::vector<PlayerMenuItem>& menu, const std::string& text);

// The ban durations of the ban pop-ups, in minutes (index 0-12; 11 and 12 are
// permanent, 12 with the write command; 13 and 14 ask, 14 with write).
int BanDurationMinutes(int index);

#pragma once
// One parsed line of the game server's log, and what a line can report.
#include <cstdint>
#include <span>
#include <string>

struct PlayerRow;

// What a log line reports. The value is also the slot of the IRC bot's skin
// that formats it (LogSkinKeys names the slots).
using LogEventKind = int32_t;

namespace LogKind {
inline constexpr LogEventKind kOther = 1;
inline constexpr LogEventKind kKill = 2;
inline constexpr LogEventKind kTeamKill = 3;
inline constexpr LogEventKind kAttack = 4;
inline constexpr LogEventKind kTeamAttack = 5;
inline constexpr LogEventKind kChat = 6;
inline constexpr LogEventKind kCvar = 7;
inline constexpr LogEventKind kAdmin = 8;
inline constexpr LogEventKind kAdmin2 = 9;  // no line produces it; the Admin list still takes it
inline constexpr LogEventKind kRconSay = 11;
inline constexpr LogEventKind kRconAdminSay = 12;
inline constexpr LogEventKind kConnect = 13;
inline constexpr LogEventKind kDisconnect = 14;
inline constexpr LogEventKind kEnterGame = 15;
inline constexpr LogEventKind kTeamSelect = 16;
inline constexpr LogEventKind kSuicide = 17;
inline constexpr LogEventKind kRconOther = 18;
inline constexpr LogEventKind kTeamTrigger = 20;
inline constexpr LogEventKind kTeamChat = 21;
inline constexpr LogEventKind kNameChange = 22;
inline constexpr LogEventKind kMapLoad = 23;
inline constexpr LogEventKind kMapStart = 24;
inline constexpr LogEventKind kRoleSelect = 26;
inline constexpr LogEventKind kRestartRound = 27;
inline constexpr LogEventKind kRoundStart = 28;
inline constexpr LogEventKind kBecameVip = 29;
inline constexpr LogEventKind kSpawnedWithBomb = 30;
inline constexpr LogEventKind kPlantedBomb = 31;
inline constexpr LogEventKind kDroppedBomb = 32;
inline constexpr LogEventKind kGotBomb = 33;
inline constexpr LogEventKind kEscapedAsVip = 34;
inline constexpr LogEventKind kDefuseWithKit = 35;
inline constexpr LogEventKind kDefuseWithoutKit = 36;
inline constexpr LogEventKind kDefused = 37;
inline constexpr LogEventKind kRoundEnd = 38;
inline constexpr LogEventKind kTerroristsWin = 39;
inline constexpr LogEventKind kTargetBombed = 40;
inline constexpr LogEventKind kCtsWin = 41;
inline constexpr LogEventKind kBombDefused = 42;
inline constexpr LogEventKind kSuicideNoWeapon = 45;
inline constexpr LogEventKind kDodScore = 54;
inline constexpr LogEventKind kSentryBuilt = 55;
inline constexpr LogEventKind kSentryLevel2 = 56;
inline constexpr LogEventKind kSentryLevel3 = 57;
inline constexpr LogEventKind kSentryDetonate = 58;
inline constexpr LogEventKind kSentryRepair = 59;
inline constexpr LogEventKind kSentryDestroy = 60;
inline constexpr LogEventKind kDispenserBuilt = 61;
inline constexpr LogEventKind kDispenserDetonate = 62;
inline constexpr LogEventKind kDispenserRepair = 63;
inline constexpr LogEventKind kDispenserDestroy = 64;
inline constexpr LogEventKind kTeamScored = 75;
inline constexpr LogEventKind kAllHostagesRescued = 76;
inline constexpr LogEventKind kHostagesNotRescued = 77;
inline constexpr LogEventKind kRoundDraw = 78;
inline constexpr LogEventKind kVipAssassinated = 79;
inline constexpr LogEventKind kVipEscaped = 80;
inline constexpr LogEventKind kTargetSaved = 81;
inline constexpr LogEventKind kVipKilled = 82;  // also the "won this round" team lines
inline constexpr LogEventKind kMaxKind = 97;
}  // namespace LogKind

// The name under which a bot skin file sets a kind's format slot.
struct LogSkinKey {
  const char* key;
  LogEventKind kind;
};
// All 78 keys in slot order ("CS_VIPKilled" and "GW_RoundEnd" share slot 82).
std::span<const LogSkinKey> LogSkinKeys();

struct LogEvent {
  std::string line;   // the received line, trimmed (an rcon line's password shown as "***")
  PlayerRow* player1 = nullptr;
  PlayerRow* player2 = nullptr;
  std::string time;   // "?" when the line has no date and time
  std::string text;
  std::string extra;
  uint32_t id = 0;    // smaller is older
  LogEventKind kind = LogKind::kOther;
  int32_t teams = -1;  // TeamCode of player1 in the low 16 bits, player2's in the high ones; -1 none
};

// The list pages, as bits: every event is in All; the others by kind.
namespace LogList {
inline constexpr uint32_t kAll = 1;
inline constexpr uint32_t kKills = 2;
inline constexpr uint32_t kMessages = 4;
inline constexpr uint32_t kVars = 8;
inline constexpr uint32_t kAdmin = 16;
}  // namespace LogList
// The lists that show an event of that kind (always All).
uint32_t LogListsForKind(LogEventKind kind);

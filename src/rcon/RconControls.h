#pragma once
#include <array>
#include <cstddef>
#include <string>

// Every command control of the rcon pages whose enabled state follows the
// session. Pages look their widgets up by these ids.
enum class RconControl {
  // General page (log group)
  StartLog, LogToAddress, LogPort, DetectInternetIp, DetectLanIp, ParseLogfile,
  // Log page
  LogPrefix, LogCommand, LogSend, LogLock,
  // Console page
  ConsoleSend, ConsolePrefix, ConsoleCommand,
  // Admin Mod page
  AdminSaySends, AdminVoteRestart, AdminCmdSend, AdminFunMode, AdminDisco,
  // Ban List page
  BanLoad, BanRemove, BanBan, BanWriteIp, BanWriteId,
  // Maps page
  MapsLoad, MapsChange, MapsStartVote, MapsCancelVote, MapsDeny, MapsVote,
  // Players page
  PlayersUpdate, PlayersAutoUpdate, PlayersInterval, PlayersKick, PlayersBanId, PlayersBanIp, PlayersVoteKick,
  PlayersSlap, PlayersSlay, PlayersBury, PlayersChangeTeam,
  // Vars page
  VarsRefresh, VarsSetPassword, VarsClearPassword, VarsRestartRound1, VarsRestartRound, VarsApply, VarsCsSettings,
  Count
};
constexpr size_t kRconControlCount = static_cast<size_t>(RconControl::Count);

// What the rules look at: the session, the selected server's plug-ins and
// the pages' selections.
struct RconControlInputs {
  bool connected = false;       // state 2
  bool adminMod = false;        // the "Admin Mod:" text is not empty
  bool clanMod = false;         // the "Clan Mod:" text is not empty
  bool listArriving = false;    // a map or ban list is still arriving
  bool logRunning = false;
  bool cstrike = false;         // game directory "cstrike", any case
  bool banRowSelected = false;
  bool mapRowSelected = false;
  bool playerRowSelected = false;
  int playerTeam = 0;           // team code of the selected player row
  bool funMode = false;         // Admin Mod page's "Fun Mode" checked
  bool varsAllRead = false;     // every variable value has been read
};

struct RconControlStates {
  std::array<bool, kRconControlCount> enabled{};
  const char* startLogText = "Start log";
  bool operator[](RconControl c) const { return enabled[static_cast<size_t>(c)]; }
};

// The enable rules of all rcon pages in one place.
RconControlStates ComputeRconControls(const RconControlInputs& in);

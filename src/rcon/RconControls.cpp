#include "rcon/RconControls.h"

RconControlStates ComputeRconControls(const RconControlInputs& in) {
  RconControlStates s;
  auto set = [&s](RconControl c, bool on) { s.enabled[static_cast<size_t>(c)] = on; };
  using C = RconControl;

  // Independent of the session.
  s.startLogText = in.logRunning ? "Stop log" : "Start log";
  for (C c : {C::LogToAddress, C::LogPort, C::DetectInternetIp, C::DetectLanIp, C::ParseLogfile})
    set(c, !in.logRunning);
  set(C::StartLog, in.connected);
  for (C c : {C::LogPrefix, C::LogCommand, C::LogSend, C::LogLock}) set(c, in.logRunning);
  set(C::VarsCsSettings, in.cstrike);
  if (!in.connected) return s;

  const bool either = in.adminMod || in.clanMod;
  const struct {
    C control;
    bool on;
  } rules[] = {
      {C::ConsoleSend, true},
      {C::ConsolePrefix, true},
      {C::ConsoleCommand, true},
      {C::AdminSaySends, either},
      {C::AdminVoteRestart, either},
      {C::AdminCmdSend, in.adminMod},
      {C::AdminFunMode, in.adminMod},
      {C::AdminDisco, in.adminMod && in.funMode},
      {C::BanLoad, !in.listArriving},
      {C::BanRemove, in.banRowSelected},
      {C::BanBan, true},
      {C::BanWriteIp, true},
      {C::BanWriteId, true},
      {C::MapsLoad, !in.listArriving},
      {C::MapsChange, in.mapRowSelected},
      {C::MapsStartVote, in.adminMod},
      {C::MapsCancelVote, in.adminMod},
      {C::MapsDeny, in.adminMod && in.mapRowSelected},
      {C::MapsVote, in.mapRowSelected && either},
      {C::PlayersUpdate, true},
      {C::PlayersAutoUpdate, true},
      {C::PlayersInterval, true},
      {C::PlayersKick, in.playerRowSelected},
      {C::PlayersBanId, in.playerRowSelected},
      {C::PlayersBanIp, in.playerRowSelected},
      {C::PlayersVoteKick, in.playerRowSelected && either},
      {C::PlayersSlap, in.playerRowSelected && in.adminMod},
      {C::PlayersSlay, in.playerRowSelected && in.adminMod},
      {C::PlayersBury, in.playerRowSelected && in.adminMod},
      {C::PlayersChangeTeam, in.playerRowSelected && in.adminMod && (in.playerTeam == 1 || in.playerTeam == 2)},
      {C::VarsRefresh, true},
      {C::VarsSetPassword, true},
      {C::VarsClearPassword, true},
      {C::VarsRestartRound1, true},
      {C::VarsRestartRound, true},
      {C::VarsApply, in.varsAllRead},
  };
  for (const auto& r : rules) set(r.control, r.on);
  return s;
}

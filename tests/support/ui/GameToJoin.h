#pragma once
// A main window that joins servers: no automatic ping, no game-options window
// before a join, and one game (`game`, for cstrike) that `procs` shows
// running as soon as it is started.
#include <string>

#include "core/SettingsRecord.h"
#include "mainwin/ui/MainDlg.h"
#include "support/FakeProcessSpawner.h"

inline void SetUpGameToJoin(CMainDlg& dlg, FakeProcessSpawner& procs, const std::string& game) {
  CSettingsRecord& s = *dlg.Settings();
  s.m_AutoPing = 0;
  s.m_view_game_options = 0;
  s.m_modLaunch[0] = {"", game, "cstrike"};
  s.m_modLaunchCount = 1;
  procs.Add(4242, game);  // the game shows up at once
}

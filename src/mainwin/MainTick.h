#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/CommandState.h"

class CServerManager;
class CSettingsRecord;
class Clock;
class Prompt;

// The main window's side of the tick. Steps that belong to parts of the
// program not built yet have empty defaults.
class MainTickHost {
 public:
  virtual ~MainTickHost() = default;
  // Runs `fn` once the tick's handler has returned. Every step that may open
  // a dialog or a box goes through here: no modal loop starts inside the
  // tick, or the tick would stand still inside it.
  virtual void PostModal(std::function<void()> fn) { fn(); }
  // 1: first tick.
  virtual void LayOutForView() {}
  virtual void RunStartTools() {}
  virtual void StartAnticheatClients() {}
  // 2: once-only start-up.
  virtual void OpenTrackerUserDialog() {}
  virtual void ShowAbout() {}
  virtual void CreateTrackerUser() {}
  virtual void OpenOptions(int startPage) {}
  virtual void ReadFilterControls() {}
  // 3: the program must end.
  virtual void DestroyMainWindow() {}
  // A quit was asked for (close, SIGTERM, the session's end): a chain of
  // dialogs stops before its next one.
  virtual bool QuitRequested() const { return false; }
  // 4: menu and toolbar.
  virtual void ApplyCommandStates(const CommandStateTable&) {}
  virtual int TrackerState() const { return 0; }
  // False while no tracker endpoint is set: its first-start question is skipped.
  virtual bool TrackerEnabled() const { return true; }
  virtual bool Topmost() const { return false; }
  virtual bool TopmostAllowed() const { return true; }
  // 5: a link or "activate".
  virtual void BringToFront() {}
  // Adds or selects the linked server; returns false for an invalid address.
  virtual bool OpenServerLink(const std::string& address, const std::string& password) { return true; }
  // 6-10: filter panel, dynamic addresses, buddy tracker, LAN search, version check.
  virtual void FilterPanelAutoShow() {}
  virtual void ApplyDynamicAddresses() {}
  virtual void BuddyTrackerTick() {}
  virtual void LanSearchTick() {}
  virtual void VersionCheckTick() {}
  // 11: the rcon section.
  virtual bool RconSheetExists() const { return true; }
  virtual void ShowRconSection() {}
  // 12: waiting for a user tool.
  virtual bool WaitingForTool() const { return false; }
  virtual void PollWaitedTool() {}
  // 13-15: banner, rcon, running game.
  virtual void BannerTick() {}
  virtual void RconTick() {}
  virtual void RunningGameTick() {}
  // A game Stop left running: the quiet look for its end.
  virtual void LeftGameTick() {}
  // 17: start the game on the selected server once a slot is free; the wait
  // ends as Stop ends it when the server it began for has left the list.
  virtual void StartGameOnFreeSlot() {}
  virtual bool WaitedServerGone() const { return false; }
  virtual void StopFreeSlotWait() {}
  // 19-20: repaints.
  virtual bool BuddyWindowOpen() const { return false; }
  virtual void RepaintServerList() {}
  virtual void RefillBuddyWindow() {}
  virtual void RepaintRconPlayers() {}
};

// The 100-ms tick of the main window: every step in its fixed order.
class CMainTick {
 public:
  CMainTick(CServerManager& manager, CSettingsRecord& settings, const Clock& clock, Prompt& prompt,
            MainTickHost& host);

  void Run();

  // 0 before the window is ready, 1 first tick due, 2 running.
  int startupState = 1;
  bool firstPass = true;
  // Non-zero on the first start of a new version (shows About and questions).
  int versionChangeCode = 0;
  bool quitRequested = false;
  int64_t repaintClock = 0;
  int64_t repaintWallSeconds = 0;

 private:
  void FirstTick();
  void OnceOnlyStartup();
  void StartupActions();
  void PendingCommand();
  void FreeSlot();
  void Repaint();

  CServerManager& m_manager;
  CSettingsRecord& m_settings;
  const Clock& m_clock;
  Prompt& m_prompt;
  MainTickHost& m_host;
  bool m_startupRan = false;
};

inline constexpr const char* kInvalidLinkMessage = "Got invalid IP address / host name by URL parameter!";
// The wait for a free slot ended because its server left the list.
inline constexpr const char* kFreeSlotServerLeftNotice =
    "The server left the list meanwhile: the wait for a free slot ended and the game was not started.";

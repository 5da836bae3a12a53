#include "mainwin/MainCommands.h"

#include "base/AsciiCase.h"
#include "core/ServerManager.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "session/SessionHost.h"

void RunStopCommand(CServerManager& manager, CSettingsRecord& s, SessionSideActions& side,
                    const std::function<void()>& enableFilterControls) {
  switch (manager.GetState()) {
    case GettingList: manager.SetState(StoppingList); break;
    case PingingAll:
    case PingingShown: manager.SetState(WaitingPingEnd); break;
    case WaitingFreeSlot:
      s.m_PingDelay = s.m_savedPingDelay;
      s.m_AutoPing = s.m_savedAutoPing;
      if (enableFilterControls) enableFilterControls();
      manager.SetState(Ready);
      break;
    case RunningGame:
      // Not the game-end steps: the game may still run; only the watch ends.
      manager.RestoreNormalPriority();
      manager.SetState(Ready);
      side.ResetTrackerCounter();
      side.SendTrackerStatus('B', nullptr);
      side.ApplyMessengerStatus(nullptr, 0);
      side.SetBannerText("");
      // A lookup for the left game would answer into the next one.
      side.StopBlacklistQuery();
      side.WatchLeftGame();
      break;
    default: break;
  }
}

std::string ServerParametersTitle(const ServerRecord& r) {
  if (!r.info.hostName.empty()) return r.info.hostName;
  return r.addressText + ":" + std::to_string(r.port);
}

bool RconConnectedTo(const std::string& peerAddress, int peerPort, RconSessionState state, const ServerRecord& r) {
  return EqualsIgnoringAsciiCase(peerAddress, r.addressText) && peerPort == r.port && state != RconState::NoSocket &&
         state != RconState::NotConnected && state != RconState::DetectingIp;
}

bool TakesRconPassword(bool connectedToIt, int viewWord, RconSessionState state) {
  return !connectedToIt && (viewWord & 0x22) != 0 && state == RconState::NotConnected;
}

#include "mainwin/MainCommands.h"

#include "core/ServerManager.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "session/SessionHost.h"

namespace {

bool SameTextNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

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
      break;
    default: break;
  }
}

std::string ServerParametersTitle(const ServerRecord& r) {
  if (!r.info.hostName.empty()) return r.info.hostName;
  return r.addressText + ":" + std::to_string(r.port);
}

bool RconConnectedTo(const std::string& peerAddress, int peerPort, RconSessionState state, const ServerRecord& r) {
  return SameTextNoCase(peerAddress, r.addressText) && peerPort == r.port && state != RconState::NoSocket &&
         state != RconState::NotConnected && state != RconState::DetectingIp;
}

bool TakesRconPassword(bool connectedToIt, int viewWord, RconSessionState state) {
  return !connectedToIt && (viewWord & 0x22) != 0 && state == RconState::NotConnected;
}

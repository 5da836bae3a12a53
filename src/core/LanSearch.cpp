#include "core/LanSearch.h"

#include "core/LanSearchState.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"

CLanSearch::CLanSearch(CServerManager& manager, CSettingsRecord& settings, const Clock& clock)
    : m_manager(manager), m_settings(settings), m_clock(clock) {}

void CLanSearch::Scan() {
  m_running = true;
  m_manager.StartLanScan();
}

bool CLanSearch::Tick() {
  const int flags = m_settings.m_Lan_Flags;
  const int64_t elapsed = m_clock.MonotonicMs() - m_settings.m_lanScanStarted;
  if (m_running) {
    if (elapsed <= kAnswerTimeMs) return false;
    m_running = false;
    if (!(flags & LanSearchState::kFlagAutoSearch)) m_settings.m_lanScanStarted = 0;
    m_manager.MergeLanServers();
    return true;
  }
  if (!m_manager.LanSocket() || m_settings.m_lanScanStarted == 0 || !(flags & LanSearchState::kFlagAutoSearch))
    return false;
  const ServerManagerState state = m_manager.GetState();
  const bool idle =
      state == Ready || (state == RunningGame && !(flags & LanSearchState::kFlagNotWhilePlaying));
  if (elapsed > kRepeatMs && idle) Scan();
  return false;
}

void CLanSearch::ApplySettings() {
  if (m_settings.m_Lan_enable & 1) {
    if (!m_manager.CreateLanSocket()) return;
    if (m_settings.m_lanScanStarted == 0) Scan();
    return;
  }
  m_manager.DeleteLanSocket();
  m_settings.m_lanScanStarted = 0;
  // An abandoned scan is not merged: its silence would remove LAN servers.
  m_running = false;
}

#pragma once
#include <cstdint>

class CServerManager;
class CSettingsRecord;
class Clock;

// The main window's side of the LAN search: the flag that is set while a
// scan's four seconds run, the tick step that merges and repeats scans, and
// what happens after the LAN dialog's OK.
class CLanSearch {
 public:
  static constexpr int64_t kAnswerTimeMs = 4000;
  static constexpr int64_t kRepeatMs = 10000;

  CLanSearch(CServerManager& manager, CSettingsRecord& settings, const Clock& clock);

  // Set while a scan's answers are awaited ("Scanning LAN..." on the status bar).
  bool Running() const { return m_running; }
  // The tick's LAN step; true when answers were merged into the list.
  bool Tick();
  // After the dialog's OK: creates the LAN socket and scans at once, or
  // deletes it when LAN search is off.
  void ApplySettings();

 private:
  void Scan();
  CServerManager& m_manager;
  CSettingsRecord& m_settings;
  const Clock& m_clock;
  bool m_running = false;
};

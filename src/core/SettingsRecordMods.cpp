// The settings record's mod look-ups, over the mod table and launch entries
// of ModTable.h.
#include <algorithm>

#include "core/SettingsRecord.h"

int CSettingsRecord::FindMod(const std::string& dir) const { return m_modTable.Find(dir); }

int CSettingsRecord::AddMod(const std::string& dir, const std::string& description) {
  return m_modTable.Add(dir, description);
}

int CSettingsRecord::FindModLaunchEntry(const std::string& mod, std::string& path, std::string& dir) const {
  return ::FindModLaunchEntry(m_modLaunch, std::clamp(m_modLaunchCount, 0, kModLaunchSlots), mod, &path, &dir);
}

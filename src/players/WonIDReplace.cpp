// Loads and saves that go through a database of their own first, so the
// program's database never holds a half-read file.
#include <utility>

#include "players/WonIDDatabase.h"

int CWonIDDatabase::LoadReplacing(const std::string& path) {
  CWonIDDatabase loaded(m_services);
  if (!loaded.Load(path, true, WonIDRules::kPlainLoad)) {
    m_loadStatus = loaded.m_loadStatus;
    m_lastError = loaded.m_lastError;
    m_loadErrorOffset = loaded.m_loadErrorOffset;
    return 0;
  }
  Clear();  // tells every list to drop its pointers
  for (int b = 0; b < 128; ++b) std::swap(m_buckets[b], loaded.m_buckets[b]);
  std::swap(m_index, loaded.m_index);
  std::swap(m_count, loaded.m_count);
  m_groups = loaded.m_groups;
  m_currentPath = path;
  if (m_failedLoadPath == path) m_failedLoadPath.clear();
  m_loadStatus = WonIDLoadStatus::Ok;
  m_lastError.clear();
  m_loadErrorOffset = 0;
  ResetImportCounters();
  Notify(WonIDChange::Loaded, nullptr);
  return 1;
}

int CWonIDDatabase::SaveEmptyCopy(const std::string& path) {
  CWonIDDatabase empty(m_services);
  empty.m_groups = m_groups;
  const int ok = empty.Save(path);
  m_lastError = empty.m_lastError;
  return ok;
}

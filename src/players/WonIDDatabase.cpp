#include "players/WonIDDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "core/SettingsHelpers.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/Prompt.h"

// Key and kind -> the entry nearest its chain's head.
struct CWonIDDatabase::Index {
  std::unordered_map<uint64_t, WonIDEntry*> map;
};

namespace {

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// A stored path: an absolute Linux path stands; a Windows path ("\x.wdb",
// "C:\orv\x.wdb") lies in the data folder.
std::string ResolveStoredPath(const std::string& stored) {
  return !stored.empty() && stored[0] == '/' ? stored : ResolveDataPath(stored);
}

}  // namespace

CWonIDDatabase::CWonIDDatabase(Services services) : m_services(services), m_index(std::make_unique<Index>()) {
  ResetGroups();
}

CWonIDDatabase::CWonIDDatabase(std::string programFolder, Services services) : CWonIDDatabase(services) {
  m_programDatabase = true;
  m_programFolder = std::move(programFolder);
  m_viewFlags = ReadSettingInt("WonID_DB_Editor_Filters", 0);
  m_autoAddFlags = ReadSettingInt("WonID_DB_AutoAdd", 6);
  std::string stored;
  // Read whole: a cut path would name another file.
  ReadSettingString(stored, "WonID_DB_lastPath", "", kSettingsFile, kSettingsSection, kUnlimited);
  if (stored.empty()) {
    m_currentPath = m_programFolder + "/" + kWonIDDefaultFile;
    // Only a missing file is created: one that is there but cannot be read
    // stays as it is until the user decides.
    if (!FileExists(m_currentPath)) Save(m_currentPath);
  } else {
    m_currentPath = ResolveStoredPath(stored);
  }
  const std::string path = m_currentPath;
  if (!Load(path, true, WonIDRules::kPlainLoad)) {
    m_currentPath = path;
    m_services.prompt.Message("Error Loading WonID Database (" + path + ")!\r\n" + LoadFailureLine(), "orv",
                              PromptIcon::Error);
  }
}

CWonIDDatabase::~CWonIDDatabase() {
  // Listeners let go first; an open editor puts back the adding it paused
  // before the exit save writes the flags.
  Notify(WonIDChange::Closing, nullptr);
  RefuseListenersLeft();
  if (m_programDatabase) SaveOnExit();
  FreeAllEntries();
}

bool CWonIDDatabase::SaveOnExit() {
  if (!m_programDatabase || m_exitDone) return true;
  m_exitDone = true;
  bool ok = true;
  if (!m_currentPath.empty()) {
    WriteSettingString("WonID_DB_lastPath", m_currentPath);
    const bool write = MayReplaceCurrentFile();
    if (!write) {
      ok = false;
    } else if (!Save(m_currentPath)) {
      ok = false;
      m_services.prompt.Message("Error Saving WonID Database (" + m_currentPath + ")!\r\n\r\n" + m_lastError, "orv",
                                PromptIcon::Error);
    }
  }
  WriteSettingInt("WonID_DB_Editor_Filters", m_viewFlags);
  WriteSettingInt("WonID_DB_AutoAdd", m_autoAddFlags);
  return ok;
}

std::string CWonIDDatabase::LoadFailureLine() const {
  std::string why = m_lastError.empty() ? std::string("unknown error") : m_lastError;
  why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
  if (m_loadStatus != WonIDLoadStatus::Damaged) return why + "; no entries were loaded.";
  const int kept = CountEntries();
  return why + " at byte " + std::to_string(m_loadErrorOffset) + "; the " + std::to_string(kept) +
         (kept == 1 ? " entry" : " entries") + " before the damage " + (kept == 1 ? "was" : "were") + " kept.";
}

bool CWonIDDatabase::MayReplaceCurrentFile() {
  if (m_currentPath.empty() || m_currentPath != m_failedLoadPath) return true;
  return m_services.prompt.AskWithDefault("The WonID database " + m_currentPath +
                                              " could not be loaded when orv started.\r\n"
                                              "Do you want to replace it with the current database?\r\n\r\n"
                                              "No keeps the file as it is and drops the changes of this session.",
                                          "orv", PromptButtons::YesNo, PromptIcon::Error,
                                          PromptAnswer::No) == PromptAnswer::Yes;
}

uint32_t CWonIDDatabase::Now() const { return static_cast<uint32_t>(m_services.clock.WallSeconds()); }

void CWonIDDatabase::ResetGroups() { m_groups = DefaultWonIDGroups(); }

// --- entries -------------------------------------------------------------------

void CWonIDDatabase::FreeAllEntries() {
  for (WonIDEntry*& head : m_buckets) {
    while (head) {
      WonIDEntry* next = head->next;
      delete head;
      head = next;
    }
  }
  m_index->map.clear();
  m_count = 0;
}

void CWonIDDatabase::Clear() {
  FreeAllEntries();
  m_request.entry = nullptr;
  Notify(WonIDChange::Cleared, nullptr);
}

int CWonIDDatabase::CountEntries() const { return m_count; }

WonIDEntry* CWonIDDatabase::FindEntry(uint32_t key, int isIp) const {
  if (key == 0) return nullptr;
  auto it = m_index->map.find(IndexKey(key, isIp != 0));
  return it == m_index->map.end() ? nullptr : it->second;
}

void CWonIDDatabase::PushEntry(WonIDEntry* entry) {
  WonIDEntry*& head = m_buckets[entry->key & 0x7F];
  entry->next = head;
  head = entry;
  ++m_count;
  if (entry->key != 0) m_index->map[IndexKey(entry->key, entry->IsIp())] = entry;
}

// After an entry left its chain or changed kind: the one nearest the head wins.
void CWonIDDatabase::Reindex(uint32_t key, bool isIp) {
  if (key == 0) return;
  for (WonIDEntry* e = m_buckets[key & 0x7F]; e; e = e->next) {
    if (e->key == key && e->IsIp() == isIp) {
      m_index->map[IndexKey(key, isIp)] = e;
      return;
    }
  }
  m_index->map.erase(IndexKey(key, isIp));
}

WonIDEntry* CWonIDDatabase::CreateEntry(uint32_t key, uint32_t flags, const std::string& name,
                                        const std::string& comment) {
  auto* e = new WonIDEntry;
  e->key = key;
  e->flags = flags;
  const std::string_view trimmed = TrimBlanks(name);
  e->names = name.empty() ? std::string(",") : ", " + std::string(trimmed) + ",";
  e->comment = comment;
  e->created = e->lastEdit = Now();
  PushEntry(e);
  return e;
}

WonIDEntry* CWonIDDatabase::CreateSightedEntry(uint32_t key, uint32_t flags, const std::string& name) {
  WonIDEntry* e = CreateEntry(key, flags, "", "");
  const std::string escaped = EscapeListName(name);
  if (!escaped.empty()) e->names = ", " + escaped + ",";
  return e;
}

WonIDEntry* CWonIDDatabase::AddOrMergeEntry(uint32_t key, uint32_t flags, const std::string& name,
                                            const std::string& comment) {
  if (WonIDEntry* e = FindEntry(key, (flags & WonIDFlag::kIp) != 0)) {
    MergeNameIntoList(e, name, true);
    return e;
  }
  // Stored as the merge stores it, so a comma in the name cannot split it.
  WonIDEntry* e = CreateSightedEntry(key, flags, name);
  e->comment = comment;
  return e;
}

WonIDEntry* CWonIDDatabase::UpdateEntry(WonIDEntry* entry, uint32_t, uint32_t flags, const std::string& names,
                                        const std::string& comment) {
  if (!entry) return nullptr;
  const bool wasIp = entry->IsIp();
  entry->flags = flags;
  entry->names = names;
  entry->comment = comment;
  entry->lastEdit = Now();
  if (entry->IsIp() != wasIp) {
    Reindex(entry->key, wasIp);
    Reindex(entry->key, entry->IsIp());
  }
  return entry;
}

void CWonIDDatabase::DeleteEntry(WonIDEntry* entry) {
  if (!entry) return;
  for (WonIDEntry** link = &m_buckets[entry->key & 0x7F]; *link; link = &(*link)->next) {
    if (*link != entry) continue;
    *link = entry->next;
    --m_count;
    Reindex(entry->key, entry->IsIp());
    if (m_request.entry == entry) m_request.entry = nullptr;
    Notify(WonIDChange::EntryDeleted, entry);
    delete entry;
    return;
  }
}

int CWonIDDatabase::MergeNameIntoList(WonIDEntry* entry, const std::string& name, bool add) {
  if (!entry) return 0;
  const std::string escaped = EscapeListName(name);
  if (escaped.empty()) return 0;  // a blank name would leave an empty one in the list
  const bool found = ListHoldsName(entry->names, escaped);
  if (!add) return found ? 1 : 0;
  if (!found) {
    entry->names = ", " + escaped + entry->names;
    entry->lastEdit = Now();
  }
  return 1;
}

void CWonIDDatabase::ForEachEntry(const std::function<void(WonIDEntry&)>& visit) const {
  for (WonIDEntry* head : m_buckets)
    for (WonIDEntry* e = head; e; e = e->next) visit(*e);
}

uint32_t CWonIDDatabase::GetNameColor(const WonIDEntry* entry) const {
  return entry ? m_groups[entry->Group()].nameColor : 0;
}

uint32_t CWonIDDatabase::GetCommentColor(const WonIDEntry* entry) const {
  if (!entry) return 0;
  return entry->IsBanned() ? kBannedCommentColor : m_groups[entry->Group()].commentColor;
}

// --- change notice ----------------------------------------------------------------

int CWonIDDatabase::AddChangeListener(WonIDChangeListener listener) {
  const int id = m_nextListenerId++;
  m_listeners.emplace_back(id, std::move(listener));
  return id;
}

void CWonIDDatabase::RemoveChangeListener(int id) {
  std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void CWonIDDatabase::Notify(WonIDChange change, const WonIDEntry* entry) {
  // A listener may remove itself while being told.
  const auto listeners = m_listeners;
  for (const auto& [id, listener] : listeners)
    if (listener) listener(change, entry);
}

void CWonIDDatabase::RefuseListenersLeft() const {
#if defined(__SANITIZE_ADDRESS__)
  if (m_listeners.empty()) return;
  std::fprintf(stderr,
               "CWonIDDatabase destroyed with %zu change listener(s) still attached: end or detach them before "
               "the database\n",
               m_listeners.size());
  std::abort();
#endif
}

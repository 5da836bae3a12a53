// The database as the server player table sees it (PlayerDirectory).
#include "players/WonIDDatabase.h"

WonIDEntry* CWonIDDatabase::FindPlayerEntry(uint32_t key, int isIp) { return FindEntry(key, isIp); }

WonIDEntry* CWonIDDatabase::LinkServerPlayer(uint32_t key, int isIp, const std::string& name) {
  const bool add = (m_autoAddFlags & WonIDAutoAdd::kAll) != 0 && !(isIp && (m_autoAddFlags & WonIDAutoAdd::kNoIp));
  if (!add) return FindEntry(key, isIp);
  return AddOrMergeEntry(key, isIp ? WonIDFlag::kAutoAddIp : WonIDFlag::kAutoAddWonID, name, "");
}

std::string CWonIDDatabase::PlayerNamesText(const WonIDEntry& entry) const { return GetNamesDisplayText(entry.names); }

std::string CWonIDDatabase::PlayerComment(const WonIDEntry& entry) const { return entry.comment; }

int CWonIDDatabase::PlayerImage(const WonIDEntry& entry) const {
  return 2 + GroupIconIndex(m_groups[entry.Group()].icon);
}

int CWonIDDatabase::AddLinkListener(std::function<void(const WonIDEntry* deleted)> listener) {
  return AddChangeListener([listener = std::move(listener)](WonIDChange change, const WonIDEntry* deleted) {
    listener(change == WonIDChange::EntryDeleted ? deleted : nullptr);
  });
}

void CWonIDDatabase::RemoveLinkListener(int id) { RemoveChangeListener(id); }

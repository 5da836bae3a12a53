// The merge rules every import uses, its counters and its report.
#include <cstdio>

#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"

namespace {

std::string EntryText(const WonIDEntry& e, const WonIDGroupTable& groups, const char* bannedMark) {
  return e.names + " (" + groups[e.Group()].name + (e.IsBanned() ? bannedMark : "") + ") " + e.comment +
         "(Last edit: " + FormatTimestamp(e.lastEdit) + ", created: " + FormatTimestamp(e.created) + ")";
}

}  // namespace

void CWonIDDatabase::ResetImportCounters() { m_added = m_ignored = m_updated = m_processed = 0; }

void CWonIDDatabase::ShowImportReport() {
  char text[160];
  std::snprintf(text, sizeof text, "Processed %d entries (%d added, %d updated, %d ignored)", m_processed, m_added,
                m_updated, m_ignored);
  m_services.prompt.Ask(text, "orv", PromptButtons::Ok, PromptIcon::None);
}

int CWonIDDatabase::MergeImportedEntry(std::unique_ptr<WonIDEntry> imported, int rules) {
  if (!imported) return 0;
  ++m_processed;
  // Key 0 is never found, so an imported one would be added again by every
  // import; the plain load keeps the file as it is.
  if (imported->key == 0 && rules != WonIDRules::kPlainLoad) {
    ++m_ignored;
    return 0;
  }
  WonIDEntry* existing = FindEntry(imported->key, imported->IsIp());
  if (!existing) {
    ++m_added;
    PushEntry(imported.release());
    return 1;
  }
  bool replace;
  if (rules & WonIDRules::kReplace) {
    replace = true;
  } else if (rules & WonIDRules::kKeep) {
    replace = false;
  } else if (rules & WonIDRules::kReplaceOlder) {
    // Unsigned: the times stay in order past 2038.
    replace = imported->lastEdit > existing->lastEdit;
  } else {
    replace = true;
  }
  if (replace && (rules & WonIDRules::kAsk)) {
    const std::string question = "Duplicated entries found for " + FormatWonIDKey(imported->key, imported->IsIp()) +
                                 "\r\n\r\nCurrent entry:\r\n" + EntryText(*existing, m_groups, ", bannedtxt") +
                                 "\r\nNew entry:\r\n" + EntryText(*imported, m_groups, ", banned") +
                                 "\r\n\r\nDo you want to replace the old entry with the new one?";
    // Yes drops the current entry's values: Enter keeps them.
    replace = m_services.prompt.AskWithDefault(question, "orv", PromptButtons::YesNo, PromptIcon::Error,
                                               PromptAnswer::No) == PromptAnswer::Yes;
  }
  if (!replace) {
    ++m_ignored;
    return 0;
  }
  existing->names = std::move(imported->names);
  existing->comment = std::move(imported->comment);
  existing->created = imported->created;
  existing->lastEdit = imported->lastEdit;
  existing->flags = imported->flags;  // same kind: it was found by key and kind
  ++m_updated;
  return 1;
}

// Stored form of the buddy list in the settings file: one "BuddyData%02i"
// value per nickname buddy, the tracker buddies' groups and the display order.
#include <cstdlib>

#include "core/SettingsRecord.h"
#include "players/BuddyList.h"

namespace {

// Decimal with optional sign after blanks, stopping at the first non-digit;
// wraps at 32 bits like every other number in the settings file.
uint32_t LeadingDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + uint32_t(text[i] - '0');
  return negative ? 0u - value : value;
}

}  // namespace

std::string SerializeBuddy(const BuddyRecord* record) {
  if (!record) return {};
  std::string text = std::to_string(static_cast<int32_t>(record->StoredFlags() & ~kBuddyFlagNotStored));
  for (const std::string& nickname : record->nicknames) {
    text += kBuddyFieldSeparator;
    text += nickname;
  }
  return text;
}

BuddyRecord ParseBuddyValue(std::string_view value) {
  BuddyRecord record;
  size_t sep = value.find(kBuddyFieldSeparator);
  if (sep == std::string_view::npos) return record;  // no fields: flags 0, no nicknames
  record.ApplyStoredFlags(LeadingDecimal(value.substr(0, sep)));
  size_t pos = sep + kBuddyFieldSeparator.size();
  for (int i = 0; i < kBuddyNicknames; ++i) {
    size_t end = value.find(kBuddyFieldSeparator, pos);
    record.nicknames[i] = std::string(value.substr(pos, end == std::string_view::npos ? value.npos : end - pos));
    if (end == std::string_view::npos) break;  // a value cut short: the rest stay empty
    pos = end + kBuddyFieldSeparator.size();
  }
  record.RefreshMatchCache();
  return record;
}

bool CBuddyList::ParseBuddyList(const std::vector<std::string>& values) {
  bool any = false;
  for (const std::string& v : values) any |= !v.empty();
  if (!any) return false;
  BuddyListHead fresh;
  for (const std::string& v : values)
    if (!v.empty()) fresh.push_back(ParseBuddyValue(v));
  head = std::move(fresh);
  ++g_buddyNicknameGeneration;
  // Repair the order: the first n placeholders become -1..-n, surplus ones go,
  // missing ones are appended.
  const size_t n = head.size();
  size_t kept = 0;
  BuddyDisplayOrder repaired;
  repaired.reserve(order.size() + n);
  for (uint32_t v : order) {
    if (static_cast<int32_t>(v) >= 1) {
      repaired.push_back(v);
    } else if (kept < n) {
      ++kept;
      repaired.push_back(0);
    }
  }
  for (; kept < n; ++kept) repaired.push_back(0);
  order = std::move(repaired);
  RenumberPlaceholders();
  return true;
}

std::vector<std::string> CBuddyList::CollectForSave() {
  std::vector<std::string> values;
  for (const BuddyRecord& r : head) {
    if (r.IsTracker()) {
      for (size_t i = 0; i + 1 < groupPairs.size(); i += 2)
        if (static_cast<int32_t>(groupPairs[i]) == r.trackerUserId) groupPairs[i + 1] = static_cast<uint32_t>(r.group & 7);
      continue;
    }
    values.push_back(SerializeBuddy(&r));
  }
  return values;
}

void AttachBuddyList(CSettingsRecord& settings, CBuddyList& list) {
  g_buddyList = &list;
  settings.m_buddyTrackerGroups = &list.groupPairs;
  settings.m_buddyListOrder = &list.order;
  settings.m_collectBuddies = [](CSettingsRecord& record) {
    return g_buddyList ? g_buddyList->CollectForSave() : record.m_buddyData;
  };
}

void LoadBuddyListFromSettings(CSettingsRecord& settings, CBuddyList& list) {
  list.ParseBuddyList(settings.m_buddyData);
}

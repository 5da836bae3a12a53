#include "players/BuddyList.h"

#include <algorithm>
#include <cstdio>

CBuddyList* g_buddyList = nullptr;

namespace {

int32_t AsSigned(uint32_t v) { return static_cast<int32_t>(v); }
bool IsPlaceholder(uint32_t v) { return AsSigned(v) < 1; }

}  // namespace

uint32_t BuddyAddressFromText(std::string_view text) {
  uint32_t packed = 0;
  size_t pos = 0;
  for (int octet = 0; octet < 4; ++octet) {
    if (octet > 0) {
      if (pos >= text.size() || text[pos] != '.') return 0;
      ++pos;
    }
    unsigned value = 0;
    size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 3) {
      value = value * 10 + unsigned(text[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0 || value > 255) return 0;
    packed |= value << (8 * octet);
  }
  return pos == text.size() ? packed : 0;
}

// --- found-on entries ----------------------------------------------------------

int AddBuddyHit(BuddyRecord& record, uint32_t ip, int32_t port, const std::string& serverName) {
  std::string name = serverName;
  if (name.empty()) {
    char text[48];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF, ip >> 24,
                  static_cast<unsigned>(port));
    name = text;
  }
  const int count = std::clamp(record.hitCount, 0, kBuddyMaxHits);
  for (int i = 0; i < count; ++i) {
    if (record.hitAddresses[i] == ip && record.hitPorts[i] == port) {
      record.hitServerNames[i] = std::move(name);
      record.hitStale[i] = 0;
      return 1;
    }
  }
  if (count >= kBuddyMaxHits) return 0;
  record.hitAddresses[count] = ip;
  record.hitPorts[count] = port;
  record.hitServerNames[count] = std::move(name);
  record.hitStale[count] = 0;
  record.hitCount = count + 1;
  return 1;
}

void RemoveBuddyHit(BuddyRecord& record, uint32_t ip, int32_t port) {
  const int count = std::clamp(record.hitCount, 0, kBuddyMaxHits);
  for (int i = 0; i < count; ++i) {
    if (record.hitAddresses[i] != ip || record.hitPorts[i] != port) continue;
    for (int j = i; j + 1 < count; ++j) {
      record.hitAddresses[j] = record.hitAddresses[j + 1];
      record.hitPorts[j] = record.hitPorts[j + 1];
      record.hitServerNames[j] = std::move(record.hitServerNames[j + 1]);
      record.hitStale[j] = record.hitStale[j + 1];
    }
    record.hitAddresses[count - 1] = 0;
    record.hitPorts[count - 1] = 0;
    record.hitServerNames[count - 1].clear();
    record.hitStale[count - 1] = 0;
    record.hitCount = count - 1;
    return;
  }
}

// --- matching --------------------------------------------------------------------

void CBuddyList::MarkBuddyHitsStale(uint32_t ip, int32_t port) {
  for (BuddyRecord& r : head) {
    if (r.IsTracker()) continue;
    for (int i = 0; i < r.hitCount && i < kBuddyMaxHits; ++i)
      if (r.hitAddresses[i] == ip && r.hitPorts[i] == port) r.hitStale[i] = 1;
  }
}

const std::vector<CBuddyList::MatchEntry>& CBuddyList::MatchIndex() const {
  const BuddyRecord* front = head.empty() ? nullptr : &head.front();
  if (m_indexGeneration == g_buddyNicknameGeneration && m_indexNodes == head.size() && m_indexFront == front)
    return m_index;
  m_index.clear();
  for (const BuddyRecord& r : head) {
    if (r.IsTracker()) continue;
    for (int i = 0; i < kBuddyNicknames; ++i)
      if (!r.nicknames[i].empty())
        m_index.push_back({const_cast<BuddyRecord*>(&r), i});
  }
  m_indexGeneration = g_buddyNicknameGeneration;
  m_indexNodes = head.size();
  m_indexFront = front;
  return m_index;
}

int CBuddyList::MatchPlayerToBuddies(std::string_view name, uint32_t ip, int32_t port,
                                     const std::string& serverName) {
  thread_local std::string upperName;
  BuddyUpperInto(name, upperName);
  int any = 0;
  for (const MatchEntry& e : MatchIndex()) {
    const BuddyRecord& r = *e.record;
    if (r.IsTracker() || r.nicknames[e.slot].empty()) continue;
    if (!MatchPrepared(name, upperName, r.nicknames[e.slot], r.UpperNickname(e.slot), r.matchTypes[e.slot])) continue;
    AddBuddyHit(*e.record, ip, port, serverName);
    any = 1;
  }
  return any;
}

void CBuddyList::RemoveStaleBuddyHits(uint32_t ip, int32_t port) {
  for (BuddyRecord& r : head) {
    if (r.IsTracker()) continue;
    for (int i = std::min(r.hitCount, kBuddyMaxHits) - 1; i >= 0; --i)
      if (r.hitAddresses[i] == ip && r.hitPorts[i] == port && r.hitStale[i]) RemoveBuddyHit(r, ip, port);
  }
}

void CBuddyList::MarkBuddyHitsStale(const std::string& address, int32_t port) {
  MarkBuddyHitsStale(BuddyAddressFromText(address), port);
}

bool CBuddyList::MatchPlayerToBuddies(const std::string& name, const std::string& address, int32_t port,
                                      const std::string& hostName) {
  return MatchPlayerToBuddies(std::string_view(name), BuddyAddressFromText(address), port, hostName) != 0;
}

void CBuddyList::RemoveStaleBuddyHits(const std::string& address, int32_t port) {
  RemoveStaleBuddyHits(BuddyAddressFromText(address), port);
}

int CBuddyList::IsNicknameBuddyName(std::string_view name) const {
  const std::string upperName = BuddyUpper(name);
  for (const MatchEntry& e : MatchIndex()) {
    const BuddyRecord& r = *e.record;
    if (!r.IsTracker() && !r.nicknames[e.slot].empty() &&
        MatchPrepared(name, upperName, r.nicknames[e.slot], r.UpperNickname(e.slot), r.matchTypes[e.slot]))
      return 1;
  }
  return 0;
}

// --- order -------------------------------------------------------------------------

void CBuddyList::RenumberPlaceholders() {
  int32_t next = -1;
  for (uint32_t& v : order)
    if (IsPlaceholder(v)) v = static_cast<uint32_t>(next--);
}

BuddyListHead::iterator CBuddyList::IteratorOf(const BuddyRecord* record) {
  for (auto it = head.begin(); it != head.end(); ++it)
    if (&*it == record) return it;
  return head.end();
}

BuddyRecord* CBuddyList::Find(const BuddyRecord* record) {
  auto it = IteratorOf(record);
  return it == head.end() ? nullptr : &*it;
}

int CBuddyList::OrderIndexOf(const BuddyRecord* record) const {
  if (record->IsTracker()) {
    for (size_t i = 0; i < order.size(); ++i)
      if (AsSigned(order[i]) == record->trackerUserId) return static_cast<int>(i);
    return -1;
  }
  int nth = -1, seen = 0;
  for (const BuddyRecord& r : head) {
    if (r.IsTracker()) continue;
    if (&r == record) {
      nth = seen;
      break;
    }
    ++seen;
  }
  if (nth < 0) return -1;
  int placeholder = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (!IsPlaceholder(order[i])) continue;
    if (placeholder++ == nth) return static_cast<int>(i);
  }
  return -1;
}

BuddyRecord& CBuddyList::AddNicknameBuddy(BuddyRecord record) {
  record.trackerUserId = 0;
  record.RefreshMatchCache();
  head.push_back(std::move(record));
  ++g_buddyNicknameGeneration;
  order.push_back(0);
  RenumberPlaceholders();
  return head.back();
}

bool CBuddyList::DeleteBuddy(const BuddyRecord* record) {
  auto it = IteratorOf(record);
  if (it == head.end()) return false;
  const int index = OrderIndexOf(record);
  if (index >= 0) order.erase(order.begin() + index);
  head.erase(it);
  ++g_buddyNicknameGeneration;
  RenumberPlaceholders();
  return true;
}

void CBuddyList::SetGroup(BuddyRecord& record, int group) {
  if (group >= 0 && group < kBuddyGroups) record.group = group;
}

void CBuddyList::MoveBuddyAfter(const BuddyRecord* dragged, const BuddyRecord* target) {
  if (!dragged || !target || dragged == target) return;
  auto from = IteratorOf(dragged);
  auto to = IteratorOf(target);
  if (from == head.end() || to == head.end()) return;
  // The order entries move first: a nickname buddy's entry is found by its
  // place among the nickname buddies, which the relink would change.
  const int fromIndex = OrderIndexOf(dragged);
  uint32_t entry = dragged->IsTracker() ? static_cast<uint32_t>(dragged->trackerUserId) : 0;
  if (fromIndex >= 0) {
    entry = order[fromIndex];
    order.erase(order.begin() + fromIndex);
  }
  // Find the target's entry in the order without the dragged one.
  int targetIndex = -1;
  if (target->IsTracker()) {
    for (size_t i = 0; i < order.size(); ++i)
      if (AsSigned(order[i]) == target->trackerUserId) targetIndex = static_cast<int>(i);
  } else {
    int nth = 0;
    for (const BuddyRecord& r : head) {
      if (&r == target) break;
      if (!r.IsTracker() && &r != dragged) ++nth;
    }
    int placeholder = 0;
    for (size_t i = 0; i < order.size() && targetIndex < 0; ++i)
      if (IsPlaceholder(order[i]) && placeholder++ == nth) targetIndex = static_cast<int>(i);
  }
  if (targetIndex >= 0)
    order.insert(order.begin() + targetIndex + 1, entry);
  else
    order.push_back(entry);
  RenumberPlaceholders();
  head.splice(std::next(to), head, from);
}

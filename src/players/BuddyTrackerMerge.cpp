// The tracker's buddy-list reply: network bytes, read with a bound at every step.
#include "core/ByteReader.h"
#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "players/BuddyList.h"

namespace {

constexpr size_t kRecordsOffset = 24;

struct TrackerEntry {
  uint32_t id = 0;
  uint8_t online = 0;
  uint32_t ip = 0;
  uint32_t port = 0;
  std::string serverName, unused, password, nickname;
};

bool ReadEntry(ByteReader& in, TrackerEntry& e) {
  uint8_t spare = 0;
  return in.U32(e.id) && in.U8(e.online) && in.U32(e.ip) && in.U32(e.port) && in.U8(spare) &&
         in.CString(e.serverName) && in.CString(e.unused) && in.CString(e.password) && in.CString(e.nickname);
}

void ClearTrackerMark(CServerTable* servers, uint32_t ip, int32_t port) {
  if (!servers || !ip || !port) return;
  if (ServerRecord* rec = servers->Find(ip, port)) rec->flags &= ~(ServerFlag::kTracker | 0x1u);
}

}  // namespace

BuddyRecord* CBuddyList::FindTrackerBuddy(int32_t userId) {
  if (userId == 0) return nullptr;
  for (BuddyRecord& r : head)
    if (r.trackerUserId == userId) return &r;
  return nullptr;
}

void CBuddyList::PlaceNewTrackerBuddy(BuddyRecord record) {
  const int32_t id = record.trackerUserId;
  bool paired = false;
  for (size_t i = 0; i + 1 < groupPairs.size(); i += 2) {
    if (static_cast<int32_t>(groupPairs[i]) != id) continue;
    record.group = static_cast<int>(groupPairs[i + 1] & 7);
    paired = true;
    break;
  }
  if (!paired) {
    groupPairs.push_back(static_cast<uint32_t>(id));
    groupPairs.push_back(0);
  }
  int position = -1;
  for (size_t i = 0; i < order.size(); ++i)
    if (static_cast<int32_t>(order[i]) == id) {
      position = static_cast<int>(i);
      break;
    }
  if (position < 0) {
    order.push_back(static_cast<uint32_t>(id));
    head.push_back(std::move(record));
    return;
  }
  if (position == 0 || head.empty()) {
    head.push_front(std::move(record));
    return;
  }
  for (int k = position - 1; k >= 0; --k) {
    const int32_t wanted = static_cast<int32_t>(order[k]);
    int32_t placeholder = 0;
    for (auto it = head.begin(); it != head.end(); ++it) {
      const bool denotes = it->IsTracker() ? it->trackerUserId == wanted : --placeholder == wanted;
      if (denotes && (wanted >= 1 || !it->IsTracker())) {
        head.insert(std::next(it), std::move(record));
        return;
      }
    }
  }
  head.push_front(std::move(record));
}

int CBuddyList::MergeTrackerBuddyList(std::string_view reply, bool firstPart, CServerTable* servers,
                                      int* recordsRead) {
  if (recordsRead) *recordsRead = 0;
  if (firstPart)
    for (BuddyRecord& r : head) r.trackerConfirmed = false;
  if (reply.size() <= kRecordsOffset) return 0;
  ByteReader in(reply, kRecordsOffset);
  int taken = 0;
  TrackerEntry e;
  while (!in.AtEnd() && ReadEntry(in, e)) {
    if (recordsRead) ++*recordsRead;
    const int32_t id = static_cast<int32_t>(e.id);
    if (id < 1) continue;  // 0 is skipped; values below 1 would read as order placeholders
    BuddyRecord* r = FindTrackerBuddy(id);
    if (!r) {
      BuddyRecord fresh;
      fresh.trackerUserId = id;
      PlaceNewTrackerBuddy(std::move(fresh));
      r = FindTrackerBuddy(id);
      if (!r) continue;
    }
    const int32_t port = static_cast<int32_t>(e.port);
    r->trackerConfirmed = true;
    r->hitCount = e.online ? 1 : 0;
    if (e.ip && port && servers) {
      if (ServerRecord* rec = servers->Find(e.ip, port)) {
        if (e.online)
          rec->flags |= ServerFlag::kTracker;
        else
          rec->flags &= ~(ServerFlag::kTracker | 0x1u);
      }
    }
    r->nicknames[0] = e.nickname;
    r->nicknames[1] = e.password;
    r->hitAddresses[0] = e.ip;
    r->hitPorts[0] = port;
    r->hitPorts[1] = static_cast<int8_t>(e.online);
    r->hitServerNames[0] = e.serverName;
    ++taken;
  }
  return taken;
}

void CBuddyList::DropUnconfirmedTrackerBuddies(CServerTable* servers,
                                               const std::function<void(const BuddyRecord&)>& onRemove) {
  for (auto it = head.begin(); it != head.end();) {
    if (!it->IsTracker() || it->trackerConfirmed) {
      ++it;
      continue;
    }
    if (it->hitCount > 0) ClearTrackerMark(servers, it->hitAddresses[0], it->hitPorts[0]);
    if (onRemove) onRemove(*it);
    it = head.erase(it);
    ++g_buddyNicknameGeneration;
  }
}

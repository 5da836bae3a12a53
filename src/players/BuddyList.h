#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "core/QuerySocket.h"
#include "players/BuddyRecord.h"

class CServerTable;
class CSettingsRecord;

// The list order is the buddy window's display order; nodes never move in
// memory, so the window's tree items can point at their records.
using BuddyListHead = std::list<BuddyRecord>;
// One entry per buddy: a tracker user id, or a placeholder below 1 for the
// n-th nickname buddy (-1, -2, ... in list order).
using BuddyDisplayOrder = std::vector<uint32_t>;
// (tracker user id, group) pairs, flat, as the settings file keeps them.
using BuddyTrackerGroupPairs = std::vector<uint32_t>;

// The stored text of one nickname buddy: flags, then six separator-led nicknames.
std::string SerializeBuddy(const BuddyRecord* record);
// One stored value: its flags, then up to six nicknames; missing ones stay empty.
BuddyRecord ParseBuddyValue(std::string_view value);

// Packs a dotted IPv4 text (first octet in the low byte); 0 when malformed.
uint32_t BuddyAddressFromText(std::string_view text);

// The program-wide buddy list: the nodes, the stored display order and the
// tracker buddies' groups. User-interface thread only.
class CBuddyList : public QueryBuddyHooks {
 public:
  BuddyListHead head;
  BuddyDisplayOrder order;
  BuddyTrackerGroupPairs groupPairs;

  // Replaces the list with the stored values' nickname buddies and repairs the
  // order; no values leave list and order untouched. False then.
  bool ParseBuddyList(const std::vector<std::string>& values);
  // Stored values of the nickname buddies, in list order; updates the groups
  // of the tracker buddies' existing pairs on the way.
  std::vector<std::string> CollectForSave();
  void FreeBuddyList() {
    head.clear();
    ++g_buddyNicknameGeneration;
  }

  // Query-socket hooks around every players answer.
  void MarkBuddyHitsStale(const std::string& address, int32_t port) override;
  bool MatchPlayerToBuddies(const std::string& name, const std::string& address, int32_t port,
                            const std::string& hostName) override;
  void RemoveStaleBuddyHits(const std::string& address, int32_t port) override;
  void MarkBuddyHitsStale(uint32_t ip, int32_t port);
  int MatchPlayerToBuddies(std::string_view name, uint32_t ip, int32_t port, const std::string& serverName);
  void RemoveStaleBuddyHits(uint32_t ip, int32_t port);
  int IsNicknameBuddyName(std::string_view name) const;

  // Editing from the buddy window. Nicknames are checked by the caller with
  // CheckBuddyNickname before they get here.
  BuddyRecord& AddNicknameBuddy(BuddyRecord record);
  // Removes the buddy and its order entry. False when it is not in the list.
  bool DeleteBuddy(const BuddyRecord* record);
  static void SetGroup(BuddyRecord& record, int group);
  void MoveBuddyAfter(const BuddyRecord* dragged, const BuddyRecord* target);

  // Tracker buddies.
  BuddyRecord* FindTrackerBuddy(int32_t userId);
  // One part of the tracker's buddy-list reply (records from offset 24).
  // Returns the number of records taken; `recordsRead` (optional) gets the
  // number of whole records read, id-0 records included.
  int MergeTrackerBuddyList(std::string_view reply, bool firstPart, CServerTable* servers,
                            int* recordsRead = nullptr);
  // Removes every tracker buddy the last reply did not confirm; `onRemove`
  // runs before each record goes (the window drops its tree item).
  void DropUnconfirmedTrackerBuddies(CServerTable* servers,
                                     const std::function<void(const BuddyRecord&)>& onRemove = {});

  BuddyRecord* Find(const BuddyRecord* record);
  // Index of the buddy's entry in `order`, or -1.
  int OrderIndexOf(const BuddyRecord* record) const;
  void RenumberPlaceholders();

 private:
  // Every non-empty nickname of the nickname buddies, packed for the matcher.
  struct MatchEntry {
    BuddyRecord* record;
    int slot;
  };
  const std::vector<MatchEntry>& MatchIndex() const;
  mutable std::vector<MatchEntry> m_index;
  mutable uint64_t m_indexGeneration = ~uint64_t(0);
  mutable size_t m_indexNodes = 0;
  mutable const BuddyRecord* m_indexFront = nullptr;

  void PlaceNewTrackerBuddy(BuddyRecord record);
  BuddyListHead::iterator IteratorOf(const BuddyRecord* record);
};

// Matches a hit against a buddy's found-on list.
int AddBuddyHit(BuddyRecord& record, uint32_t ip, int32_t port, const std::string& serverName);
void RemoveBuddyHit(BuddyRecord& record, uint32_t ip, int32_t port);

// The program-wide list (created and destroyed in main()); null before and after.
extern CBuddyList* g_buddyList;

// Owns the program-wide list for main()'s lifetime.
struct ProgramBuddyList {
  CBuddyList list;
  ProgramBuddyList() { g_buddyList = &list; }
  ~ProgramBuddyList() { g_buddyList = nullptr; }
  ProgramBuddyList(const ProgramBuddyList&) = delete;
  ProgramBuddyList& operator=(const ProgramBuddyList&) = delete;
};

// Points the settings record's buddy arrays at the list and lets its Save
// write the list's nickname buddies. Call before CSettingsRecord::Load.
void AttachBuddyList(CSettingsRecord& settings, CBuddyList& list);
// After Load: builds the list from the loaded values.
void LoadBuddyListFromSettings(CSettingsRecord& settings, CBuddyList& list);

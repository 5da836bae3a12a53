// The tracker's buddy-list reply: merged twice into one list (a first part,
// then a follow-up) and the unconfirmed buddies dropped, as the tracker's
// reply handler does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ServerTable.h"
#include "players/BuddyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view d(reinterpret_cast<const char*>(data), size);
  CServerTable servers;
  servers.FindOrAdd("127.0.0.1", 27015, 0x0100007F);
  CBuddyList list;
  list.order = {uint32_t(-1), 5, 6};
  list.groupPairs = {5, 2};
  list.ParseBuddyList({"0\"\\\"Nick"});
  list.MergeTrackerBuddyList(d, true, &servers);
  list.MergeTrackerBuddyList(d.substr(d.size() / 2), false, &servers);
  list.DropUnconfirmedTrackerBuddies(&servers);
  return 0;
}

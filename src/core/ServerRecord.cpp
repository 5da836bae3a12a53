#include "core/ServerRecord.h"

#include <new>
#include <ostream>

const std::string& SparseText::Empty() {
  static const std::string empty;
  return empty;
}

std::ostream& operator<<(std::ostream& out, const SparseText& text) { return out << text.str(); }

ServerRecord* CreateServerRecord(const std::string& addressText, int32_t port, uint32_t ip) {
  ServerRecord* r = new (std::nothrow) ServerRecord;
  if (!r) return nullptr;
  r->addressText = addressText;
  r->port = port;
  r->ip = ip;
  return r;
}

void DestroyServerRecord(ServerRecord* record) { delete record; }

void UpdateFullFlag(ServerRecord& r) {
  bool full;
  if (r.slotOverride > 0)
    full = r.slotOverride <= r.players;
  else if (r.publicSlotsFree >= 0)
    full = r.publicSlotsFree == 0;
  else
    full = r.maxPlayers <= r.players;
  if (full)
    r.flags |= ServerFlag::kFull;
  else
    r.flags &= ~ServerFlag::kFull;
}

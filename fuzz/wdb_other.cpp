// The other tool's player database comes from other people's disks: any bytes
// must import without reading past them or allocating from their counts, and
// never add an entry the database could not find again (key 0). Each entry's
// flags follow its record's group and banned bytes, as the target reads them
// on its own: a group byte above our 31 groups sets no other bit (neither
// banned nor IP), and only the banned byte of version 3 bans.
// The file is imported twice. First with "replace older" into a database
// that holds one entry of the same time: each key keeps its first record and
// the entry already there stays. Then a second later with "replace": each
// key takes the values of its last record (names, comment, flags, times), the
// entry already there among them when the file names its key.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDEntry.h"
#include "FuzzCheck.h"
#include "FuzzScratch.h"

namespace {

// The file as its format describes it: version, count, then per record a key,
// a name count, the names and the comment as archive strings (a length byte,
// 0xFF then a 16-bit length, 0xFFFF then a 32-bit one), the group byte and in
// version 3 the banned byte.
struct OtherRecord {
  std::vector<std::string> names;
  std::string comment;
  uint8_t group = 0, banned = 0;
};

// The first and the last whole record of a key.
struct KeyRecords {
  OtherRecord first, last;
};

class Walker {
 public:
  explicit Walker(std::string_view bytes) : m_in(bytes) {}
  bool U8(uint8_t& v) {
    if (m_in.size() - m_pos < 1) return false;
    v = static_cast<uint8_t>(m_in[m_pos++]);
    return true;
  }
  bool U16(uint16_t& v) {
    uint8_t lo, hi;
    if (!U8(lo) || !U8(hi)) return false;
    v = static_cast<uint16_t>(lo | (hi << 8));
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t lo, hi;
    if (!U16(lo) || !U16(hi)) return false;
    v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool Text(std::string& text) {
    uint8_t b;
    if (!U8(b)) return false;
    uint32_t n = b;
    if (b == 0xFF) {
      uint16_t w;
      if (!U16(w)) return false;
      n = w;
      if (w == 0xFFFF && !U32(n)) return false;
    }
    if (m_in.size() - m_pos < n) return false;
    text = m_in.substr(m_pos, n);
    m_pos += n;
    return true;
  }

 private:
  std::string_view m_in;
  size_t m_pos = 0;
};

std::map<uint32_t, KeyRecords> RecordsByKey(std::string_view bytes) {
  std::map<uint32_t, KeyRecords> records;
  Walker in(bytes);
  uint32_t version = 0, count = 0;
  if (!in.U32(version) || (version != 2 && version != 3) || !in.U32(count)) return records;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t key;
    uint16_t names;
    if (!in.U32(key) || !in.U16(names)) break;
    OtherRecord r;
    bool ok = true;
    for (uint16_t n = 0; n < names && ok; ++n) ok = in.Text(r.names.emplace_back());
    if (!ok || !in.Text(r.comment) || !in.U8(r.group) || (version == 3 && !in.U8(r.banned))) break;
    const auto [it, added] = records.try_emplace(key, KeyRecords{r, r});
    if (!added) it->second.last = std::move(r);
  }
  return records;
}

// A stored text ends at its first NUL.
std::string Stored(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

// The entry holds the record's values, imported at `when`.
void CheckHolds(const WonIDEntry& e, const OtherRecord& r, uint32_t when) {
  std::string names = ",";
  for (const std::string& name : r.names) {
    const std::string listed = EscapeListName(Stored(name));
    if (!listed.empty()) names += " " + listed + ",";
  }
  Check(e.names == names);
  Check(e.comment == Stored(r.comment));
  Check(e.created == when && e.lastEdit == when);
  const uint32_t group = e.flags & WonIDFlag::kGroupMask;
  Check((e.flags & ~(WonIDFlag::kGroupMask | WonIDFlag::kBanned)) == 0);
  Check(((e.flags & WonIDFlag::kBanned) != 0) == (r.banned != 0));
  Check(r.group <= WonIDFlag::kGroupMask ? (group != 0) == (r.group != 0) : group == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = FuzzScratchFolder() + "/in.db2";
  {
    std::ofstream f(in, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  QuietPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  CWonIDDatabase db({prompt, clock, clipboard});
  const uint32_t first = static_cast<uint32_t>(clock.WallSeconds());
  db.CreateEntry(1, 6, "existing", "");
  // Replace older entries only: the imported ones carry the same time as the
  // existing one, so it must stay as it is.
  if (db.ImportOtherToolDatabase(in, WonIDRules::kReplaceOlder) != 1) std::abort();
  // A header of version and count (8 bytes), then records of at least a key,
  // a name count, an empty comment and the group (8 bytes; 9 in version 3).
  const size_t imported = static_cast<size_t>(db.CountEntries() - 1);
  const size_t smallest = size >= 1 && data[0] == 3 ? 9 : 8;
  if (imported > 0 && 8 + imported * smallest > size) std::abort();
  std::map<uint32_t, KeyRecords> records =
      RecordsByKey(std::string_view(reinterpret_cast<const char*>(data), size));
  records.erase(0);
  const bool listsExisting = records.count(1) > 0;
  int existing = 0;
  db.ForEachEntry([&](WonIDEntry& e) {
    if (e.names.empty() || e.names.front() != ',' || e.names.back() != ',') std::abort();
    if (e.key == 0) std::abort();
    if (e.key == 1 && !e.IsIp()) {
      existing += e.names == ", existing," && e.flags == 6 ? 1 : 100;
      return;
    }
    const auto it = records.find(e.key);
    Check(it != records.end());
    CheckHolds(e, it->second.first, first);
  });
  if (existing != 1) std::abort();
  Check(db.CountEntries() == static_cast<int>(records.size() + (listsExisting ? 0 : 1)));

  // Later, replacing: every key of the file takes its last record.
  clock.Advance(1000);
  const uint32_t second = static_cast<uint32_t>(clock.WallSeconds());
  if (db.ImportOtherToolDatabase(in, WonIDRules::kReplace) != 1) std::abort();
  Check(db.CountEntries() == static_cast<int>(records.size() + (listsExisting ? 0 : 1)));
  db.ForEachEntry([&](WonIDEntry& e) {
    Check(!e.IsIp() && e.key != 0);
    const auto it = records.find(e.key);
    if (it == records.end()) {
      Check(e.key == 1 && e.names == ", existing," && e.flags == 6 && e.lastEdit == first);
      return;
    }
    CheckHolds(e, it->second.last, second);
  });
  return 0;
}

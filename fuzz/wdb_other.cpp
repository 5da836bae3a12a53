// The other tool's player database comes from other people's disks: any bytes
// must import without reading past them or allocating from their counts, and
// never add an entry the database could not find again (key 0). Each entry's
// flags follow its record's group and banned bytes, as the target reads them
// on its own: a group byte above our 31 groups sets no other bit (neither
// banned nor IP), and only the banned byte of version 3 bans.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"
#include "FuzzCheck.h"
#include "FuzzScratch.h"

namespace {

// The file as its format describes it: version, count, then per record a key,
// a name count, the names and the comment as archive strings (a length byte,
// 0xFF then a 16-bit length, 0xFFFF then a 32-bit one), the group byte and in
// version 3 the banned byte. Per key: the group and banned byte of its first
// whole record (later ones carry the same time and replace nothing).
struct OtherRecord {
  uint8_t group = 0, banned = 0;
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
  bool Text() {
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
    m_pos += n;
    return true;
  }

 private:
  std::string_view m_in;
  size_t m_pos = 0;
};

std::map<uint32_t, OtherRecord> RecordsByKey(std::string_view bytes, uint32_t& version) {
  std::map<uint32_t, OtherRecord> records;
  Walker in(bytes);
  uint32_t count = 0;
  if (!in.U32(version) || (version != 2 && version != 3) || !in.U32(count)) return records;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t key;
    uint16_t names;
    if (!in.U32(key) || !in.U16(names)) break;
    bool ok = true;
    for (uint16_t n = 0; n < names && ok; ++n) ok = in.Text();
    OtherRecord r;
    if (!ok || !in.Text() || !in.U8(r.group) || (version == 3 && !in.U8(r.banned))) break;
    records.emplace(key, r);
  }
  return records;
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
  db.CreateEntry(1, 6, "existing", "");
  // Replace older entries only: the imported ones carry the same time as the
  // existing one, so it must stay as it is.
  if (db.ImportOtherToolDatabase(in, WonIDRules::kReplaceOlder) != 1) std::abort();
  // A header of version and count (8 bytes), then records of at least a key,
  // a name count, an empty comment and the group (8 bytes; 9 in version 3).
  const size_t imported = static_cast<size_t>(db.CountEntries() - 1);
  const size_t smallest = size >= 1 && data[0] == 3 ? 9 : 8;
  if (imported > 0 && 8 + imported * smallest > size) std::abort();
  uint32_t version = 0;
  const std::map<uint32_t, OtherRecord> records =
      RecordsByKey(std::string_view(reinterpret_cast<const char*>(data), size), version);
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
    const OtherRecord& r = it->second;
    Check((e.flags & ~(WonIDFlag::kGroupMask | WonIDFlag::kBanned)) == 0 &&
          ((e.flags & WonIDFlag::kBanned) != 0) == (r.banned != 0) &&
          (r.group <= WonIDFlag::kGroupMask || (e.flags & WonIDFlag::kGroupMask) == 0));
  });
  if (existing != 1) std::abort();
  return 0;
}

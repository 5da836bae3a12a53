// The other tool's player database comes from other people's disks: any bytes
// must import without reading past them or allocating from their counts, and
// never add an entry the database could not find again (key 0).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"
#include "FuzzScratch.h"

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
  int existing = 0;
  db.ForEachEntry([&](WonIDEntry& e) {
    if (e.names.empty() || e.names.front() != ',' || e.names.back() != ',') std::abort();
    if (e.key == 0) std::abort();
    if (e.key == 1 && !e.IsIp()) existing += e.names == ", existing," && e.flags == 6 ? 1 : 100;
  });
  if (existing != 1) std::abort();
  return 0;
}

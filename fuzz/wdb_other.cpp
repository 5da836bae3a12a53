// The other tool's player database comes from other people's disks: any bytes
// must import without reading past them or allocating from their counts.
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
  if (db.ImportOtherToolDatabase(in, 9) != 1) std::abort();
  // Every entry came from at least 11 bytes of the file (version 2 records).
  if (static_cast<size_t>(db.CountEntries() - 1) * 11 > size) std::abort();
  db.ForEachEntry([](WonIDEntry& e) {
    if (e.names.empty() || e.names.front() != ',' || e.names.back() != ',') std::abort();
  });
  return 0;
}

// The game server's banned.cfg ("banid <time> <WonID>", "addip <time>
// <address>") as the player database imports it. The first byte picks the
// import's options (bits 0-1 the kinds, 2 keep existing, 4 banned, 5-7 the
// group); the rest is the file.
//
// Checks: no more players processed than the file has lines for them; every
// new entry has a key the kinds allow (never 0, an address that reads back as
// itself), the chosen flags and no name; entries already there keep their
// kind, names and comment, and the key-0 entry is never found; the counters
// add up to the entries added.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "FuzzPlayerChecks.h"
#include "FuzzScratch.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t options = data[0];
  const int kinds = (options & 3) == 1 ? WonIDKinds::kWonIDs : (options & 3) == 2 ? WonIDKinds::kIps : WonIDKinds::kBoth;
  const int keepExisting = (options >> 2) & 1;
  const int groupFlags = ((options >> 5) & 7) | ((options & 0x10) ? 0x80 : 0);
  const std::string path = FuzzScratchFolder() + "/banned.cfg";
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }

  QuietPrompt prompt;
  FakeClock clock;
  MemoryClipboard clipboard;
  CWonIDDatabase db({prompt, clock, clipboard});
  uint32_t ip = 0;
  if (!ParseIpKey("127.0.0.2", &ip)) std::abort();
  db.CreateSightedEntry(12345, 1, "old")->comment = "keep";
  db.CreateSightedEntry(ip, WonIDFlag::kIp | 3, "host")->comment = "keep";
  WonIDEntry* zero = db.CreateSightedEntry(0, 2, "nobody");
  std::map<const WonIDEntry*, WonIDEntry> old;
  db.ForEachEntry([&](WonIDEntry& e) { old[&e] = e; });
  const int countBefore = db.CountEntries();

  if (db.ImportBannedCfg(path, kinds, groupFlags, keepExisting) != 1) std::abort();

  // The shortest line that counts is `banid ""1` and its line feed.
  const int processed = db.Processed();
  if (static_cast<size_t>(processed) * 10 > size) std::abort();
  if (db.Added() + db.Updated() + db.Ignored() != processed) std::abort();
  if (db.CountEntries() != countBefore + db.Added()) std::abort();
  if (zero->flags != 2 || zero->lastEdit != old[zero].lastEdit) std::abort();
  db.ForEachEntry([&](WonIDEntry& e) {
    if (auto was = old.find(&e); was != old.end()) {
      if (e.names != was->second.names || e.comment != was->second.comment || e.IsIp() != was->second.IsIp())
        std::abort();
      return;
    }
    if (!FuzzKeyIsValid(e) || e.names != "," || !e.comment.empty()) std::abort();
    if (!(kinds & (e.IsIp() ? WonIDKinds::kIps : WonIDKinds::kWonIDs))) std::abort();
    if (e.flags != (static_cast<uint32_t>(groupFlags) | (e.IsIp() ? WonIDFlag::kIp : 0))) std::abort();
  });
  return 0;
}

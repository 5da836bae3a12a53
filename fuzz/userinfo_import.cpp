// The admin plug-in's user-info file (lines of a key, a comma and a name) as
// the player database imports it. The first byte picks the import's options
// (bits 0-1 the kinds, 2-3 the rules, 4 banned, 5-7 the group); the rest is
// the file.
//
// Checks: no more players processed than the file has lines for them; every
// new entry has a key the kinds allow (never 0, an address that reads back as
// itself) and the chosen flags; each processed line adds at most one name,
// so a comma cannot split a name; entries already there keep their kind and comment, and the key-0
// entry is never found; the counters add up to the entries added.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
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
  const int rules = (options >> 2) & 3;
  const int groupFlags = ((options >> 5) & 7) | ((options & 0x10) ? 0x80 : 0);
  const std::string path = FuzzScratchFolder() + "/userinfo.ini";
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
  zero->comment = "keep";
  std::set<const WonIDEntry*> old;
  size_t namesBefore = 0;
  db.ForEachEntry([&](WonIDEntry& e) {
    old.insert(&e);
    namesBefore += FuzzNamesInList(e.names);
  });
  const int countBefore = db.CountEntries();

  if (db.ImportUserInfoIni(path, kinds, groupFlags, rules) != 1) std::abort();

  // The shortest line that counts is "1," and its line feed.
  const int processed = db.Processed();
  if (static_cast<size_t>(processed) * 3 > size) std::abort();
  if (db.Added() + db.Updated() + db.Ignored() != processed) std::abort();
  if (db.CountEntries() != countBefore + db.Added()) std::abort();
  if (zero->names != ", nobody," || zero->flags != 2) std::abort();
  size_t namesAfter = 0;
  db.ForEachEntry([&](WonIDEntry& e) {
    namesAfter += FuzzNamesInList(e.names);
    if (old.count(&e)) {
      if (e.comment != "keep" || e.IsIp() != (e.key == ip)) std::abort();
      return;
    }
    if (!FuzzKeyIsValid(e) || !e.comment.empty()) std::abort();
    if (!(kinds & (e.IsIp() ? WonIDKinds::kIps : WonIDKinds::kWonIDs))) std::abort();
    if (e.flags != (static_cast<uint32_t>(groupFlags) | (e.IsIp() ? WonIDFlag::kIp : 0))) std::abort();
    if (e.names.front() != ',' || e.names.back() != ',') std::abort();
  });
  if (namesAfter > namesBefore + static_cast<size_t>(processed)) std::abort();
  return 0;
}

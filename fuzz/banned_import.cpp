// The game server's banned.cfg ("banid <time> <WonID>", "addip <time>
// <address>") as the player database imports it. The first byte picks the
// import's options (FuzzImportScene; bit 2 keeps existing entries); the rest
// is the file.
//
// Checks: no more players processed than the file has lines for them; every
// new entry has a key the kinds allow (never 0, an address that reads back as
// itself), the chosen flags and no name; entries already there keep their
// kind, names and comment, and the key-0 entry is never found; the counters
// add up to the entries added.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "FuzzPlayerDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzImportScene s("banned.cfg", data, size);
  std::map<const WonIDEntry*, WonIDEntry> old;
  s.db.ForEachEntry([&](WonIDEntry& e) { old[&e] = e; });
  const int countBefore = s.db.CountEntries();

  if (s.db.ImportBannedCfg(s.path, s.kinds, s.groupFlags, s.rules & 1) != 1) std::abort();

  // The shortest line that counts is `banid ""1` and its line feed.
  const int processed = s.db.Processed();
  if (static_cast<size_t>(processed) * 10 > size) std::abort();
  if (s.db.Added() + s.db.Updated() + s.db.Ignored() != processed) std::abort();
  if (s.db.CountEntries() != countBefore + s.db.Added()) std::abort();
  if (s.zero->flags != 2 || s.zero->lastEdit != old[s.zero].lastEdit) std::abort();
  s.db.ForEachEntry([&](WonIDEntry& e) {
    if (auto was = old.find(&e); was != old.end()) {
      if (e.names != was->second.names || e.comment != was->second.comment || e.IsIp() != was->second.IsIp())
        std::abort();
      return;
    }
    if (!FuzzKeyIsValid(e) || e.names != "," || !e.comment.empty()) std::abort();
    if (!(s.kinds & (e.IsIp() ? WonIDKinds::kIps : WonIDKinds::kWonIDs))) std::abort();
    if (e.flags != s.NewFlags(e.IsIp())) std::abort();
  });
  return 0;
}

// The admin plug-in's user-info file (lines of a key, a comma and a name) as
// the player database imports it. The first byte picks the import's options
// (FuzzImportScene); the rest is the file.
//
// Checks: no more players processed than the file has lines for them; every
// new entry has a key the kinds allow (never 0, an address that reads back as
// itself) and the chosen flags; each processed line adds at most one name,
// so a comma cannot split a name; entries already there keep their kind and
// comment, and the key-0 entry is never found; the counters add up to the
// entries added.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "FuzzPlayerDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzImportScene s("userinfo.ini", data, size);
  std::set<const WonIDEntry*> old;
  size_t namesBefore = 0;
  s.db.ForEachEntry([&](WonIDEntry& e) {
    old.insert(&e);
    namesBefore += FuzzNamesInList(e.names);
  });
  const int countBefore = s.db.CountEntries();

  if (s.db.ImportUserInfoIni(s.path, s.kinds, s.groupFlags, s.rules) != 1) std::abort();

  // The shortest line that counts is "1," and its line feed.
  const int processed = s.db.Processed();
  if (static_cast<size_t>(processed) * 3 > size) std::abort();
  if (s.db.Added() + s.db.Updated() + s.db.Ignored() != processed) std::abort();
  if (s.db.CountEntries() != countBefore + s.db.Added()) std::abort();
  if (s.zero->names != ", nobody," || s.zero->flags != 2) std::abort();
  size_t namesAfter = 0;
  s.db.ForEachEntry([&](WonIDEntry& e) {
    namesAfter += FuzzNamesInList(e.names);
    if (old.count(&e)) {
      if (e.comment != "keep" || e.IsIp() != (e.key == s.ip)) std::abort();
      return;
    }
    if (!FuzzKeyIsValid(e) || !e.comment.empty()) std::abort();
    if (!(s.kinds & (e.IsIp() ? WonIDKinds::kIps : WonIDKinds::kWonIDs))) std::abort();
    if (e.flags != s.NewFlags(e.IsIp())) std::abort();
    if (e.names.front() != ',' || e.names.back() != ',') std::abort();
  });
  if (namesAfter > namesBefore + static_cast<size_t>(processed)) std::abort();
  return 0;
}

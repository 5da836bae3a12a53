#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/Probe.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"

// orv-probe wdb dump FILE: every group and entry of a player database file as
//   JSON lines, then a result line (on failure with the reason and the offset
//   where reading stopped; the entries before it are listed).
// orv-probe wdb convert IN OUT: one load of IN, one save to OUT.
// orv-probe wdb import wdb IN OUT [--rules N]: IN imported into the database
//   OUT (created when missing) under the rule flags (default 1, replace older
//   entries only); prints the counters. Questions get the cautious answer.
namespace {

struct Tools {
  QuietPrompt prompt;
  MemoryClipboard clipboard;
  CWonIDDatabase::Services Services() { return {prompt, SystemClock::Instance(), clipboard}; }
};

JsonLine LoadFailure(const CWonIDDatabase& db, const std::string& path) {
  JsonLine j;
  j.Str("file", path).Bool("ok", false).Str("error", db.LastError()).Int("offset",
                                                                           static_cast<int64_t>(db.LastLoadErrorOffset()));
  return j;
}

int Dump(const ProbeArgs& args) {
  if (args.size() != 1) {
    JsonLine().Str("error", "usage: wdb dump FILE").Print();
    return 2;
  }
  Tools t;
  CWonIDDatabase db(t.Services());
  const bool ok = db.Load(args[0], true, WonIDRules::kPlainLoad) != 0;
  const bool readPastHeader = ok || db.LastLoadStatus() == WonIDLoadStatus::Damaged;
  if (readPastHeader) {
    for (int i = 0; i < kWonIDGroupCount; ++i) {
      const WonIDGroup& g = db.Groups()[i];
      JsonLine()
          .Int("group", i)
          .Str("name", g.name)
          .Int("icon", g.icon)
          .Int("nameColor", g.nameColor)
          .Int("commentColor", g.commentColor)
          .Print();
    }
    db.ForEachEntry([](WonIDEntry& e) {
      JsonLine()
          .Int("key", e.key)
          .Bool("ip", e.IsIp())
          .Str("keyText", FormatWonIDKey(e.key, e.IsIp()))
          .Int("flags", e.flags)
          .Int("group", e.Group())
          .Bool("banned", e.IsBanned())
          .Int("lastEdit", e.lastEdit)
          .Int("created", e.created)
          .Str("names", e.names)
          .Str("comment", e.comment)
          .Print();
    });
  }
  if (!ok) {
    LoadFailure(db, args[0]).Int("entries", db.CountEntries()).Print();
    return 1;
  }
  JsonLine().Str("file", args[0]).Bool("ok", true).Int("entries", db.CountEntries()).Print();
  return 0;
}

int Convert(const ProbeArgs& args) {
  if (args.size() != 2) {
    JsonLine().Str("error", "usage: wdb convert IN OUT").Print();
    return 2;
  }
  Tools t;
  CWonIDDatabase db(t.Services());
  if (!db.Load(args[0], true, WonIDRules::kPlainLoad)) {
    LoadFailure(db, args[0]).Print();
    return 1;
  }
  if (!db.Save(args[1])) {
    JsonLine().Str("file", args[1]).Bool("ok", false).Str("error", db.LastError()).Print();
    return 1;
  }
  JsonLine().Str("in", args[0]).Str("out", args[1]).Bool("ok", true).Int("entries", db.CountEntries()).Print();
  return 0;
}

int Import(ProbeArgs args) {
  std::string rulesText = "1";
  TakeOption(args, "--rules", rulesText);
  if (args.size() != 3 || args[0] != "wdb") {
    JsonLine().Str("error", "usage: wdb import wdb IN OUT [--rules N]").Print();
    return 2;
  }
  const int rules = std::atoi(rulesText.c_str());
  if (rules <= 0 || rules > 15) {
    JsonLine().Str("error", "--rules takes 1 to 15 (1 older only, 2 keep, 4 replace, 8 ask)").Print();
    return 2;
  }
  const std::string& in = args[1];
  const std::string& out = args[2];
  Tools t;
  CWonIDDatabase db(t.Services());
  struct stat st {};
  if (::stat(out.c_str(), &st) == 0 || errno != ENOENT) {
    // The target is never replaced unless it was read whole.
    if (!db.Load(out, true, WonIDRules::kPlainLoad)) {
      LoadFailure(db, out).Print();
      return 1;
    }
  }
  if (!db.Load(in, false, rules)) {
    LoadFailure(db, in).Int("processed", db.Processed()).Print();
    return 1;
  }
  JsonLine counters;
  counters.Str("in", in).Str("out", out).Int("rules", rules).Int("processed", db.Processed()).Int("added", db.Added())
      .Int("updated", db.Updated()).Int("ignored", db.Ignored());
  if (!db.Save(out)) {
    counters.Bool("ok", false).Str("error", db.LastError()).Print();
    return 1;
  }
  counters.Bool("ok", true).Int("entries", db.CountEntries()).Print();
  return 0;
}

int Run(const ProbeArgs& args) {
  if (args.empty()) {
    JsonLine().Str("error", "usage: wdb dump|convert|import ...").Print();
    return 2;
  }
  const ProbeArgs rest(args.begin() + 1, args.end());
  if (args[0] == "dump") return Dump(rest);
  if (args[0] == "convert") return Convert(rest);
  if (args[0] == "import") return Import(rest);
  JsonLine().Str("error", "unknown wdb command " + args[0]).Print();
  return 2;
}

}  // namespace

static ProbeCommand reg("wdb",
                        "wdb dump FILE | convert IN OUT | import wdb IN OUT [--rules N]   player database files",
                        Run);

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
// orv-probe wdb import wdb|db1|db2|userinfo|banned IN OUT [--rules R]
//   [--kind wonids|ips|both] [--group G]: IN imported into the database OUT
//   (created when missing); prints the counters. --rules: the merge rules for
//   wdb (default 1) and db1/db2 (default 4), the import rules for userinfo,
//   "keep existing" for banned. Questions get the cautious answer.
// orv-probe wdb export banned|csv IN OUT [--options N] [--groups MASK]: the
//   database IN written as banned.cfg or text lines.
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

// Numbers in decimal or 0x hex; kinds also by name.
bool ParseNumber(const std::string& text, long long* out) {
  char* end = nullptr;
  *out = std::strtoll(text.c_str(), &end, 0);
  return !text.empty() && end && *end == '\0';
}

int ParseKinds(const std::string& text) {
  if (text == "wonids") return WonIDKinds::kWonIDs;
  if (text == "ips") return WonIDKinds::kIps;
  if (text == "both") return WonIDKinds::kBoth;
  long long v = 0;
  return ParseNumber(text, &v) && (v & WonIDKinds::kBoth) ? static_cast<int>(v & WonIDKinds::kBoth) : -1;
}

// Loads OUT when it exists (never replaced unless read whole).
bool LoadTarget(CWonIDDatabase& db, const std::string& out) {
  struct stat st {};
  if (::stat(out.c_str(), &st) != 0 && errno == ENOENT) return true;
  if (db.Load(out, true, WonIDRules::kPlainLoad)) return true;
  LoadFailure(db, out).Print();
  return false;
}

int Import(ProbeArgs args) {
  std::string rulesText, kindText = "both", groupText;
  TakeOption(args, "--rules", rulesText);
  TakeOption(args, "--kind", kindText);
  TakeOption(args, "--group", groupText);
  static const char* kUsage =
      "usage: wdb import wdb|db1|db2|userinfo|banned IN OUT [--rules R] [--kind wonids|ips|both] [--group G]";
  if (args.size() != 3) {
    JsonLine().Str("error", kUsage).Print();
    return 2;
  }
  const std::string& format = args[0];
  const bool wdbFile = format == "wdb", other = format == "db1" || format == "db2";
  const bool userInfo = format == "userinfo", banned = format == "banned";
  if (!wdbFile && !other && !userInfo && !banned) {
    JsonLine().Str("error", kUsage).Print();
    return 2;
  }
  // Defaults as the dialogs start: older only for our files, replace for the
  // other tool's, banned into group 3 for banned.cfg.
  long long rules = wdbFile ? 1 : other ? 4 : 0, group = banned ? 0x83 : 0;
  if ((!rulesText.empty() && !ParseNumber(rulesText, &rules)) || (!groupText.empty() && !ParseNumber(groupText, &group))) {
    JsonLine().Str("error", "--rules and --group take numbers").Print();
    return 2;
  }
  if ((wdbFile || other) && (rules <= 0 || rules > 15)) {
    JsonLine().Str("error", "--rules takes 1 to 15 (1 older only, 2 keep, 4 replace, 8 ask)").Print();
    return 2;
  }
  const int kinds = ParseKinds(kindText);
  if (kinds < 0 || group < 0 || (group & 0x1F) >= kWonIDGroupCount || group > 0x9F) {
    JsonLine().Str("error", "--kind takes wonids, ips or both; --group a group 0-31, + 0x80 for banned").Print();
    return 2;
  }
  const std::string& in = args[1];
  const std::string& out = args[2];
  Tools t;
  CWonIDDatabase db(t.Services());
  if (!LoadTarget(db, out)) return 1;
  int ok;
  if (wdbFile) {
    ok = db.Load(in, false, static_cast<int>(rules));
  } else if (other) {
    ok = db.ImportOtherToolDatabase(in, static_cast<int>(rules));
  } else if (userInfo) {
    ok = db.ImportUserInfoIni(in, kinds, static_cast<int>(group), static_cast<int>(rules));
  } else {
    ok = db.ImportBannedCfg(in, kinds, static_cast<int>(group), rules != 0);
  }
  if (!ok) {
    LoadFailure(db, in).Int("processed", db.Processed()).Print();
    return 1;
  }
  JsonLine counters;
  counters.Str("in", in).Str("out", out).Str("format", format).Int("rules", rules).Int("processed", db.Processed())
      .Int("added", db.Added()).Int("updated", db.Updated()).Int("ignored", db.Ignored());
  if (!db.Save(out)) {
    counters.Bool("ok", false).Str("error", db.LastError()).Print();
    return 1;
  }
  counters.Bool("ok", true).Int("entries", db.CountEntries()).Print();
  return 0;
}

int Export(ProbeArgs args) {
  std::string optionsText, groupsText = "0xFFFFFFFF";
  TakeOption(args, "--options", optionsText);
  TakeOption(args, "--groups", groupsText);
  if (args.size() != 3 || (args[0] != "banned" && args[0] != "csv")) {
    JsonLine().Str("error", "usage: wdb export banned|csv IN OUT [--options N] [--groups MASK]").Print();
    return 2;
  }
  const bool banned = args[0] == "banned";
  long long options = banned ? (WonIDKinds::kBoth | WonIDExportOption::kBannedOnly) : WonIDKinds::kBoth, mask = 0;
  if ((!optionsText.empty() && !ParseNumber(optionsText, &options)) || !ParseNumber(groupsText, &mask)) {
    JsonLine().Str("error", "--options and --groups take numbers").Print();
    return 2;
  }
  Tools t;
  CWonIDDatabase db(t.Services());
  if (!db.Load(args[1], true, WonIDRules::kPlainLoad)) {
    LoadFailure(db, args[1]).Print();
    return 1;
  }
  const uint32_t groups = static_cast<uint32_t>(mask);
  const int ok = banned ? db.ExportBannedCfg(args[2], static_cast<int>(options), groups)
                        : db.ExportTextFile(args[2], static_cast<int>(options), groups);
  JsonLine r;
  r.Str("in", args[1]).Str("out", args[2]).Str("format", args[0]).Int("options", options).Int("groups", groups);
  if (!ok) {
    r.Bool("ok", false).Str("error", db.LastError()).Print();
    return 1;
  }
  r.Bool("ok", true).Print();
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
  if (args[0] == "export") return Export(rest);
  JsonLine().Str("error", "unknown wdb command " + args[0]).Print();
  return 2;
}

}  // namespace

static ProbeCommand reg("wdb",
                        "wdb dump FILE | convert IN OUT | import wdb|db1|db2|userinfo|banned IN OUT [--rules R] [--kind K] "
                        "[--group G] | export banned|csv IN OUT [--options N] [--groups MASK]   player database files",
                        Run);

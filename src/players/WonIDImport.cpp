// Imports of other programs' player files: the other tool's binary database,
// an admin plug-in's user-info file and the game server's banned.cfg.
#include <memory>

#include "base/TextLineReader.h"
#include "core/ByteReader.h"
#include "platform/AtomicFile.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDFile.h"
#include "players/WonIDKeyText.h"

namespace {

// The other tool's groups in ours; other values up to 31 are taken as they
// are. A larger byte names no group of ours and would spill into the banned
// and IP bits of the flags: it becomes "None".
uint32_t MapOtherToolGroup(uint8_t group) {
  static constexpr uint8_t kMap[] = {0, 1, 3, 6, 7, 8};
  if (group < sizeof kMap) return kMap[group];
  return group <= WonIDFlag::kGroupMask ? group : 0;
}

// The key of a line as the kinds allow it: IP first (with both kinds), then WonID.
bool ParseLineKey(std::string_view text, int kinds, uint32_t* key, bool* isIp) {
  const bool wonids = (kinds & WonIDKinds::kWonIDs) != 0, ips = (kinds & WonIDKinds::kIps) != 0;
  if (ips && ParseIpKey(text, key)) {
    *isIp = true;
    return true;
  }
  if (wonids && ParseWonIDNumber(text, key)) {
    *isIp = false;
    return true;
  }
  return false;
}

// Skips the ban time of a banned.cfg line: a quoted text up to its closing
// quote, else a word up to the next blank. npos when it does not end.
size_t SkipBanTime(std::string_view rest) {
  if (rest.empty()) return std::string_view::npos;
  if (rest[0] == '"' || rest[0] == '\'') {
    const size_t close = rest.find(rest[0], 1);
    return close == std::string_view::npos ? close : close + 1;
  }
  return rest.find(' ');
}

std::string_view TrimLeft(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

}  // namespace

bool CWonIDDatabase::OpenLineImport(CTextLineReader& reader, const std::string& path) {
  ResetImportCounters();
  if (reader.Open(path)) return true;
  m_lastError = "cannot open the file";
  return false;
}

void CWonIDDatabase::AddImportedKey(uint32_t key, uint32_t flags, std::string names, uint32_t now) {
  auto* e = new WonIDEntry;
  e->key = key;
  e->flags = flags;
  if (!names.empty()) e->names = std::move(names);
  e->created = e->lastEdit = now;
  PushEntry(e);
  ++m_added;
}

int CWonIDDatabase::FinishImport() {
  Notify(WonIDChange::Loaded, nullptr);
  ShowImportReport();
  return 1;
}

int CWonIDDatabase::ImportOtherToolDatabase(const std::string& path, int rules) {
  ResetImportCounters();
  std::string data;
  if (!ReadWholeFile(path, data, &m_lastError)) return 0;
  ByteReader in(data);
  uint32_t version = 0, count = 0;
  if (in.U32(version) && (version == 2 || version == 3) && in.U32(count)) {
    const uint32_t now = Now();
    // The count comes from the file: records are read one by one while bytes
    // last, nothing is reserved from it.
    for (uint32_t i = 0; i < count; ++i) {
      auto e = std::make_unique<WonIDEntry>();
      uint16_t nameCount = 0;
      if (!in.U32(e->key) || !in.U16(nameCount)) break;
      std::string list = ",", name;
      bool ok = true;
      for (uint16_t n = 0; n < nameCount && ok; ++n) {
        ok = ReadArchiveString(in, name);
        const std::string escaped = EscapeListName(name);
        if (ok && !escaped.empty()) list += " " + escaped + ",";
      }
      uint8_t group = 0, banned = 0;
      if (!ok || !ReadArchiveString(in, e->comment) || !in.U8(group) || (version >= 3 && !in.U8(banned))) break;
      e->names = std::move(list);
      e->flags = MapOtherToolGroup(group) | (banned ? WonIDFlag::kBanned : 0);
      e->created = e->lastEdit = now;
      MergeImportedEntry(std::move(e), rules);
    }
  }
  return FinishImport();
}

int CWonIDDatabase::ImportUserInfoIni(const std::string& path, int kinds, int groupFlags, int importRules) {
  CTextLineReader reader;
  if (!OpenLineImport(reader, path)) return 0;
  const uint32_t now = Now();
  for (std::string line = reader.ReadLine(0); !line.empty(); line = reader.ReadLine(0)) {
    const size_t comma = line.find(',');
    if (comma == std::string::npos || comma == 0) continue;
    uint32_t key = 0;
    bool isIp = false;
    if (!ParseLineKey(TrimBlanks(std::string_view(line).substr(0, comma)), kinds, &key, &isIp)) continue;
    // A name ends at its first NUL, as every stored text does.
    const std::string_view rest = std::string_view(line).substr(comma + 1);
    const std::string name(rest.substr(0, rest.find('\0')));
    const uint32_t flags = static_cast<uint32_t>(groupFlags) | (isIp ? WonIDFlag::kIp : 0);
    ++m_processed;
    WonIDEntry* existing = FindEntry(key, isIp);
    if (!existing) {
      const std::string escaped = EscapeListName(name);
      AddImportedKey(key, flags, escaped.empty() ? std::string(",") : ", " + escaped + ",", now);
      continue;
    }
    if (importRules == WonIDImportRule::kDontChange) {
      ++m_ignored;
      continue;
    }
    MergeNameIntoList(existing, name, true);
    if (importRules != WonIDImportRule::kKeepGroup) {
      existing->flags = flags;  // same kind: found by key and kind
    }
    existing->lastEdit = now;
    ++m_updated;
  }
  return FinishImport();
}

int CWonIDDatabase::ImportBannedCfg(const std::string& path, int kinds, int groupFlags, int keepExisting) {
  CTextLineReader reader;
  if (!OpenLineImport(reader, path)) return 0;
  const uint32_t now = Now();
  for (std::string line = reader.ReadLine(0); !line.empty(); line = reader.ReadLine(0)) {
    const std::string_view text(line);
    bool isIp;
    if ((kinds & WonIDKinds::kWonIDs) && text.starts_with("banid ")) {
      isIp = false;
    } else if ((kinds & WonIDKinds::kIps) && text.starts_with("addip ")) {
      isIp = true;
    } else {
      continue;
    }
    const std::string_view rest = TrimLeft(text.substr(6));
    const size_t end = SkipBanTime(rest);
    if (end == std::string_view::npos) continue;
    const std::string_view value = TrimBlanks(rest.substr(end));
    uint32_t key = 0;
    if (!(isIp ? ParseIpKey(value, &key) : ParseWonIDNumber(value, &key))) continue;
    const uint32_t flags = static_cast<uint32_t>(groupFlags) | (isIp ? WonIDFlag::kIp : 0);
    ++m_processed;
    WonIDEntry* existing = FindEntry(key, isIp);
    if (!existing) {
      AddImportedKey(key, flags, {}, now);
    } else if (keepExisting) {
      ++m_ignored;
    } else {
      existing->flags = flags;
      existing->lastEdit = now;
      ++m_updated;
    }
  }
  return FinishImport();
}

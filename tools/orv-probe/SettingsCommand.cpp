#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Probe.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Resolver.h"

// orv-probe settings defaults: every key a fresh start writes, with its value.
// orv-probe settings roundtrip FILE: loads FILE as orv.ini and saves it again,
// then reports which lines the save kept, changed and added (no values, so no
// password is printed). Both work in a scratch folder; FILE is not modified.
namespace {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "orv-probe-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!m_path.empty()) fs::remove_all(m_path, ec);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    // Without its line end: a last line that only gained one is kept, not lost.
    size_t end = nl > pos && text[nl - 1] == '\r' ? nl - 1 : nl;
    lines.push_back(text.substr(pos, end - pos));
    pos = nl + 1;
  }
  return lines;
}

std::string KeyOf(const std::string& line) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return {};
  std::string key = line.substr(0, eq);
  while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
  size_t start = key.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : key.substr(start);
}

bool SameKey(const std::string& a, const std::string& b) {
  return !a.empty() && a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

int Defaults(const ProbeArgs&) {
  ScratchFolder scratch;
  ScopedSettingsFolder folder(scratch.Path());
  CSettingsRecord record;
  record.Load();
  SaveResult r = record.Save();
  if (!r) {
    JsonLine().Str("error", r.error).Print();
    return 1;
  }
  IniStore& ini = SettingsFile();
  for (const std::string& section : ini.SectionNames())
    for (const auto& [key, value] : ini.Entries(section))
      JsonLine().Str("section", section).Str("key", key).Str("value", value).Print();
  return 0;
}

int Roundtrip(const ProbeArgs& args) {
  if (args.size() != 2) {
    JsonLine().Str("error", "usage: settings roundtrip FILE").Print();
    return 2;
  }
  std::string before, error;
  if (!ReadWholeFile(args[1], before, &error)) {
    JsonLine().Str("error", error).Print();
    return 1;
  }
  ScratchFolder scratch;
  ScopedSettingsFolder folder(scratch.Path());
  const std::string path = scratch.Path() + "/" + kSettingsFile;
  if (SaveResult w = AtomicFile::Save(path, before, 0600); !w) {
    JsonLine().Str("error", w.error).Print();
    return 1;
  }
  {
    CSettingsRecord record;
    record.Load();
    if (SaveResult r = record.Save(); !r) {
      JsonLine().Str("error", r.error).Print();
      return 1;
    }
  }
  std::string after;
  ReadWholeFile(path, after);
  // Saving edits lines in place and inserts new ones, so one walk aligns them.
  std::vector<std::string> a = Lines(before), b = Lines(after);
  size_t i = 0;
  int64_t kept = 0, changed = 0, added = 0;
  std::vector<std::string> changedKeys;
  for (const std::string& line : b) {
    if (i < a.size() && line == a[i]) {
      ++kept, ++i;
    } else if (i < a.size() && SameKey(KeyOf(line), KeyOf(a[i]))) {
      ++changed, ++i;
      changedKeys.push_back(JsonQuote(KeyOf(line)));
    } else {
      ++added;
    }
  }
  JsonLine()
      .Int("lines_before", static_cast<int64_t>(a.size()))
      .Int("lines_after", static_cast<int64_t>(b.size()))
      .Int("kept", kept)
      .Int("changed", changed)
      .Int("added", added)
      .Int("lost", static_cast<int64_t>(a.size() - i))
      .Raw("changed_keys", JsonArray(changedKeys))
      .Print();
  return i == a.size() ? 0 : 1;
}

int Run(const ProbeArgs& args) {
  if (!args.empty() && args[0] == "defaults") return Defaults(args);
  if (!args.empty() && args[0] == "roundtrip") return Roundtrip(args);
  JsonLine().Str("error", "usage: settings defaults | settings roundtrip FILE").Print();
  return 2;
}

}  // namespace

static ProbeCommand reg("settings", "settings defaults | settings roundtrip FILE   fresh-start keys / load+save check", Run);

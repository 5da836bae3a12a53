#include "core/LeagueSet.h"

#include <algorithm>
#include <filesystem>

#include "base/AsciiCase.h"
#include "base/TextLineReader.h"
#include "core/ModTable.h"
#include "core/SettingsHelpers.h"
#include "core/TextReplace.h"

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) { return CompareIgnoringAsciiCase(a, b) < 0; }

bool EndsWithCfg(const std::string& name) {
  return name.size() >= 4 && EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".cfg");
}

// A variable that can stand as one word of a console command.
bool SafeVariable(const std::string& v) {
  if (v.empty()) return false;
  for (char c : v) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A value that stays inside its quotes: no quote, no CR, LF or other control character.
bool SafeValue(const std::string& v) {
  for (char c : v) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

}  // namespace

CLeagueSet::CLeagueSet() {
  std::fill(std::begin(m_widths), std::end(m_widths), kDefaultWidth);
  std::fill(std::begin(m_columnMap), std::end(m_columnMap), -1);
}

CLeagueSet::~CLeagueSet() = default;

std::string CLeagueSet::EscapeKey(std::string text) {
  static constexpr std::pair<std::string_view, std::string_view> kPairs[] = {
      {"__", "__z__"}, {" ", "__a__"}, {"-", "__b__"}, {":", "__c__"}, {";", "__d__"},
      {"!", "__e__"},  {"\"", "__f__"}, {"'", "__g__"}, {"#", "__h__"}, {"[", "__i__"},
      {"]", "__j__"},  {"{", "__k__"}, {"}", "__l__"},
  };
  for (const auto& [from, to] : kPairs) ReplaceAll(text, from, to);
  return text;
}

std::string CLeagueSet::WidthKey(const std::string& league, const std::string& gameDir) {
  return "LeaguesWidth_" + EscapeKey(league) + "_" + EscapeKey(gameDir);
}

bool CLeagueSet::SplitFileName(std::string_view fileName, std::string& league, std::string& gameDir) {
  if (fileName.size() < 4) return false;
  const std::string_view stem = fileName.substr(0, fileName.size() - 4);
  const size_t dot = stem.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string_view name = stem.substr(0, dot);
  std::string_view dir = stem.substr(dot + 1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  while (!dir.empty() && dir.front() == ' ') dir.remove_prefix(1);
  league.assign(name);
  gameDir.assign(dir);
  return true;
}

std::optional<LeagueSetting> CLeagueSet::ParseLine(std::string_view line) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos || blank == 0) return std::nullopt;
  LeagueSetting s;
  s.variable.assign(line.substr(0, blank));
  size_t i = blank;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i < line.size() && line[i] == '"') {
    ++i;
    bool closed = false;
    while (i < line.size()) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
        s.value += '"';
        i += 2;
      } else if (line[i] == '"') {
        closed = true;
        ++i;
        break;
      } else {
        s.value += line[i++];
      }
    }
    if (!closed) return std::nullopt;
  } else {
    const size_t end = std::min(line.find(' ', i), line.size());
    s.value.assign(line.substr(i, end - i));
    i = end;
  }
  while (i < line.size() && line[i] == ' ') ++i;
  const std::string_view flag = line.substr(i);
  s.type = EqualsIgnoringAsciiCase(flag, "TRUE") || flag == "1" ? 1 : 2;
  if (s.variable.empty() || s.value.empty()) return std::nullopt;
  return s;
}

bool CLeagueSet::AddLeague(const std::string& league, const std::string& gameDir, CTextLineReader& file) {
  if (!file.IsOpen() || m_count >= kMaxLoaded) return false;
  std::vector<LeagueSetting>& out = m_settings[m_count];
  out.clear();
  for (std::string line = file.ReadLine(1); !line.empty(); line = file.ReadLine(1))
    if (auto s = ParseLine(line)) out.push_back(std::move(*s));
  file.Close();
  m_names[m_count] = league;
  m_gameDirs[m_count] = gameDir;
  m_widths[m_count] = ReadSettingInt(WidthKey(league, gameDir), kDefaultWidth);
  AddGamedir(gameDir);
  ++m_count;
  return true;
}

int CLeagueSet::FindSlot(std::string_view dir) const {
  for (int i = 0; i < kSlots; ++i)
    if (!m_slots[i].dir.empty() && EqualsIgnoringAsciiCase(m_slots[i].dir, dir)) return i;
  return -1;
}

void CLeagueSet::AddGamedir(const std::string& dir) {
  if (dir.empty() || FindSlot(dir) >= 0) return;
  for (Slot& slot : m_slots) {
    if (slot.dir.empty()) {
      slot.dir = dir;
      return;
    }
  }
}

int CLeagueSet::SlotCount() const {
  int n = 0;
  while (n < kSlots && !m_slots[n].dir.empty()) ++n;
  return n;
}

bool CLeagueSet::Load(const std::string& folder, const ModTable& mods) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (EndsWithCfg(name) && it->is_regular_file(typeError)) files.push_back(name);
  }
  if (files.empty()) return false;
  // Directory order is arbitrary on Linux: name order keeps each league's index
  // (and so its visibility bit) from run to run.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    if (LessIgnoringCase(a, b)) return true;
    if (LessIgnoringCase(b, a)) return false;
    return a < b;
  });

  m_count = 0;
  for (const std::string& file : files) {
    if (m_count >= kMaxLoaded) break;
    std::string league, dir;
    if (!SplitFileName(file, league, dir) || mods.Find(dir) < 0) continue;
    CTextLineReader reader;
    reader.Open((fs::path(folder) / file).string());
    AddLeague(league, dir, reader);
  }
  for (Slot& slot : m_slots)
    if (!slot.dir.empty())
      slot.bits = static_cast<uint32_t>(ReadSettingInt(VisibleKey(slot.dir), static_cast<int>(slot.bits)));
  return true;
}

SaveResult CLeagueSet::Save() const {
  IniStore::Batch batch(SettingsFile());
  for (int i = 0; i < kSlots; ++i)
    if (!m_names[i].empty() && !m_gameDirs[i].empty())
      WriteSettingInt(WidthKey(m_names[i], m_gameDirs[i]), m_widths[i], 1);
  for (const Slot& slot : m_slots)
    if (!slot.dir.empty()) WriteSettingInt(VisibleKey(slot.dir), static_cast<int>(slot.bits), 1);
  return batch.End();
}

LeagueMenuItems CLeagueSet::InsertMenuItems(const std::string& gameDir, int firstId, int placeholderId,
                                            bool check) const {
  LeagueMenuItems out;
  out.placeholderId = placeholderId;
  if (gameDir.empty()) return out;
  for (int i = 0; i < m_count; ++i) {
    if (!EqualsIgnoringAsciiCase(m_gameDirs[i], gameDir)) continue;
    out.items.push_back({firstId + i, m_names[i], check && IsVisible(gameDir, i) != 0});
  }
  out.done = true;
  return out;
}

LeagueSendResult CLeagueSet::ApplyLeague(RconTextSender* sender, const std::string& challenge,
                                         const std::string& password, int league, const std::string& variable) const {
  LeagueSendResult result;
  if (!sender || league < 0 || league >= kSlots) return result;
  for (const LeagueSetting& s : m_settings[league]) {
    if (!variable.empty() && s.variable != variable) continue;
    if (!SafeVariable(s.variable) || !SafeValue(s.value)) {
      result.skipped.push_back(s.variable);
    } else if (sender->SendRconText("rcon " + challenge + " \"" + password + "\" " + s.variable + " \"" + s.value +
                                    "\"")) {
      ++result.sent;
    }
    if (!variable.empty()) break;
  }
  return result;
}

std::string CLeagueSet::SkippedMessage(const LeagueSendResult& result) {
  if (result.skipped.empty()) return {};
  std::string text = "These league settings were not sent, because their name or value holds characters that "
                     "would change the server command (quotes, line breaks or other control characters):\n";
  for (const std::string& v : result.skipped) text += "\n" + v;
  return text;
}

void CLeagueSet::ToggleVisibility(const std::string& gameDir, int league) {
  const int slot = FindSlot(gameDir);
  if (slot < 0 || league < 0 || league >= 32) return;
  m_slots[slot].bits ^= 1u << league;
}

int CLeagueSet::IsVisible(const std::string& gameDir, int league) const {
  const int slot = FindSlot(gameDir);
  if (slot < 0 || league < 0 || league >= 32) return 0;
  return (m_slots[slot].bits >> league) & 1u;
}

std::vector<int> CLeagueSet::ShownLeagues(const std::string& dir) const {
  std::vector<int> shown;
  if (dir.empty()) return shown;
  for (int i = 0; i < m_count; ++i)
    if (EqualsIgnoringAsciiCase(m_gameDirs[i], dir) && IsVisible(dir, i)) shown.push_back(i);
  return shown;
}

void CLeagueSet::StoreColumnWidths(const LeagueColumnList& list) {
  for (int k = 0; k < kSlots; ++k) {
    const int league = m_columnMap[k];
    if (league < 0 || league >= kSlots || k + 2 >= list.ColumnCount()) continue;
    m_widths[league] = list.ColumnWidth(k + 2);
  }
}

void CLeagueSet::ShowColumns(LeagueColumnList& list, const std::string& gameDir) {
  StoreColumnWidths(list);
  // A server without a game directory shows no league columns: a previous
  // server's leagues would be compared with values they were never meant for.
  const std::vector<int> shown = ShownLeagues(gameDir);
  std::fill(std::begin(m_columnMap), std::end(m_columnMap), -1);
  int column = 2;
  for (int league : shown) {
    if (column < list.ColumnCount())
      list.SetColumn(column, m_names[league], m_widths[league]);
    else
      list.InsertColumn(column, m_names[league], m_widths[league]);
    m_columnMap[column - 2] = league;
    ++column;
  }
  while (list.ColumnCount() > column) list.DeleteColumn(list.ColumnCount() - 1);
  m_currentDir = gameDir;
}

std::string CLeagueSet::GetColumnSetting(const std::string& variable, int column, int32_t* type) const {
  const int league = ColumnLeague(column);
  if (league < 0 || league >= kSlots) return {};
  for (const LeagueSetting& s : m_settings[league]) {
    if (!EqualsIgnoringAsciiCase(s.variable, variable)) continue;
    if (type) *type = s.type;
    return s.value;
  }
  return {};
}

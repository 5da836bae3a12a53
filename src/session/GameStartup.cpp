#include "session/GameStartup.h"

#include <cstdio>

#include "base/ComboHistory.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"

namespace {
constexpr int kIrcNoAwayBit = 1 << 13;
constexpr size_t kMaxLineRead = 510;
}  // namespace

GameStartupEnables StartupEnables(const GameStartupChoices& c) {
  GameStartupEnables e;
  e.configControls = c.editConfig;
  e.ircAway = !c.invisible;
  e.whitelist = c.ircAway && !c.invisible;
  e.channels = c.ircAway && c.whitelist;
  return e;
}

GameStartupChoices InitialStartupChoices(const CSettingsRecord& s, const ServerRecord& r,
                                         const std::string& configFile) {
  GameStartupChoices c;
  c.editConfig = s.m_changeName_enable != 0;
  c.configFile = configFile;
  c.name = s.m_lastChangeName;
  c.publicPassword = r.publicPassword != 0;
  c.invisible = s.m_IM_invisible != 0;
  c.ircAway = (s.m_IRC_flags & kIrcNoAwayBit) == 0;
  c.whitelist = s.m_IRC_whitelist_enable != 0;
  c.channels = s.m_IRC_channel_whitelist;
  c.winAmpAction = SettingIndex(s.m_WinAmpAction, 14, 0);
  return c;
}

const std::vector<std::string>& StartupWinAmpActions() {
  static const std::vector<std::string> actions = {
      "Do nothing with WinAmp", "Close WinAmp",         "WinAmp: Fade out & stop ", "WinAmp: Stop playing",
      "WinAmp: Pause playing",  "WinAmp: Volume - 10%", "WinAmp: Volume - 20%",     "WinAmp: Volume - 30%",
      "WinAmp: Volume - 40%",   "WinAmp: Volume - 50%", "WinAmp: Volume - 60%",     "WinAmp: Volume - 70%",
      "WinAmp: Volume - 80%",   "WinAmp: Volume - 90%"};
  return actions;
}

std::string TidyChannelList(const std::string& text) {
  std::string out;
  for (char ch : text)
    if (ch != ' ' && ch != '\t') out += ch;
  if (!out.empty() && out.back() != ',') out += ',';
  return out;
}

std::string PlayerNameLine(const std::string& name) {
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7F || ch == '"') return {};
  std::string line = "name \"" + name + "\"\n";
  // The next rewrite must read the line whole, or it would leave its line feed behind.
  return line.size() <= kMaxLineRead ? line : std::string();
}

std::string ReplaceNameLine(const std::string& content, const std::string& nameLine) {
  std::string out;
  bool replaced = false;
  size_t pos = 0;
  while (pos < content.size()) {
    // A line as the reader takes it: up to its line feed, at most 510 characters.
    size_t end = content.find('\n', pos);
    size_t len = end == std::string::npos ? content.size() - pos : end - pos + 1;
    if (len > kMaxLineRead) len = kMaxLineRead;
    const std::string line = content.substr(pos, len);
    pos += len;
    if (line.size() > 6 && line.compare(0, 6, "name \"") == 0 && line.find('"', 6) != std::string::npos) {
      out += nameLine;
      replaced = true;
    } else {
      out += line;
    }
  }
  if (!replaced) {
    // Appended on a line of its own, also after a last line without a line feed.
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += nameLine;
  }
  return out;
}

bool RewriteConfigNameLine(const std::string& path, const std::string& name) {
  const std::string nameLine = PlayerNameLine(name);
  if (nameLine.empty()) return false;
  std::string content;
  if (!ReadWholeFile(path, content)) return false;
  const std::string backup = path + ".orvbak";
  if (!AtomicFile::Save(backup, ReplaceNameLine(content, nameLine)).ok) return false;
  return std::rename(backup.c_str(), path.c_str()) == 0;
}

void StoreStartupChoices(const GameStartupChoices& c, CSettingsRecord& s, ServerRecord* r, ComboList* nameCombo) {
  s.m_joinWinAmpAction = c.winAmpAction;
  if (r) r->publicPassword = c.publicPassword ? 1 : 0;
  if (c.ircAway) s.m_IRC_flags &= ~kIrcNoAwayBit;
  else s.m_IRC_flags |= kIrcNoAwayBit;
  s.m_IRC_channel_whitelist = TidyChannelList(c.channels);
  s.m_IM_invisible = c.invisible ? 1 : 0;
  s.m_IRC_whitelist_enable = c.whitelist ? 1 : 0;
  if (c.dontShowAgain) s.m_view_game_options = 0;
  if (nameCombo) {
    nameCombo->SetEditText(c.name);
    AddComboHistory(nameCombo, std::span<std::string>(s.m_changenames, 10), 0);
  }
  s.m_lastChangeName = c.name;
  s.m_changeName_enable = c.editConfig ? 1 : 0;
}

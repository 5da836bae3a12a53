#include "session/LaunchRules.h"

#include <cstdio>

#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "platform/ProcessHelper.h"
#include "platform/ProcessSpawner.h"

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasQuoteOrControl(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F || c == '"') return true;
  return false;
}

bool IsDottedIpv4(const std::string& text) {
  int parts = 0;
  size_t i = 0;
  while (i <= text.size()) {
    size_t start = i;
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3) value = value * 10 + (text[i++] - '0');
    if (i == start || value > 255) return false;
    ++parts;
    if (i == text.size()) break;
    if (text[i] != '.') return false;
    ++i;
  }
  return parts == 4;
}

bool IsHostName(const std::string& text) {
  if (text.empty() || text.size() > 253 || text.front() == '-' || text.front() == '.') return false;
  for (unsigned char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
      return false;
  return true;
}

// A leading "+" or "-" would make the game read the word after "-game" as a
// console command or an option of its own.
bool IsPlainFolderName(const std::string& text) {
  if (text.empty() || text == "." || text == ".." || text.front() == '+' || text.front() == '-') return false;
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '"') return false;
  return text.find("..") == std::string::npos;
}

std::string WithSlash(const std::string& folder) {
  if (folder.empty() || IsSeparator(folder.back())) return folder;
  return folder + "/";
}

const char* const kModeWords[] = {" Modus : Required).", " Modus : Optional)."};
}  // namespace

std::string FolderOf(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

ConfigLocation FindConfigFile(const std::string& workDir, const std::string& gameDir,
                              const std::function<bool(const std::string&)>& readable) {
  // Without a working folder there is nothing to search relative to.
  if (workDir.empty()) return {};
  const std::string base = WithSlash(workDir);
  const std::string inGame = base + gameDir + "/";
  if (readable(inGame + "config.cfg")) return {inGame + "config.cfg", inGame};
  if (readable(base + "config.cfg")) return {base + "config.cfg", base};
  // The base without its last character, cut at its last separator: the parent.
  std::string parent = FolderOf(base.substr(0, base.size() - 1));
  if (readable(parent + "/config.cfg")) return {parent + "/config.cfg", parent + "/"};
  return {};
}

std::string ServerDialogTitle(const ServerRecord& record) {
  std::string name = record.info.hostName;
  if (name.empty()) name = record.addressText + ":" + std::to_string(record.port);
  std::string title = "The Server \"" + name + "\"";
  if (title.size() > 70) title = title.substr(0, 67) + "...\"";
  return title;
}

AnticheatModes AnticheatModesOf(uint32_t flags) {
  AnticheatModes m;
  switch (flags & AnticheatFlag::kKindMask) {
    case AnticheatFlag::kPunkBusterOptional: m.punkBuster = 2; break;
    case AnticheatFlag::kPunkBusterRequired: m.punkBuster = 1; break;
    case AnticheatFlag::kPaladinOptional: m.paladin = 2; break;
    case AnticheatFlag::kPaladinRequired: m.paladin = 1; break;
    default: break;
  }
  if (flags & AnticheatFlag::kCheatingDeathRequired) m.cheatingDeath = 1;
  else if (flags & AnticheatFlag::kCheatingDeathOptional) m.cheatingDeath = 2;
  if (m.cheatingDeath) m.paladin = 0;
  return m;
}

ChildPriority GamePriority(int runPriority) {
  switch (runPriority) {
    case 1: return ChildPriority::Idle;
    case 3: return ChildPriority::High;
    case 4: return ChildPriority::RealTime;
    default: return ChildPriority::Normal;
  }
}

std::vector<std::string> SplitWords(const std::string& text) { return CProcessHelper::SplitWords(text); }

std::vector<std::string> BuildGameArguments(const CSettingsRecord& s, const ServerRecord& r, bool punkBusterStarted,
                                            bool execScript) {
  std::vector<std::string> args;
  auto add = [&](const std::vector<std::string>& words) { args.insert(args.end(), words.begin(), words.end()); };
  if (s.m_gParaConsole) args.push_back("-console");
  if (s.m_gParaNummericPing) args.push_back("-numericping");
  if (s.m_gParaZone) add({"-zone", "4096"});
  if (s.m_gParaSave) args.push_back("-safe");
  if (s.m_gParaNoJoy) args.push_back("-nojoy");
  if (s.m_gParaNoIpx) args.push_back("-noipx");
  if (s.m_gParaWin) {
    args.push_back("-win");
    add(SplitWords(s.m_gParaWidth));
  } else {
    args.push_back("-full");
  }
  add({"-game", r.info.gameDir});
  add(SplitWords(s.m_gParaOthers));
  // A hand-edited port outside 1..65535 is left out rather than handed on
  // (-1 would reach the game as 4294967295).
  const bool portOk = s.m_clientport >= 1 && s.m_clientport <= 65535;
  if ((s.m_clientport_enable & 1) && !((s.m_clientport_enable & 2) && punkBusterStarted) && portOk)
    add({"+clientport", std::to_string(s.m_clientport)});
  if (execScript) add({"+exec", "orvam.cfg"});
  add({"+connect", r.addressText + ":" + std::to_string(r.port)});
  if (s.m_rcon_setIP) add({"+rcon_address", r.addressText});
  if (s.m_rcon_setPort) add({"+rcon_port", std::to_string(r.port)});
  return args;
}

bool NeedsConsoleScript(const CSettingsRecord& s, const ServerRecord& r) {
  return !r.adminModPassword.empty() || !r.clanModPassword.empty() || s.m_HL_enable_ingame1 ||
         !r.joinPassword.empty() || (s.m_rcon_setPass && !r.rconPassword.empty());
}

void DefaultModKeys(ServerRecord& r) {
  if (r.adminModKey.empty()) r.adminModKey = "eq-tqjk";
  if (r.clanModKey.empty()) r.clanModKey = "_ki_jo";
}

bool InstallsIngameTemplates(const CSettingsRecord& s) { return s.m_HL_enable_ingame1 && s.m_OnRunGame != 2; }

std::string BuildConsoleScript(const CSettingsRecord& s, const ServerRecord& r) {
  auto quoted = [](const std::string& v) { return "\"" + v + "\""; };
  std::string text = "password " + quoted(r.joinPassword) + "\n";
  if (!r.adminModKey.empty() || !r.adminModPassword.empty())
    text += "setinfo " + quoted(r.adminModKey) + " " + quoted(r.adminModPassword) + "\n";
  if (!r.clanModPassword.empty()) text += "setinfo " + quoted(r.clanModKey) + " " + quoted(r.clanModPassword) + "\n";
  if (s.m_rcon_setPass && !r.rconPassword.empty()) text += "rcon_password " + quoted(r.rconPassword) + "\n";
  if (InstallsIngameTemplates(s)) text += "exec orv_ingame.cfg\n";
  return text;
}

std::string CheckLaunchSecrets(const CSettingsRecord& s, const ServerRecord& r) {
  // The rcon password goes into the script only with "rcon_setPass".
  static const std::string kUnused;
  const struct {
    const std::string& value;
    const char* what;
  } fields[] = {
      {r.joinPassword, "join password"},         {s.m_rcon_setPass ? r.rconPassword : kUnused, "rcon password"},
      {r.adminModPassword, "AdminMod password"}, {r.adminModKey, "AdminMod key"},
      {r.clanModPassword, "ClanMod password"},   {r.clanModKey, "ClanMod key"},
  };
  for (const auto& f : fields)
    if (HasQuoteOrControl(f.value))
      return std::string("The ") + f.what +
             " of this server holds a double quote or a control character.\n\nPlease change it in the server "
             "options; the game was not started.";
  return {};
}

bool IsSafeServerData(const ServerRecord& r) {
  return (IsDottedIpv4(r.addressText) || IsHostName(r.addressText)) && IsPlainFolderName(r.info.gameDir);
}

int ToolSlotMasks::ModeValue(int mode) const {
  int shift = 0;
  while (shift < 9 && !((modeMask >> shift) & 1)) ++shift;
  return mode << shift;
}

ToolSlotMasks ToolSlot(int slot) {
  return {7 << (3 * slot),     0x200 << slot,    0x1000 << slot,
          0x8000 << slot,      0x40000 << slot,  0x200000 << slot};
}

std::string ExpandToolPlaceholders(const std::string& text, const ServerRecord* r) {
  if (!r) return text;
  const std::pair<const char*, std::string> table[] = {
      {"%NAME", r->info.hostName},
      {"%GAME", r->info.description},
      {"%PASSWORD", r->joinPassword},
      {"%IPPORT", r->addressText + ":" + std::to_string(static_cast<uint32_t>(r->port))},
      {"%MAP", r->info.map},
  };
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '%') {
      for (const auto& [key, value] : table) {
        if (text.compare(i, std::char_traits<char>::length(key), key) == 0) {
          out += value;
          i += std::char_traits<char>::length(key);
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

const char* AnticheatName(int tool) {
  static const char* const names[] = {"PunkBuster", "Paladin", "Cheating Death"};
  return tool >= 0 && tool < 3 ? names[tool] : "";
}

namespace {
// "(ADDRESS Modus : Required)." or, without an address, "(Modus : Required)."
std::string ModeNote(int mode, const std::string& web) {
  const char* words = kModeWords[(mode & 1) ? 0 : 1];
  return "(" + (web.empty() ? std::string(words + 1) : web + words);
}
}  // namespace

std::string AnticheatQuestion(int tool, int mode, const std::string& web) {
  const std::string name = AnticheatName(tool);
  if (!(mode & 3)) return "Do you want to start the Anticheat tool \"" + name + "\"?";
  return std::string(mode & 1 ? "This Server needs" : "This Server uses") + " the Anticheat tool \"" + name + "\" " +
         ModeNote(mode, web) + "\n\n Do you want to start " + name + " now?";
}

std::string AnticheatMissingPathText(int tool, int mode, const std::string& web) {
  const std::string name = AnticheatName(tool);
  std::string text;
  if (mode & 3)
    text = std::string(mode & 1 ? "This Server needs" : "This Server uses") + " the Anticheat tool \"" + name + "\" " +
           ModeNote(mode, web);
  else
    text = "Can't start the Anticheat tool \"" + name + "\"";
  text += "\n\nYou haven't set the Path to " + name +
          " until now.\n\nIf you want to set the Path now click OK.\nIf you dont wont to set the Path click "
          "Cancel\n\nIf you haven't installed " +
          name + " download the tool" + (web.empty() ? std::string() : " from " + web) + "\n\n";
  return text;
}

std::string AnticheatMissingPathCaption(int tool) {
  return std::string("Do want to set the Path to ") + AnticheatName(tool) + " ?";
}

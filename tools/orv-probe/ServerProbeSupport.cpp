#include "ServerProbeSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/Probe.h"
#include "platform/DataFolder.h"

PromptAnswer StderrPrompt::Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                               PromptIcon) {
  shown.push_back(text);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return CautiousAnswer(buttons);
}

void StderrPrompt::Notice(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

ProbeHome::ProbeHome() {
  namespace fs = std::filesystem;
  if (const char* home = std::getenv("ORV_HOME")) m_userHome = home;
  m_userDataFolder = DataFolderPath();
  std::string pattern = (fs::temp_directory_path() / "orv-probe-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return;
  m_path = pattern;
  ::setenv("ORV_HOME", m_path.c_str(), 1);
  m_settings.emplace(m_path);
}

ProbeHome::~ProbeHome() {
  m_settings.reset();
  if (m_path.empty()) return;
  if (m_userHome) ::setenv("ORV_HOME", m_userHome->c_str(), 1);
  else ::unsetenv("ORV_HOME");
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

void ProbeHome::CopyUserSettings() const {
  if (!Ok() || !m_userHome || m_userHome->empty()) return;
  std::error_code ec;
  std::filesystem::copy_file(*m_userHome + "/" + kSettingsFile, SettingsFolder() + "/" + kSettingsFile,
                             std::filesystem::copy_options::overwrite_existing, ec);
  ForgetSettingsFiles();
}

const char* StatusName(int32_t status) {
  switch (status) {
    case ServerStatus::kAnswered: return "answered";
    case ServerStatus::kTimedOut: return "timeout";
    case ServerStatus::kNew: return "new";
    case ServerStatus::kQuerying: return "querying";
  }
  return "unknown";
}

std::string RecordJson(const ServerRecord& r, bool withPasswords) {
  JsonLine j;
  j.Str("address", r.addressText).Int("port", r.port).Str("status", StatusName(r.status));
  if (r.ping == kNoPing)
    j.Raw("ping", "null");
  else
    j.Int("ping", r.ping);
  j.Str("name", r.info.hostName)
      .Str("map", r.info.map)
      .Str("gameDir", r.info.gameDir)
      .Str("description", r.info.description)
      .Int("players", r.players)
      .Int("maxPlayers", r.maxPlayers)
      .Int("protocol", r.protocolVersion)
      .Str("type", r.serverType ? std::string(1, r.serverType) : std::string())
      .Str("os", r.os && r.os != ' ' ? std::string(1, r.os) : std::string())
      .Bool("passworded", r.passwordMark == 'p')
      .Bool("secure", (r.flags & ServerFlag::kSecure) != 0)
      .Bool("full", (r.flags & ServerFlag::kFull) != 0)
      .Bool("favorite", r.favorite != 0)
      .Str("alias", r.alias)
      .Str("timeLeft", r.timeLeft)
      .Str("addons", r.addonSummary)
      .Int("lastAnswer", r.lastAnswerTime);
  if (!r.dynamicHost.empty()) j.Str("dynamicHost", r.dynamicHost);
  if (withPasswords) {
    j.Str("joinPassword", r.joinPassword)
        .Str("rconPassword", r.rconPassword)
        .Str("adminModPassword", r.adminModPassword)
        .Str("adminModKey", r.adminModKey)
        .Str("clanModPassword", r.clanModPassword)
        .Str("clanModKey", r.clanModKey);
  } else {
    // Say which are set, never what they are.
    j.Bool("hasJoinPassword", !r.joinPassword.empty())
        .Bool("hasRconPassword", !r.rconPassword.empty())
        .Bool("hasPluginPasswords", !r.adminModPassword.empty() || !r.clanModPassword.empty() ||
                                                   !r.adminModKey.empty() || !r.clanModKey.empty());
  }
  return j.Text();
}

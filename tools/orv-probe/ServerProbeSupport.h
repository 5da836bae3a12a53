#pragma once
// Shared pieces of the server-list probes (ping-pass, master, listfile).
#include <optional>
#include <string>
#include <vector>

#include "core/ServerRecord.h"
#include "core/SettingsHelpers.h"
#include "platform/Prompt.h"

// Message boxes of the core go to stderr; questions get the cautious answer
// (No / Cancel), so a probe never overwrites anything on its own.
class StderrPrompt final : public Prompt {
 public:
  PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                   PromptIcon icon) override;
  std::optional<std::string> ShowValuePrompt(const ValueRequest&) override { return std::nullopt; }
  void Notice(const std::string& text, const std::string& caption) override;
  std::vector<std::string> shown;
};

// A scratch data folder for the life of the object: $ORV_HOME points at it
// (the caller's value comes back afterwards) and the settings files live in
// it, so whatever a probe's server manager, settings record or player
// database saves lands there, never in the user's data folder.
class ProbeHome {
 public:
  ProbeHome();
  ~ProbeHome();
  ProbeHome(const ProbeHome&) = delete;
  ProbeHome& operator=(const ProbeHome&) = delete;
  const std::string& Path() const { return m_path; }
  bool Ok() const { return !m_path.empty(); }
  // $ORV_HOME as the caller set it, and the data folder the caller's
  // surroundings name (neither made nor written).
  const std::optional<std::string>& UserHome() const { return m_userHome; }
  const std::string& UserDataFolder() const { return m_userDataFolder; }
  // A copy of $ORV_HOME's orv.ini (when ORV_HOME is set) becomes the scratch
  // folder's, so a probe reads the user's settings without writing them.
  void CopyUserSettings() const;

 private:
  std::string m_path;
  std::optional<std::string> m_userHome;
  std::string m_userDataFolder;
  std::optional<ScopedSettingsFolder> m_settings;
};

const char* StatusName(int32_t status);
// One record as a JSON object. Passwords only with `withPasswords`.
std::string RecordJson(const ServerRecord& r, bool withPasswords);

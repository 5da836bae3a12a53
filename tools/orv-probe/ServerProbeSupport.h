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
// unless the caller set one, and the settings files always live in it, so the
// user's orv.ini is never written by a probe.
class ProbeHome {
 public:
  ProbeHome();
  ~ProbeHome();
  ProbeHome(const ProbeHome&) = delete;
  ProbeHome& operator=(const ProbeHome&) = delete;
  const std::string& Path() const { return m_path; }
  bool Ok() const { return !m_path.empty(); }

 private:
  std::string m_path;
  bool m_setHome = false;
  std::optional<ScopedSettingsFolder> m_settings;
};

const char* StatusName(int32_t status);
// One record as a JSON object. Passwords only with `withPasswords`.
std::string RecordJson(const ServerRecord& r, bool withPasswords);

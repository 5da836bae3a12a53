#pragma once
#include <string>

#include "platform/PathTrust.h"

// Registration of the orv:// link scheme with the desktop: an XDG desktop
// entry for x-scheme-handler/orv and its line in mimeapps.list. Files are
// rewritten only when their text would change.

inline constexpr const char* kUrlHandlerDesktopFile = "orv-url-handler.desktop";
inline constexpr const char* kUrlSchemeMimeType = "x-scheme-handler/orv";

// The desktop entry that starts `program` with the link as its only
// argument; "" when the path cannot be written into an Exec line (line breaks).
std::string UrlHandlerDesktopEntry(const std::string& program);
// `existing` mimeapps.list text with the orv scheme's default set to our
// entry in [Default Applications]; every other line is kept as it was.
std::string MimeAppsWithUrlHandler(const std::string& existing);

class UrlProtocolRegistrar {
 public:
  virtual ~UrlProtocolRegistrar() = default;
  // Failures are silent: true only when both files are in place afterwards.
  virtual bool Register(const std::string& program) = 0;
};

// Writes into $XDG_DATA_HOME/applications and $XDG_CONFIG_HOME (or the
// folders given), and only where those folders are the user's own and closed
// to others' writes: they are checked, never changed. Links are followed by
// the trust rule (platform/PathTrust.h); a link of the user's own is written
// through, and a saved file keeps its mode.
class XdgUrlProtocolRegistrar final : public UrlProtocolRegistrar {
 public:
  XdgUrlProtocolRegistrar();  // from the environment
  XdgUrlProtocolRegistrar(std::string dataHome, std::string configHome, PathSystem paths = PathSystem::Real())
      : m_dataHome(std::move(dataHome)), m_configHome(std::move(configHome)), m_paths(std::move(paths)) {}
  bool Register(const std::string& program) override;
  std::string DesktopFilePath() const;
  std::string MimeAppsPath() const;
  // Why the last Register wrote nothing ("" when it ran, or failed for a plain error).
  const std::string& Skipped() const { return m_skipped; }

 private:
  std::string UsableFolder(const std::string& path, bool make);
  bool FileTarget(const std::string& folder, const std::string& name, std::string& target);
  std::string m_dataHome;
  std::string m_configHome;
  PathSystem m_paths;
  std::string m_skipped;
};

// Registers `program` in the user's XDG folders.
bool RegisterUrlProtocol(const std::string& program);
// Registers the running executable; the program calls this at every start.
bool RegisterRunningProgram();

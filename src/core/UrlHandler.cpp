#include "core/UrlHandler.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"

namespace {

// XDG base folders must be absolute; anything else is ignored.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return "";  // nowhere sensible to write
  return std::string(home) + fallbackUnderHome;
}

// One argument of an Exec line: as it is when it holds none of the reserved
// characters of the desktop entry rules, else in double quotes, where the
// quoting rule escapes " ` $ \ with a backslash and then the string-value
// rule doubles every backslash. % becomes %% either way, so it is not read
// as a field code. (Openers that do not follow the quoting rules, such as
// xdg-open without a known desktop, then still find a plain path.)
std::string ExecArgument(const std::string& arg) {
  const bool quote = arg.find_first_of(" \t\"'\\><~|&;$*?#()`") != std::string::npos;
  std::string out = quote ? "\"" : "";
  for (char c : arg) {
    if (quote && (c == '"' || c == '`' || c == '$')) out += "\\\\";
    if (quote && c == '\\') out += "\\\\\\";
    if (c == '%') out += '%';
    out += c;
  }
  return quote ? out + "\"" : out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

bool SaveIfChanged(const std::string& path, const std::string& text) {
  std::string current;
  if (ReadWholeFile(path, current) && current == text) return true;
  return AtomicFile::Save(path, text).ok;
}

}  // namespace

std::string UrlHandlerDesktopEntry(const std::string& program) {
  if (program.empty() || program.find_first_of("\r\n") != std::string::npos) return "";
  return std::string(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Orvane Game-Server Link\n"
             "Exec=") +
         ExecArgument(program) +
         " %u\n"
         "MimeType=" +
         kUrlSchemeMimeType +
         ";\n"
         "NoDisplay=true\n"
         "Terminal=false\n";
}

std::string MimeAppsWithUrlHandler(const std::string& existing) {
  const std::string wanted = std::string(kUrlSchemeMimeType) + "=" + kUrlHandlerDesktopFile;
  const std::string section = "[Default Applications]";
  std::vector<std::string> lines = SplitLines(existing);
  bool crlf = !lines.empty() && !lines[0].empty() && lines[0].back() == '\r';
  const std::string eol = crlf ? "\r" : "";

  // Desktop readers merge repeated groups and take the last of repeated keys:
  // every line of our key in every defaults group becomes ours, or a foreign
  // one left behind would still win.
  int sectionLine = -1, insertAt = -1;  // the first defaults group, and the line after it
  bool inSection = false, replaced = false;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    std::string t = Trimmed(lines[static_cast<size_t>(i)]);
    if (!t.empty() && t[0] == '[') {
      if (sectionLine >= 0 && insertAt < 0) insertAt = i;
      inSection = t == section;
      if (inSection && sectionLine < 0) sectionLine = i;
      continue;
    }
    if (!inSection || t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    if (eq != std::string::npos && Trimmed(t.substr(0, eq)) == kUrlSchemeMimeType) {
      lines[static_cast<size_t>(i)] = wanted + eol;
      replaced = true;
    }
  }
  if (!replaced && sectionLine >= 0) {
    // After the section's last non-blank line, so a blank separator stays in place.
    int end = insertAt >= 0 ? insertAt : static_cast<int>(lines.size());
    while (end > sectionLine + 1 && Trimmed(lines[static_cast<size_t>(end - 1)]).empty()) --end;
    lines.insert(lines.begin() + end, wanted + eol);
  } else if (!replaced) {
    if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.push_back(eol);
    lines.push_back(section + eol);
    lines.push_back(wanted + eol);
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

XdgUrlProtocolRegistrar::XdgUrlProtocolRegistrar()
    : m_dataHome(XdgFolder("XDG_DATA_HOME", "/.local/share")), m_configHome(XdgFolder("XDG_CONFIG_HOME", "/.config")) {}

std::string XdgUrlProtocolRegistrar::DesktopFilePath() const {
  return m_dataHome + "/applications/" + kUrlHandlerDesktopFile;
}

std::string XdgUrlProtocolRegistrar::MimeAppsPath() const { return m_configHome + "/mimeapps.list"; }

bool XdgUrlProtocolRegistrar::Register(const std::string& program) {
  std::string entry = UrlHandlerDesktopEntry(program);
  if (entry.empty() || m_dataHome.empty() || m_configHome.empty()) return false;
  if (!MakeFolders(m_dataHome + "/applications", 0755) || !SaveIfChanged(DesktopFilePath(), entry)) return false;
  std::string mimeApps;
  if (!ReadWholeFile(MimeAppsPath(), mimeApps, nullptr, 1u << 20)) {
    // Never replace a list we could not read; only create a missing one.
    if (access(MimeAppsPath().c_str(), F_OK) == 0) return false;
    mimeApps.clear();
  }
  if (!MakeFolders(m_configHome, 0700)) return false;
  return SaveIfChanged(MimeAppsPath(), MimeAppsWithUrlHandler(mimeApps));
}

bool RegisterUrlProtocol(const std::string& program) {
  XdgUrlProtocolRegistrar registrar;
  return registrar.Register(program);
}

bool RegisterRunningProgram() {
  std::error_code ec;
  std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  return !ec && RegisterUrlProtocol(program);
}

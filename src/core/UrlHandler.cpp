#include "core/UrlHandler.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/AtomicFile.h"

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

// `path` names a file that is there or not: false only when it is there and unreadable.
bool ReadIfThere(const std::string& path, std::string& text) {
  text.clear();
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return ReadWholeFile(path, text, nullptr, 1u << 20);
}

bool SaveIfChanged(const std::string& path, const std::string& current, const std::string& text) {
  return current == text || AtomicFile::Save(path, text).ok;
}

// The folders the desktop's files live in are made 0700, as the base-folder
// rules ask; the applications folder as desktops make it.
constexpr unsigned kBaseFolderMode = 0700;
constexpr unsigned kApplicationsMode = 0755;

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
    : m_dataHome(XdgFolder("XDG_DATA_HOME", "/.local/share")),
      m_configHome(XdgFolder("XDG_CONFIG_HOME", "/.config")),
      m_paths(PathSystem::Real()) {}

std::string XdgUrlProtocolRegistrar::DesktopFilePath() const {
  return m_dataHome + "/applications/" + kUrlHandlerDesktopFile;
}

std::string XdgUrlProtocolRegistrar::MimeAppsPath() const { return m_configHome + "/mimeapps.list"; }

// The folder `path` leads to when it is the user's own, closed to others'
// writes and out of other users' reach; with `make`, a missing one is made
// inside a folder that is so itself. "" (and m_skipped) otherwise.
std::string XdgUrlProtocolRegistrar::UsableFolder(const std::string& path, bool make) {
  ResolvedPath r = ResolveTrustedPath(path, m_paths);
  if (r.refusal.empty() && r.entry.kind == PathEntry::kMissing && make) {
    const std::string parent = ParentFolder(path);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (parent == path || name.empty() || name == "." || name == "..") {
      m_skipped = path + " is no folder name";
      return "";
    }
    const std::string made = UsableFolder(parent, true);
    if (made.empty()) return "";
    const unsigned mode = name == "applications" ? kApplicationsMode : kBaseFolderMode;
    if (::mkdir(((made == "/" ? "" : made) + "/" + name).c_str(), mode) != 0 && errno != EEXIST) return "";
    r = ResolveTrustedPath(path, m_paths);
  }
  if (!r.refusal.empty()) {
    m_skipped = r.refusal;
  } else if (r.entry.kind == PathEntry::kMissing) {
    return "";  // a plain failure: nothing to say
  } else if (r.entry.kind != PathEntry::kFolder) {
    m_skipped = r.path + " is not a folder";
  } else if (r.entry.uid != m_paths.uid) {
    m_skipped = r.path + " belongs to another user";
  } else if (OthersMayWrite(r.entry, m_paths)) {
    m_skipped = r.path + " may be written by other users";
  } else if (r.exposed) {
    m_skipped = r.path + " lies where another user could replace it";
  } else {
    return r.path;
  }
  return "";
}

// The file `name` in `folder` leads to, when a save may go there: no link
// another user could have made, no node that is not a file, and a folder that
// is usable as above.
bool XdgUrlProtocolRegistrar::FileTarget(const std::string& folder, const std::string& name, std::string& target) {
  const ResolvedPath r = ResolveTrustedPath(folder + "/" + name, m_paths);
  if (!r.refusal.empty()) {
    m_skipped = r.refusal;
    return false;
  }
  if (r.entry.kind != PathEntry::kMissing && r.entry.kind != PathEntry::kFile) {
    m_skipped = r.path + " is not a regular file";
    return false;
  }
  if (ParentFolder(r.path) != folder && UsableFolder(ParentFolder(r.path), false).empty()) return false;
  target = r.path;
  return true;
}

bool XdgUrlProtocolRegistrar::Register(const std::string& program) {
  m_skipped.clear();
  std::string entry = UrlHandlerDesktopEntry(program);
  if (entry.empty() || m_dataHome.empty() || m_configHome.empty()) return false;
  // Both folders and both files are checked (a missing folder made only where
  // its own folder passes) before a file is written.
  const std::string applications = UsableFolder(m_dataHome + "/applications", true);
  if (applications.empty()) return false;
  const std::string config = UsableFolder(m_configHome, true);
  if (config.empty()) return false;
  std::string desktopFile, mimeAppsFile;
  if (!FileTarget(applications, kUrlHandlerDesktopFile, desktopFile) ||
      !FileTarget(config, "mimeapps.list", mimeAppsFile))
    return false;
  std::string current, mimeApps;
  // Never replace a list we could not read; only create a missing one.
  if (!ReadIfThere(desktopFile, current) || !ReadIfThere(mimeAppsFile, mimeApps)) return false;
  return SaveIfChanged(desktopFile, current, entry) &&
         SaveIfChanged(mimeAppsFile, mimeApps, MimeAppsWithUrlHandler(mimeApps));
}

bool RegisterUrlProtocol(const std::string& program) {
  XdgUrlProtocolRegistrar registrar;
  const bool ok = registrar.Register(program);
  if (!registrar.Skipped().empty())
    std::fprintf(stderr, "orv: orv:// links are not registered: %s.\n", registrar.Skipped().c_str());
  return ok;
}

bool RegisterRunningProgram() {
  std::error_code ec;
  std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  return !ec && RegisterUrlProtocol(program);
}

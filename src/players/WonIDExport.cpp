// Exports of selected players: banned.cfg lines for the game server and a
// comma-separated text file for spreadsheets.
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "players/WonIDDatabase.h"

namespace {

bool Qualifies(const WonIDEntry& e, int options, uint32_t groupMask) {
  if (!(groupMask & (1u << e.Group())) || e.key == 0) return false;
  if ((options & WonIDExportOption::kBannedOnly) && !e.IsBanned()) return false;
  return (options & (e.IsIp() ? WonIDKinds::kIps : WonIDKinds::kWonIDs)) != 0;
}

// A text field in double quotes; quotes inside are doubled so that names
// from servers cannot shift the columns. Spreadsheets take a cell that
// begins with one of "=+-@", a tab or a CR as a formula (clan tags such as
// "-=ABC=-" are common), so an apostrophe goes in front to keep it text.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) out += '\'';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Writes the export through the one atomic save, into the file the name
// leads to (through a link the user may follow). Appending keeps that file's
// content in front; an existing file keeps its permissions, a new one gets the
// usual ones (0666 less the umask).
int WriteExport(const std::string& path, bool append, const std::string& lines, std::string& error) {
  const SaveTarget target = FindSaveTarget(path);
  if (!target.refusal.empty()) {
    error = target.refusal;
    return 0;
  }
  std::string contents;
  unsigned mode = target.mode;
  if (target.exists) {
    if (append && !ReadWholeFile(target.path, contents, &error)) return 0;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  contents += lines;
  const SaveResult r = AtomicFile::Save(path, contents, mode);
  if (!r) {
    error = r.error;
    return 0;
  }
  error.clear();
  return 1;
}

}  // namespace

int CWonIDDatabase::ExportBannedCfg(const std::string& path, int options, uint32_t groupMask) {
  std::string lines;
  ForEachEntry([&](WonIDEntry& e) {
    if (!Qualifies(e, options, groupMask)) return;
    lines += e.IsIp() ? "addip 0.0 " + FormatIPv4(e.key) : "banid 0.0 " + std::to_string(e.key);
    lines += '\n';
  });
  return WriteExport(path, (options & WonIDExportOption::kAppend) != 0, lines, m_lastError);
}

int CWonIDDatabase::ExportTextFile(const std::string& path, int options, uint32_t groupMask) {
  std::string lines;
  ForEachEntry([&](WonIDEntry& e) {
    if (!Qualifies(e, options, groupMask)) return;
    lines += FormatWonIDKey(e.key, e.IsIp());
    lines += ',';
    if (options & WonIDExportOption::kBannedFlag) lines += e.IsBanned() ? "banned," : ",";
    if (options & WonIDExportOption::kGroup) {
      AppendQuoted(lines, m_groups[e.Group()].name);
      lines += ',';
    }
    if (options & WonIDExportOption::kComment) {
      AppendQuoted(lines, e.comment);
      lines += ',';
    }
    if (options & WonIDExportOption::kLastEdit) {
      AppendQuoted(lines, FormatTimestamp(e.lastEdit));
      lines += ',';
    }
    if (options & WonIDExportOption::kCreated) {
      AppendQuoted(lines, FormatTimestamp(e.created));
      lines += ',';
    }
    AppendQuoted(lines, NamesDisplayView(e.names));
    lines += '\n';
  });
  return WriteExport(path, (options & WonIDExportOption::kAppend) != 0, lines, m_lastError);
}

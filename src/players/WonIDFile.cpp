#include "players/WonIDFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "core/ByteReader.h"
#include "platform/AtomicFile.h"
#include "platform/Prompt.h"
#include "players/WonIDDatabase.h"

void AppendU32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.append(b, 4);
}

void WriteArchiveString(std::string& out, std::string_view text) {
  const size_t n = text.size();
  if (n < 0xFF) {
    out += static_cast<char>(n);
  } else if (n < 0xFFFF) {
    out += '\xFF';
    out += static_cast<char>(n);
    out += static_cast<char>(n >> 8);
  } else {
    out += "\xFF\xFF\xFF";
    AppendU32(out, static_cast<uint32_t>(n));
  }
  out.append(text);
}

bool ReadArchiveString(ByteReader& in, std::string& out) {
  out.clear();
  uint8_t b = 0;
  if (!in.U8(b)) return false;
  uint32_t n = b;
  if (b == 0xFF) {
    uint16_t w = 0;
    if (!in.U16(w)) return false;
    n = w;
    if (w == 0xFFFF && !in.U32(n)) return false;
  }
  // The length is checked against what is left before anything is copied,
  // so a damaged length never allocates more than the file holds.
  std::string_view text;
  if (!in.Span(n, text)) return false;
  // Stored texts hold no NUL: a text ends at its first one.
  out.assign(text.substr(0, text.find('\0')));
  return true;
}

namespace {

void AppendEntry(std::string& out, const WonIDEntry& e) {
  AppendU32(out, e.key);
  AppendU32(out, e.flags);
  AppendU32(out, e.lastEdit);
  AppendU32(out, e.created);
  WriteArchiveString(out, e.names);
  WriteArchiveString(out, e.comment);
  AppendU32(out, 0);
  AppendU32(out, 0);
  out += '\0';
  out += '\0';
}

const char* LoadStatusText(WonIDLoadStatus s) {
  switch (s) {
    case WonIDLoadStatus::Ok: return "";
    case WonIDLoadStatus::Cancelled: return "cancelled";
    case WonIDLoadStatus::EmptyPath: return "no file name";
    case WonIDLoadStatus::CannotOpen: return "cannot open the file";
    case WonIDLoadStatus::BadMagic: return "not a WonID database file";
    case WonIDLoadStatus::BadVersion: return "unknown file version";
    case WonIDLoadStatus::Damaged: return "the file ends early or is damaged";
  }
  return "";
}

}  // namespace

int CWonIDDatabase::Save(const std::string& path) {
  m_lastSaveSucceeded = 0;
  m_lastError.clear();
  if (path.empty()) {
    m_lastError = "no file name";
    return 0;
  }
  std::string out;
  out.reserve(4096 + static_cast<size_t>(m_count) * 64);
  out.append(kWonIDMagic, kWonIDMagicSize);
  AppendU32(out, kWonIDFileVersion);
  for (const WonIDGroup& g : m_groups) {
    AppendU32(out, g.icon);
    AppendU32(out, g.nameColor);
    AppendU32(out, g.commentColor);
    WriteArchiveString(out, g.name);
  }
  AppendU32(out, static_cast<uint32_t>(CountEntries()));
  for (const WonIDEntry* head : m_buckets)
    for (const WonIDEntry* e = head; e; e = e->next) AppendEntry(out, *e);
  // Players' addresses and the user's notes: for the user's eyes only.
  SaveResult r = AtomicFile::Save(path, out, 0600);
  if (!r) {
    m_lastError = r.error;
    return 0;
  }
  m_lastSaveSucceeded = 1;
  m_currentPath = path;
  if (m_failedLoadPath == path) m_failedLoadPath.clear();
  return 1;
}

int CWonIDDatabase::Load(const std::string& path, bool clearFirst, int rules) {
  ResetImportCounters();
  m_loadErrorOffset = 0;
  auto fail = [this](WonIDLoadStatus status, size_t offset, std::string detail = {}) {
    m_loadStatus = status;
    m_loadErrorOffset = offset;
    m_lastError = LoadStatusText(status);
    if (!detail.empty()) m_lastError += ": " + detail;
    return 0;
  };
  if (rules != WonIDRules::kPlainLoad && !m_lastSaveSucceeded &&
      m_services.prompt.Ask("The current WonID database was not saved!\r\nDo you want to continue??", "orv",
                            PromptButtons::YesNo, PromptIcon::Error) != PromptAnswer::Yes)
    return fail(WonIDLoadStatus::Cancelled, 0);
  if (path.empty()) return fail(WonIDLoadStatus::EmptyPath, 0);

  std::string data, error;
  if (!ReadWholeFile(path, data, &error)) {
    // A file that is there but unreadable is protected like a damaged one;
    // a missing file is simply created by the next save.
    struct stat st {};
    const bool missing = ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
    if (rules == WonIDRules::kPlainLoad && !missing) m_failedLoadPath = path;
    return fail(WonIDLoadStatus::CannotOpen, 0, error);
  }
  // Nothing changes before the file is known to be one of ours.
  const auto markFailed = [&] {
    if (rules == WonIDRules::kPlainLoad) m_failedLoadPath = path;
  };
  ByteReader in(data);
  std::string_view magic;
  if (!in.Span(kWonIDMagicSize, magic) || magic != std::string_view(kWonIDMagic, kWonIDMagicSize)) {
    markFailed();
    return fail(WonIDLoadStatus::BadMagic, 0);
  }
  uint32_t version = 0;
  if (!in.U32(version)) {
    markFailed();
    return fail(WonIDLoadStatus::Damaged, in.Pos());
  }
  if (version > kWonIDFileVersion) {
    markFailed();
    return fail(WonIDLoadStatus::BadVersion, kWonIDMagicSize, "version " + std::to_string(version));
  }
  if (clearFirst) Clear();

  // Each group and entry is taken only when its whole record was read.
  bool damaged = false;
  size_t recordStart = in.Pos();  // where the record being read began
  for (int i = 0; i < kWonIDGroupCount && !damaged; ++i) {
    recordStart = in.Pos();
    WonIDGroup g = m_groups[i];
    if (!in.U32(g.icon) || (version >= 3 && (!in.U32(g.nameColor) || !in.U32(g.commentColor))) ||
        !ReadArchiveString(in, g.name)) {
      damaged = true;
      break;
    }
    m_groups[i] = std::move(g);
  }
  uint32_t count = 0;
  if (!damaged) {
    recordStart = in.Pos();
    if (!in.U32(count)) damaged = true;
  }
  for (uint32_t i = 0; i < count && !damaged; ++i) {
    recordStart = in.Pos();
    auto e = std::make_unique<WonIDEntry>();
    std::string reserved;
    uint32_t unused = 0;
    if (!in.U32(e->key) || !in.U32(e->flags) || !in.U32(e->lastEdit) || (version >= 2 && !in.U32(e->created)) ||
        !ReadArchiveString(in, e->names) || !ReadArchiveString(in, e->comment) || !in.U32(unused) ||
        !in.U32(unused) || !ReadArchiveString(in, reserved) || !ReadArchiveString(in, reserved)) {
      damaged = true;
      break;
    }
    if (version < 2) e->created = e->lastEdit;
    MergeImportedEntry(std::move(e), rules);
  }
  if (damaged) {
    markFailed();
    Notify(WonIDChange::Loaded, nullptr);
    return fail(WonIDLoadStatus::Damaged, recordStart);
  }
  m_loadStatus = WonIDLoadStatus::Ok;
  m_lastError.clear();
  if (rules == WonIDRules::kPlainLoad) {
    m_currentPath = path;
    if (m_failedLoadPath == path) m_failedLoadPath.clear();
  }
  Notify(WonIDChange::Loaded, nullptr);
  if (rules != WonIDRules::kPlainLoad) ShowImportReport();
  return 1;
}

#include "platform/FileLockTable.h"

#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/ProcessList.h"

namespace {

bool HexNumber(std::string_view s, unsigned& out) {
  if (s.empty() || s.size() > 8) return false;
  out = 0;
  for (char c : s) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    out = out * 16 + unsigned(digit);
  }
  return true;
}

// Up to the largest unsigned long: the kernel prints inode numbers whole, and
// an overlay keeps its layer in their top bits.
bool DecimalNumber(std::string_view s, uint64_t& out) {
  if (s.empty() || s.size() > 20) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = uint64_t(c - '0');
    if (out > (UINT64_MAX - digit) / 10) return false;
    out = out * 10 + digit;
  }
  return true;
}

// The holder: a process id; -1 for an open file description's lock (OFDLCK),
// which has no process; 0 or below for a lock another machine holds through a
// remote file system.
bool ParsePid(std::string_view s, int& pid) {
  const bool negative = !s.empty() && s[0] == '-';
  uint64_t n = 0;
  if (!DecimalNumber(negative ? s.substr(1) : s, n) || n > (negative ? 0x80000000ULL : 0x7fffffffULL)) return false;
  pid = negative ? int(-int64_t(n)) : int(n);
  return true;
}

// "MAJOR:MINOR:INODE", the first two in hexadecimal.
bool ParseFileField(std::string_view s, LockedFile& file) {
  const size_t first = s.find(':');
  if (first == std::string_view::npos) return false;
  const size_t second = s.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  return HexNumber(s.substr(0, first), file.major) &&
         HexNumber(s.substr(first + 1, second - first - 1), file.minor) &&
         DecimalNumber(s.substr(second + 1), file.inode);
}

}  // namespace

bool MayBeLocked(const std::vector<LockedFile>& table, uint64_t inode) {
  for (const LockedFile& f : table)
    if (f.inode == inode) return true;
  return false;
}

// Lines as "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953493 0 EOF"; a waiter's
// has "->" after the number, a lock on no inode "<none>:0" for its file.
std::optional<std::vector<LockedFile>> ParseFileLockTable(std::string_view text) {
  std::vector<LockedFile> files;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    if (w[0].size() < 2 || w[0].back() != ':') return std::nullopt;
    if (w.size() > 1 && w[1] == "->") continue;
    // Number, kind, mode, access, pid, then the file.
    if (w.size() < 6) return std::nullopt;
    if (w[5].rfind("<none>", 0) == 0) continue;
    LockedFile file;
    if (!ParseFileField(w[5], file) || !ParsePid(w[4], file.pid)) return std::nullopt;
    files.push_back(file);
  }
  return files;
}

std::optional<std::vector<LockedFile>> ReadFileLockTable() {
  if (!SeesEveryProcess()) return std::nullopt;
  std::string table;
  if (!ReadWholeFile("/proc/locks", table)) return std::nullopt;
  return ParseFileLockTable(table);
}

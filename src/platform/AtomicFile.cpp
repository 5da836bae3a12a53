#include "platform/AtomicFile.h"

#include "base/ReadableFile.h"
#include "base/StringTests.h"
#include "platform/LargePages.h"
#include "platform/PathTrust.h"
#include "platform/ProcessList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// A temporary file's name says which process writes it, so that a start can
// tell a dead save's leftover from a live copy's save in progress:
// "<file>.tmp-<pid>-<start time>-XXXXXX".
constexpr const char* kTempMark = ".tmp-";
// Leftovers of the earlier naming ("<file>.tmpXXXXXX") name no writer: they go
// once nothing has written to them for this long.
constexpr int64_t kUnnamedWriterAge = 10 * 60;

std::string WriterTag() {
  // Asked again after a fork: the child is another writer.
  thread_local int pid = 0;
  thread_local uint64_t start = 0;
  if (const int now = static_cast<int>(::getpid()); now != pid) {
    ProcessInfo self;
    ReadProcess(now, self);
    pid = now;
    start = self.startTime;
  }
  return std::to_string(pid) + "-" + std::to_string(start) + "-";
}

// A number of at most `maxDigits` digits (so it cannot overflow when read).
bool AllDigits(std::string_view s, size_t maxDigits) {
  return !s.empty() && s.size() <= maxDigits && IsAllDigits(s);
}

bool IsRandomPart(std::string_view s) {
  if (s.size() != 6) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

enum class TempName { kNone, kNamedWriter, kUnnamedWriter };

// Which kind of temporary file `name` is; the writer of a named one in `pid`
// and `start`, the name of the file an unnamed writer saved in `saved`.
TempName ParseTempName(const std::string& name, int& pid, uint64_t& start, std::string_view& saved) {
  if (name.size() > 7 && IsRandomPart(std::string_view(name).substr(name.size() - 6))) {
    const std::string_view head = std::string_view(name).substr(0, name.size() - 6);
    const size_t mark = head.rfind(kTempMark);
    if (mark != std::string_view::npos && mark > 0 && head.back() == '-') {
      const std::string_view writer = head.substr(mark + 5, head.size() - mark - 6);  // "<pid>-<start>"
      const size_t dash = writer.find('-');
      if (dash != std::string_view::npos && AllDigits(writer.substr(0, dash), 9) &&
          AllDigits(writer.substr(dash + 1), 19)) {
        pid = std::stoi(std::string(writer.substr(0, dash)));
        start = std::stoull(std::string(writer.substr(dash + 1)));
        return TempName::kNamedWriter;
      }
    }
    if (head.size() > 4 && head.substr(head.size() - 4) == ".tmp") {
      saved = head.substr(0, head.size() - 4);
      return TempName::kUnnamedWriter;
    }
  }
  return TempName::kNone;
}

}  // namespace

SaveTarget FindSaveTarget(const std::string& path) {
  SaveTarget target;
  const ResolvedPath resolved = ResolveTrustedPath(path, PathSystem::Real());
  if (!resolved.refusal.empty()) {
    target.refusal = "Cannot save \"" + path + "\": " + resolved.refusal;
    return target;
  }
  target.path = resolved.path;
  if (resolved.entry.kind == PathEntry::kMissing) return target;
  if (resolved.entry.kind != PathEntry::kFile) {
    target.refusal = "Cannot save \"" + path + "\": " +
                     (resolved.path == path ? "it" : resolved.path) + " is not a regular file";
    return target;
  }
  target.exists = true;
  target.mode = resolved.entry.mode & 0777;
  return target;
}

AtomicFile::AtomicFile(std::string path, unsigned mode) : m_path(std::move(path)), m_mode(mode) {}

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::Fail(const std::string& what) {
  if (m_error.empty()) m_error = what + " \"" + m_path + "\": " + std::strerror(errno);
  return false;
}

bool AtomicFile::Open() {
  Abort();
  m_error.clear();
  const SaveTarget target = FindSaveTarget(m_path);
  if (!target.refusal.empty()) {
    m_error = target.refusal;
    errno = EINVAL;
    return false;
  }
  m_target = target.path;
  unsigned mode = m_mode;
  if (target.exists) mode = (m_mode & 077) == 0 ? target.mode & 0700 : target.mode;
  std::string pattern = m_target + kTempMark + WriterTag() + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  m_fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (m_fd < 0) return Fail("Cannot create a temporary file for");
  m_tempPath = name.data();
  if (::fchmod(m_fd, mode) != 0) return Fail("Cannot set the mode of");
  return true;
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (m_fd < 0) {
    if (m_error.empty()) m_error = "Not open: \"" + m_path + "\"";
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(m_fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail("Cannot write");
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

SaveResult AtomicFile::Commit() {
  SaveResult r;
  if (m_fd < 0 && m_error.empty()) m_error = "Not open: \"" + m_path + "\"";
  if (m_error.empty()) {
    struct stat written{};
    if (::fsync(m_fd) != 0 || ::fstat(m_fd, &written) != 0) {
      Fail("Cannot flush");
    } else if (::close(m_fd) != 0) {
      m_fd = -1;
      Fail("Cannot close");
    } else {
      m_fd = -1;
      if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        Fail("Cannot replace");
      } else {
        m_tempPath.clear();
        // Make the rename itself durable.
        const std::string dir = ParentFolder(m_target);
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
          ::fsync(dfd);
          ::close(dfd);
        }
        // A link swapped in the meantime would leave the name leading elsewhere.
        struct stat reached{};
        if (::stat(m_path.c_str(), &reached) != 0) {
          Fail("Cannot find the saved file");
        } else if (reached.st_dev != written.st_dev || reached.st_ino != written.st_ino) {
          m_error = "Cannot save \"" + m_path + "\": it no longer leads to the saved file " + m_target;
        }
      }
    }
  }
  if (!m_error.empty()) {
    r.ok = false;
    r.error = m_error;
    Abort();
  }
  return r;
}

void AtomicFile::Abort() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
  m_tempPath.clear();
}

SaveResult AtomicFile::Save(const std::string& path, std::string_view contents, unsigned mode) {
  return SaveWith(path, mode, [&](AtomicFile& f) { return f.Write(contents); });
}

SaveResult AtomicFile::SaveWith(const std::string& path, unsigned mode,
                                const std::function<bool(AtomicFile&)>& writer) {
  AtomicFile f(path, mode);
  if (!f.Open()) return SaveResult{false, f.Error()};
  if (!writer(f)) {
    std::string why = f.Error().empty() ? "Saving \"" + path + "\" was abandoned" : f.Error();
    f.Abort();
    return SaveResult{false, why};
  }
  return f.Commit();
}

int RemoveStaleTemporaryFiles(const std::string& folder, const std::vector<std::string>& savedNames,
                              const std::function<bool(int, uint64_t)>& writerRuns, int64_t now) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const unsigned uid = ::getuid();
  int removed = 0;
  while (const dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    int pid = 0;
    uint64_t start = 0;
    std::string_view saved;
    const TempName kind = ParseTempName(name, pid, start, saved);
    if (kind == TempName::kNone) continue;
    // A name of the earlier naming is ours only beside a file we save here:
    // "notes.tmpbackup" or a "serverlist.tmp123456" is the user's.
    if (kind == TempName::kUnnamedWriter &&
        std::find(savedNames.begin(), savedNames.end(), saved) == savedNames.end())
      continue;
    const std::string path = folder + "/" + name;
    struct stat st{};
    // Only the user's own plain files; a link or anything else stays.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != uid) continue;
    const bool stale = kind == TempName::kNamedWriter ? !writerRuns(pid, start)
                                                      : now - static_cast<int64_t>(st.st_mtime) > kUnnamedWriterAge;
    if (stale && ::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

int RemoveStaleTemporaryFiles(const std::string& folder, const std::vector<std::string>& savedNames) {
  const unsigned uid = ::getuid();
  return RemoveStaleTemporaryFiles(
      folder, savedNames,
      [uid](int pid, uint64_t start) {
        ProcessInfo info;
        return ReadProcess(pid, info) && info.startTime == start && info.uid == uid;
      },
      static_cast<int64_t>(std::time(nullptr)));
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
  out.clear();
  uint64_t size = 0;
  int fd = OpenReadableFile(path, error, &size);
  if (fd < 0) return false;
  // Refused before a byte is read, so an oversize file costs neither time nor memory.
  auto tooLarge = [&] {
    ::close(fd);
    out.clear();
    out.shrink_to_fit();
    if (error)
      *error = "Cannot read \"" + path + "\": it is too large (more than " + std::to_string(maxBytes) + " bytes)";
    errno = EFBIG;
    return false;
  };
  if (size > maxBytes) return tooLarge();
  out.reserve(static_cast<size_t>(size));
  // A large file's buffer is fresh memory: faulted in at once rather than a
  // page at a time as the copy reaches it (the server list at start).
  if (size >= (256u << 10)) FaultInForWriting(out.data(), static_cast<size_t>(size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      if (error) *error = "Cannot read \"" + path + "\": " + std::strerror(err);
      errno = err;
      return false;
    }
    if (n == 0) break;
    // The file may have grown since fstat.
    if (out.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

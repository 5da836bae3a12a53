#include "platform/AtomicFile.h"

#include "base/ReadableFile.h"
#include "platform/LargePages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

AtomicFile::AtomicFile(std::string path, unsigned mode) : m_path(std::move(path)), m_mode(mode) {}

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::Fail(const std::string& what) {
  if (m_error.empty()) m_error = what + " \"" + m_path + "\": " + std::strerror(errno);
  return false;
}

bool AtomicFile::Open() {
  Abort();
  m_error.clear();
  std::string pattern = m_path + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  m_fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (m_fd < 0) return Fail("Cannot create a temporary file for");
  m_tempPath = name.data();
  if (::fchmod(m_fd, m_mode) != 0) return Fail("Cannot set the mode of");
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
    if (::fsync(m_fd) != 0) {
      Fail("Cannot flush");
    } else if (::close(m_fd) != 0) {
      m_fd = -1;
      Fail("Cannot close");
    } else {
      m_fd = -1;
      if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        Fail("Cannot replace");
      } else {
        m_tempPath.clear();
        // Make the rename itself durable.
        std::string dir = m_path.substr(0, m_path.find_last_of('/') == std::string::npos ? 0 : m_path.find_last_of('/'));
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
          ::fsync(dfd);
          ::close(dfd);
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

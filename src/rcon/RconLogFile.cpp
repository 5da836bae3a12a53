#include "rcon/RconLogFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// The saved log is named by the user and may be a FIFO: the open fails at
// once when nobody reads it, and anything else that is not a regular file
// (a device, a socket) is refused (-2).
int OpenLogForAppend(const std::string& path, struct stat* st) {
  // The saved log holds rcon lines with their password: owner only.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) return -1;
  if (::fstat(fd, st) != 0 || !(S_ISREG(st->st_mode) || S_ISFIFO(st->st_mode))) {
    ::close(fd);
    return -2;
  }
  return fd;
}

// A short write sets no error: name the usual causes, a full file system or
// the process's file-size limit.
std::string ShortWriteReason(int fd, off_t size) {
  struct statvfs vfs {};
  if (::fstatvfs(fd, &vfs) == 0 && vfs.f_bavail == 0) return std::strerror(ENOSPC);
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) >= limit.rlim_cur)
    return std::strerror(EFBIG);
  return "only part of a line could be written";
}
}  // namespace

CRconLogFile::CRconLogFile() : m_write([](int fd, const void* data, size_t size) { return ::write(fd, data, size); }) {}

bool CRconLogFile::Append(const std::string& path, std::string_view line) {
  m_error.clear();
  if (line.empty()) return true;
  struct stat before {};
  const int fd = OpenLogForAppend(path, &before);
  if (fd < 0) {
    m_error = fd == -2 ? "not a file" : std::strerror(errno);
    return false;
  }
  // One write per line: a line and its line end reach the file together.
  std::string bytes;
  const bool endCutLine = m_cutLineIn == path;
  if (endCutLine) bytes += '\n';
  bytes += line;
  if (bytes.back() != '\n' && bytes.back() != '\r') bytes += '\n';
  ssize_t n;
  do {
    n = m_write(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  const int writeErrno = errno;
  bool whole = n == static_cast<ssize_t>(bytes.size());
  if (whole) {
    if (endCutLine) m_cutLineIn.clear();
  } else if (n < 0) {
    // Stays non-blocking: a FIFO whose reader stopped reading loses the line
    // (EAGAIN) instead of holding the window.
    m_error = std::strerror(writeErrno);
  } else {
    struct stat after {};
    const bool fstatOk = ::fstat(fd, &after) == 0;
    m_error = ShortWriteReason(fd, fstatOk ? after.st_size : before.st_size);
    // Cut back to where this line began, unless the file grew past what the
    // write added: then another writer appended behind it and keeps its bytes.
    const bool cutBack = S_ISREG(before.st_mode) && fstatOk && after.st_size == before.st_size + n &&
                         ::ftruncate(fd, before.st_size) == 0;
    if (!cutBack && n > 0) m_cutLineIn = path;
  }
  if (::close(fd) != 0 && whole) {
    whole = false;
    m_error = std::strerror(errno);
  }
  return whole;
}

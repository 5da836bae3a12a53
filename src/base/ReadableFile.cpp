#include "base/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int Refuse(int fd, int err, const std::string& message, std::string* error) {
  if (fd >= 0) ::close(fd);
  if (error) *error = message;
  errno = err;
  return -1;
}

}  // namespace

int OpenReadableFile(const std::string& path, std::string* error, uint64_t* size) {
  const std::string quoted = "\"" + path + "\"";
  // O_NONBLOCK: a FIFO without a writer would otherwise hold the open for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    return Refuse(-1, err, "Cannot open " + quoted + ": " + std::strerror(err), error);
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    return Refuse(fd, err, "Cannot open " + quoted + ": " + std::strerror(err), error);
  }
  if (S_ISDIR(st.st_mode)) return Refuse(fd, EISDIR, "Cannot open " + quoted + ": it is a folder, not a file", error);
  if (!S_ISREG(st.st_mode))
    return Refuse(fd, EINVAL, "Cannot open " + quoted + ": it is not a regular file", error);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int err = errno;
    return Refuse(fd, err, "Cannot open " + quoted + ": " + std::strerror(err), error);
  }
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

std::FILE* OpenReadableStream(const std::string& path, std::string* error) {
  const int fd = OpenReadableFile(path, error);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "r");
  if (!f) {
    const int err = errno;
    ::close(fd);
    if (error) *error = "Cannot open \"" + path + "\": " + std::strerror(err);
    errno = err;
  }
  return f;
}

#include "base/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes `fd` (when open) and fails with errno `err` and "Cannot open "path": why".
int Refuse(int fd, int err, const std::string& path, const char* why, std::string* error) {
  if (fd >= 0) ::close(fd);
  if (error) *error = "Cannot open \"" + path + "\": " + why;
  errno = err;
  return -1;
}

int RefuseWithErrno(int fd, const std::string& path, std::string* error) {
  const int err = errno;
  return Refuse(fd, err, path, std::strerror(err), error);
}

}  // namespace

int OpenReadableFile(const std::string& path, std::string* error, uint64_t* size) {
  // O_NONBLOCK: a FIFO without a writer would otherwise hold the open for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return RefuseWithErrno(-1, path, error);
  struct stat st{};
  if (::fstat(fd, &st) != 0) return RefuseWithErrno(fd, path, error);
  if (S_ISDIR(st.st_mode)) return Refuse(fd, EISDIR, path, "it is a folder, not a file", error);
  if (!S_ISREG(st.st_mode)) return Refuse(fd, EINVAL, path, "it is not a regular file", error);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return RefuseWithErrno(fd, path, error);
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

std::FILE* OpenReadableStream(const std::string& path, std::string* error) {
  const int fd = OpenReadableFile(path, error);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "r");
  if (!f) RefuseWithErrno(fd, path, error);
  return f;
}

#include "chess/ui/ReplaceFile.h"

#include "chess/LinkTrust.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// A new temporary file beside `path`, made with the usual mode under the
// user's umask (mkstemp would make it 0600 whatever the umask says).
int CreateTemporary(const std::string& path, std::string& temp) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".tmp%08x", unsigned(random()));
    temp = path + suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string ReplaceFile(const std::string& path, std::string_view contents) {
  // The file is replaced where the name leads, so a link of the user's stays a link.
  const link_trust::SaveTarget target = link_trust::FindSaveTarget(path, link_trust::NameSystem::Real());
  if (!target.refusal.empty()) return "Cannot save \"" + path + "\": " + target.refusal;
  std::string temp;
  int fd = CreateTemporary(target.path, temp);
  auto fail = [&](const char* what) {
    const std::string why = std::string(what) + " \"" + path + "\": " + std::strerror(errno);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
    }
    return why;
  };
  if (fd < 0) return fail("Cannot create a temporary file for");
  // Saving over a file keeps its permissions (a private game stays private).
  if (target.entry.kind == link_trust::NameEntry::kFile && ::fchmod(fd, target.entry.mode & 0777) != 0)
    return fail("Cannot set the mode of");
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("Cannot write");
    }
    contents.remove_prefix(size_t(n));
  }
  if (::fsync(fd) != 0) return fail("Cannot flush");
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0 || ::rename(temp.c_str(), target.path.c_str()) != 0) {
    const std::string why = fail(closed != 0 ? "Cannot close" : "Cannot replace");
    ::unlink(temp.c_str());
    return why;
  }
  // Make the rename itself durable.
  const size_t slash = target.path.find_last_of('/');
  const std::string dir = slash == 0 ? "/" : target.path.substr(0, slash);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return "";
}

#include "session/GameFolderClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {
constexpr int kClaimTries = 8;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `path` still names the file open at `fd`.
bool NamesOpenFile(const std::string& path, int fd) {
  struct stat open{}, named{};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(open, named);
}
}  // namespace

GameFolderClaim::GameFolderClaim(GameFolderClaim&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_folder(std::move(other.m_folder)) {}

GameFolderClaim& GameFolderClaim::operator=(GameFolderClaim&& other) noexcept {
  if (this != &other) {
    Release();
    m_fd = std::exchange(other.m_fd, -1);
    m_folder = std::move(other.m_folder);
  }
  return *this;
}

GameFolderClaim::Result GameFolderClaim::Claim(const std::string& folder) {
  if (Holds(folder)) return Result::Claimed;
  Release();
  const std::string path = folder + kGameFolderLockName;
  for (int i = 0; i < kClaimTries; ++i) {
    // Read-only is enough for flock; no link is followed, and a FIFO put in
    // its place cannot block the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Failed;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      return error == EWOULDBLOCK ? Result::HeldByAnother : Result::Failed;
    }
    // The holder before us may have let go and taken the file away between
    // our open and our lock: a lock on a file the name no longer leads to
    // claims nothing, so try the name again.
    if (NamesOpenFile(path, fd)) {
      m_fd = fd;
      m_folder = folder;
      return Result::Claimed;
    }
    ::close(fd);
  }
  return Result::Failed;
}

void GameFolderClaim::Release() {
  if (m_fd < 0) return;
  const std::string path = m_folder + kGameFolderLockName;
  // Removed before the lock goes, and only while the name leads to our file.
  if (NamesOpenFile(path, m_fd)) ::unlink(path.c_str());
  ::close(m_fd);
  m_fd = -1;
  m_folder.clear();
}

#include "session/GameFolderClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/PathTrust.h"

namespace {
constexpr int kClaimTries = 8;
constexpr unsigned kLockFileMode = 0644;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` in the folder open at `folderFd` (or, with AT_FDCWD, the
// path `name`) still names the file open at `fd`; no link is followed.
bool NamesOpenFile(int folderFd, const char* name, int fd) {
  struct stat open{}, named{};
  return ::fstat(fd, &open) == 0 && ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(open, named);
}

// The owner's login name, else the number.
std::string UserName(uid_t uid) {
  const std::string name = LoginName(uid);
  return name.empty() ? std::to_string(uid) : name;
}
}  // namespace

GameFolderClaim::GameFolderClaim(GameFolderClaim&& other) noexcept
    : m_lockTable(other.m_lockTable),
      m_fd(std::exchange(other.m_fd, -1)),
      m_folder(std::move(other.m_folder)),
      m_blocker(std::move(other.m_blocker)) {}

GameFolderClaim& GameFolderClaim::operator=(GameFolderClaim&& other) noexcept {
  if (this != &other) {
    Release();
    m_lockTable = other.m_lockTable;
    m_fd = std::exchange(other.m_fd, -1);
    m_folder = std::move(other.m_folder);
    m_blocker = std::move(other.m_blocker);
  }
  return *this;
}

GameFolderClaim::Result GameFolderClaim::Claim(const std::string& folder) {
  if (Holds(folder)) return Result::Claimed;
  Release();
  m_blocker = {};
  // The claims of copies in one folder take turns under the folder's own
  // lock: a left-behind file is judged and replaced by one copy alone, and
  // no copy takes the file up while another replaces it (each would hold a
  // file of its own). The lock lasts only while the claim is made.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return Result::Failed;
  Result result = Result::HeldByAnother;  // another copy is making its claim right now
  if (::flock(folderFd, LOCK_EX | LOCK_NB) == 0) {
    result = ClaimIn(folderFd, folder);
  } else if (errno != EWOULDBLOCK) {
    result = Result::Failed;
  }
  ::close(folderFd);
  return result;
}

GameFolderClaim::Result GameFolderClaim::ClaimIn(int folderFd, const std::string& folder) {
  for (int i = 0; i < kClaimTries; ++i) {
    // Read-only is enough for flock; no link is followed, and a FIFO put in
    // its place cannot block the open. A file that is there is opened
    // without O_CREAT: with fs.protected_regular set, the kernel refuses
    // O_CREAT on another user's file in a sticky folder open to all, even
    // where it lets us read it.
    constexpr int kOpen = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(folderFd, kGameFolderLockName, kOpen);
    if (fd < 0 && errno == ENOENT) fd = ::openat(folderFd, kGameFolderLockName, kOpen | O_CREAT, kLockFileMode);
    if (fd < 0) {
      if (errno != EACCES) return Result::Failed;
      switch (TakeOverUnopenable(folderFd, folder)) {
        case Unopenable::Removed:
        case Unopenable::Gone: continue;
        case Unopenable::Held: return Result::HeldByAnother;
        case Unopenable::Blocked: return Result::NeedsRemoval;
        case Unopenable::Failed: return Result::Failed;
      }
    }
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
    if (NamesOpenFile(folderFd, kGameFolderLockName, fd)) {
      // Readable by the folder's other users whatever our umask, so that they
      // can take the file over should this copy be killed. Were that refused,
      // the claim would hold all the same.
      if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != kLockFileMode) (void)::fchmod(fd, kLockFileMode);
      m_fd = fd;
      m_folder = folder;
      return Result::Claimed;
    }
    ::close(fd);
  }
  return Result::Failed;
}

// A lock file we may not open is another user's: left behind by a copy of
// theirs that was killed (older copies made it readable by its owner alone),
// or held by one that runs. The kernel's lock table tells which, as long as
// it shows the lock we hold on the folder: else it does not speak of this
// folder's files, and the user is asked to have the file removed.
GameFolderClaim::Unopenable GameFolderClaim::TakeOverUnopenable(int folderFd, const std::string& folder) {
  struct stat file{}, dir{};
  if (::fstatat(folderFd, kGameFolderLockName, &file, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Unopenable::Gone : Unopenable::Failed;
  if (!S_ISREG(file.st_mode) || ::fstat(folderFd, &dir) != 0) return Unopenable::Failed;
  const std::optional<std::vector<LockedFile>> table = m_lockTable();
  bool tableSeesUs = false;
  if (table)
    for (const LockedFile& lock : *table) tableSeesUs |= lock.inode == dir.st_ino && lock.pid == ::getpid();
  if (tableSeesUs && MayBeLocked(*table, file.st_ino)) return Unopenable::Held;
  // Removed where the folder lets us (its write bit, and no sticky bit or it
  // is ours); made anew on the next round.
  if (tableSeesUs && ::unlinkat(folderFd, kGameFolderLockName, 0) == 0) return Unopenable::Removed;
  if (tableSeesUs && errno == ENOENT) return Unopenable::Gone;
  m_blocker = {folder + kGameFolderLockName, UserName(file.st_uid), tableSeesUs};
  return Unopenable::Blocked;
}

std::string GameFolderBlockedText(const GameFolderClaim::Blocker& blocker) {
  const std::string file = "The game folder's lock file " + blocker.path + " belongs to the user " + blocker.owner;
  const std::string remove = "please remove the file (or ask that user or the administrator to).";
  if (blocker.knownFree)
    return file + ". No copy of Orvane holds it any more, but it can be neither used nor replaced: " + remove;
  return file + " and cannot be used. Orvane cannot tell whether a copy of that user's still runs this game: it "
                "cannot see every process's locks here (as in a container or a sandbox). Unless a copy of Orvane of that "
                "user is starting or running this game, " + remove;
}

std::string GameFolderForeignFileText(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || st.st_uid == ::geteuid()) return "";
  return "The file " + path + " in the game folder belongs to the user " + UserName(st.st_uid) +
         " and cannot be replaced. Please remove the file (or ask that user or the administrator to).";
}

void GameFolderClaim::Release() {
  if (m_fd < 0) return;
  const std::string path = m_folder + kGameFolderLockName;
  // Removed before the lock goes, and only while the name leads to our file.
  if (NamesOpenFile(AT_FDCWD, path.c_str(), m_fd)) ::unlink(path.c_str());
  ::close(m_fd);
  m_fd = -1;
  m_folder.clear();
}

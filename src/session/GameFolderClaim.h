#pragma once
// Which live copy of orv owns the files a launch writes into a game's folder.
// Copies with one data folder or with two share the game's folder, so the
// folder itself says it: a lock held with flock on a file there. The lock
// goes with the process that holds it, so a copy killed midway leaves no
// claim behind, only a file that the next claimer takes over: the file is
// readable by all (flock needs no more), so the folder's other users can.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileLockTable.h"

inline constexpr const char* kGameFolderLockName = "orv_launch.lock";

class GameFolderClaim {
 public:
  enum class Result {
    Claimed,        // ours now, or already ours
    HeldByAnother,  // another live process holds it
    Failed,         // no lock file can be made there (read-only, a link or a folder in its place)
    NeedsRemoval,   // another user's lock file that can be neither used nor replaced (Blocking())
  };
  // The lock file that stands in the way, for the user to have it removed.
  struct Blocker {
    std::string path;
    std::string owner;  // the owner's login name, else the number
    // Whether the kernel's lock table showed that no process holds it: false
    // where this copy cannot see every process's locks (a container).
    bool knownFree = false;
  };
  using LockTableReader = std::function<std::optional<std::vector<LockedFile>>()>;

  // `lockTable` tells whether a file we may not open is held (tests fake it).
  explicit GameFolderClaim(LockTableReader lockTable = ReadFileLockTable) : m_lockTable(std::move(lockTable)) {}
  ~GameFolderClaim() { Release(); }
  GameFolderClaim(const GameFolderClaim&) = delete;
  GameFolderClaim& operator=(const GameFolderClaim&) = delete;
  GameFolderClaim(GameFolderClaim&& other) noexcept;
  GameFolderClaim& operator=(GameFolderClaim&& other) noexcept;

  // Claims `folder` (ending in '/'); a claim on another folder is let go.
  Result Claim(const std::string& folder);
  // Lets go; the lock file goes too, while it is still held.
  void Release();
  bool Held() const { return m_fd >= 0; }
  bool Holds(const std::string& folder) const { return Held() && m_folder == folder; }
  // What the last claim that gave NeedsRemoval met.
  const Blocker& Blocking() const { return m_blocker; }

 private:
  enum class Unopenable { Removed, Gone, Held, Blocked, Failed };
  Result ClaimIn(int folderFd, const std::string& folder);
  Unopenable TakeOverUnopenable(int folderFd, const std::string& folder);

  LockTableReader m_lockTable;
  int m_fd = -1;
  std::string m_folder;
  Blocker m_blocker;
};

// What the user is told of a lock file that stands in the way: whose it is,
// whether orv can tell that no copy holds it, and that it has to go unless
// that user's copy still uses it.
std::string GameFolderBlockedText(const GameFolderClaim::Blocker& blocker);
// The same for a file a launch writes into the game folder, left there by
// another user's copy, which a folder with the sticky bit keeps from being
// replaced: "" unless `path` is another user's. Nothing of the file is read.
std::string GameFolderForeignFileText(const std::string& path);

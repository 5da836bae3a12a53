#pragma once
// Which live copy of orv owns the files a launch writes into a game's folder.
// Copies with one data folder or with two share the game's folder, so the
// folder itself says it: a lock held with flock on a file there. The lock
// goes with the process that holds it, so a copy killed midway leaves no
// claim behind, only a file that the next claimer takes over.
#include <string>

inline constexpr const char* kGameFolderLockName = "orv_launch.lock";

class GameFolderClaim {
 public:
  enum class Result {
    Claimed,        // ours now, or already ours
    HeldByAnother,  // another live process holds it
    Failed,         // no lock file can be made there (read-only, a link or a folder in its place)
  };

  GameFolderClaim() = default;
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

 private:
  int m_fd = -1;
  std::string m_folder;
};

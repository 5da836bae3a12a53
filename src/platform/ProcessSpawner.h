#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProcessList.h"

// Scheduling of a started program. Idle is nice 19; high and real time are
// granted only where the system allows them, else the child runs normally.
enum class ChildPriority { Normal, Idle, High, RealTime };

// Running programs: list, start, wait for and end them. Logic gets this seam
// at construction; tests pass a fake, the program passes LinuxProcessSpawner.
class ProcessSpawner {
 public:
  static constexpr int kNoProcess = -1;     // WaitForExit: no such process
  static constexpr int kStillRunning = -2;  // WaitForExit: time-out

  struct SpawnResult {
    int pid = 0;    // 0 when the program could not be started
    int error = 0;  // errno-style reason when pid is 0
  };

  virtual ~ProcessSpawner() = default;
  // Snapshot of the running processes (no zombies).
  virtual std::vector<ProcessInfo> Processes() = 0;
  // The file a symbolic link leads to (all links followed); nothing when
  // `path` is not a link or the link is broken.
  virtual std::optional<std::string> ResolveLink(const std::string& path) = 0;
  // Starts `program` with `args` as its own separate arguments, in `folder`
  // (empty: the current one). Never through a shell; inherits only 0-2.
  virtual SpawnResult Spawn(const std::string& program, const std::vector<std::string>& args,
                            const std::string& folder) = 0;
  // The same with a scheduling priority for the child.
  virtual SpawnResult SpawnWithPriority(const std::string& program, const std::vector<std::string>& args,
                                        const std::string& folder, ChildPriority priority) {
    (void)priority;
    return Spawn(program, args, folder);
  }
  // Waits up to `maxMs` (negative: without limit) for `pid` to end. Returns the
  // exit code (128 + signal when killed; 0 when it was not our child, whose
  // code we cannot learn), kNoProcess or kStillRunning.
  virtual int WaitForExit(int pid, int64_t maxMs) = 0;
  virtual bool IsRunning(int pid) = 0;
  // Kills `pid` when it belongs to our own user; false otherwise.
  virtual bool Terminate(int pid) = 0;
};

// The real thing: /proc, posix_spawn, pidfd. Children it started are kept in
// a registry and reaped, so a finished game leaves no zombie and its end is seen.
class LinuxProcessSpawner final : public ProcessSpawner {
 public:
  static LinuxProcessSpawner& Instance();

  std::vector<ProcessInfo> Processes() override;
  std::optional<std::string> ResolveLink(const std::string& path) override;
  SpawnResult Spawn(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder) override;
  SpawnResult SpawnWithPriority(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder, ChildPriority priority) override;
  int WaitForExit(int pid, int64_t maxMs) override;
  bool IsRunning(int pid) override;
  bool Terminate(int pid) override;

  // Collects the exit status of every finished child; cheap, call it freely.
  void ReapChildren();
  // The executable `program` names, searched as the program launcher does:
  // relative to `folder`, then PATH for a bare name. Empty with `error` set.
  static std::string LocateExecutable(const std::string& program, const std::string& folder, int& error);

 private:
  struct Child {
    bool exited = false;
    int code = 0;
  };
  // Records the end of child `pid` from a waitpid status. Lock held.
  void RecordExit(int pid, int status);
  std::optional<Child> FindChild(int pid);

  std::mutex m_lock;
  std::map<int, Child> m_children;
};

#pragma once
// Helpers for tests that start real processes: copies of the test child,
// bounded polling, and clean-up of whatever a failed test left running.
#include <signal.h>
#include <spawn.h>
#include "BuildPaths.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "support/TempDir.h"

// Copies the test child (or another program) to `path`, executable. A copy,
// not a link: /proc shows a link's target, and the tests want the new name.
inline bool CopyProgram(const std::string& path, const std::string& from = ORV_TEST_CHILD) {
  std::error_code ec;
  std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
  return !ec;
}

// A program file name no other test uses at the same time (tests run in
// parallel and look processes up by name), shaped like "g12345_1.exe".
inline std::string UniqueExeName() {
  static int counter = 0;
  return "g" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".exe";
}

// Polls `done` every 10 ms for at most `maxMs`.
inline bool PollUntil(const std::function<bool()>& done, int maxMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Kills the listed processes when it goes out of scope (a failed assertion
// must not leave a sleeping child behind).
class KillOnExit {
 public:
  void Add(int pid) {
    if (pid > 0) m_pids.push_back(pid);
  }
  ~KillOnExit() {
    for (int pid : m_pids) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, WNOHANG);
    }
  }

 private:
  std::vector<int> m_pids;
};

// Starts `args[0]` (a path) with exactly the environment `env`; its pid, or -1.
inline pid_t SpawnWithEnvironment(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

// Waits (bounded) for a child to end: its exit code, or -1 when it was killed
// or ran out of time (then it is killed).
inline int WaitExitCode(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// orv's surroundings for a started copy: data, runtime and XDG folders in the
// scratch folder `home` (sockets in `run`), offscreen.
inline std::vector<std::string> OrvProgramEnvironment(const std::string& home, const std::string& run) {
  return {
      "ORV_HOME=" + home,         "ORV_RUNTIME_DIR=" + run,
      "XDG_CONFIG_HOME=" + home,  "XDG_DATA_HOME=" + home + "/share",
      "HOME=" + home,             "QT_QPA_PLATFORM=offscreen",
      "PATH=/usr/bin:/bin",
  };
}

// A scratch home for started copies of orv: the program, its runtime folder
// for the sockets, the settings of a program that has run before (none for a
// first start) and the environment over them. `ready`: all of it was made.
struct OrvProgramHome {
  TempDir dir;
  std::string orv = std::string(ORV_BINARY_DIR) + "/orv";
  std::string run = dir.Path() + "/run";
  std::vector<std::string> env = OrvProgramEnvironment(dir.Path(), run);
  bool ready = MakeFolders(run);
  explicit OrvProgramHome(bool firstStart = false) {
    if (!firstStart)
      ready = ready && AtomicFile::Save(dir.Path() + "/orv.ini", "[orv]\nORV_Version=16843011\nAutoPing=0\n");
  }
  std::string File(const char* name) const { return dir.Path() + "/" + name; }
  // Whether the copy `pid` listens for hand-overs (its window is up) within `ms`.
  bool Listening(pid_t pid, int ms) const {
    const std::string socket = run + "/" + std::to_string(pid) + ".sock";
    struct stat st{};
    return PollUntil([&] { return stat(socket.c_str(), &st) == 0; }, ms);
  }
};

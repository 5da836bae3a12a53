#pragma once
// Helpers for tests that start real processes: copies of the test child,
// bounded polling, and clean-up of whatever a failed test left running.
#include <signal.h>
#include "BuildPaths.h"
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

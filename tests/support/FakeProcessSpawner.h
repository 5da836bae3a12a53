#pragma once
// Scripted stand-in for the ProcessSpawner seam: a process table, links, and
// a record of what was started, waited for and killed.
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ProcessSpawner.h"

class FakeProcessSpawner final : public ProcessSpawner {
 public:
  struct SpawnCall {
    std::string program;
    std::vector<std::string> args;
    std::string folder;
    ChildPriority priority = ChildPriority::Normal;
  };

  ProcessInfo& Add(int pid, const std::string& path, const std::string& argv0 = "", const std::string& name = "") {
    ProcessInfo p;
    p.pid = pid;
    p.path = path;
    p.argv0 = argv0;
    p.name = name;
    p.uid = ::getuid();  // our own user's, unless a test says otherwise
    processes.push_back(p);
    return processes.back();
  }

  std::vector<ProcessInfo> Processes() override { return processes; }
  std::optional<std::string> ResolveLink(const std::string& path) override {
    auto it = links.find(path);
    if (it == links.end()) return std::nullopt;
    return it->second;
  }
  SpawnResult Spawn(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder) override {
    spawns.push_back({program, args, folder});
    return spawnResult;
  }
  SpawnResult SpawnWithPriority(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder, ChildPriority priority) override {
    spawns.push_back({program, args, folder, priority});
    return spawnResult;
  }
  int WaitForExit(int pid, int64_t maxMs) override {
    waited.push_back(pid);
    auto it = exitCodes.find(pid);
    return it == exitCodes.end() ? kNoProcess : it->second;
  }
  bool IsRunning(int pid) override {
    for (const ProcessInfo& p : processes)
      if (p.pid == pid) return true;
    return false;
  }
  bool Terminate(int pid) override {
    terminated.push_back(pid);
    return terminateResult;
  }

  std::vector<ProcessInfo> processes;
  std::map<std::string, std::string> links;  // link path -> target
  SpawnResult spawnResult{4242, 0};
  std::map<int, int> exitCodes;  // pid -> WaitForExit answer
  bool terminateResult = true;
  std::vector<SpawnCall> spawns;
  std::vector<int> waited;
  std::vector<int> terminated;
};

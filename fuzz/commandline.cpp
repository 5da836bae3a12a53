// Tool command lines as users write them in the settings ("cd DIR ; PROGRAM ARGS").
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ProcessHelper.h"

namespace {
class NoProcesses final : public ProcessSpawner {
 public:
  std::vector<ProcessInfo> Processes() override { return {}; }
  std::optional<std::string> ResolveLink(const std::string&) override { return std::nullopt; }
  SpawnResult Spawn(const std::string&, const std::vector<std::string>&, const std::string&) override { return {}; }
  int WaitForExit(int, int64_t) override { return kNoProcess; }
  bool IsRunning(int) override { return false; }
  bool Terminate(int) override { return false; }
};
class NoWindows final : public WindowSystem {
 public:
  std::vector<WindowInfo> TopLevelWindows() override { return {}; }
  bool Close(WindowId) override { return false; }
  bool Minimise(WindowId) override { return false; }
  bool Restore(WindowId) override { return false; }
  bool Hide(WindowId) override { return false; }
  bool IsMinimised(WindowId) override { return false; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NoProcesses processes;
  NoWindows windows;
  CProcessHelper helper(processes, windows);
  std::string folder, program;
  std::vector<std::string> args;
  std::string line(reinterpret_cast<const char*>(data), size);
  if (helper.ParseCommandLine(line, folder, program, args) == 1 && program.empty()) __builtin_trap();
  return 0;
}

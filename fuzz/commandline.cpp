// Tool command lines as users write them in the settings ("cd DIR ; PROGRAM ARGS").
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ProcessHelper.h"
#include "support/FakeProcessSpawner.h"
#include "support/FakeWindowSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeProcessSpawner processes;
  FakeWindowSystem windows;
  CProcessHelper helper(processes, windows);
  std::string folder, program;
  std::vector<std::string> args;
  std::string line(reinterpret_cast<const char*>(data), size);
  if (helper.ParseCommandLine(line, folder, program, args) == 1 && program.empty()) __builtin_trap();
  return 0;
}

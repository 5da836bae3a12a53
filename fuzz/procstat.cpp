// /proc/PID/stat lines: process names are chosen by any program.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ProcessList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProcessInfo info;
  char state = 0;
  unsigned long flags = 0;
  ParseProcStat(std::string(reinterpret_cast<const char*>(data), size), info, state, flags);
  return 0;
}

#pragma once
// The signal masks /proc shows for a process, for tests that start a real
// program and look at how it set its signals up. Toolkit-free and apart from
// both programs' code, so that either program's tests may use it.
#include <sys/types.h>

#include <fstream>
#include <optional>
#include <string>

// The mask `name` of the process's status: "SigIgn" the ignored signals,
// "SigCgt" those it has handlers for; nullopt when it cannot be read.
inline std::optional<unsigned long long> SignalMask(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(name + ":", 0) == 0) return std::stoull(line.substr(name.size() + 1), nullptr, 16);
  return std::nullopt;
}

// Whether `signal` is in the mask; false when the mask cannot be read.
inline bool InSignalMask(pid_t pid, const std::string& name, int signal) {
  return (SignalMask(pid, name).value_or(0) >> (signal - 1)) & 1;
}
inline bool IgnoresSignal(pid_t pid, int signal) { return InSignalMask(pid, "SigIgn", signal); }
inline bool CatchesSignal(pid_t pid, int signal) { return InSignalMask(pid, "SigCgt", signal); }

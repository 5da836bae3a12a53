#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One running process as /proc shows it.
struct ProcessInfo {
  int pid = 0;
  std::string path;   // executable (target of /proc/PID/exe); empty when not readable
  std::string argv0;  // first word of the command line (a Wine game shows its Windows path here)
  std::string name;   // the kernel's short name (at most 15 bytes)
  unsigned uid = 0;   // real user id
  uint64_t startTime = 0;  // clock ticks after boot; tells a reused id apart
};

// Every live process under `procRoot`, in /proc's order. Zombies and kernel
// threads are left out: a finished process must not be found by name.
std::vector<ProcessInfo> ListProcesses(const std::string& procRoot = "/proc");

// Fields of a /proc/PID/stat line: the name, the state letter, the kernel's
// flags and the start time. False when the line is malformed.
bool ParseProcStat(const std::string& stat, ProcessInfo& info, char& state, unsigned long& flags);

// One process; false when it does not exist, is a zombie or a kernel thread.
bool ReadProcess(int pid, ProcessInfo& info, const std::string& procRoot = "/proc");

// Whether a process whose pid namespace is `pidNamespace` (the text of the
// link /proc/self/ns/pid, "pid:[N]") can be shown to see every process, and
// with them every lock in the kernel's lock table. A namespace with its own
// /proc (a container, a sandbox) says nothing of the processes outside it:
// only the initial namespace, whose number the kernel fixes, sees them all.
// Where this is false, "not among the processes" is no proof that a process
// has gone: the answer is "cannot tell".
bool PidNamespaceSeesEveryProcess(std::string_view pidNamespace);
// The same for this process; false where its namespace cannot be read.
bool SeesEveryProcess();

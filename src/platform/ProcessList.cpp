#include "platform/ProcessList.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned long kKernelThreadFlag = 0x00200000;  // PF_KTHREAD
constexpr size_t kMaxRead = 4096;

// Reads at most kMaxRead bytes of a /proc file.
bool ReadSmallFile(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.assign(kMaxRead, '\0');
  size_t used = 0;
  while (used < kMaxRead) {
    ssize_t n = ::read(fd, out.data() + used, kMaxRead - used);
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    used += size_t(n);
  }
  ::close(fd);
  out.resize(used);
  return true;
}

std::string ReadLink(const std::string& path) {
  char buf[4096];
  ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string target(buf, size_t(n));
  // A program replaced on disk while it runs still counts as that program.
  static const std::string kDeleted = " (deleted)";
  if (target.size() > kDeleted.size() && target.compare(target.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
    target.resize(target.size() - kDeleted.size());
  return target;
}

}  // namespace

// "PID (comm) S ppid ..." - the name may hold blanks and ')', so the fields
// start after the last ')'.
bool ParseProcStat(const std::string& stat, ProcessInfo& info, char& state, unsigned long& flags) {
  size_t open = stat.find('(');
  size_t close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open || close + 2 >= stat.size()) return false;
  info.name = stat.substr(open + 1, close - open - 1);
  const char* p = stat.c_str() + close + 2;
  state = *p;
  // Fields after the state, counted from 4 (ppid) as in proc(5): flags is 9, starttime 22.
  flags = 0;
  info.startTime = 0;
  int field = 3;
  while (*p && field < 22) {
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
    ++field;
    if (field == 9) flags = std::strtoul(p, nullptr, 10);
    if (field == 22) info.startTime = std::strtoull(p, nullptr, 10);
  }
  return field == 22;
}

namespace {

unsigned ParseRealUid(const std::string& status) {
  size_t at = status.find("\nUid:");
  if (at == std::string::npos) return unsigned(-1);
  return unsigned(std::strtoul(status.c_str() + at + 5, nullptr, 10));
}

}  // namespace

bool ReadProcess(int pid, ProcessInfo& info, const std::string& procRoot) {
  if (pid <= 0) return false;
  const std::string dir = procRoot + "/" + std::to_string(pid);
  std::string stat;
  if (!ReadSmallFile(dir + "/stat", stat)) return false;
  info = ProcessInfo{};
  info.pid = pid;
  char state = 0;
  unsigned long flags = 0;
  if (!ParseProcStat(stat, info, state, flags)) return false;
  if (state == 'Z' || state == 'X' || (flags & kKernelThreadFlag)) return false;
  std::string status;
  info.uid = ReadSmallFile(dir + "/status", status) ? ParseRealUid(status) : unsigned(-1);
  std::string cmdline;
  if (ReadSmallFile(dir + "/cmdline", cmdline)) info.argv0 = cmdline.substr(0, cmdline.find('\0'));
  info.path = ReadLink(dir + "/exe");
  return true;
}

std::vector<ProcessInfo> ListProcesses(const std::string& procRoot) {
  std::vector<ProcessInfo> result;
  DIR* dir = ::opendir(procRoot.c_str());
  if (!dir) return result;
  while (dirent* e = ::readdir(dir)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    if (end == e->d_name || *end != '\0' || pid <= 0 || pid > 0x7fffffff) continue;
    ProcessInfo info;
    if (ReadProcess(int(pid), info, procRoot)) result.push_back(std::move(info));  // it may be gone already
  }
  ::closedir(dir);
  return result;
}

bool PidNamespaceSeesEveryProcess(std::string_view pidNamespace) {
  // The kernel's number for the initial pid namespace (PROC_PID_INIT_INO).
  return pidNamespace == "pid:[4026531836]";
}

bool SeesEveryProcess() {
  char name[64];
  const ssize_t size = ::readlink("/proc/self/ns/pid", name, sizeof name);
  return size > 0 && size_t(size) < sizeof name && PidNamespaceSeesEveryProcess(std::string_view(name, size_t(size)));
}

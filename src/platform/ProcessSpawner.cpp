#include "platform/ProcessSpawner.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

int PidfdOpen(int pid) {
#ifdef SYS_pidfd_open
  return int(::syscall(SYS_pidfd_open, pid, 0));  // always close-on-exec
#else
  errno = ENOSYS;
  return -1;
#endif
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits for a process end through a pidfd; false on time-out. A kernel
// without pidfds falls back to looking at /proc every 20 ms.
bool WaitForEnd(int pid, int64_t maxMs, bool (*alive)(int)) {
  const bool forever = maxMs < 0;
  const int64_t deadline = forever ? 0 : NowMs() + maxMs;
  int fd = PidfdOpen(pid);
  if (fd < 0 && errno == ESRCH) return true;
  bool ended = false;
  for (;;) {
    if (fd < 0 && !alive(pid)) {
      ended = true;
      break;
    }
    int64_t left = forever ? INT_MAX : deadline - NowMs();
    if (left <= 0) break;
    if (left > INT_MAX) left = INT_MAX;
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(left < 20 ? left : 20));
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    int r = ::poll(&p, 1, int(left));
    if (r > 0) {
      ended = true;
      break;
    }
    if (r < 0 && errno != EINTR) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd >= 0) ::close(fd);
  return ended;
}

bool AliveInProc(int pid) {
  ProcessInfo info;
  return ReadProcess(pid, info);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

}  // namespace

LinuxProcessSpawner& LinuxProcessSpawner::Instance() {
  static LinuxProcessSpawner instance;
  return instance;
}

std::vector<ProcessInfo> LinuxProcessSpawner::Processes() {
  ReapChildren();
  return ListProcesses();
}

std::optional<std::string> LinuxProcessSpawner::ResolveLink(const std::string& path) {
  struct stat st{};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string target(real);
  std::free(real);
  return target;
}

std::string LinuxProcessSpawner::LocateExecutable(const std::string& program, const std::string& folder,
                                                 int& error) {
  error = ENOENT;
  if (program.empty()) return {};
  std::string candidate;
  if (program.find('/') != std::string::npos) {
    candidate = program;
    if (program[0] != '/' && !folder.empty()) candidate = folder + "/" + program;
  } else {
    if (!folder.empty() && IsExecutableFile(folder + "/" + program)) candidate = folder + "/" + program;
    if (candidate.empty()) {
      const char* env = std::getenv("PATH");
      std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
      size_t start = 0;
      while (start <= path.size() && candidate.empty()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (!dir.empty() && IsExecutableFile(dir + "/" + program)) candidate = dir + "/" + program;
        start = end + 1;
      }
      if (candidate.empty()) return {};
    }
  }
  // The child changes folder before exec, so a relative path must not reach it.
  if (candidate[0] != '/') {
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return {};
    candidate = std::string(cwd) + "/" + candidate;
  }
  struct stat st{};
  if (::stat(candidate.c_str(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode) || ::access(candidate.c_str(), X_OK) != 0) {
    error = EACCES;
    return {};
  }
  error = 0;
  return candidate;
}

ProcessSpawner::SpawnResult LinuxProcessSpawner::Spawn(const std::string& program, const std::vector<std::string>& args,
                                                     const std::string& folder) {
  SpawnResult result;
  std::string path = LocateExecutable(program, folder, result.error);
  if (path.empty()) return result;

  std::vector<char*> argv;
  argv.push_back(path.data());
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // Whatever a library opened without close-on-exec stays with us: the child
  // gets only standard input, output and error.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    result.error = rc;
    return result;
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_children[pid] = Child{};
  result.pid = pid;
  result.error = 0;
  return result;
}

// Set right after the start: posix_spawn has no nice value of its own. A
// lower priority is always allowed for our own child; a higher one needs the
// right to it, and without it the child simply stays at normal.
ProcessSpawner::SpawnResult LinuxProcessSpawner::SpawnWithPriority(const std::string& program,
                                                                 const std::vector<std::string>& args,
                                                                 const std::string& folder, ChildPriority priority) {
  SpawnResult result = Spawn(program, args, folder);
  if (!result.pid) return result;
  switch (priority) {
    case ChildPriority::Idle: ::setpriority(PRIO_PROCESS, static_cast<id_t>(result.pid), 19); break;
    case ChildPriority::High: ::setpriority(PRIO_PROCESS, static_cast<id_t>(result.pid), -5); break;
    case ChildPriority::RealTime: {
      sched_param param{};
      param.sched_priority = sched_get_priority_min(SCHED_RR);
      if (::sched_setscheduler(result.pid, SCHED_RR, &param) != 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(result.pid), -5);
      break;
    }
    case ChildPriority::Normal: break;
  }
  return result;
}

void LinuxProcessSpawner::RecordExit(int pid, int status) {
  Child& c = m_children[pid];
  c.exited = true;
  c.code = ExitCodeOf(status);
}

void LinuxProcessSpawner::ReapChildren() {
  std::lock_guard<std::mutex> guard(m_lock);
  for (auto& [pid, child] : m_children) {
    if (child.exited) continue;
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      RecordExit(pid, status);
    } else if (r < 0 && errno == ECHILD) {
      child.exited = true;  // reaped elsewhere; its code is lost
      child.code = 0;
    }
  }
}

std::optional<LinuxProcessSpawner::Child> LinuxProcessSpawner::FindChild(int pid) {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_children.find(pid);
  if (it == m_children.end()) return std::nullopt;
  return it->second;
}

bool LinuxProcessSpawner::IsRunning(int pid) {
  if (pid <= 0) return false;
  ReapChildren();
  if (auto child = FindChild(pid)) return !child->exited;
  return AliveInProc(pid);
}

int LinuxProcessSpawner::WaitForExit(int pid, int64_t maxMs) {
  if (pid <= 0) return kNoProcess;
  ReapChildren();
  if (auto child = FindChild(pid)) {
    if (!child->exited) {
      if (!WaitForEnd(pid, maxMs, AliveInProc)) return kStillRunning;
      int status = 0;
      pid_t r = ::waitpid(pid, &status, 0);
      std::lock_guard<std::mutex> guard(m_lock);
      if (r == pid) {
        RecordExit(pid, status);
      } else {
        m_children[pid].exited = true;  // another waiter was first
      }
    }
    return FindChild(pid)->code;
  }
  if (!AliveInProc(pid)) return kNoProcess;
  return WaitForEnd(pid, maxMs, AliveInProc) ? 0 : kStillRunning;
}

bool LinuxProcessSpawner::Terminate(int pid) {
  if (pid <= 1 || pid == ::getpid()) return false;
  ProcessInfo info;
  if (!ReadProcess(pid, info) || info.uid != ::getuid()) return false;
  bool sent = false;
#ifdef SYS_pidfd_send_signal
  // Through a pidfd the signal cannot reach a process that took over the id
  // after the check above.
  int fd = PidfdOpen(pid);
  if (fd >= 0) {
    ProcessInfo again;
    sent = ReadProcess(pid, again) && again.startTime == info.startTime &&
           ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0) == 0;
    ::close(fd);
  } else if (errno != ESRCH) {
    sent = ::kill(pid, SIGKILL) == 0;
  }
#else
  sent = ::kill(pid, SIGKILL) == 0;
#endif
  ReapChildren();
  return sent;
}

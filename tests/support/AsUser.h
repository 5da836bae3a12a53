#pragma once
// Users who share a folder (a game's folder): acting as another user needs
// root, as the tests have it in CI; elsewhere the tests that need it skip.
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

inline bool CanActAsOtherUsers() { return ::geteuid() == 0; }

// Runs `body` in a child process as `uid` (groups dropped); what it returns
// comes back through a pipe. With `ownPidNamespace` the child runs in a pid
// namespace of its own with its own /proc, as in a container or a sandbox;
// where none can be made, the text starts with "no namespace".
inline std::string AsUser(uid_t uid, const std::function<std::string()>& body, bool ownPidNamespace = false) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  auto send = [&](const std::string& out) {
    for (size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(pipeFds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
  };
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    if (ownPidNamespace) {
      // The namespace takes in the next child, as its first process; /proc is
      // mounted anew in a mount namespace of its own, out of everyone's way.
      if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) {
        send(std::string("no namespace: unshare: ") + std::strerror(errno));
        ::_exit(0);
      }
      const pid_t inner = ::fork();
      if (inner != 0) {
        int status = 0;
        if (inner > 0) ::waitpid(inner, &status, 0);
        ::_exit(0);
      }
      if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
        send(std::string("no namespace: mount: ") + std::strerror(errno));
        ::_exit(0);
      }
    }
    std::string out = "could not become the user";
    if (::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0)
      out = body();
    send(out);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string out;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

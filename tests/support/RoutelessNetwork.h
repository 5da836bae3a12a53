#pragma once
// Sockets made while one of these is alive live in a network namespace of
// their own whose loopback interface is down: there is no route anywhere, so
// every send fails with ENETUNREACH, as on a machine without a network. The
// thread goes back to its own namespace when it ends; the sockets stay where
// they were made. Needs the right to make a namespace (tests skip without it).
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>

class RoutelessNetwork {
 public:
  RoutelessNetwork() {
    m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    m_entered = m_home >= 0 && ::unshare(CLONE_NEWNET) == 0;
  }
  ~RoutelessNetwork() {
    // A thread left without a network would fail every test after this one.
    if (m_entered && ::setns(m_home, CLONE_NEWNET) != 0) std::abort();
    if (m_home >= 0) ::close(m_home);
  }
  RoutelessNetwork(const RoutelessNetwork&) = delete;
  RoutelessNetwork& operator=(const RoutelessNetwork&) = delete;

  bool Entered() const { return m_entered; }

 private:
  int m_home = -1;
  bool m_entered = false;
};

#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

// A FIFO in place of a file, for readers that must not wait for a writer.
// Finishes(fn) runs fn on a thread and says whether it returned in time; when
// it did not, a writer opens the FIFO once so the stuck reader is released
// and the test fails instead of hanging.
class FifoGuard {
 public:
  explicit FifoGuard(std::string path) : m_path(std::move(path)) { m_made = ::mkfifo(m_path.c_str(), 0600) == 0; }
  bool Made() const { return m_made; }

  bool Finishes(const std::function<void()>& fn) {
    auto done = std::async(std::launch::async, fn);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    done.wait();
    return false;
  }

 private:
  std::string m_path;
  bool m_made = false;
};

#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

// A FIFO in place of a file, for readers that must not wait for a writer.
// Finishes(fn) runs fn on a thread and says whether it returned in time; when
// it did not, a writer opens the FIFO once so the stuck reader is released
// and the test fails instead of hanging. FinishesHere(fn) runs fn on this
// thread (widgets must) with a watchdog thread doing the same.
class FifoGuard {
 public:
  explicit FifoGuard(std::string path) : m_path(std::move(path)) { m_made = ::mkfifo(m_path.c_str(), 0600) == 0; }
  bool Made() const { return m_made; }

  bool Finishes(const std::function<void()>& fn) {
    auto done = std::async(std::launch::async, fn);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
    Release();
    done.wait();
    return false;
  }

  bool FinishesHere(const std::function<void()>& fn) {
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false, released = false;
    std::thread watchdog([&] {
      std::unique_lock<std::mutex> lock(mutex);
      if (cv.wait_for(lock, std::chrono::seconds(20), [&] { return finished; })) return;
      released = true;
      Release();
    });
    fn();
    {
      std::lock_guard<std::mutex> lock(mutex);
      finished = true;
    }
    cv.notify_one();
    watchdog.join();
    return !released;
  }

 private:
  void Release() const {
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }
  std::string m_path;
  bool m_made = false;
};

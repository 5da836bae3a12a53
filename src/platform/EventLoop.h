#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class Clock;

// Readiness of non-blocking descriptors. The program uses a Qt implementation
// (QSocketNotifier); tests and tools use PollEventLoop.
class EventLoop {
 public:
  using Callback = std::function<void()>;
  virtual ~EventLoop() = default;
  // Calls `onReadable` on the loop's thread whenever `fd` has data. One watch
  // per descriptor; watching again replaces the callback.
  virtual void Watch(int fd, Callback onReadable) = 0;
  virtual void Unwatch(int fd) = 0;
};

// poll()-based loop for tests and the probe tools. Callbacks may watch and
// unwatch descriptors (also their own) while being dispatched.
class PollEventLoop final : public EventLoop {
 public:
  void Watch(int fd, Callback onReadable) override;
  void Unwatch(int fd) override;

  // Repeating timer driven by RunOnce/RunUntil; returns its id.
  int AddTimer(int intervalMs, Callback onTimer);
  void RemoveTimer(int id);

  // Waits at most `timeoutMs` for readiness or a due timer and dispatches.
  // Returns the number of callbacks run.
  int RunOnce(int timeoutMs);
  // Runs until `done()` is true or `maxMs` have passed. Returns done().
  bool RunUntil(const std::function<bool()>& done, int64_t maxMs);

  size_t WatchCount() const { return m_watches.size(); }

 private:
  struct Timer {
    int intervalMs;
    int64_t dueMs;
    Callback callback;
  };
  std::map<int, std::shared_ptr<Callback>> m_watches;
  std::map<int, Timer> m_timers;
  int m_nextTimer = 1;
};

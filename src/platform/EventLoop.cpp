#include "platform/EventLoop.h"

#include <poll.h>

#include <algorithm>
#include <memory>

#include "platform/Clock.h"

void PollEventLoop::Watch(int fd, Callback onReadable) {
  m_watches[fd] = std::make_shared<Callback>(std::move(onReadable));
}

void PollEventLoop::Unwatch(int fd) { m_watches.erase(fd); }

int PollEventLoop::AddTimer(int intervalMs, Callback onTimer) {
  int id = m_nextTimer++;
  m_timers[id] = Timer{intervalMs, SystemClock::Instance().MonotonicMs() + intervalMs, std::move(onTimer)};
  return id;
}

void PollEventLoop::RemoveTimer(int id) { m_timers.erase(id); }

int PollEventLoop::RunOnce(int timeoutMs) {
  const int64_t now = SystemClock::Instance().MonotonicMs();
  int wait = timeoutMs;
  for (const auto& [id, t] : m_timers) wait = static_cast<int>(std::min<int64_t>(wait, std::max<int64_t>(0, t.dueMs - now)));

  std::vector<pollfd> fds;
  fds.reserve(m_watches.size());
  for (const auto& [fd, cb] : m_watches) fds.push_back(pollfd{fd, POLLIN, 0});
  int ready = ::poll(fds.data(), fds.size(), std::max(0, wait));

  int ran = 0;
  if (ready > 0) {
    for (const pollfd& p : fds) {
      if (!(p.revents & (POLLIN | POLLERR | POLLHUP))) continue;
      auto it = m_watches.find(p.fd);
      if (it == m_watches.end()) continue;  // unwatched by an earlier callback
      std::shared_ptr<Callback> keep = it->second;
      (*keep)();
      ++ran;
    }
  }

  const int64_t after = SystemClock::Instance().MonotonicMs();
  std::vector<int> due;
  for (const auto& [id, t] : m_timers)
    if (t.dueMs <= after) due.push_back(id);
  for (int id : due) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) continue;
    it->second.dueMs = after + it->second.intervalMs;
    Callback cb = it->second.callback;
    cb();
    ++ran;
  }
  return ran;
}

bool PollEventLoop::RunUntil(const std::function<bool()>& done, int64_t maxMs) {
  const int64_t end = SystemClock::Instance().MonotonicMs() + maxMs;
  while (!done()) {
    int64_t left = end - SystemClock::Instance().MonotonicMs();
    if (left <= 0) return done();
    RunOnce(static_cast<int>(std::min<int64_t>(left, 50)));
  }
  return true;
}

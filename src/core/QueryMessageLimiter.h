#pragma once
#include <cstdint>
#include <limits>
#include <string>

class Clock;
class Prompt;

// Error messages of all query sockets share one limiter: at most one every
// 5 seconds, counted from when the previous one was closed, and none while
// one is open. Messages caused by the network are shown as non-modal notices.
class QueryMessageLimiter {
 public:
  static constexpr int64_t kIntervalMs = 5000;
  explicit QueryMessageLimiter(const Clock& clock) : m_clock(clock) {}
  // Returns true when the message was shown.
  bool Show(Prompt& prompt, const std::string& text, bool modal);

 private:
  const Clock& m_clock;
  bool m_open = false;
  bool m_shownBefore = false;
  int64_t m_lastClosedMs = 0;
};

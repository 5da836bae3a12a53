#include "platform/Clock.h"

#include <chrono>

int64_t SystemClock::MonotonicMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::WallSeconds() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::MonotonicMsAt(int64_t realtimeNs) const {
  using namespace std::chrono;
  const int64_t now = MonotonicMs();
  if (realtimeNs <= 0) return now;
  const int64_t realNow = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  // How long ago it arrived; a stamp from the future (clock set back) counts as now.
  const int64_t ageMs = realNow > realtimeNs ? (realNow - realtimeNs) / 1000000 : 0;
  return now - ageMs;
}

SystemClock& SystemClock::Instance() {
  static SystemClock clock;
  return clock;
}

#pragma once
#include <cstdint>

// Time source for all logic: monotonic milliseconds for intervals and time-outs,
// wall-clock seconds for time stamps. Tests use FakeClock and never sleep.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t MonotonicMs() const = 0;
  virtual int64_t WallSeconds() const = 0;
  // The monotonic time of a kernel arrival stamp (CLOCK_REALTIME ns; 0: none,
  // which means now). Clocks that do not follow real time answer now.
  virtual int64_t MonotonicMsAt(int64_t realtimeNs) const {
    (void)realtimeNs;
    return MonotonicMs();
  }
};

class SystemClock final : public Clock {
 public:
  int64_t MonotonicMs() const override;
  int64_t WallSeconds() const override;
  int64_t MonotonicMsAt(int64_t realtimeNs) const override;
  static SystemClock& Instance();
};

class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t startMs = 1'000'000, int64_t wallSeconds = 1'700'000'000)
      : m_ms(startMs), m_wall(wallSeconds) {}
  int64_t MonotonicMs() const override { return m_ms; }
  int64_t WallSeconds() const override { return m_wall; }
  void Advance(int64_t ms) {
    m_ms += ms;
    m_wall += ms / 1000;
  }
  void SetWallSeconds(int64_t s) { m_wall = s; }

 private:
  int64_t m_ms;
  int64_t m_wall;
};

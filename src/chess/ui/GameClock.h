#pragma once
#include <cstdint>
#include <string>

// Where the game clocks read the time: monotonic milliseconds. Tests hand
// the window a source they move on by hand.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual int64_t MonotonicMs() const;  // steady_clock
  static const TimeSource& Steady();
};

// A chess clock that can be started and stopped; the time of all runs adds up.
// Time comes from a monotonic millisecond clock, so a run across midnight or a
// change of the wall clock counts exactly what went by.
class TGameClock {
 public:
  explicit TGameClock(const TimeSource& time);

  void Reset();
  void Start();
  void Stop();
  bool Running() const { return m_running; }

  // Seconds of the current run (up to now while running, else up to the stop).
  double TimeElapsed() const;
  // Seconds of all runs, the current one included.
  double TotalTimeElapsed() const;
  int64_t TotalMs() const;

  // "hh:mm:ss.cc"; the hundredths come from whole milliseconds, so 0.29 s
  // reads .29 and not .28 as a floating-point product might.
  static std::string Time2Str(double seconds);
  static std::string Time2StrMs(int64_t ms);

 private:
  const TimeSource& m_time;
  int64_t m_startMs = 0;
  int64_t m_stopMs = 0;
  int64_t m_accumulatedMs = 0;
  bool m_running = false;
};

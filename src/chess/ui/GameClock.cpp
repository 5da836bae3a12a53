#include "chess/ui/GameClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

int64_t TimeSource::MonotonicMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const TimeSource& TimeSource::Steady() {
  static const TimeSource steady;
  return steady;
}

TGameClock::TGameClock(const TimeSource& time) : m_time(time) {}

void TGameClock::Reset() {
  m_startMs = m_stopMs = m_accumulatedMs = 0;
  m_running = false;
}

void TGameClock::Start() {
  if (m_running) return;
  m_startMs = m_time.MonotonicMs();
  m_stopMs = 0;
  m_running = true;
}

void TGameClock::Stop() {
  if (!m_running) return;
  m_stopMs = m_time.MonotonicMs();
  m_running = false;
  m_accumulatedMs += m_stopMs - m_startMs;
}

double TGameClock::TimeElapsed() const {
  int64_t end = m_running ? m_time.MonotonicMs() : m_stopMs;
  if (!m_running && m_stopMs == 0) return 0.0;
  return static_cast<double>(end - m_startMs) / 1000.0;
}

int64_t TGameClock::TotalMs() const {
  return m_accumulatedMs + (m_running ? m_time.MonotonicMs() - m_startMs : 0);
}

double TGameClock::TotalTimeElapsed() const { return static_cast<double>(TotalMs()) / 1000.0; }

std::string TGameClock::Time2Str(double seconds) {
  if (!(seconds > 0)) return Time2StrMs(0);
  // Round to whole milliseconds first: the double may sit just below the value meant.
  return Time2StrMs(static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

std::string TGameClock::Time2StrMs(int64_t ms) {
  if (ms < 0) ms = 0;
  int64_t whole = ms / 1000;
  int64_t hundredths = (ms % 1000) / 10;
  int64_t hours = whole / 3600;
  int64_t minutes = whole % 3600 / 60;
  int64_t secs = whole % 60;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%02lld", static_cast<long long>(hours),
                static_cast<long long>(minutes), static_cast<long long>(secs), static_cast<long long>(hundredths));
  std::string text(buf);
  if (text.size() > 14) text.resize(14);  // the display field's width
  return text;
}

#pragma once
// A time source for the game clocks that moves only when told to.
#include <cstdint>

#include "chess/ui/GameClock.h"

class ManualTime final : public TimeSource {
 public:
  int64_t MonotonicMs() const override { return m_ms; }
  void Advance(int64_t ms) { m_ms += ms; }

 private:
  int64_t m_ms = 1'000'000;
};

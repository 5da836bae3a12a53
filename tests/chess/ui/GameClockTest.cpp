#include <gtest/gtest.h>

#include "chess/ui/GameClock.h"
#include "chess/ui/ManualTime.h"

TEST(GameClockText, Time2Str) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {3725.5, "01:02:05.50"}, {0.0, "00:00:00.00"}, {0.29, "00:00:00.29"},
      {59.99, "00:00:59.99"},  {86400.0 + 1, "24:00:01.00"}, {-3.0, "00:00:00.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TGameClock::Time2Str(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(TGameClock::Time2StrMs(1070), "00:00:01.07");
}

TEST(GameClockRuns, AddsUpRunsAndIgnoresRepeatedStartStop) {
  ManualTime clock;
  TGameClock c(clock);
  EXPECT_EQ(c.TotalTimeElapsed(), 0.0);
  c.Start();
  clock.Advance(1500);
  c.Start();  // no effect while running
  clock.Advance(500);
  EXPECT_DOUBLE_EQ(c.TimeElapsed(), 2.0);
  c.Stop();
  c.Stop();
  clock.Advance(10'000);  // stopped: does not count
  EXPECT_DOUBLE_EQ(c.TotalTimeElapsed(), 2.0);
  c.Start();
  clock.Advance(250);
  EXPECT_EQ(c.TotalMs(), 2250);
  // A run across midnight keeps counting: a whole day of monotonic time.
  clock.Advance(86'400'000);
  EXPECT_EQ(c.TotalMs(), 2250 + 86'400'000);
  c.Reset();
  EXPECT_FALSE(c.Running());
  EXPECT_EQ(c.TotalMs(), 0);
}

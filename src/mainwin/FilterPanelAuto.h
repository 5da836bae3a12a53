#pragma once
// The filter panel's automatic show and hide, toolkit-free: the cursor resting
// on the filter strip opens the panel, the cursor away from the panel closes
// it again, unless "View filters always" keeps it open.
#include <cstdint>

class CFilterPanelAuto {
 public:
  enum class Action { None, Open, Close };
  static constexpr int64_t kOpenDelayMs = 250;
  static constexpr int64_t kCloseDelayMs = 600;
  static constexpr int64_t kSlideMs = 130;

  // One tick: where the cursor is, the view and the panel's state; says what
  // the panel must do now.
  Action Step(bool inStrip, bool inPanel, bool rconOnly, bool always, bool panelShown, int64_t nowMs);

  // When the cursor entered the strip (0: not inside) and left the panel (0: inside).
  int64_t enterTime = 0;
  int64_t leaveTime = 0;
  bool lastAlways = false;
};

// A value of the panel's slide after `elapsedMs` of `durationMs`.
int SlideValue(int from, int to, int64_t elapsedMs, int64_t durationMs);

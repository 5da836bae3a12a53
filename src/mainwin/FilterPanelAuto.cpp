#include "mainwin/FilterPanelAuto.h"

CFilterPanelAuto::Action CFilterPanelAuto::Step(bool inStrip, bool inPanel, bool rconOnly, bool always,
                                                bool panelShown, int64_t now) {
  if (!inStrip) enterTime = 0;
  if (inPanel) leaveTime = 0;
  if (rconOnly) {
    enterTime = leaveTime = 0;
    return Action::None;
  }
  lastAlways = always;
  if (!panelShown) {
    if (!inStrip && !always) return Action::None;
    if (enterTime != 0 || always) {
      if (always || now - enterTime > kOpenDelayMs) return Action::Open;
    } else {
      enterTime = now;
    }
    return Action::None;
  }
  if (inPanel || always) return Action::None;
  if (leaveTime == 0) {
    leaveTime = now;
    return Action::None;
  }
  return now - leaveTime > kCloseDelayMs ? Action::Close : Action::None;
}

int SlideValue(int from, int to, int64_t elapsed, int64_t duration) {
  if (duration <= 0 || elapsed >= duration) return to;
  if (elapsed <= 0) return from;
  return from + static_cast<int>((static_cast<int64_t>(to - from) * elapsed) / duration);
}

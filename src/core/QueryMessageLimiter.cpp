#include "core/QueryMessageLimiter.h"

#include "platform/Clock.h"
#include "platform/Prompt.h"

bool QueryMessageLimiter::Show(Prompt& prompt, const std::string& text, bool modal) {
  if (m_open) return false;
  if (m_shownBefore && m_clock.MonotonicMs() - m_lastClosedMs <= kIntervalMs) return false;
  m_open = true;
  if (modal)
    prompt.Message(text, "orv", PromptIcon::Error);
  else
    prompt.Notice(text, "orv");
  m_open = false;
  m_shownBefore = true;
  m_lastClosedMs = m_clock.MonotonicMs();
  return true;
}

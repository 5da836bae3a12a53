#pragma once
// A database with fake services for the player-database tests.
#include <cstdlib>
#include <string>

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "players/WonIDDatabase.h"
#include "support/ScriptedPrompt.h"

struct WonIDServices {
  ScriptedPrompt prompt;
  FakeClock clock{1'000'000, 1'700'000'000};
  MemoryClipboard clipboard;
  CWonIDDatabase::Services Get() { return {prompt, clock, clipboard}; }
};

// Times are formatted in local time: the tests fix it to UTC.
inline void UseUtc() {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

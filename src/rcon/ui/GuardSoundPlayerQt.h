#pragma once
#include <string_view>

#include "rcon/ServerGuard.h"

// The server guard's sounds on the desktop. Without a sound library every
// named sound is the desktop's beep; the names only decide whether one plays.
class QtGuardSoundPlayer final : public GuardSoundPlayer {
 public:
  void PlaySound(std::string_view name) override;
};

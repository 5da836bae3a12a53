#include "rcon/ui/GuardSoundPlayerQt.h"

#include <QApplication>

void QtGuardSoundPlayer::PlaySound(std::string_view name) {
  if (!name.empty()) QApplication::beep();
}

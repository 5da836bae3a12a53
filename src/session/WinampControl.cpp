#include "session/WinampControl.h"

#include "platform/DesktopMessaging.h"

namespace {

// WinAmp 2 menu commands and the play-state question.
constexpr uintptr_t kQuit = 40001, kPlay = 40045, kPause = 40046, kStop = 40047, kFadeStop = 40147,
                    kVolumeUp = 40058, kVolumeDown = 40059;
constexpr int kPlaying = 1, kPaused = 3;

WindowId FindByClass(DesktopMessaging& m, const char* cls) {
  for (const DesktopWindow& w : m.TopLevelWindows())
    if (w.className == cls) return w.id;
  return 0;
}

void Command(DesktopMessaging& m, WindowId w, uintptr_t id) { m.SendWindowMessage(w, kWmCommand, id, 0); }

int PlayState(DesktopMessaging& m, WindowId w) {
  return static_cast<int>(m.SendWindowMessage(w, kWmUser, 0, kWinampIpcIsPlaying));
}

void Winamp2(DesktopMessaging& m, WindowId w, int action) {
  if (action == 1) {
    Command(m, w, kQuit);
  } else if (action == 2) {
    m.PostWindowMessage(w, kWmCommand, kFadeStop, 0);
  } else if (action == 3) {
    Command(m, w, kStop);
  } else if (action == 4 || action == -4) {
    const bool paused = PlayState(m, w) == kPaused;
    if ((action == 4) != paused) Command(m, w, kPause);
  } else if (action > 4) {
    for (int i = 0; i < (action - 4) * 10; ++i) Command(m, w, kVolumeDown);
  } else if (action < -4) {
    for (int i = 0; i < (-4 - action) * 10; ++i) Command(m, w, kVolumeUp);
  } else if (action == -3 || action == -2) {
    if (PlayState(m, w) != kPlaying) Command(m, w, kPlay);
  }
}

void Key(DesktopMessaging& m, WindowId w, uintptr_t key) {
  m.SendWindowMessage(w, kWmKeyDown, key, 0);
  m.SendWindowMessage(w, kWmKeyUp, key, 0);
}

void Winamp3(DesktopMessaging& m, WindowId w, int action) {
  if (action == 1) m.SendWindowMessage(w, kWmClose, 0, 0);
  else if (action == 2 || action == 3) Key(m, w, 'V');
  else if (action == 4 || action == -4) Key(m, w, 'C');
  else if (action == -3 || action == -2) Key(m, w, 'X');
  else if (action > 4)
    for (int i = 0; i < (action - 4) * 5; ++i) Key(m, w, kVkDown);
  else if (action < -4)
    for (int i = 0; i < (-4 - action) * 5; ++i) Key(m, w, kVkUp);
}

}  // namespace

void ControlWinamp(DesktopMessaging& messaging, int action) {
  const DesktopAction scope(messaging);
  WindowId w = FindByClass(messaging, "Winamp v1.x");
  if (!w) w = FindByClass(messaging, "Winamp v2.x");
  if (w) return Winamp2(messaging, w, action);
  if (WindowId w3 = FindByClass(messaging, "BaseWindow_RootWnd")) Winamp3(messaging, w3, action);
}

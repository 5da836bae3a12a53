#pragma once
// A music player on the session bus, seen as the music player's main window
// that the game session drives: its menu commands, its keys, its play-state
// question and its title.
#include <memory>
#include <optional>
#include <string>

#include "platform/DesktopMessaging.h"
#include "platform/MprisPlayers.h"

class WinampOnMpris {
 public:
  static constexpr WindowId kWindow = 0x57414D50;  // never a real window id of another kind here
  static constexpr double kVolumeStep = 0.01;      // one volume command

  explicit WinampOnMpris(std::unique_ptr<MusicPlayers> players);

  // The window while a player runs: class "Winamp v2.x", title
  // "artist - title - Winamp".
  std::optional<DesktopWindow> Window();
  bool IsWindow(WindowId window);
  std::string Text(WindowId window);
  // A sent or posted message: the state answer for the question, else 0/1.
  intptr_t Message(WindowId window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  // One action (see MusicPlayers). Within it the volume commands add up, and
  // their sum is applied once when the innermost action ends: one read and
  // one write of the volume however many steps the action sends.
  void BeginAction();
  void EndAction();

 private:
  const std::string& Player();
  void Toggle(const std::string& player);
  void Volume(const std::string& player, double delta);

  std::unique_ptr<MusicPlayers> m_players;
  std::string m_player;
  int m_actionDepth = 0;
  std::string m_volumePlayer;  // the player the pending volume change is for
  double m_volumeDelta = 0;
};

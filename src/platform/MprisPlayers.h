#pragma once
// Music players on the desktop session's D-Bus (the MPRIS interface that
// players on Linux offer): which ones run, their state, title and volume,
// and their transport commands.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MusicPlayers {
 public:
  virtual ~MusicPlayers() = default;
  // The player to drive: the first one that plays, else the first one; ""
  // when none runs (or there is no session bus).
  virtual std::string Choose() = 0;
  virtual bool Exists(const std::string& player) = 0;
  // "Playing", "Paused", "Stopped"; "" when it cannot be read.
  virtual std::string PlaybackStatus(const std::string& player) = 0;
  // A method of the player interface ("Play", "Pause", "Stop", "Next",
  // "Previous") or "Quit" of the application interface.
  virtual bool Call(const std::string& player, const std::string& method) = 0;
  // Volume 0-1 moved by `delta`, kept inside 0-1.
  virtual bool AdjustVolume(const std::string& player, double delta) = 0;
  // "artist - title" (or the title alone) of what it plays; "" when unknown.
  virtual std::string Title(const std::string& player) = 0;

  // One action on the players (a join's music action and the messenger
  // changes around it). Within it, a player whose call failed or timed out
  // counts as absent until the action ends, so a player that never answers
  // costs an action one time-out and not one per call. Actions nest.
  virtual void BeginAction() {}
  virtual void EndAction() {}
};

// Time a call may wait for a player's answer: a hung player must not hang
// the window for long.
inline constexpr int kMprisCallTimeoutMs = 2000;

// The players on the bus at `address` ("" : the user's session bus). The
// bus library (libsystemd, or `library` when tests name another) is loaded
// and the connection made on first use; without either no player is ever
// found.
std::unique_ptr<MusicPlayers> MakeMprisPlayers(const std::string& address = "",
                                               int callTimeoutMs = kMprisCallTimeoutMs,
                                               const char* library = nullptr);

// One entry of a player's "Metadata" as read off the bus: its key and the
// texts its value holds (one for a string, one per element of a list of
// strings, none for any other type).
struct MprisMetadataEntry {
  std::string key;
  std::vector<std::string> texts;
};
// What Title gives for a player's metadata: "artist - title", the title
// alone or the artists alone ("" when neither); several artists are joined
// by ", ", and a key given twice counts with its last value.
std::string MprisTitle(const std::vector<MprisMetadataEntry>& metadata);
// Choose's pick among the names on the bus: the first player whose
// `status` is "Playing", else the first player; "" when none is a player.
// A player whose status cannot be read ("") is never picked.
std::string ChooseMprisPlayer(const std::vector<std::string>& busNames,
                              const std::function<std::string(const std::string&)>& status);

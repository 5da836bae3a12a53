#pragma once
// A private D-Bus bus (dbus-daemon on a socket in a scratch folder) with a
// fake music player on it that speaks the MPRIS interface and records every
// call it gets ("Play", "Next", "Volume 0.49", "Quit").
#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PrivateBus {
 public:
  explicit PrivateBus(const std::string& folder);
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  bool Running() const { return !m_address.empty(); }
  const std::string& Address() const { return m_address; }

 private:
  pid_t m_pid = -1;
  std::string m_address;
};

class FakeMprisPlayer {
 public:
  // Joins the bus as "org.mpris.MediaPlayer2." + `name`. A player that does
  // not answer takes every call off the bus and records its member name
  // ("Get", "Pause") but never replies, as a hung player does.
  enum class Answers { Always, Never };
  FakeMprisPlayer(const std::string& address, const std::string& name, const std::string& status = "Playing",
                  Answers answers = Answers::Always);
  ~FakeMprisPlayer();
  FakeMprisPlayer(const FakeMprisPlayer&) = delete;
  FakeMprisPlayer& operator=(const FakeMprisPlayer&) = delete;
  bool Ready() const { return m_ready; }

  std::vector<std::string> Calls() const;
  std::string Status() const;
  double Volume() const;
  void SetTrack(const std::string& artist, const std::string& title);

  // Used by the bus callbacks.
  void Record(const std::string& call);
  std::mutex mutex;
  std::string status;
  double volume = 0.5;
  std::string artist = "Artist", title = "Song";
  std::vector<std::string> calls;

 private:
  void Run(std::string address, std::string name);
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_ready{false};
  std::atomic<bool> m_failed{false};
  Answers m_answers;
};

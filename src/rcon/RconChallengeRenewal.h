#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// A restarted server refuses every command that carries the old challenge
// with "Bad challenge.". Replies carry no tag, but the server answers in
// order: once the refusals start, the program asks for a new challenge and
// holds further commands; the refusals that arrive before the new challenge
// answer the last commands sent with the old one, one each. Those are sent
// once more with the new challenge; a command refused a second time ends the
// session.
class CRconChallengeRenewal {
 public:
  // A command without its "rcon <challenge> \"<password>\" " prefix.
  struct Command {
    std::string body;
    bool echo = true;
    bool retried = false;  // already sent once more after a refusal
  };
  struct Outcome {
    bool refusedAgain = false;  // a retried command was refused: end the session
    std::vector<Command> send;  // with the new challenge, in this order
  };
  // The commands kept for pairing (older ones were answered long ago).
  static constexpr size_t kRemembered = 64;

  // A command went out with the current challenge.
  void Sent(Command command);
  bool Pending() const { return m_pending; }
  // While pending, commands wait for the new challenge.
  void Hold(Command command) { m_held.push_back(std::move(command)); }
  const std::vector<Command>& Held() const { return m_held; }
  // A "Bad challenge." reply. True when it starts a renewal: the caller asks
  // for a new challenge.
  bool Refused(int64_t nowMs);
  int64_t StartedMs() const { return m_startedMs; }
  // The new challenge arrived: what to send with it (the refused commands,
  // then the held ones), or refusedAgain. Sent() is not called for these;
  // they are remembered here as sent with the new challenge.
  Outcome ChallengeArrived();
  // A new session, its end, or a renewal given up.
  void Clear();

 private:
  std::deque<Command> m_sent;  // with the current challenge, oldest first
  std::vector<Command> m_held;
  bool m_pending = false;
  size_t m_refusals = 0;
  int64_t m_startedMs = 0;
};

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"

class Clock;

// A game server's remote console on 127.0.0.1, answering as the engine does:
// 'j' to "ping", one challenge per sender, the challenge and the password
// checked on every command, one command per datagram (text after a line feed
// is ignored, ";" does not split), replies as 'l' packets of at most 1400
// bytes. Time (the ban after repeated failures) comes from the given clock.
// Every datagram received is recorded byte for byte.
class FakeRconServer {
 public:
  struct Player {
    std::string name;
    int userId = 0;
    std::string uniqueId = "STEAM_0:1:1";
    int frags = 0;
    std::string time = "10:00";
    int ping = 50;
    int loss = 0;
    std::string address = "127.0.0.1:27005";
  };
  struct Faults {
    bool reorder = false;       // the datagrams of one reply in reverse order
    bool drop = false;          // no reply at all to commands (the socket still records)
    bool duplicate = false;     // every datagram twice
    bool otherPort = false;     // replies from another port
    bool oversize = false;      // replies padded to 4100 bytes
    bool silence = false;       // nothing answered, not even ping or challenge
    bool badChallenge = false;  // every rcon command refused as if its challenge were wrong
    std::set<std::string> dropCommands;  // first words left unanswered ("ping", "challenge", "status", ...)
  };

  // On 127.0.0.1 at `port` (0: a free one).
  FakeRconServer(EventLoop& loop, const Clock& clock, std::string password = "secret", uint16_t port = 0);
  ~FakeRconServer();
  FakeRconServer(const FakeRconServer&) = delete;
  FakeRconServer& operator=(const FakeRconServer&) = delete;

  uint16_t Port() const { return m_socket.LocalPort(); }
  uint16_t OtherPort() const { return m_other.LocalPort(); }
  Endpoint Address() const { return Endpoint{PackIPv4(127, 0, 0, 1), Port()}; }

  // Every datagram received, byte for byte, and the rcon commands that passed
  // the checks (the text after the password, up to its line feed).
  std::vector<std::string> received;
  std::vector<std::string> commands;

  // Sends a log line ("L <date> - <time>: <text>") to the "logaddress"
  // target, optionally behind the log-forwarding prefix.
  bool SendLogLine(const std::string& text, bool forwarded = false);
  // The log-forwarding plug-in: "pellux addtmp 1 logfwd" aims the log at the
  // sender; these send from the plug-in's own port, behind the forwarding
  // prefix. Everything the plug-in port receives is kept in pelluxReceived.
  uint16_t PelluxPort() const { return m_pellux.LocalPort(); }
  bool SendPelluxLine(const std::string& text);  // "log L <date> - <time>: <text>"
  bool SendPelluxRaw(const std::string& text);   // the text as it stands (handshake lines)
  std::vector<std::string> pelluxReceived;
  bool pelluxForwarding = false;
  // Sends raw bytes to `to` from the rcon port (tests of foreign datagrams).
  void SendRaw(const std::string& bytes, const Endpoint& to, bool fromOtherPort = false);

  // The state the answers come from.
  std::string password;
  std::string gameDir = "valve";
  std::string hostName = "Fake Rcon Server";
  std::string version = "48/1.1.2.2/Stdio 2253 secure";
  std::string map = "crossfire";
  std::vector<Player> players{{"Alice", 2, "STEAM_0:1:1234", 3, "12:34", 40, 0, "127.0.0.1:27005"},
                              {"Bob", 3, "STEAM_0:0:5678", 1, "01:02", 80, 1, "127.0.0.1:27006"}};
  bool logging = false;
  Endpoint logTarget;  // "logaddress"; addr 0: none
  std::map<std::string, std::string> cvars{{"mp_logmessages", "0"}, {"mp_timelimit", "30"},
                                           {"hostname", "Fake Rcon Server"}};
  // "maps *": the folder's maps as "(fs) maps/NAME.bsp" lines in one 'l'
  // packet, the archive's as "(pak) maps/NAME.bsp" in a second one.
  std::vector<std::string> mapList{"crossfire", "datacore", "stalkyard"};
  std::vector<std::string> pakMaps;
  // "listip" / "listid" in the engine's formats; minutes 0 is permanent.
  // "addip", "removeip", "banid" and "removeid" change them.
  struct Ban {
    std::string key;  // dotted address or WonID digits
    double minutes = 0;
  };
  std::vector<Ban> bannedIps{{"127.0.0.9"}};
  std::vector<Ban> bannedIds{{"9999"}};
  // Other connectionless requests on the same port (a game server's queries:
  // "infostring", "rules", ...): the datagrams to answer with. Unset: none.
  std::function<std::vector<std::string>(const std::string& request)> queryAnswers;
  // Answers by whole command or by first word; they replace the built-in ones.
  std::map<std::string, std::string> scripted;

  std::string pingAnswer{"j\0", 2};  // after FF FF FF FF
  // The answer to a command with a challenge the server did not give (or
  // to every command with faults.badChallenge). Some servers put the
  // password's refusal in front of it: kBothRefusals.
  static constexpr const char* kBothRefusals = "Bad rcon_password.\nBad challenge.\n";
  std::string staleChallengeReply = "Bad challenge.\n";
  int maxFailures = 5;               // failed passwords before the ban
  int64_t banMs = 60'000;
  bool splitLongReplies = false;     // long output as one FE-split reply
  size_t packetSize = 1400;          // largest 'l' packet
  Faults faults;
  uint32_t splitId = 0x10;

  // As a restart does: every challenge given so far is forgotten, and the
  // next "challenge rcon" gets a new number.
  void NewChallenges();

  // Builds the reply the engine prints for `command` (empty: prints nothing).
  std::string Answer(const std::string& command);
  std::string StatusText() const;
  // The "maps *" answer, one text per 'l' packet.
  std::vector<std::string> MapsAnswer() const;

 private:
  void OnDatagram();
  void Handle(const std::string& data, const Endpoint& from);
  void Reply(const std::string& text, const Endpoint& to);
  void SendDatagrams(std::vector<std::string> datagrams, const Endpoint& to);

  EventLoop& m_loop;
  const Clock& m_clock;
  DatagramSocket m_socket;
  DatagramSocket m_other;
  DatagramSocket m_pellux;
  Endpoint m_commandFrom;
  std::map<Endpoint, uint32_t, bool (*)(const Endpoint&, const Endpoint&)> m_challenges;
  std::map<uint32_t, int> m_failures;
  std::map<uint32_t, int64_t> m_bannedUntil;
  uint32_t m_nextChallenge = 1234567;
};

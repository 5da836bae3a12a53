#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"
#include "support/GameServerReplies.h"

// A game server on 127.0.0.1 that answers the connectionless requests
// ("ping", "infostring", "rules", "players", "friends" and the Pellux status
// request on its own port) with answers built from the wire formats. It can
// split answers, hold them back (delay) until released, drop, reorder,
// truncate them and answer from a wrong port.
class FakeGameServer {
 public:
  struct Behaviour {
    bool textInfo = false;       // "infostringresponse" instead of the binary 'm'
    int rulesParts = 1;          // split the rules answer into this many datagrams
    int playersParts = 1;
    bool reverse = false;        // send the datagrams of one answer (and released ones) in reverse order
    bool hold = false;           // keep answers until Release()
    std::set<std::string> drop;  // requests left unanswered ("rules", "players", ...)
    size_t truncateTo = 0;       // cut every answer to this many bytes (0: whole)
    bool wrongPort = false;      // answer from another port
    bool friends = false;        // answer "friends"
    bool pelluxSecondFormat = false;
  };

  // On 127.0.0.1 and a free port by default; LAN tests place servers on
  // other loopback addresses and chosen ports.
  explicit FakeGameServer(EventLoop& loop, uint32_t addr = PackIPv4(127, 0, 0, 1), uint16_t port = 0);
  bool IsOpen() const { return m_socket.IsOpen(); }
  ~FakeGameServer();
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  uint16_t Port() const { return m_socket.LocalPort(); }
  uint16_t PelluxPort() const { return m_pellux.LocalPort(); }
  Endpoint Address() const { return Endpoint{m_addr, Port()}; }

  // Sends every held datagram now.
  void Release();
  size_t HeldCount() const { return m_held.size(); }
  // Request names in arrival order ("ping", "pellux", ...; "?" for unknown).
  const std::vector<std::string>& Requests() const { return m_requests; }
  const std::string& LastPelluxRequest() const { return m_lastPellux; }

  fake::ServerInfo info;
  std::vector<std::pair<std::string, std::string>> rules{{"mp_friendlyfire", "0"}, {"mp_timeleft", "125"}};
  std::vector<fake::Player> players{{"Alice", 12, 3725.5f}, {"Bob", -1, 59.9f}};
  std::vector<fake::Identity> identities{{"Alice", 12, 40, 123456, 17, 1}, {"Bob", -1, 80, 654321, 18, 2}};
  Behaviour behaviour;
  uint32_t splitId = 0x01020304;

 private:
  void OnGameRequest();
  void OnPelluxRequest();
  std::vector<std::string> AnswerFor(const std::string& request);
  void Deliver(std::vector<std::string> datagrams, const Endpoint& to, DatagramSocket& from);

  struct Held {
    std::string bytes;
    Endpoint to;
    DatagramSocket* from;
  };
  EventLoop& m_loop;
  uint32_t m_addr;
  DatagramSocket m_socket;
  DatagramSocket m_other;
  DatagramSocket m_pellux;
  std::vector<Held> m_held;
  std::vector<std::string> m_requests;
  std::string m_lastPellux;
};

#pragma once
// A buddy tracker on 127.0.0.1 and a free port. It records every datagram,
// decodes requests with its own reading of the format (sharing only the
// table and checksum constants with the client), checks the three pings
// before each request, and answers from a script: well-formed replies,
// malformed ones and replies from a foreign port.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"

class FakeTracker {
 public:
  struct Request {
    char letter = 0;
    uint8_t flag = 0;
    uint8_t seed = 0;
    std::string payload;  // unscrambled, letter first
    size_t length = 0;    // whole datagram
    bool checksumOk = false;
    bool pingsBefore = false;  // the three "ping" datagrams came right before
  };

  explicit FakeTracker(EventLoop& loop);
  ~FakeTracker();
  FakeTracker(const FakeTracker&) = delete;
  FakeTracker& operator=(const FakeTracker&) = delete;

  uint16_t Port() const { return m_socket.LocalPort(); }
  Endpoint Address() const { return Endpoint{PackIPv4(127, 0, 0, 1), Port()}; }

  // Every datagram received, in order (pings included).
  std::vector<std::string> datagrams;
  std::vector<Request> requests;
  int pings = 0;
  int undecodable = 0;
  // Replies to a request (each a whole datagram); empty: silence.
  std::function<std::vector<std::string>(const Request&)> script;
  // Sends from the tracker's port, or from another one.
  void Send(const std::string& datagram, const Endpoint& to, bool foreignPort = false);
  Endpoint LastSender() const { return m_lastSender; }

  // The format as this fake reads it.
  static std::optional<Request> DecodeRequest(std::string_view datagram);
  static std::string EncodeReply(char letter, uint8_t status, std::string_view payload, uint8_t seed = 0x43);
  static uint32_t Checksum(std::string_view payload);
  // A number as the protocol sends it (four bytes, low first).
  static std::string U32(uint32_t v);
  // One entry of a buddy-list reply's payload as the tracker lays it out
  // (the field between server and password, which nobody reads, is "u").
  static std::string BuddyEntry(uint32_t id, int8_t online, uint32_t ip, uint32_t port, const std::string& server,
                                const std::string& password, const std::string& nick);

 private:
  void OnDatagram();
  EventLoop& m_loop;
  DatagramSocket m_socket;
  DatagramSocket m_foreign;
  Endpoint m_lastSender{};
  int m_pingsInRow = 0;
};

#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"

// A master server on 127.0.0.1 that hands out a fixed list of loopback
// servers in batches. Batch i is answered to a request with key i (the first
// request has key 0); every batch but the last names the next key i + 1.
class FakeMaster {
 public:
  // LoopKeys: the batches name the keys 1, 2, 1, 2 ... as next; IgnoreFirstAsk:
  // the first request for every batch after the first goes unanswered.
  enum class Mode { Normal, Silent, RepeatKey, WrongPort, StopAfterFirstBatch, LoopKeys, IgnoreFirstAsk };

  // Every address must be in 127.0.0.0/8; others are refused (never listed).
  FakeMaster(EventLoop& loop, std::vector<Endpoint> servers, size_t batchSize = 231);
  ~FakeMaster();

  uint16_t Port() const { return m_socket.LocalPort(); }
  Endpoint Address() const;
  void SetMode(Mode m) { m_mode = m; }

  const std::vector<std::string>& Requests() const { return m_requests; }
  size_t BatchCount() const;
  // Reply bytes for batch `index` (header, next key, records).
  std::string BuildBatch(size_t index) const;

 private:
  void OnRequest();
  EventLoop& m_loop;
  DatagramSocket m_socket;
  DatagramSocket m_other;  // answers from a wrong port in WrongPort mode
  std::vector<Endpoint> m_servers;
  size_t m_batchSize;
  Mode m_mode = Mode::Normal;
  std::vector<std::string> m_requests;
  std::set<uint32_t> m_keysAsked;
};

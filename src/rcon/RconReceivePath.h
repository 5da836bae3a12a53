#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SplitReassembler.h"
#include "platform/DatagramSocket.h"

// Turns the datagrams that reach an rcon socket into reply texts: checks the
// sender, strips a log-forwarding prefix, joins split replies and drops the
// reply type byte. No I/O, so tests and the fuzz target drive it directly.
class CRconReceivePath {
 public:
  struct Context {
    int32_t state = 1;
    Endpoint peer;              // the rcon server (addr 0: none known yet)
    Endpoint service;           // the address service asked in state 17
    bool strictSource = false;  // main socket: only the peer (state 17: only the service)
    bool checkSource = false;   // log socket's option: foreign senders get one warning per 10 s
    Endpoint alsoAccept;        // log socket: a second sender that passes the check (addr 0: none)
    int64_t nowSeconds = 0;
  };
  struct Outcome {
    std::vector<std::string> texts;  // for the receive callback, in order
    bool tooBig = false;             // 4000 bytes or more (still delivered)
    std::optional<Endpoint> ignored; // a foreign sender worth naming (at most once per 10 s)
  };

  static constexpr size_t kMaxDatagram = 8191;
  static constexpr size_t kTooBig = 4000;
  static constexpr int64_t kWarnSeconds = 10;

  CRconReceivePath();
  Outcome Take(std::string_view datagram, const Endpoint& from, const Context& ctx);
  void ClearSplits() { m_splits.Clear(); }
  int BusySplitSlots() const { return m_splits.BusySlots(); }

 private:
  static std::string ReplyText(std::string_view single);
  SplitReassembler m_splits;
  int64_t m_lastWarning = -1'000'000;  // the log socket's "unvalidated IP" text
  int64_t m_lastIgnored = -1'000'000;  // the main socket's console line
};

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/DatagramSocket.h"
#include "rcon/RconChallengeRenewal.h"
#include "rcon/RconReceivePath.h"
#include "rcon/RconTypes.h"

class Clock;
class EventLoop;
class Prompt;

// Where commands with echo and the console lines of the socket go (the
// console page's output pane).
class RconEchoTarget {
 public:
  virtual ~RconEchoTarget() = default;
  virtual void AppendText(const std::string& text) = 0;
};

// Runs a modal box after the current handler has returned (the tick and the
// socket callbacks never open one themselves). Null: at once (tests).
using RconPoster = std::function<void(std::function<void()>)>;

struct RconSocketServices {
  EventLoop& loop;
  const Clock& clock;
  Prompt& prompt;
  RconPoster post;
  uint32_t localAddr = 0;  // bind address (tests: 127.0.0.1)
};

// The UDP endpoint of a game server's remote console. It carries the one
// session's state, sends commands, joins split replies and hands every reply
// text to `callback`.
class CRconSocket {
 public:
  using ReceiveCallback = std::function<void(std::string& text)>;
  enum class SendResult { Sent, Failed, TooLong };

  CRconSocket(RconSocketServices services, uint16_t localPort = 0);
  ~CRconSocket();
  CRconSocket(const CRconSocket&) = delete;
  CRconSocket& operator=(const CRconSocket&) = delete;

  // Opens a session (only in state 1): pings, asks for a challenge. A
  // password that cannot stand inside the command's quotes is refused.
  bool StartSession(std::string address, uint16_t port, std::string password);
  // State 1 and the split slots cleared; nothing in states 0 and 1.
  void EndSession();

  // One command datagram (FF FF FF FF + bytes) to the peer. `bytes` counts a
  // terminating zero only when the caller put one there.
  SendResult SendCommand(std::string_view bytes, bool echo);
  // "rcon <challenge> \"<password>\" " followed by `command`.
  std::string RconText(std::string_view command) const;
  SendResult SendRcon(std::string_view command, bool echo = true) { return SendCommand(RconText(command), echo); }
  // The plain send-to (no prefix), for the address service; remembers it as
  // the sender accepted in state 17.
  bool SendTo(std::string_view bytes, const Endpoint& to);

  // A "Bad challenge." reply: the first of a run asks the server for a new
  // challenge (commands wait for it meanwhile).
  void OnBadChallenge();
  bool RenewingChallenge() const { return m_renewal.Pending(); }
  // The commands waiting for the new challenge, in the order they were made.
  const std::vector<CRconChallengeRenewal::Command>& HeldCommands() const { return m_renewal.Held(); }
  int64_t RenewalStartedMs() const { return m_renewal.StartedMs(); }
  // The new challenge arrived while renewing: the refused commands and the
  // waiting ones go out with it. False (nothing sent) when a command was
  // refused a second time.
  bool TakeNewChallenge(const std::string& digits);
  // Forgets the commands kept for a renewal (a renewal given up).
  void ForgetRenewal() { m_renewal.Clear(); }

  // The receive path for one datagram (the readable handler calls it).
  void HandleDatagram(std::string_view bytes, const Endpoint& from);

  uint16_t LocalPort() const { return m_localPort; }
  Endpoint Peer() const;
  Endpoint Service() const { return m_service; }
  int BusySplitSlots() const { return m_path.BusySplitSlots(); }

  // Written directly by the routing and the pages as operations start and end.
  RconSessionState state = RconState::NoSocket;
  RconEndReason reason = RconReason::None;
  int32_t pendingKind = RconPending::None;
  std::string challenge;
  std::string password;
  std::string peerAddress;  // dotted IPv4 text
  uint16_t peerPort = 0;
  int64_t lastSendMs = 0;   // monotonic; the time-out step measures from it

  // The log socket points this at its "check source" option; the main socket
  // leaves it null and sets strictSource instead.
  const int* checkSource = nullptr;
  bool strictSource = false;
  // The log socket of a forwarded stream also takes the plug-in's own port.
  Endpoint alsoAccept;
  ReceiveCallback callback;
  RconEchoTarget* echo = nullptr;

 private:
  void OnReadable();
  SendResult SendDatagram(std::string_view bytes, bool echo);
  bool FitsDatagram(std::string_view bytes);
  void ReportSendFailure();
  void Notice(const std::string& text);

  RconSocketServices m_services;
  DatagramSocket m_socket;
  CRconReceivePath m_path;
  uint16_t m_localPort = 0;
  Endpoint m_service;
  bool m_errorBoxOpen = false;
  int64_t m_lastSendErrorSeconds = 0;
  int m_handlingReply = 0;
  CRconChallengeRenewal m_renewal;
  std::map<std::string, int64_t> m_lastNotice;
};

// Message for a socket that could not be created, by errno.
std::string RconSocketErrorText(int err);

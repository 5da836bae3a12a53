#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ServerManagerState.h"
#include "platform/DatagramSocket.h"

class Clock;
class EventLoop;
class Prompt;

// What the master socket needs from the server manager that owns it.
class MasterSocketOwner {
 public:
  virtual ~MasterSocketOwner() = default;
  virtual ServerManagerState GetState() const = 0;
  virtual void SetState(ServerManagerState state) = 0;
  // One batch of 6-byte records; a count of 0 only finishes the fetch.
  virtual void ParseMasterReply(const uint8_t* records, size_t byteCount) = 0;
  // Servers received in this fetch.
  virtual int ReceivedCount() const = 0;
};

// The filters a master understands.
struct MasterFilters {
  bool notFull = true;
  bool notEmpty = false;
  bool linuxOnly = false;
  bool secure = false;
  std::string gameDir = "cstrike";
  std::string map;
};

// Fetch limits and time-outs (from the settings record).
struct MasterFetchLimits {
  bool limitListFetch = false;
  int limitListFetchCount = 2000;
  int timeoutListfetchMs = 700;
  int batchTimeoutMs = 1500;
};

// The list request for one batch: 'e' + key without filters, else '1' + key +
// filter text + NUL.
std::string BuildMasterRequest(uint32_t batchKey, const MasterFilters& filters);

// Fetches the server list from a master server in batches.
class CMasterSocket {
 public:
  enum SocketState { NotCreated = -1, Idle = 0, Fetching = 1 };
  static constexpr size_t kMaxReply = 4096;
  static constexpr int kMaxResends = 5;
  static constexpr const char* kTimeoutMessage =
      "Listfetch timed out!! Maybe the master server is down or an invalid master server was setup in the game "
      "options.\nTry to use a other master server.";

  // `resolve` turns a host name into an address without blocking (a lookup
  // in already-resolved results); numeric addresses need no resolver.
  CMasterSocket(MasterSocketOwner& owner, EventLoop& loop, const Clock& clock, Prompt& prompt,
                std::function<std::optional<uint32_t>(const std::string&)> resolve = {});
  ~CMasterSocket();

  void Open(uint16_t localPort = 0, uint32_t localAddr = 0);
  void SetFilters(const MasterFilters& filters);
  void SetMasterAddress(uint16_t port, const std::string& host);
  void SetLimits(const MasterFetchLimits& limits) { m_limits = limits; }
  void StartFetch();
  int RequestBatch();
  bool IsIdle() const { return m_state == Idle; }
  void StopFetch();
  // Resends and time-outs; called by the main tick while the owner is
  // GettingList or StoppingList.
  void CheckTimeouts();

  SocketState State() const { return m_state; }
  uint32_t BatchKey() const { return m_batchKey; }
  int Resends() const { return m_resends; }
  const MasterFilters& Filters() const { return m_filters; }
  uint16_t LocalPort() const { return m_socket.LocalPort(); }

  // Reads and handles every waiting datagram.
  void OnReceive();

 private:
  // The code a master host that is not resolved reports (as the original's sockets did).
  static constexpr int kHostNotFound = 11001;
  bool Send();
  void ReportSendFailure(int code, const std::string& words);
  void EndFetch();

  MasterSocketOwner& m_owner;
  EventLoop& m_loop;
  const Clock& m_clock;
  Prompt& m_prompt;
  std::function<std::optional<uint32_t>(const std::string&)> m_resolve;
  DatagramSocket m_socket;
  uint16_t m_masterPort = 27010;
  std::string m_masterHost;
  Endpoint m_target{};  // where the last request went
  MasterFilters m_filters;
  MasterFetchLimits m_limits;
  int64_t m_startTime = 0;
  bool m_gotReply = false;        // a packet arrived in this fetch
  bool m_batchGotPacket = false;  // a packet of the batch asked last arrived
  std::vector<uint32_t> m_askedKeys;  // batch keys asked in this fetch
  int m_resends = 0;
  bool m_sendFailureShown = false;  // this fetch has reported a failed send
  uint32_t m_batchKey = 0;
  SocketState m_state = NotCreated;
};

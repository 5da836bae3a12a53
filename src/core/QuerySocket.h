#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/QueryReplies.h"
#include "core/ServerRecord.h"
#include "core/SplitReassembler.h"
#include "platform/DatagramSocket.h"

class Clock;
class CServerTable;
class EventLoop;
class Prompt;
class QueryMessageLimiter;

// Settings the query sockets read; the owner keeps it current.
struct QueryOptions {
  bool getWonIds = false;        // "getwonids": ask the friends plug-in
  bool getPelluxWonIds = false;  // "getPelluxWonids": ask the Pellux plug-in
  Endpoint tracker{};            // "ORV_MasterS_IP" / "ORV_MasterS_Port"; addr 0 = none
};

// One row for the server player list. A mode leaves the texts it does not use empty.
struct PlayerListTexts {
  std::string name, frags, time, ping, wonId, userId, team, ip, valueA, valueB;
};

// What a query socket reports to the server manager that owns it.
class QuerySocketOwner {
 public:
  virtual ~QuerySocketOwner() = default;
  virtual void OnQueryFinished(ServerRecord& record, int socketIndex, bool isSelected) = 0;
  // Detail query only: mode 1 opens an update, 2 a players-answer row, 3 a
  // plug-in row (WonID, user id, team ...).
  virtual void UpdatePlayerList(int mode, const PlayerListTexts& row) {}
  // Detail query only: the rules answer's pairs (at most 200) for the rules list.
  virtual void ShowRules(ServerRecord& record, const std::vector<RulePair>& pairs) {}
  // Buddy-tracker datagram that arrived at the selected-server socket.
  virtual void OnTrackerReply(std::string_view datagram, const Endpoint& from) {}
  // A socket could not be created: the program should quit.
  virtual void OnSocketFailure() {}
};

// Buddy-list hooks around every players answer; they do nothing until the
// buddy list fills them in.
class QueryBuddyHooks {
 public:
  virtual ~QueryBuddyHooks() = default;
  virtual void MarkBuddyHitsStale(const std::string& address, int32_t port) {}
  virtual bool MatchPlayerToBuddies(const std::string& name, const std::string& address, int32_t port,
                                    const std::string& hostName) {
    return false;
  }
  virtual void RemoveStaleBuddyHits(const std::string& address, int32_t port) {}
};

// The outside services a query socket uses, shared by all sockets.
struct QuerySocketContext {
  EventLoop& loop;
  const Clock& clock;
  Prompt& prompt;
  QueryMessageLimiter& limiter;
  const QueryOptions& options;
  QueryBuddyHooks* buddies = nullptr;
  CServerTable* lanTable = nullptr;  // LAN socket: where its answers collect
};

// Asks one game server at a time for its info, rules and players and parses
// the answers into its record. Socket 0 serves the selected server (detail
// query, plug-in requests, tracker replies); the others run the ping pass's
// list queries. In LAN mode every well-formed answer selects its own record.
class CQuerySocket {
 public:
  static constexpr size_t kMaxDatagram = 65536;
  static constexpr size_t kBigDatagram = 4000;

  CQuerySocket(const QuerySocketContext& context, QuerySocketOwner& owner, int index, uint16_t localPort = 0,
               bool lanMode = false, uint32_t localAddr = 0);
  ~CQuerySocket();
  CQuerySocket(const CQuerySocket&) = delete;
  CQuerySocket& operator=(const CQuerySocket&) = delete;

  bool Open(uint16_t localPort, uint32_t localAddr = 0);
  bool IsOpen() const { return m_socket.IsOpen(); }
  uint16_t LocalPort() const { return m_socket.LocalPort(); }

  void SetSelectedServerSocket(bool on) { m_isSelected = on; }
  bool IsSelectedServerSocket() const { return m_isSelected; }

  // Returns 0 when busy or without a record.
  int StartListQuery(ServerRecord* record, bool skipRules, bool skipPlayers,
                     std::optional<std::string> searchText = std::nullopt);
  // The selected server's query: info, rules, players, ping and at most one plug-in request.
  bool StartDetailQuery(ServerRecord* record, int listRow, bool withPlayersList = true, bool withRulesList = true);
  // FF FF FF FF + payload + NUL to the record's address (port 0: its game port).
  bool SendQuery(std::string_view payload, int32_t port = 0);
  bool SendRequestBytes(const std::string& bytes, const Endpoint& to, bool reportErrors = true);

  bool IsTimedOut(int64_t nowMs, int64_t timeoutMs, bool fastMode, int64_t fastModeMaxPingMs) const;
  void Reset(bool restoreStatus);
  // Lets go of `record` when this socket holds it (the record leaves its table).
  void Forget(const ServerRecord* record);

  uint32_t GetPending() const { return m_pending; }
  ServerRecord* Record() const { return m_record; }
  int ListRow() const { return m_listRow; }
  int Index() const { return m_index; }
  const std::optional<std::string>& SearchText() const { return m_searchText; }
  int64_t SendTime() const { return m_sendTime; }

  // LAN mode: answers count only between these two calls and only from a
  // port of the range just scanned; the scan start is the send time of every
  // LAN ping.
  void BeginLanScan(uint16_t firstPort = 1, uint16_t lastPort = 65535);
  void EndLanScan() { m_lanScanning = false; }
  bool EnableBroadcast() { return m_socket.SetBroadcast(true); }

  // Reads one waiting datagram (the event loop calls this).
  void OnReceive();
  // Reads the datagrams already waiting (at most `limit`): a busy window must not
  // take an answer that has arrived for silence. The time-out checks call this.
  void ReadWaitingAnswers(int limit = 64);
  // Handles one datagram as if it had just arrived from `from`.
  void HandleDatagram(std::string_view data, const Endpoint& from);

 private:
  // Reads one datagram if one is waiting; false when none was.
  bool ReceiveOne();
  bool SelectLanRecord(std::string_view data, const Endpoint& from);
  // The handlers return false when a callout abandoned the query (the owner
  // reset the socket or the record left its table): nothing may touch it then.
  bool HandleGameAnswer(std::string_view data, uint64_t generation);
  bool HandleFriendsText(std::string_view data, uint64_t generation);
  std::optional<bool> HandlePellux(std::string_view data, uint64_t generation);
  bool HandlePlayers(std::string_view data, uint64_t generation);
  bool HandleRules(std::string_view data, uint64_t generation);
  bool BeginPlayers(uint64_t generation);
  bool Current(uint64_t generation) const { return generation == m_generation; }
  void Report(const std::string& text, bool modal = false);
  void ReportCreateFailure(int err);

  QuerySocketContext m_ctx;
  QuerySocketOwner& m_owner;
  DatagramSocket m_socket;
  int64_t m_sendTime = 0;
  std::optional<int64_t> m_arrivalMs;  // kernel arrival time of the datagram being handled
  bool m_lanMode = false;
  bool m_lanScanning = false;
  uint16_t m_lanFirstPort = 1, m_lanLastPort = 65535;
  std::optional<std::string> m_searchText;
  bool m_playersBegun = false;
  bool m_detail = false;
  bool m_withPlayersList = false;
  bool m_withRulesList = false;
  int m_listRow = -1;
  ServerRecord* m_record = nullptr;
  bool m_isSelected = false;
  int m_index = 0;
  int32_t m_savedStatus = 0;
  SplitReassembler m_split;
  uint32_t m_pending = 0;
  uint64_t m_generation = 0;  // changes whenever the query in hand changes
};

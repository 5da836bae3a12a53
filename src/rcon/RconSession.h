#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Prompt.h"
#include "rcon/RconGeneral.h"
#include "rcon/PlayerTable.h"
#include "rcon/RconLog.h"
#include "rcon/RconPageReaders.h"
#include "rcon/RconPlayers.h"
#include "rcon/RconReaderSet.h"
#include "rcon/RconSocket.h"
#include "rcon/RconStatus.h"

class CSettingsRecord;
class Resolver;

struct RconSessionServices {
  EventLoop& loop;
  const Clock& clock;
  Prompt& prompt;
  RconPoster post;            // modal boxes from the tick and the receive path
  uint32_t localAddr = 0;     // the socket binds here (tests: 127.0.0.1)
  Resolver* resolver = nullptr;  // "Detect IP(Lan)"; null: the system's
};

// The one rcon administration session of the main window: the socket, the
// General page's logic, the reply routing and the time-out step. The pages
// send through Send() and read replies through the RconPageReaders they
// install with SetReaders().
class CRconSession {
 public:
  CRconSession(RconSessionServices services, CSettingsRecord& settings, std::string versionText);
  ~CRconSession();

  CRconSocket& Socket() { return *m_socket; }
  CRconGeneral& General() { return m_general; }
  CSettingsRecord& Settings() { return m_settings; }
  const Clock& GetClock() const { return m_services.clock; }
  Prompt& GetPrompt() { return m_services.prompt; }
  Resolver* GetResolver() const { return m_services.resolver; }
  const std::string& VersionText() const { return m_version; }
  RconSessionState State() const { return m_socket->state; }

  // "rcon <challenge> \"<password>\" <command>" to the server (byte count =
  // text length). Callers check the state first (pages: state 2).
  CRconSocket::SendResult Send(std::string_view command, bool echo = true) { return m_socket->SendRcon(command, echo); }

  void SetReaders(RconPageReaders* readers);
  RconPageReaders& Readers() { return *m_readers; }
  // The pages register their readers here, each in its own slot (the
  // session's readers unless SetReaders put others in place).
  RconReaderSet& ReaderSet() { return m_defaultReaders; }
  // The players of the administered server (status replies and the log) and
  // the Players page's logic, which holds the Players slot.
  CPlayerTable& PlayerTable() { return m_playerTable; }
  CRconPlayers& Players() { return m_players; }
  // The log page's logic: the log stream, the event store and its parser.
  CRconLog& Log() { return m_log; }
  const RconSessionServices& Services() const { return m_services; }
  // The console page's output: command echo, replies, the socket's notes.
  void SetConsole(RconEchoTarget* console);
  void AppendToConsole(const std::string& text);

  // Every reply text of the main socket.
  void OnRconReply(std::string& text);
  // The tick's rcon step: list end, operation time-outs, the connected tick.
  void TimeoutStep();

  // Shows a message box once the current handler has returned.
  void ShowLater(const std::string& text, const std::string& caption, PromptIcon icon);

  // The players page's collected status text.
  CRconStatusCollector& Status() { return m_status; }

  // Found at connect; the disconnect restores them.
  int connectLogState = -1;                 // -1 not known, 0 logging was off, 1 on
  std::string connectLogMessages = "-1";    // the mp_logmessages value ("-1": not read)
  int64_t multiPacketStamp = 0;             // last part of a map or ban list
  RconSessionState savedState = RconState::NotConnected;  // while the address request is out

 private:
  void ReadStatusCollection();
  // The challenge that replaced a refused one (false: refused again).
  void TakeRenewedChallenge(const std::string& digits);
  // The disconnect path, then state 1 with `reason`.
  void EndSessionWith(RconEndReason reason);
  // A refused password or a ban: state 1 with `reason`, nothing sent.
  void EndSessionRefused(RconEndReason reason);
  void SendStatusRequest();

  RconSessionServices m_services;
  CSettingsRecord& m_settings;
  std::string m_version;
  std::unique_ptr<CRconSocket> m_socket;
  CRconGeneral m_general;
  RconReaderSet m_defaultReaders;
  RconPageReaders* m_readers = &m_defaultReaders;
  RconEchoTarget* m_console = nullptr;
  CRconStatusCollector m_status;
  CPlayerTable m_playerTable;
  CRconPlayers m_players{*this, m_playerTable};
  CRconLog m_log{*this};  // after the player table: its events point at rows
};

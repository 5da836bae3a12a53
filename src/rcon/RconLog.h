#pragma once
// The log page without its widgets: the log stream (a second rcon socket on
// the log port), the saved log, the event store and its parser, and the
// page's command line.
#include <cstdint>
#include <memory>
#include <string>

#include "rcon/LogEventStore.h"
#include "rcon/LogParser.h"
#include "rcon/RconLogFile.h"
#include "rcon/RconPageReaders.h"
#include "rcon/ServerGuard.h"

class CRconSession;
class CRconSocket;

// The log page's widgets (null: none, tests and probe).
class RconLogView : public LogListRows {
 public:
  // A new event: insert it into the lists it belongs to (LogListsForKind).
  virtual void InsertEvent(LogEvent& event) = 0;
  // Rebuild the five lists from the store.
  virtual void RefillLists() = 0;
  // The Players page's last-round text changed.
  virtual void ShowLastRoundText(const std::string& text) { (void)text; }
  // The saved log's status line ("" : none).
  virtual void ShowSaveStatus(const std::string& text) { (void)text; }
};

class CRconLog final : public RconPageReaders, private LogParserHooks {
 public:
  explicit CRconLog(CRconSession& session);
  ~CRconLog() override;
  CRconLog(const CRconLog&) = delete;
  CRconLog& operator=(const CRconLog&) = delete;

  // The General page's log button: stops a running stream, else clears the
  // store and starts one to `logTo`:`port` (Pellux when the server has it).
  void OnStartStopLog();
  void StartLog(const std::string& logTo, uint32_t port);
  void StopLog();
  // Ends the stream without a word to the server (its password was refused):
  // the server's log address is not given back, the lists stay.
  void DropStream();
  bool Running() const { return m_socket != nullptr; }
  CRconSocket* LogSocket() const { return m_socket.get(); }

  // One line of the log (received or replayed).
  void ParseLogLine(std::string_view text) { m_parser.ParseLogLine(text); }
  // 0 when no file is set or the line did not reach it whole, else 1.
  int AppendToLogFile(const std::string& line);
  // The saved log's writer (tests give it a writer that stops short).
  CRconLogFile& SavedLog() { return m_file; }
  // Whether saving this stream's lines stopped or resumed ("": every line saved).
  std::string saveStatus;
  // The command line's "Send": `prefix` and `prefixData` from the say-target
  // combo (index 0: none).
  void OnSend(const std::string& typed, int prefixIndex, const std::string& prefix, int64_t prefixData);
  // "Clear": the store and the lists.
  void OnClear();

  CLogEventStore& Store() { return m_store; }
  CLogParser& Parser() { return m_parser; }
  // Rebuilds the lists from the store (after set-up and after a replay).
  void RefillLogLists() {
    if (m_view) m_view->RefillLists();
  }
  CRconSession& Session() { return m_session; }
  void SetView(RconLogView* view);
  RconLogView* View() const { return m_view; }
  // The IRC bot (null: quiet). The server guard is the page's own: every
  // chat line goes to it whatever relay is set.
  void SetRelay(LogRelayHook* relay) { m_relay.target = relay; }
  LogRelayHook* Relay() const { return m_relay.target; }
  // The guard's sounds (null: none).
  GuardSoundPlayer* guardSounds = nullptr;

  // The connection reset clears the events before the player table goes.
  void ResetConnection() override;

  uint32_t pelluxPort = 0;   // 0: plain forwarding
  std::string logFileName;   // empty: lines are not saved
  int lock = 0;

  static constexpr const char* kLogHeader = "Orvane - RCon Log file\n";

 private:
  void AnswerPelluxKey(const std::string& key) override;
  void AnswerPelluxHeartbeat() override;
  void SaveLogLine(const std::string& line) override;
  void ShowSaveStatus(const std::string& text);
  void ClearSaveStatus();
  void EndStream(bool restoreLogAddress);
  void ShowLastRoundText(const std::string& text) override;
  void EventAdded(LogEvent& event) override;
  void SendToPellux(const std::string& text);
  bool Replaying() const;
  void CheckServerGuard(const std::string& chat);

  // Passes the parser's relay calls on to the bot and checks chat lines
  // against the server guard.
  class RelayPath final : public LogRelayHook, public GuardCommandSender {
   public:
    explicit RelayPath(CRconLog& log) : m_log(log) {}
    void RelayEvent(const LogEvent& event) override;
    void LogStarted() override;
    void LogStopped() override;
    void RelayBotMessage(const std::string& text, int format) override;
    bool HoldsReplay() const override { return target && target->HoldsReplay(); }
    void CheckServerGuard(const std::string& chat, PlayerRow* player) override;
    void SendGuardCommand(const std::string& command) override;
    LogRelayHook* target = nullptr;

   private:
    CRconLog& m_log;
  };

  CRconSession& m_session;
  CLogEventStore m_store;
  CLogParser m_parser;
  RconLogView* m_view = nullptr;
  std::unique_ptr<CRconSocket> m_socket;
  CRconLogFile m_file;
  uint64_t m_linesLost = 0;  // lines of the current run the file did not take
  RelayPath m_relay{*this};
};

#pragma once
// The log-line parser: every line of the server's log (received or
// replayed) becomes one event in the store, and the lines about players
// update the rcon player table and the player database.
#include <cstdint>
#include <string>
#include <string_view>

#include "rcon/LogEvent.h"

class CLogEventStore;
class CPlayerTable;
class Clock;
struct PlayerRow;

// What the log page does around the parser. Every default is quiet, so the
// probe and the tests need none of it.
class LogParserHooks {
 public:
  virtual ~LogParserHooks() = default;
  // The log-forwarding plug-in's handshake answers.
  virtual void AnswerPelluxKey(const std::string& key) { (void)key; }
  virtual void AnswerPelluxHeartbeat() {}
  // The saved log (not called during a replay).
  virtual void SaveLogLine(const std::string& line) { (void)line; }
  // The Players page's last-round text changed (not called during a replay).
  virtual void ShowLastRoundText(const std::string& text) { (void)text; }
  // A new event: the list pages insert it (LogListsForKind), the Players page
  // refreshes, the active list re-sorts. Called during a replay too; the
  // page decides what a replay skips.
  virtual void EventAdded(LogEvent& event) { (void)event; }
};

// The IRC bot and the server guard plug in here; the default does nothing.
class LogRelayHook {
 public:
  virtual ~LogRelayHook() = default;
  // Every event but kinds 1, 7, 8 and 9.
  virtual void RelayEvent(const LogEvent& event) { (void)event; }
  // The log stream started (announce the server) and stopped.
  virtual void LogStarted() {}
  virtual void LogStopped() {}
  // A message of the bot's own (replay start and end); format 1 = the second one.
  virtual void RelayBotMessage(const std::string& text, int format) {
    (void)text;
    (void)format;
  }
  // True while the relay wants a log-file replay to wait (its queue is long).
  virtual bool HoldsReplay() const { return false; }
  // The text of every player chat line, before its event is added.
  virtual void CheckServerGuard(const std::string& chat, PlayerRow* player) {
    (void)chat;
    (void)player;
  }
};

class CLogParser {
 public:
  // `replaying`: the settings record's replay flag (null: never).
  CLogParser(CLogEventStore& store, CPlayerTable& players, const Clock& clock, const int* replaying = nullptr);

  void ParseLogLine(std::string_view text);
  // The player token at the start of `text` (after blanks). Returns the
  // position just after its closing quote, or -1; on success *row is set.
  int ParsePlayerToken(std::string_view text, PlayerRow** row);

  LogParserHooks* hooks = nullptr;
  LogRelayHook* relay = nullptr;
  // The Players page's last-round text ("Terrorists Win (CT 3,T 5)").
  std::string lastRoundText;

  static constexpr std::string_view kHeartbeat = "log L 00/00/0000 - 00:00:00: [Pellux] Heartbeat?";
  static constexpr std::string_view kEnableLog = "[Pellux] EnableLog: ";

 private:
  struct Line;
  bool Replaying() const { return m_replaying && *m_replaying != 0; }
  void MarkPresent(PlayerRow* row) const;
  bool WorldTrigger(Line& l);
  void SecureLine(Line& l);
  bool MapLine(Line& l, LogEventKind kind);
  bool TeamLine(Line& l);
  bool PlayerLine(Line& l);
  void PlayerTrigger(Line& l, std::string_view rest);
  bool KillOrAttack(Line& l, std::string_view rest, bool kill);
  bool ClosingTests(Line& l);
  void RconLine(Line& l);
  LogEvent* Add(Line& l, std::string text, std::string extra, LogEventKind kind);

  CLogEventStore& m_store;
  CPlayerTable& m_players;
  const Clock& m_clock;
  const int* m_replaying;
};

// The line with the rcon password of an "Rcon:" or "Bad Rcon:" message replaced by "***".
std::string MaskRconPassword(std::string_view line);

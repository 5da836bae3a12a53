#pragma once
// The bounded store of parsed log events. Events are owned here; the log
// lists hold pointers to them, so every path that recycles or frees one
// removes its rows first (through LogListRows).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "rcon/LogEvent.h"

// The rows the log lists show. Null in the store: no lists (tests, probe).
class LogListRows {
 public:
  virtual ~LogListRows() = default;
  // Removes the event's rows from the lists in `lists` (LogList bits).
  virtual void RemoveEventRows(const LogEvent& event, uint32_t lists) = 0;
  // Deletes every row of the five lists.
  virtual void RemoveAllRows() = 0;
};

class CLogEventStore {
 public:
  // `limit`: the "rcon_limitLines" setting (<= 0 or null: no limit);
  // `replaying`: the replay flag (rows are not touched while it is set).
  explicit CLogEventStore(const int* limit = nullptr, const int* replaying = nullptr);
  ~CLogEventStore();
  CLogEventStore(const CLogEventStore&) = delete;
  CLogEventStore& operator=(const CLogEventStore&) = delete;

  LogEvent* AddEvent(std::string line, std::string time, std::string text, std::string extra, PlayerRow* player1,
                     PlayerRow* player2, LogEventKind kind);
  // The live event with the smallest id, or null.
  LogEvent* FindOldestEvent() const;
  // Frees every event; the lists' rows go first.
  void Clear();

  // Live events in array order (recycled events keep their slot).
  const std::vector<std::unique_ptr<LogEvent>>& Events() const { return m_events; }
  size_t Size() const { return m_events.size(); }
  uint32_t Count() const { return m_count; }
  uint32_t NextId() const { return m_nextId; }
  LogEvent* LastEvent() const { return m_lastEvent; }
  LogEventKind LastKind() const { return m_lastKind; }

  LogListRows* lists = nullptr;

 private:
  LogEvent* NewEvent();
  bool Replaying() const { return m_replaying && *m_replaying != 0; }

  const int* m_limit;
  const int* m_replaying;
  std::vector<std::unique_ptr<LogEvent>> m_events;
  // The same events oldest first: ids are given in this order, so the front
  // is the smallest id and recycling stays O(1).
  std::deque<LogEvent*> m_age;
  LogEvent* m_lastEvent = nullptr;
  LogEventKind m_lastKind = 0;
  uint32_t m_count = 0;
  uint32_t m_nextId = 0;
};

#include "rcon/LogEventStore.h"

CLogEventStore::CLogEventStore(const int* limit, const int* replaying) : m_limit(limit), m_replaying(replaying) {
  m_events.reserve(1001);
}

// The list views may already be gone when the store is: they are not told.
CLogEventStore::~CLogEventStore() {
  lists = nullptr;
  Clear();
}

LogEvent* CLogEventStore::NewEvent() {
  auto event = std::make_unique<LogEvent>();
  event->id = m_nextId++;
  ++m_count;
  LogEvent* raw = event.get();
  m_events.push_back(std::move(event));
  m_age.push_back(raw);
  return raw;
}

LogEvent* CLogEventStore::FindOldestEvent() const { return m_age.empty() ? nullptr : m_age.front(); }

LogEvent* CLogEventStore::AddEvent(std::string line, std::string time, std::string text, std::string extra,
                                   PlayerRow* player1, PlayerRow* player2, LogEventKind kind) {
  const int limit = m_limit ? *m_limit : 0;
  LogEvent* event = nullptr;
  if (limit > 0 && m_count >= static_cast<uint32_t>(limit)) event = FindOldestEvent();
  if (event) {
    if (!Replaying() && lists) lists->RemoveEventRows(*event, LogListsForKind(event->kind));
    m_age.pop_front();
    m_age.push_back(event);
    event->id = m_nextId++;
  } else {
    event = NewEvent();
  }
  event->line = std::move(line);
  event->time = std::move(time);
  event->text = std::move(text);
  event->extra = std::move(extra);
  event->player1 = player1;
  event->player2 = player2;
  event->kind = kind;
  event->teams = -1;
  m_lastEvent = event;
  m_lastKind = kind;
  return event;
}

void CLogEventStore::Clear() {
  if (lists) lists->RemoveAllRows();
  m_age.clear();
  m_events.clear();
  m_count = 0;
  m_lastEvent = nullptr;
}

#pragma once

class CServerTable;
struct ServerRecord;

// A flow's claim on one server across a nested loop (a dialog, a question, a
// wait), while the tick and the sockets go on changing the list. It follows
// the record itself, not its address or row, so a record moved to a new
// address stays held. When the record leaves its table for good the claim
// empties before the record is freed, and the flow ends as if cancelled: after
// every nested loop a flow asks Get() again and touches the record only
// through a claim that is not empty.
class ServerHold {
 public:
  // `record` belongs to `table`.
  ServerHold(CServerTable& table, ServerRecord& record);
  ServerHold(const ServerHold& other);
  ServerHold& operator=(const ServerHold&) = delete;
  ~ServerHold();

  ServerRecord* Get() const { return m_record; }
  bool Gone() const { return m_record == nullptr; }

 private:
  friend class CServerTable;
  CServerTable* m_table;
  ServerRecord* m_record;
};

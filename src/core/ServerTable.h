#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ServerRecord.h"

class ServerHold;

// All servers of one list, as an AVL tree keyed by (packed address, port).
// The key order compares the packed address as the little-endian word of its
// four network-order bytes, so walks run by the last address byte first.
//
// Ten independent cursors walk the table in key order. A cursor remembers the
// key it returned last (not a node), so records may be inserted or removed
// while cursors are open: each cursor continues after its last key, neither
// skipping nor repeating a record that stayed in the table.
class CServerTable {
 public:
  static constexpr int kCursorCount = 10;

  CServerTable() = default;
  virtual ~CServerTable();
  CServerTable(const CServerTable&) = delete;
  CServerTable& operator=(const CServerTable&) = delete;

  ServerRecord* Find(uint32_t ip, int32_t port) const;
  // Existing record of the key, or a new linked one; null only when memory ran out.
  ServerRecord* FindOrAdd(const std::string& addressText, int32_t port, uint32_t ip);
  // Links `record`; when its key is present, returns the present one and links nothing.
  ServerRecord* Insert(ServerRecord* record);
  // Unlinks the record of `record`'s key; null when absent. With `destroy` the
  // unlinked record is destroyed and the returned value only tells success.
  ServerRecord* Remove(ServerRecord* record, bool destroy);
  void Clear();
  // Gives a record of the table a new key in place: it never leaves the table,
  // so removal listeners and holds (ServerHold) are not told. False, and
  // nothing changes, when the new key is another record's.
  bool Rekey(ServerRecord* record, uint32_t ip, int32_t port);

  // Cursor numbers 0-9, or -1 when all are busy (the caller must check).
  [[nodiscard]] int BeginIteration();
  ServerRecord* Next(int cursor);
  void EndIteration(int cursor);

  // Scoped cursor: ends its iteration when it goes. Test it before use: an
  // exhausted cursor pool yields an invalid one, not an empty walk.
  class Cursor {
   public:
    Cursor(CServerTable& table, int id) : m_table(&table), m_id(id) {}
    Cursor(Cursor&& o) noexcept : m_table(o.m_table), m_id(o.m_id) { o.m_id = -1; }
    Cursor& operator=(Cursor&&) = delete;
    Cursor(const Cursor&) = delete;
    ~Cursor() {
      if (m_id >= 0) m_table->EndIteration(m_id);
    }
    explicit operator bool() const { return m_id >= 0; }
    int Id() const { return m_id; }
    ServerRecord* Next() { return m_table->Next(m_id); }

   private:
    CServerTable* m_table;
    int m_id;
  };
  [[nodiscard]] Cursor OpenCursor() { return Cursor(*this, BeginIteration()); }

  // Visits every record in key order without using a cursor. The table must
  // not change during the walk.
  void ForEach(const std::function<void(ServerRecord&)>& visit) const;

  // Called with every record that leaves the table (Remove, Clear) before it
  // is destroyed, so holders such as query sockets can let go of it.
  using RemovalListener = std::function<void(ServerRecord&)>;
  int AddRemovalListener(RemovalListener listener);
  void RemoveRemovalListener(int id);

  int Count() const { return m_count; }
  bool Added() const { return m_added != 0; }
  uint32_t ChangeCounter() const { return m_changes; }
  const ServerRecord* Root() const { return m_root; }

 private:
  struct CursorState {
    bool busy = false;
    bool fresh = false;
    ServerRecord* current = nullptr;  // last record returned; only its key is trusted
    uint32_t lastIp = 0;
    int32_t lastPort = 0;
  };
  bool LinkNode(ServerRecord* record, ServerRecord*& existing);
  ServerRecord* Unlink(ServerRecord* record);
  void NotifyRemoval(ServerRecord& record);
  // Empties the holds of a record about to be destroyed (null: of every record).
  friend class ServerHold;
  void ReleaseHolds(const ServerRecord* record);
  static void DestroyTree(ServerRecord* node);

  uint32_t m_added = 0;
  int32_t m_count = 0;
  ServerRecord* m_root = nullptr;
  uint32_t m_changes = 0;
  CursorState m_cursors[kCursorCount];
  std::vector<std::pair<int, RemovalListener>> m_listeners;
  int m_nextListener = 1;
  std::vector<ServerHold*> m_holds;
};

// Program-wide tables (tests make their own instances).
extern CServerTable* g_serverTable;
extern CServerTable* g_lanServerTable;

// main() holds one of these for the whole run: it creates both program-wide
// tables and, when it goes, destroys them with every record they still hold.
class ProgramServerTables {
 public:
  ProgramServerTables();
  ~ProgramServerTables();
  ProgramServerTables(const ProgramServerTables&) = delete;
  ProgramServerTables& operator=(const ProgramServerTables&) = delete;
};

#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CServerTable;
class Prompt;
class Resolver;
struct ServerRecord;

// Servers added by host name keep the name (ServerRecord::dynamicHost); these
// commands look the names up again and move the records to the new address.

// One server waiting for its host name to be looked up.
struct PendingAddress {
  uint32_t newIp = 0;  // 0: nothing to change
  int32_t newPort = 0;
  uint32_t oldIp = 0;
  int32_t oldPort = 0;
  std::string host;
  std::string newAddressText;
};

// What the re-keying needs from the server list view (rows point at records).
class ServerRowView {
 public:
  virtual ~ServerRowView() = default;
  virtual int FindRow(const ServerRecord* record) = 0;  // -1 when not shown
  virtual void DeleteRow(int row) = 0;
  virtual void RowChanged(int row) = 0;
};

// Gives `record` a new key in the table; it stays the same record at its row
// (repainted), still selected when it was. A different record that already
// has the new key is deleted first.
void MoveServerRecord(CServerTable& table, ServerRecord* record, uint32_t ip, int32_t port,
                      const std::string& addressText, ServerRowView* view);

// The look-ups run on a worker thread that owns the pending list until it sets
// the ready flag (release); the UI thread reads the flag (acquire) in the tick
// and only then touches the list again.
class DynamicAddressResolver {
 public:
  explicit DynamicAddressResolver(Resolver& resolver) : m_resolver(resolver) {}
  // Never waits: a worker still looking up is left to finish on its own and
  // its results are dropped (the resolver it uses lives for the program).
  ~DynamicAddressResolver();
  DynamicAddressResolver(const DynamicAddressResolver&) = delete;
  DynamicAddressResolver& operator=(const DynamicAddressResolver&) = delete;

  enum class Start { Busy, NoneFound, Started };
  // "Resolve all dynamic server addresses". Busy while results are pending;
  // tells the user when no record has a host name.
  Start ResolveAll(CServerTable& table, Prompt& prompt);
  // "Resolve dynamic Address" for one record (no message on failure; a new
  // address is taken only when it differs from the record's, ports aside).
  Start ResolveOne(const ServerRecord& record);

  bool Pending() const { return m_pending; }
  // Blocks until the worker is done (tests and tools; the tick never waits).
  void WaitForWorker() {
    if (m_worker.joinable()) m_worker.join();
  }
  bool Ready() const { return m_job && m_job->ready.load(std::memory_order_acquire); }
  // Tick step (while the server manager is idle): when the worker is done,
  // calls `beforeApply` (resets query socket 0), moves every changed record and
  // empties the list. Returns true when results were taken.
  template <typename Fn>
  bool ApplyResults(CServerTable& table, ServerRowView* view, Fn&& beforeApply) {
    if (!m_pending || !Ready()) return false;
    beforeApply();
    ApplyTaken(table, view);
    return true;
  }
  bool ApplyResults(CServerTable& table, ServerRowView* view) {
    return ApplyResults(table, view, [] {});
  }

 private:
  void ApplyTaken(CServerTable& table, ServerRowView* view);

  Resolver& m_resolver;
  // The worker's share: it owns the list until it sets `ready`, and keeps it
  // alive when the resolver is destroyed before the look-ups end.
  struct Job {
    std::vector<PendingAddress> nodes;
    bool ignorePort = false;  // single-server rule
    std::atomic<bool> ready{false};
  };
  void StartWorker(std::shared_ptr<Job> job);

  std::shared_ptr<Job> m_job;  // null when nothing is pending
  bool m_pending = false;      // UI thread only
  std::thread m_worker;
};

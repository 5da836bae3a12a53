#pragma once
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "rcon/LogViews.h"

class QCheckBox;
class Clipboard;
class CPlayerCommands;
class CLogEventStore;
class CRconSession;
class CSortListCtrl;
struct LogEvent;

// One list page of the log sheet ("All", "Kills", "Messages", "Vars",
// "Admin"): its filter boxes and a list whose rows point at events of the
// store, texts and colours produced on demand.
class CRconLogListPage final : public QWidget {
 public:
  CRconLogListPage(LogListKind kind, CRconSession& session, QWidget* parent = nullptr);
  ~CRconLogListPage() override;

  LogListKind Kind() const { return m_filter.list; }
  CSortListCtrl* List() const { return m_list; }
  QCheckBox* FilterBox(int index) const;
  const LogListFilter& Filter() const { return m_filter; }

  // Writes the event into the list when it passes the list's filter: into
  // row *counter (then advanced; rows below rowCount are overwritten), or
  // appended without a counter. Nothing during a log-file replay. True when a
  // row was written.
  bool InsertEvent(LogEvent& event, int* counter = nullptr, int rowCount = 0);
  // Rebuilds the list from the store's events, overwriting rows in place.
  void RefillList(const CLogEventStore& store);
  // Removes the event's row (recycled or freed event).
  void RemoveEvent(const LogEvent& event);
  void RemoveAllRows();
  // The page became active: a pending re-sort runs.
  void OnSetActive();
  // "Lock": new rows do not scroll the list.
  void SetLock(bool lock) { m_lock = lock; }

  // Right click on a row: the player menu for the event's player.
  void OnRowMenu(LogEvent* event, int globalX, int globalY);
  CPlayerCommands& Commands() { return *m_commands; }

  void OnFilterChanged();
  void OnAll();
  void OnNone();

 private:
  void ReadBoxes();
  void ShowBoxes();
  void EnableKindBoxes();
  void NotePick();
  void RestorePick();

  CRconSession& m_session;
  const CLogEventStore* m_store = nullptr;
  LogListFilter m_filter;
  bool m_lock = false;
  // The event the user picked, by its id: a refill overwrites rows in the
  // store's order, and an event recycled during a replay keeps its place
  // in memory under a new id.
  std::optional<uint32_t> m_pickedId;
  bool m_refilling = false;  // selection changes are the list's, not the user's
  CSortListCtrl* m_list = nullptr;
  std::vector<QCheckBox*> m_boxes;
  std::unique_ptr<Clipboard> m_clipboard;
  std::unique_ptr<CPlayerCommands> m_commands;
};

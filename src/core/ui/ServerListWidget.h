#pragma once
#include "controls/SortListCtrl.h"
#include "core/ServerManager.h"

class CServerListView;
class CSettingsRecord;

// The main window's server list: a CSortListCtrl whose rows mirror the server
// manager's shown rows. Cell texts, images and the order come from
// CServerListView; the manager's row notifications keep the rows in step (the
// main window forwards them here, or hands this widget to the manager as its
// view). The highlighted (selected) row is the manager's selection mark.
class CServerListWidget : public CSortListCtrl, public ServerManagerView {
  Q_OBJECT
 public:
  // Status image numbers of the server-list icons.
  static constexpr int kBuddyImage = 5;
  static constexpr int kStickyImageOffset = 8;

  CServerListWidget(CServerListView& logic, QWidget* parent = nullptr);
  ~CServerListWidget() override;

  // Columns, widths ("ServerListColumns2" with its defaults) and the stored
  // sort column ("SLlastSortColumn": negative means that column ascending).
  void Setup(CSettingsRecord& settings);
  // Binds the manager: its filter and sort hooks, then shows its rows. The
  // hooks of a manager bound before are taken out (null: none bound); a
  // manager that goes first unbinds itself.
  void Attach(CServerManager* manager);
  CServerManager* Manager() const { return m_manager; }

  // "SLlastSortColumn" to store: the sort column, negated when ascending.
  int StoredSortColumn() const;
  void RestoreSortColumn(int stored);

  // Image of a record's status cell.
  static int StatusImage(const ServerRecord& record);

  // The row the user picked and sees highlighted (-1: none). The current
  // row's focus frame alone is no pick.
  int HighlightedRow() const;

  // ServerManagerView: the row notifications.
  void RowsReset() override;
  void RowInserted(int row) override;
  void RowRemoved(int row) override;
  void RowChanged(int row) override;
  void ShowRow(int row) override;

 signals:
  // The highlighted row (-1: none) changed: by the user, a refill, or a
  // removal (after a refill or a removal: read once the rows are in place,
  // sent once, and sent even where it stayed on the same server).
  void highlightedRowChanged(int row);

 private:
  void OnHighlightChanged(int row);
  void Detach();
  void AfterColumnClick();

  CServerListView& m_logic;
  CServerManager* m_manager = nullptr;
  bool m_syncing = false;
  // The list is refilling or removing a row: the selection moves Qt makes
  // meanwhile are its own, not the user's.
  bool m_ownRowChange = false;
};

#include "core/ui/ServerListWidget.h"

#include <QHeaderView>
#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <algorithm>
#include <span>

#include "controls/SortHeaderCtrl.h"
#include "core/ServerListView.h"
#include "core/SettingsRecord.h"

namespace {

const char* const kHeadings[kServerListColumns] = {"",     "Country",     "Country name", "Name/IP",
                                                   "Map",  "Free",        "Clients",      "Max Clients",
                                                   "Ping", "Status",      "IP:Port",      "Game"};
constexpr int kAlign[kServerListColumns] = {CSortListCtrl::AlignLeft,  CSortListCtrl::AlignLeft,
                                            CSortListCtrl::AlignLeft,  CSortListCtrl::AlignLeft,
                                            CSortListCtrl::AlignLeft,  CSortListCtrl::AlignRight,
                                            CSortListCtrl::AlignRight, CSortListCtrl::AlignRight,
                                            CSortListCtrl::AlignRight, CSortListCtrl::AlignLeft,
                                            CSortListCtrl::AlignLeft,  CSortListCtrl::AlignLeft};
// The header's column count for the column menu and the default widths.
constexpr int kLayoutColumns = 13;

constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kFullRed = 0x0000CC;
constexpr uint32_t kPlayersGreen = 0x107005;

const char* CellText(void* context, CSortListCtrl*, int, int column, void* record) {
  auto& logic = *static_cast<CServerListView*>(context);
  return logic.StoreDisplayString(logic.GetServerCellText(static_cast<ServerRecord*>(record), column));
}

int CellImage(void*, CSortListCtrl*, int, void* record) {
  return record ? CServerListWidget::StatusImage(*static_cast<ServerRecord*>(record)) : CSortListCtrl::kNoImage;
}

bool CellColor(void*, CSortListCtrl*, int, int column, void* record, uint32_t* text, uint32_t* back) {
  const auto* r = static_cast<const ServerRecord*>(record);
  if (!r) return false;
  *back = 0xFFFFFF;
  *text = r->favorite ? kBlue : 0x000000;
  const int logical = LogicalServerColumn(column);
  if (logical == ServerColumn::kFree || logical == ServerColumn::kPlayers || logical == ServerColumn::kMax) {
    if (r->flags & ServerFlag::kFull)
      *text = kFullRed;
    else if (r->players > 0)
      *text = kPlayersGreen;
  }
  return true;
}

int CompareRows(void* a, void* b, CSortListCtrl* list, void*) {
  return CServerListView::CompareServerRows(static_cast<const ServerRecord*>(a), static_cast<const ServerRecord*>(b),
                                            list->GetSortColumn(), list->IsSortAscending() != 0);
}

}  // namespace

CServerListWidget::CServerListWidget(CServerListView& logic, QWidget* parent) : CSortListCtrl(1, parent), m_logic(logic) {
  setObjectName("serverList");
  for (int i = 0; i < kServerListColumns; ++i) InsertColumn(i, kHeadings[i], kAlign[i], i == 0 ? 24 : 80);
  SetTextCallback(&CellText, &m_logic);
  SetImageCallback(&CellImage, nullptr);
  SetColorCallback(&CellColor, nullptr);
  SetCompareFunction(&CompareRows, nullptr);
  SetDefaultSortKey(kKeepOrderKey);
  // Runs after the list's own column-click sort: the manager's rows follow.
  if (SortHeader())
    connect(SortHeader(), &QHeaderView::sectionClicked, this, [this](int) { AfterColumnClick(); });
  // The selection, not the current row, is what the user picked: Qt makes
  // the first row current (a focus frame, nothing highlighted) when the list
  // gets the focus back with nothing selected, as after a rebuild.
  auto follow = [this] {
    if (m_ownRowChange) return;  // read again once the rows are in place
    const int row = HighlightedRow();
    OnHighlightChanged(row);
    emit highlightedRowChanged(row);
  };
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, follow);
}

int CServerListWidget::HighlightedRow() const {
  if (const int picked = GetPickedRow(); picked >= 0) return picked;
  const QModelIndexList selected = selectionModel()->selectedRows();
  return selected.isEmpty() ? -1 : selected.first().row();
}

CServerListWidget::~CServerListWidget() { Detach(); }

// The hooks point at this list: they leave the manager with it.
void CServerListWidget::Detach() {
  if (!m_manager) return;
  m_manager->hooks.filter = nullptr;
  m_manager->hooks.sortRows = nullptr;
  m_manager->hooks.ending = nullptr;
  m_manager = nullptr;
}

void CServerListWidget::Setup(CSettingsRecord& settings) {
  SetColumnLayout(std::span<int>(settings.m_ServerListColumns2), 1,
                  std::span<const int>(settings.m_defServerListColumns), kLayoutColumns);
  RestoreSortColumn(settings.m_SLlastSortColumn);
}

void CServerListWidget::Attach(CServerManager* manager) {
  if (manager != m_manager) Detach();
  m_manager = manager;
  if (!manager) return;
  m_logic.Attach(*manager);  // the filter
  manager->hooks.sortRows = [this](std::vector<ServerRecord*>& rows) {
    return CServerListView::SortRows(rows, GetSortColumn(), IsSortAscending() != 0, GetDefaultSortKey());
  };
  // A manager freed before the list: its rows' records go with it, and the
  // list neither shows them nor writes into the manager at its own end.
  manager->hooks.ending = [this] {
    m_manager = nullptr;
    DeleteAllItemsNoFlicker();
  };
  RowsReset();
}

int CServerListWidget::StoredSortColumn() const {
  const int column = GetSortColumn();
  return IsSortAscending() ? -column : column;
}

void CServerListWidget::RestoreSortColumn(int stored) {
  if (stored < 0)
    SortByColumn(-stored, true);
  else
    SortByColumn(stored, false);
  if (m_manager) m_manager->SortList();
}

int CServerListWidget::StatusImage(const ServerRecord& r) {
  int image = (r.flags & (ServerFlag::kBuddyOnServer | ServerFlag::kTracker)) ? kBuddyImage : r.status;
  if (r.flags & ServerFlag::kSticky) image += kStickyImageOffset;
  return image;
}

void CServerListWidget::AfterColumnClick() {
  if (m_manager) m_manager->SortList();
}

void CServerListWidget::OnHighlightChanged(int row) {
  if (!m_syncing && m_manager) m_manager->SetSelectionMark(row);
}

// --- row notifications -----------------------------------------------------------

// Where the refill drops the row the pick was on, Qt highlights the new last
// row on its way: a row nobody picked. Such moves are no pick; the highlight
// goes where the manager's mark says (the picked server wherever it moved, or
// none) and is announced once, when the rows are in place.
void CServerListWidget::RowsReset() {
  if (!m_manager) return;
  const auto& rows = m_manager->Rows();
  m_syncing = true;
  m_ownRowChange = true;
  SetRedraw(false);
  // Overwrite from the top and drop the rest: the scroll position stays.
  const int count = GetItemCount();
  const int shown = static_cast<int>(rows.size());
  const int overwritten = std::min(count, shown);
  if (overwritten > 0) {
    // One change notice for the overwritten rows instead of one per row:
    // a refill of 30 000 rows stays a small fraction of a second.
    {
      const QSignalBlocker quiet(model());
      for (int i = 0; i < overwritten; ++i) InsertOrSetItem(rows[i], i, count, kImageCallback);
    }
    emit model()->dataChanged(model()->index(0, 0), model()->index(overwritten - 1, GetColumnCount() - 1));
  }
  for (int i = overwritten; i < shown; ++i) InsertOrSetItem(rows[i], i, count, kImageCallback);
  DeleteItemsFrom(shown);
  const int mark = m_manager->SelectionMark();
  if (mark >= 0 && mark < GetItemCount()) {
    SelectRow(mark);
  } else {
    clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  SetRedraw(true);
  m_ownRowChange = false;
  m_syncing = false;
  emit highlightedRowChanged(HighlightedRow());
}

void CServerListWidget::RowInserted(int row) {
  if (!m_manager || row < 0 || row >= m_manager->ShownRows()) return;
  m_syncing = true;
  InsertOrSetItem(m_manager->Rows()[row], row, 0, kImageCallback);
  m_syncing = false;
}

// In single selection Qt moves the highlight off a removed row before the
// row goes and names the new one by its number from before the removal, which
// the manager's rows (already one shorter) no longer match. The highlight is
// read once the row has gone, and the selection follows it.
// Qt also highlights the row after a removed current row when that one only
// had the focus frame: a row nobody picked. The pick from before stays
// (none, or the server it was on) unless the picked row itself went.
void CServerListWidget::RowRemoved(int row) {
  const int picked = HighlightedRow();
  m_syncing = true;
  m_ownRowChange = true;
  DeleteItem(row);
  if (picked < 0)
    selectionModel()->clearSelection();
  else if (picked != row)
    SelectRow(picked > row ? picked - 1 : picked);
  m_ownRowChange = false;
  m_syncing = false;
  const int highlighted = HighlightedRow();
  if (m_manager) m_manager->SetSelectionMark(highlighted);
  emit highlightedRowChanged(highlighted);
}

void CServerListWidget::RowChanged(int row) { RedrawItems(row, row); }

void CServerListWidget::ShowRow(int row) {
  if (row < 0 || row >= GetItemCount()) return;
  EnsureVisible(row);
  SelectRow(row);
  setFocus();
  if (QWidget* top = window()) {
    top->raise();
    top->activateWindow();
  }
}

#include "controls/SortListCtrl.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <array>
#include <limits>

#include "base/SplitterDrag.h"
#include "base/StableSort.h"
#include "controls/SortHeaderCtrl.h"
#include "platform/ui/TextCodec.h"

namespace {

int AlwaysEqual(void*, void*, CSortListCtrl*, void*) { return 0; }

QColor FromColorRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

Qt::Alignment ToQtAlign(int align) {
  switch (align) {
    case CSortListCtrl::AlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    case CSortListCtrl::AlignCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

// Rows hold a record pointer and an image choice, never text: every cell is
// asked of the owner when the view needs it.
class CSortListModel : public QAbstractTableModel {
 public:
  struct Row {
    void* record = nullptr;
    int image = CSortListCtrl::kNoImage;
  };
  struct Column {
    QString heading;
    int align = CSortListCtrl::AlignLeft;
    bool wholeTextTip = false;
  };

  explicit CSortListModel(CSortListCtrl* list) : QAbstractTableModel(list), m_list(list) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const Row& row = rows[index.row()];
    switch (role) {
      case Qt::DisplayRole: {
        if (!m_list->m_text) return QString();
        const char* text = m_list->m_text(m_list->m_textContext, m_list, index.row(), index.column(), row.record);
        return text ? ToQString(text) : QString();
      }
      case Qt::DecorationRole: {
        if (index.column() != 0) return {};
        int image = row.image;
        if (image == CSortListCtrl::kImageCallback)
          image = m_list->m_image ? m_list->m_image(m_list->m_imageContext, m_list, index.row(), row.record)
                                  : CSortListCtrl::kNoImage;
        if (image < 0 || image >= static_cast<int>(m_list->m_images.size())) return {};
        return m_list->m_images[image];
      }
      case Qt::ForegroundRole:
      case Qt::BackgroundRole: {
        std::uint32_t text = 0x000000, back = 0xFFFFFF;
        if (!m_list->m_color ||
            !m_list->m_color(m_list->m_colorContext, m_list, index.row(), index.column(), row.record, &text, &back))
          return {};
        return FromColorRef(role == Qt::ForegroundRole ? text : back);
      }
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(ToQtAlign(columns[index.column()].align));
      case Qt::ToolTipRole:
        return columns[index.column()].wholeTextTip ? data(index, Qt::DisplayRole) : QVariant();
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return columns[section].heading;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ToQtAlign(columns[section].align));
    return {};
  }

  void InsertColumn(int at, Column column) {
    at = std::clamp(at, 0, columnCount());
    beginInsertColumns({}, at, at);
    columns.insert(columns.begin() + at, std::move(column));
    endInsertColumns();
  }

  void RemoveColumn(int at) {
    beginRemoveColumns({}, at, at);
    columns.erase(columns.begin() + at);
    endRemoveColumns();
  }

  void SetHeading(int at, QString heading) {
    columns[at].heading = std::move(heading);
    headerDataChanged(Qt::Horizontal, at, at);
  }

  // Rows the view knows of and, while a refill is being batched, the rows
  // appended after them that it will hear of in one go.
  int Count() const { return static_cast<int>(rows.size() + tail.size()); }
  const Row& At(int at) const {
    return at < static_cast<int>(rows.size()) ? rows[at] : tail[at - rows.size()];
  }

  // While batching (the list's redraw is off), overwritten rows and rows
  // appended at the end are kept back and announced by Flush: one change
  // notice for the overwritten range and one insert for the new rows, where
  // a row-by-row refill of 100 000 rows would send 100 000 notices.
  void SetBatching(bool on) {
    if (!on) Flush();
    batching = on;
  }

  void Flush() {
    if (dirtyFirst <= dirtyLast) {
      const int last = std::min(dirtyLast, static_cast<int>(rows.size()) - 1);
      if (dirtyFirst <= last) RowChanged(dirtyFirst, last);
    }
    dirtyFirst = std::numeric_limits<int>::max();
    dirtyLast = -1;
    if (tail.empty()) return;
    const int first = static_cast<int>(rows.size());
    beginInsertRows({}, first, first + static_cast<int>(tail.size()) - 1);
    // A list filled from empty takes the held-back rows as they are; either
    // way the backlog keeps no memory once it is announced.
    if (rows.empty())
      rows.swap(tail);
    else
      rows.insert(rows.end(), tail.begin(), tail.end());
    tail = std::vector<Row>();
    endInsertRows();
  }

  int Insert(int at, Row row) {
    at = std::clamp(at, 0, Count());
    if (batching && at == Count()) {
      tail.push_back(row);
      return at;
    }
    Flush();
    beginInsertRows({}, at, at);
    rows.insert(rows.begin() + at, row);
    endInsertRows();
    return at;
  }

  void Set(int at, Row row) {
    if (at >= static_cast<int>(rows.size())) {
      tail[at - rows.size()] = row;
      return;
    }
    rows[at] = row;
    if (!batching) {
      RowChanged(at, at);
      return;
    }
    dirtyFirst = std::min(dirtyFirst, at);
    dirtyLast = std::max(dirtyLast, at);
  }

  void RemoveFrom(int first, int count) {
    count = std::min(count, Count() - first);
    if (count <= 0) return;
    const int known = static_cast<int>(rows.size());
    if (first >= known) {  // only rows the view was never told of
      tail.erase(tail.begin() + (first - known), tail.begin() + (first - known + count));
      return;
    }
    if (first + count == Count()) {
      // Everything from here on goes: the held-back rows go unannounced.
      tail.clear();
      dirtyLast = std::min(dirtyLast, first - 1);
      count = known - first;
    }
    Flush();
    beginRemoveRows({}, first, first + count - 1);
    rows.erase(rows.begin() + first, rows.begin() + first + count);
    endRemoveRows();
  }

  void Clear() {
    beginResetModel();
    rows.clear();
    tail.clear();
    dirtyFirst = std::numeric_limits<int>::max();
    dirtyLast = -1;
    endResetModel();
  }

  void RowChanged(int first, int last) {
    if (columns.empty()) return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
  }

  // Reorders the rows; selection and the current row follow their records.
  template <class Less>
  void Sort(Less less) {
    struct Entry {
      void* record;
      int old;
    };
    std::vector<Entry> order(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) order[i] = {rows[i].record, static_cast<int>(i)};

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    SafeStableSort(order, [&less](const Entry& a, const Entry& b) { return less(a.record, b.record); });

    std::vector<Row> sorted(rows.size());
    std::vector<int> newRowOf(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      sorted[i] = rows[order[i].old];
      newRowOf[order[i].old] = static_cast<int>(i);
    }
    rows.swap(sorted);

    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from)
      to.append(idx.row() < static_cast<int>(newRowOf.size()) ? index(newRowOf[idx.row()], idx.column())
                                                               : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

  std::vector<Row> rows;
  std::vector<Row> tail;
  std::vector<Column> columns;
  bool batching = false;
  int dirtyFirst = std::numeric_limits<int>::max();
  int dirtyLast = -1;

 private:
  CSortListCtrl* m_list;
};

CSortListCtrl::CSortListCtrl(int hasHeader, QWidget* parent)
    : QTreeView(parent), m_hasHeader(hasHeader != 0), m_compare(&AlwaysEqual) {
  if (m_hasHeader) {
    m_header = new CSortHeaderCtrl(this);
    setHeader(m_header);  // the view owns it from here
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) { OnColumnClick(column); });
  } else {
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
  }
  m_model = new CSortListModel(this);
  setModel(m_model);

  // A flat report list: no tree decoration, whole rows selected.
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The list sorts through the owner's function; turning Qt's own sorting
  // off also makes the header unclickable, so switch clicks back on.
  setSortingEnabled(false);
  if (m_header) {
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(false);
  }

  // Black on white whatever the desktop theme says.
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::AlternateBase, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  setPalette(pal);
  // The list fills its own background (paintEvent), so that a skipped paint
  // keeps what is on screen instead of showing an empty list.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSortListCtrl::paintEvent(QPaintEvent* event) {
  // A splitter drag is running: keep the old picture; the layout at the
  // drop repaints the list.
  if (g_splitterDragging) return;
  {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), viewport()->palette().brush(QPalette::Base));
  }
  QTreeView::paintEvent(event);
}

CSortListCtrl::~CSortListCtrl() = default;

// Rows hold no text, so a changed row off the screen has nothing to redo: it
// is asked for its texts when it is scrolled in. The tree view's own handling
// walks every row of the range, which for a refill of 100 000 rows costs more
// than the refill itself; the range is cut to the rows on the screen.
void CSortListCtrl::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  constexpr int kWalkedAsItIs = 64;
  if (!topLeft.isValid() || !bottomRight.isValid() || bottomRight.row() - topLeft.row() < kWalkedAsItIs) {
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    return;
  }
  const QModelIndex firstShown = indexAt(QPoint(1, 1));
  if (!firstShown.isValid()) {
    viewport()->update();
    return;
  }
  const QModelIndex lastShown = indexAt(QPoint(1, viewport()->height() - 1));
  const int from = std::max(topLeft.row(), firstShown.row());
  const int to = std::min(bottomRight.row(), lastShown.isValid() ? lastShown.row() : m_model->rowCount() - 1);
  if (from <= to)
    QTreeView::dataChanged(m_model->index(from, topLeft.column()), m_model->index(to, bottomRight.column()), roles);
}

// --- columns and layout

int CSortListCtrl::InsertColumn(int column, const std::string& heading, int align, int width) {
  column = std::clamp(column, 0, GetColumnCount());
  m_model->InsertColumn(column, {ToQString(heading), align});
  if (width > 0)
    header()->resizeSection(column, width);
  else if (width == 0)
    header()->setSectionHidden(column, true);
  return column;
}

int CSortListCtrl::GetColumnCount() const { return m_model->columnCount(); }

bool CSortListCtrl::DeleteColumn(int column) {
  if (column < 0 || column >= GetColumnCount()) return false;
  m_model->RemoveColumn(column);
  return true;
}

bool CSortListCtrl::SetColumnHeading(int column, const std::string& heading) {
  if (column < 0 || column >= GetColumnCount()) return false;
  m_model->SetHeading(column, ToQString(heading));
  return true;
}

void CSortListCtrl::SetColumnWholeTextTip(int column) {
  if (column >= 0 && column < GetColumnCount()) m_model->columns[column].wholeTextTip = true;
}

void CSortListCtrl::FitColumnToText(int column, const std::string& text) {
  // Measured as the item delegate measures a cell, with the row image in
  // the first column.
  QStyleOptionViewItem opt;
  initViewItemOption(&opt);
  opt.features |= QStyleOptionViewItem::HasDisplay;
  opt.text = ToQString(text);
  if (column == 0 && !m_images.empty()) opt.features |= QStyleOptionViewItem::HasDecoration;
  m_header->RaiseColumnMinimum(column, style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), this).width());
}

int CSortListCtrl::GetColumnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? header()->sectionSize(column) : 0;
}

void CSortListCtrl::SetColumnWidth(int column, int width) {
  if (column >= 0 && column < GetColumnCount()) header()->resizeSection(column, width);
}

void CSortListCtrl::SetColumnLayout(std::span<int> widths, int menuMode, std::span<const int> defaults,
                                    int columnCount) {
  if (!m_header) return;
  m_header->SetColumnWidths(widths, menuMode, defaults);
  m_header->SetColumnCount(columnCount);
}

void CSortListCtrl::SaveColumnWidths() {
  if (!m_header) return;
  std::span<int> widths = m_header->GetWidths();
  int n = std::min(m_header->count(), static_cast<int>(widths.size()));
  for (int i = 0; i < n; ++i) {
    int width = m_header->ColumnWidth(i);
    if (width > 0)
      widths[i] = width;
    else if (widths[i] > 0)
      widths[i] = -widths[i];
  }
}

// --- callbacks

void CSortListCtrl::SetCompareFunction(SortListCompareFn fn, void* context) {
  m_compare = fn ? fn : &AlwaysEqual;
  m_compareContext = context;
}

void CSortListCtrl::SetTextCallback(SortListTextFn fn, void* context) {
  m_text = fn;
  m_textContext = context;
  RedrawAll();
}

void CSortListCtrl::SetImageCallback(SortListImageFn fn, void* context) {
  m_image = fn;
  m_imageContext = context;
}

void CSortListCtrl::SetColorCallback(SortListColorFn fn, void* context) {
  m_color = fn;
  m_colorContext = context;
}

void CSortListCtrl::SetRowMenuCallback(SortListRowMenuFn fn, void* context) {
  m_rowMenu = fn;
  m_rowMenuContext = context;
}

void CSortListCtrl::SetImageList(std::vector<QIcon> images) {
  m_images = std::move(images);
  RedrawAll();
}

// --- rows

int CSortListCtrl::GetItemCount() const { return m_model->Count(); }

int CSortListCtrl::InsertOrSetItem(void* record, int row, int rowCount, int image) {
  if (!record) return 0;
  CSortListModel::Row item{record, image >= 0 || image == kImageCallback ? image : kNoImage};
  if (rowCount != 0 && row < rowCount && row >= 0 && row < GetItemCount()) {
    // Overwriting without an image keeps the image the row had.
    if (image < 0 && image != kImageCallback) item.image = m_model->At(row).image;
    m_model->Set(row, item);
    return 1;
  }
  return m_model->Insert(row, item);
}

bool CSortListCtrl::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  m_model->RemoveFrom(row, 1);
  return true;
}

void CSortListCtrl::DeleteItemsFrom(int row) {
  row = std::max(row, 0);
  if (row < GetItemCount()) m_model->RemoveFrom(row, GetItemCount() - row);
}

int CSortListCtrl::DeleteAllItemsNoFlicker() {
  setUpdatesEnabled(false);
  m_model->Clear();
  setUpdatesEnabled(true);
  viewport()->update();
  return 1;
}

void* CSortListCtrl::GetItemData(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return m_model->At(row).record;
}

bool CSortListCtrl::SetItemData(int row, void* record) {
  if (row < 0 || row >= GetItemCount()) return false;
  m_model->Flush();
  m_model->rows[row].record = record;
  m_model->RowChanged(row, row);
  return true;
}

int CSortListCtrl::FindItemByData(const void* record) const {
  const int count = m_model->Count();
  for (int i = 0; i < count; ++i)
    if (m_model->At(i).record == record) return i;
  return -1;
}

void CSortListCtrl::RedrawItems(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, GetItemCount() - 1);
  m_model->Flush();
  if (first <= last) m_model->RowChanged(first, last);
}

void CSortListCtrl::RedrawAll() { viewport()->update(); }

void CSortListCtrl::SetRedraw(bool on) {
  m_model->SetBatching(!on);
  setUpdatesEnabled(on);
  if (on) viewport()->update();
}

std::string CSortListCtrl::GetItemText(int row, int column) {
  if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return {};
  m_model->Flush();
  return FromQString(m_model->data(m_model->index(row, column), Qt::DisplayRole).toString());
}

// --- selection

int CSortListCtrl::GetSelectionMark() const {
  QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void CSortListCtrl::SetSelectionMark(int row) {
  if (row < 0 || row >= GetItemCount()) return;
  m_model->Flush();
  selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}

void CSortListCtrl::SelectRow(int row, bool exclusive) {
  if (row < 0 || row >= GetItemCount()) return;
  QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
  if (exclusive) flags |= QItemSelectionModel::Clear;
  m_model->Flush();
  selectionModel()->setCurrentIndex(m_model->index(row, 0), flags);
}

std::vector<int> CSortListCtrl::GetSelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& idx : selectionModel()->selectedRows()) rows.push_back(idx.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool CSortListCtrl::IsRowSelected(int row) const {
  if (row < 0 || row >= GetItemCount()) return false;
  // Rows held back by a batched refill were never selected.
  if (row >= m_model->rowCount()) return false;
  return selectionModel()->isRowSelected(row, {});
}

int CSortListCtrl::GetPickedRow() const {
  const int mark = GetSelectionMark();
  return IsRowSelected(mark) ? mark : -1;
}

void CSortListCtrl::DeselectAll() {
  m_model->Flush();
  selectionModel()->clear();
}

void CSortListCtrl::EnsureVisible(int row) {
  if (row < 0 || row >= GetItemCount()) return;
  m_model->Flush();
  scrollTo(m_model->index(row, 0));
}

void CSortListCtrl::SetSingleSelection(bool single) {
  setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

// --- sorting

void CSortListCtrl::SortNow() {
  m_model->Flush();
  m_model->Sort([this](void* a, void* b) { return m_compare(a, b, this, m_compareContext) < 0; });
}

void CSortListCtrl::SortByColumn(int column, bool ascending) {
  if (!m_header) return;
  m_header->SetSortIndicator(column, ascending);
  SortNow();
}

int CSortListCtrl::SortWithKey(int key) {
  m_keyOverride = key;
  SortNow();
  m_keyOverride = kNoKey;
  return 1;
}

int CSortListCtrl::Resort() {
  if (GetSortColumn() == -1) {
    if (m_defaultSortKey == -1) return 0;
    SortWithKey(m_defaultSortKey);
    return 1;
  }
  SortByColumn(GetSortColumn(), IsSortAscending() != 0);
  return 1;
}

int CSortListCtrl::GetSortColumn() const {
  if (m_keyOverride != kNoKey) return m_keyOverride;
  return m_header ? m_header->GetSortColumn() : -1;
}

int CSortListCtrl::IsSortAscending() const {
  if (m_keyOverride != kNoKey) return 0;
  return m_header ? m_header->IsSortAscending() : 1;
}

void CSortListCtrl::OnColumnClick(int column) {
  bool ascending = column != GetSortColumn() || !IsSortAscending();
  SortByColumn(column, ascending);
}

// --- display texts

const char* CSortListCtrl::StoreDisplayText(const std::string& text) {
  static std::array<std::string, 3> ring;
  static int index = 0;
  index = (index + 1) % 3;
  ring[index] = text;
  return ring[index].c_str();
}

// --- right click

bool CSortListCtrl::RconCommandsEnabled() const {
  return m_playerMenu.rconAllowed != 0 && m_playerMenu.listKind >= 1 && m_playerMenu.listKind <= 4;
}

void CSortListCtrl::OnRowRightClick(int row, const QPoint& globalPos) {
  if (row >= GetItemCount()) row = -1;
  if (row >= 0 && !selectionModel()->isRowSelected(row, {})) SelectRow(row);
  if (m_rowMenu) m_rowMenu(m_rowMenuContext, this, row, GetItemData(row), globalPos.x(), globalPos.y());
}

void CSortListCtrl::contextMenuEvent(QContextMenuEvent* event) {
  // Item views get the event in viewport coordinates.
  const QModelIndex index = indexAt(event->pos());
  // The menu key means the highlighted row. Qt puts its menu on the current
  // row, which may be a bare focus frame, and on the top row when there is
  // none: no highlighted row, no row's menu.
  const int row = event->reason() == QContextMenuEvent::Keyboard ? GetPickedRow()
                  : index.isValid()                             ? index.row()
                                                                : -1;
  OnRowRightClick(row, event->globalPos());
  event->accept();
}

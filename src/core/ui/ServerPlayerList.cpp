#include "core/ui/ServerPlayerList.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <cstdint>

#include "controls/SortListCtrl.h"
#include "players/WonIDEntry.h"

namespace {

static_assert(sizeof(void*) >= 8, "item words ride in the upper half of a pointer-sized value");
constexpr uintptr_t kPresent = uintptr_t{1} << 32;

const char* CellText(void* context, CSortListCtrl*, int, int column, void* record) {
  if (!record) return nullptr;
  const auto* table = static_cast<const ServerPlayerTable*>(context);
  return CSortListCtrl::StoreDisplayText(table->ListText(CServerPlayerList::ItemWord(record), column));
}

int Compare(void* a, void* b, CSortListCtrl* list, void* context) {
  const auto* table = static_cast<const ServerPlayerTable*>(context);
  return ComparePlayerRows(*table, CServerPlayerList::ItemWord(a), CServerPlayerList::ItemWord(b),
                           list->GetSortColumn(), list->IsSortAscending() != 0);
}

// Image 0 a nickname buddy (a star), 1 a player without a database entry,
// 2 + n the database's group icon n.
std::vector<QIcon> PlayerListIcons() {
  std::vector<QIcon> icons;
  auto draw = [&](const QColor& c, bool star) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(c.darker(150));
    p.setBrush(c);
    if (star) {
      const QPointF points[] = {{8, 1}, {10, 6}, {15, 6}, {11, 9.5}, {12.5, 15}, {8, 11.5}, {3.5, 15}, {5, 9.5}, {1, 6}, {6, 6}};
      p.drawPolygon(points, 10);
    } else {
      p.drawEllipse(QRectF(4.5, 4.5, 8, 8));
    }
    icons.emplace_back(pm);
  };
  draw(QColor(0xF0, 0xC0, 0x20), true);
  draw(QColor(0xB0, 0xB0, 0xB0), false);
  for (int i = 0; i < kWonIDGroupIconCount; ++i) draw(QColor::fromHsv((i * 47) % 360, 170, 220), false);
  return icons;
}

constexpr const char* kIdentityHeadings[] = {"ping", "wonid", "DB names", "DB comment", "id", "ip", "loss", "rate"};

}  // namespace

void* CServerPlayerList::ItemPointer(uint32_t item) { return reinterpret_cast<void*>(kPresent | item); }
uint32_t CServerPlayerList::ItemWord(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer) & 0xFFFFFFFFu);
}

CServerPlayerList::CServerPlayerList(CSortListCtrl& list, ServerPlayerTable& table) : m_list(list), m_table(table) {
  m_list.SetTextCallback(CellText, &m_table);
  m_list.SetCompareFunction(Compare, &m_table);
  m_list.SetImageList(PlayerListIcons());
}

void CServerPlayerList::ShowIdentityColumns(bool on) {
  // Columns 3 onwards are rebuilt; the main three stay.
  while (m_list.GetColumnCount() > 3) m_list.DeleteColumn(m_list.GetColumnCount() - 1);
  if (!on) return;
  int column = m_list.GetColumnCount();
  for (const char* heading : kIdentityHeadings) m_list.InsertColumn(column++, heading);
}

int CServerPlayerList::ItemCount() const { return m_list.GetItemCount(); }

std::string CServerPlayerList::SelectedName() const {
  const int row = m_list.GetSelectionMark();
  if (row < 0 || !m_list.selectionModel()->isRowSelected(row, {})) return {};
  return m_table.ListText(ItemWord(m_list.GetItemData(row)), 0);
}

void CServerPlayerList::SetItem(int row, int oldCount, uint32_t item, int image) {
  m_list.InsertOrSetItem(ItemPointer(item), row, oldCount, image);
}

void CServerPlayerList::DeleteItemsFrom(int row) { m_list.DeleteItemsFrom(row); }

void CServerPlayerList::Resort() { m_list.Resort(); }

void CServerPlayerList::SelectName(const std::string& name) {
  if (name.empty()) return;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    if (m_table.ListText(ItemWord(m_list.GetItemData(row)), 0) == name) {
      m_list.SelectRow(row, true);
      return;
    }
  }
}

void CServerPlayerList::Clear() { m_list.DeleteAllItemsNoFlicker(); }

#include "core/ui/ServerPlayerList.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "controls/SortListCtrl.h"
#include "controls/SortHeaderCtrl.h"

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

constexpr const char* kIdentityHeadings[] = {"ping", "wonid", "DB names", "DB comment", "id", "ip", "loss", "rate"};

}  // namespace

void* CServerPlayerList::ItemPointer(uint32_t item) { return reinterpret_cast<void*>(kPresent | item); }
uint32_t CServerPlayerList::ItemWord(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer) & 0xFFFFFFFFu);
}

CServerPlayerList::CServerPlayerList(CSortListCtrl& list, ServerPlayerTable& table, std::vector<QIcon> images)
    : m_list(list), m_table(table) {
  m_list.SetTextCallback(CellText, &m_table);
  m_list.SetCompareFunction(Compare, &m_table);
  m_list.SetImageList(std::move(images));
}

void CServerPlayerList::ShowIdentityColumns(bool on) {
  // Columns 3 onwards are rebuilt with their stored widths; the main three stay.
  m_list.SaveColumnWidths();
  while (m_list.GetColumnCount() > 3) m_list.DeleteColumn(m_list.GetColumnCount() - 1);
  if (!on) return;
  const std::span<int> widths = m_list.SortHeader() ? m_list.SortHeader()->GetWidths() : std::span<int>();
  int column = m_list.GetColumnCount();
  for (const char* heading : kIdentityHeadings) {
    // A column dragged shut (stored negative) stays shut.
    const int width = column < static_cast<int>(widths.size()) ? std::max(widths[static_cast<size_t>(column)], 0) : 80;
    m_list.InsertColumn(column++, heading, CSortListCtrl::AlignLeft, width);
  }
}

int CServerPlayerList::ItemCount() const { return m_list.GetItemCount(); }

std::string CServerPlayerList::SelectedName() const {
  const int row = m_list.GetPickedRow();
  if (row < 0) return {};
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

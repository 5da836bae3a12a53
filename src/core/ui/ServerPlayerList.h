#pragma once
#include <QIcon>
#include <cstdint>
#include <vector>

#include "core/ServerPlayerTable.h"

class CSortListCtrl;

// The main window's players list over the program's ServerPlayerTable: rows
// carry the item words the server manager packs, cell texts and the order
// come from the table on demand. `images` is the player-list image list
// the row images index (the player folder's, handed in by the main window).
class CServerPlayerList final : public PlayerListControl {
 public:
  CServerPlayerList(CSortListCtrl& list, ServerPlayerTable& table, std::vector<QIcon> images);

  // The list row's pointer for an item word and back (a row pointer is never
  // null, so a word of 0 still makes a row).
  static void* ItemPointer(uint32_t item);
  static uint32_t ItemWord(const void* pointer);

  // Headings of the identity columns 3-10 shown or taken away.
  void ShowIdentityColumns(bool on);

  // PlayerListControl
  int ItemCount() const override;
  std::string SelectedName() const override;
  void SetItem(int row, int oldCount, uint32_t item, int image) override;
  void DeleteItemsFrom(int row) override;
  void Resort() override;
  void SelectName(const std::string& name) override;
  // Every row without flicker (the selection moved to another server).
  void Clear();

 private:
  CSortListCtrl& m_list;
  ServerPlayerTable& m_table;
};

#include "mainwin/ui/PlayerListColors.h"

#include "controls/SortListCtrl.h"
#include "core/ServerPlayerTable.h"
#include "core/ui/ServerPlayerList.h"
#include "mainwin/ListPaint.h"
#include "mainwin/ui/MainDlg.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDEntry.h"

namespace {

bool CellColor(void* context, CSortListCtrl*, int, int column, void* record, uint32_t* text, uint32_t* back) {
  const auto& dlg = *static_cast<const CMainDlg*>(context);
  CServerManager* manager = dlg.Manager();
  if (!record || !manager) return false;
  const ServerPlayerTable& table = manager->Players();
  const uint32_t item = CServerPlayerList::ItemWord(record);
  ListPaint::PlayerEntryColors entry;
  const int row = PlayerItemRow(item);
  if (column >= 3 && row < ServerPlayerTable::kRows) {
    if (const WonIDEntry* e = table.DatabaseEntry(row)) {
      entry.present = true;
      entry.banned = e->IsBanned();
      if (const CWonIDDatabase* db = dlg.WonIDDatabase()) {
        entry.nameColor = db->GetNameColor(e);
        entry.commentColor = db->GetCommentColor(e);
      }
    }
  }
  const ListPaint::CellColors colours = ListPaint::PlayerCellColors(item, column, entry);
  *text = colours.text;
  *back = colours.back;
  return true;
}

}  // namespace

void AttachPlayerListColors(CMainDlg& dlg) { dlg.PlayerList()->SetColorCallback(CellColor, &dlg); }

#include "players/WonIDRelink.h"

#include "core/ServerPlayerTable.h"
#include "players/WonIDDatabase.h"

void RelinkServerPlayers(ServerPlayerTable& table, CWonIDDatabase& db) {
  for (int row = 0; row < ServerPlayerTable::kRows; ++row) {
    table.wonIdEntry[row] = nullptr;
    table.ipEntry[row] = nullptr;
    if (table.IsFree(row)) continue;
    const std::string& name = table.texts[row][PlayerColumn::Name];
    if (const auto key = ParseWonIdText(table.texts[row][PlayerColumn::WonID]))
      table.wonIdEntry[row] = db.LinkServerPlayer(*key, 0, name);
    if (const auto key = ParsePlayerAddress(table.texts[row][PlayerColumn::Ip]))
      table.ipEntry[row] = db.LinkServerPlayer(*key, 1, name);
  }
}

bool ToggleAutoAddCommand(CWonIDDatabase& db, int id) {
  int flags = db.AutoAddFlags();
  switch (id) {
    case WonIDCmd::kMenuAutoAddAll: flags = (flags ^ WonIDAutoAdd::kAll) & ~WonIDAutoAdd::kRconOnly; break;
    case WonIDCmd::kMenuAutoAddRcon: flags = (flags ^ WonIDAutoAdd::kRconOnly) & ~WonIDAutoAdd::kAll; break;
    case WonIDCmd::kMenuNoIp: flags ^= WonIDAutoAdd::kNoIp; break;
    case WonIDCmd::kMenuBlacklist: flags ^= WonIDAutoAdd::kBlacklist; break;
    default: return false;
  }
  db.SetAutoAddFlags(flags);
  return true;
}

#include "players/WonIDRelink.h"

#include "core/ServerPlayerTable.h"
#include "players/WonIDDatabase.h"

namespace {

WonIDEntry* LinkOrAdd(CWonIDDatabase& db, uint32_t key, bool isIp, const std::string& name, bool add) {
  WonIDEntry* e = db.FindEntry(key, isIp);
  if (!add) return e;
  if (e) {
    db.MergeNameIntoList(e, name, true);
    return e;
  }
  e = db.CreateEntry(key, isIp ? WonIDFlag::kAutoAddIp : WonIDFlag::kAutoAddWonID, "", "");
  const std::string escaped = EscapeListName(name);
  if (!escaped.empty()) e->names = ", " + escaped + ",";
  return e;
}

}  // namespace

void RelinkServerPlayers(ServerPlayerTable& table, CWonIDDatabase& db) {
  const bool addAll = (db.AutoAddFlags() & WonIDAutoAdd::kAll) != 0;
  const bool addIps = addAll && !(db.AutoAddFlags() & WonIDAutoAdd::kNoIp);
  for (int row = 0; row < ServerPlayerTable::kRows; ++row) {
    table.wonIdEntry[row] = nullptr;
    table.ipEntry[row] = nullptr;
    if (table.IsFree(row)) continue;
    const std::string& name = table.texts[row][PlayerColumn::Name];
    if (const auto key = ParseWonIdText(table.texts[row][PlayerColumn::WonID]))
      table.wonIdEntry[row] = LinkOrAdd(db, *key, false, name, addAll);
    if (const auto key = ParsePlayerAddress(table.texts[row][PlayerColumn::Ip]))
      table.ipEntry[row] = LinkOrAdd(db, *key, true, name, addIps);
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

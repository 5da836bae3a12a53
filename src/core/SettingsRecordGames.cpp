// The settings record's link to the game-definition table: per-game sections,
// the master-server defaults and the orv:// handler. The game-definition work
// fills these in; until then the record keeps section "orv" only.
#include "core/SettingsRecord.h"

void CSettingsRecord::LoadGameTables() {}

void CSettingsRecord::SaveGameTables() {}

void CSettingsRecord::RegisterProtocolHandler() {}

// Address text of master entry 0 of the Half Life game.
std::string CSettingsRecord::DefaultMasterAddress() const { return ""; }

// A master address that no longer answers; a stored copy is replaced by the default.
std::string CSettingsRecord::RetiredMasterAddress() const { return ""; }

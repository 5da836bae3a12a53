// The settings record's link to the game-definition table: the per-game
// sections and the master-server defaults.
#include "core/GameDefinition.h"
#include "core/GameDefinitionSections.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"

void CSettingsRecord::LoadGameTables() { LoadGameSections(SettingsFile(), GameDefinitions()); }

void CSettingsRecord::SaveGameTables() { SaveGameSections(SettingsFile(), GameDefinitions()); }

// Address text of master entry 0 of the Half Life game.
std::string CSettingsRecord::DefaultMasterAddress() const {
  return GameDefinitions().MasterAddress(GameDefinitionTable::kHalfLife, 0);
}

// A master address that no longer answers; a stored copy is replaced by the
// default. None is known yet.
std::string CSettingsRecord::RetiredMasterAddress() const { return ""; }

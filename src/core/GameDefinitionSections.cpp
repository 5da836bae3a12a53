#include "core/GameDefinitionSections.h"

#include <algorithm>
#include <string>

#include "core/GameDefinition.h"
#include "core/GameDefinitionMasters.h"
#include "core/IniStore.h"
#include "core/SettingsHelpers.h"

namespace {
constexpr const char* kWonIpKeys[3] = {"WonIP0", "WonIP1", "WonIP2"};

int MasterCount(const GameDefinition& d) { return static_cast<int>(std::min<size_t>(3, d.masters.size())); }
}  // namespace

void LoadGameSections(IniStore& ini, GameDefinitionTable& games) {
  for (int g = 0; g < games.Count(); ++g) {
    GameDefinition& d = games[g];
    const std::string& s = d.name;
    // Each text is cut to what its field held in the stored format.
    d.programFile = settings::ReadString(ini, s, "ProgramFile", d.programFile, GameDefinition::kPathSize);
    d.programDir = settings::ReadString(ini, s, "ProgramDir", d.programDir, GameDefinition::kPathSize);
    d.configFile = settings::ReadString(ini, s, "ConfigFile", d.configFile, GameDefinition::kPathSize);
    d.wonManualIp = settings::ReadString(ini, s, "WONManualIP", d.wonManualIp, GameDefinition::kManualIpSize);
    d.wonManualPort = settings::ReadInt(ini, s, "WONManualPort", d.wonManualPort);
    d.gameFlags = static_cast<uint32_t>(settings::ReadInt(ini, s, "GameFlags", static_cast<int>(d.gameFlags)));
    d.paramFlags = static_cast<uint32_t>(settings::ReadInt(ini, s, "ParamFlags", static_cast<int>(d.paramFlags)));
    d.protokoll = settings::ReadInt(ini, s, "Protokoll", d.protokoll);
    if (g != GameDefinitionTable::kHalfLife) continue;
    for (int m = 0; m < MasterCount(d); ++m) {
      // A stored address no master can have keeps the one the program knows.
      const std::string address =
          settings::ReadString(ini, s, kWonIpKeys[m], games.MasterAddress(g, m), GameDefinition::kAddressSize);
      if (UsableMasterText(address, static_cast<int>(d.masters[static_cast<size_t>(m)].port)))
        games.SetMasterAddress(g, m, address);
    }
  }
}

void SaveGameSections(IniStore& ini, const GameDefinitionTable& games) {
  IniStore::Batch batch(ini);
  for (int g = 0; g < games.Count(); ++g) {
    const GameDefinition& d = games[g];
    const std::string& s = d.name;
    settings::WriteString(ini, s, "ProgramFile", d.programFile);
    settings::WriteString(ini, s, "ProgramDir", d.programDir);
    settings::WriteString(ini, s, "ConfigFile", d.configFile);
    settings::WriteString(ini, s, "WONManualIP", d.wonManualIp);
    settings::WriteInt(ini, s, "WONManualPort", d.wonManualPort, true);
    settings::WriteInt(ini, s, "GameFlags", static_cast<int>(d.gameFlags), true);
    settings::WriteInt(ini, s, "ParamFlags", static_cast<int>(d.paramFlags), true);
    settings::WriteInt(ini, s, "Protokoll", d.protokoll, true);
    if (g != GameDefinitionTable::kHalfLife) continue;
    for (int m = 0; m < MasterCount(d); ++m) settings::WriteString(ini, s, kWonIpKeys[m], games.MasterAddress(g, m));
  }
}

void LoadGameSections() { LoadGameSections(SettingsFile(), GameDefinitions()); }
void SaveGameSections() { SaveGameSections(SettingsFile(), GameDefinitions()); }

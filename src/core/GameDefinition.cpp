#include "core/GameDefinition.h"

namespace {

struct BuiltInMaster {
  const char* host;
  const char* address;  // used until (and unless) the host name resolves
};

struct BuiltInGame {
  int32_t typeId;
  int32_t queryKind;
  const char* name;
  const char* exe;
  uint32_t masterPort;
  std::vector<BuiltInMaster> masters;
  int32_t defaultPort;
  int32_t protokoll;
  std::vector<ProtocolChoice> protocols;
  uint32_t gameFlags;
};

// The publisher's current master for the old list protocol comes first; the
// two historical host names fall back to it when they no longer resolve, so
// every choice of the options page reaches a working master.
const char* const kHalfLifeMasterAddress = "208.64.200.52";

const std::vector<BuiltInGame>& BuiltInGames() {
  static const std::vector<BuiltInGame> games = {
      {1, 1, "Half Life", "hl.exe", 27010,
       {{"hl1master.steampowered.com", kHalfLifeMasterAddress},
        {"half-life.east.won.net", kHalfLifeMasterAddress},
        {"half-life.west.won.net", kHalfLifeMasterAddress}},
       27015, 0, {}, 0},
      {2, 3, "Quake2", "", 27900, {{"master.quakeservers.net", ""}}, 0, 0, {}, 0},
      {3, 2, "Quake 3 Arena", "", 27950,
       {{"master.quake3arena.com", ""}, {"master3.idsoftware.com", ""}}, 0, 67,
       {{67, "67: Quake 3 III Arena Version 1.31"},
        {66, "66: Quake 3 III Arena Version 1.30"},
        {48, "48: Quake 3 III Arena Version 1.27g"},
        {47, "47: Quake 3 III Arena Version 1.27"},
        {46, "46: Quake 3 III Arena Version 1.25"},
        {45, "45: Quake 3 III Arena Version 1.17"},
        {43, "43: Quake 3 III Arena Version 1.11"}},
       kGameFlagProtocolChoosable},
      {4, 2, "Quake World", "", 27000, {{"master.quakeworld.nu", ""}}, 0, 0, {}, 0},
      {5, 4, "Unreal Tournament", "", 27800, {{"unreal.epicgames.com", ""}}, 0, 0, {}, 0},
      {6, 2, "C&C Renegade", "", 0, {}, 0, 0, {}, kGameFlagManualMaster},
      {7, 5, "Medal of Honor Allied Assault", "", 0, {}, 0, 0, {}, kGameFlagManualMaster},
      {9, 2, "Jedi Knight 2", "", 28060, {{"masterjk2.ravensoft.com", ""}}, 0, 15,
       {{15, "15: Jedi Knight II 1.0"}}, kGameFlagProtocolChoosable},
      {12, 2, "Soldier of Fortune 2 demo", "", 20110, {{"master.sof2.ravensoft.com", ""}}, 0, 0,
       {{2001, "2001: Soldier of Fortune 2 demo"}}, kGameFlagProtocolChoosable},
      {10, 2, "Soldier of Fortune 2", "", 20110, {{"master.sof2.ravensoft.com", ""}}, 0, 0,
       {{2002, "2002: Soldier of Fortune 2 MP V1.00"}}, kGameFlagProtocolChoosable},
      {13, 2, "Return to Castle Wolfenstein", "", 27950, {{"wolfmaster.idsoftware.com", ""}}, 0, 59,
       {{59, "59: Return to Castle Wolfenstein 1.32"},
        {58, "58: Return to Castle Wolfenstein 1.31"},
        {57, "57: Return to Castle Wolfenstein 1.1"},
        {56, "56: Return to Castle Wolfenstein 0.9"}},
       kGameFlagProtocolChoosable},
  };
  return games;
}

const std::vector<std::string> kHalfLifeParams = {
    "-console", "-numericping", "-zone 4096", "-safe", "-nojoy", "-noipx", "-win", "-full", "-gl", "-d3d",
    "+rcon_password %RCONPW", "+rcon_address %IPADDR", "+rcon_port %PORTADDR"};

}  // namespace

std::string FitField(std::string text, size_t size) {
  if (size > 0 && text.size() > size - 1) text.resize(size - 1);
  return text;
}

GameDefinitionTable::GameDefinitionTable() {
  const auto& builtIn = BuiltInGames();
  for (size_t g = 0; g < m_games.size(); ++g) {
    const BuiltInGame& b = builtIn[g];
    GameDefinition& d = m_games[g];
    d.typeId = b.typeId;
    d.queryKind = b.queryKind;
    d.name = b.name;
    d.exe = b.exe;
    d.secondFlag = g == kHalfLife ? 0 : 1;
    for (size_t m = 0; m < b.masters.size(); ++m) {
      d.masters.push_back({b.masters[m].host, b.masterPort});
      m_addresses[g][m] = b.masters[m].address;
    }
    d.defaultPort = b.defaultPort;
    d.protokoll = b.protokoll;
    d.protocols = b.protocols;
    d.gameFlags = b.gameFlags;
  }
  m_games[kHalfLife].params = kHalfLifeParams;
  m_games[kHalfLife].paramFlags = 7;
}

int GameDefinitionTable::FindByName(const std::string& name) const {
  for (int g = 0; g < Count(); ++g)
    if (m_games[static_cast<size_t>(g)].name == name) return g;
  return -1;
}

std::string GameDefinitionTable::MasterAddress(int game, int entry) const {
  std::lock_guard lock(m_addressLock);
  return m_addresses.at(static_cast<size_t>(game)).at(static_cast<size_t>(entry));
}

void GameDefinitionTable::SetMasterAddress(int game, int entry, const std::string& address) {
  std::string fitted = FitField(address, GameDefinition::kAddressSize);
  std::lock_guard lock(m_addressLock);
  m_addresses.at(static_cast<size_t>(game)).at(static_cast<size_t>(entry)) = std::move(fitted);
}

GameDefinitionTable& GameDefinitions() {
  static GameDefinitionTable table;
  return table;
}

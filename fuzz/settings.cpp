// orv.ini as the program reads it at start: the settings record's Load (every
// key of section "orv", the per-game sections, the buddy entries) and the
// buddy list built from it. Checks what the program then acts on: every text
// within its buffer, string lists without holes and within their counts,
// number lists no longer than their keys allow, "PortAnz" 4..61, the mod
// tables within their sizes, the game definitions unchanged but for their
// stored fields, the master choice, the game's client port and the
// consumers' indices within their ranges; and that saving what was loaded
// and loading it again gives the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "core/GameDefinition.h"
#include "core/GameDefinitionMasters.h"
#include "core/LanSearchState.h"
#include "core/ServerRecord.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsKeys.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Resolver.h"
#include "players/BuddyList.h"
#include "session/GameOptionsLogic.h"
#include "session/GeneralOptionsLogic.h"
#include "session/IngameOptionsLogic.h"
#include "session/IngameTemplates.h"
#include "session/LaunchRules.h"

namespace {

class LoopbackResolver final : public Resolver {
 public:
  std::optional<uint32_t> ResolveIPv4(const std::string&) override { return std::nullopt; }
  std::optional<uint32_t> LocalAddress() override { return 0x0100007F; }
};

// The game table is program-wide: each input starts from the built-in one.
void ResetGameTable() {
  const GameDefinitionTable fresh;
  GameDefinitionTable& games = GameDefinitions();
  for (int g = 0; g < games.Count(); ++g) {
    games[g] = fresh[g];
    for (size_t m = 0; m < GameDefinition::kMaxMasters; ++m)
      games.SetMasterAddress(g, static_cast<int>(m), fresh.MasterAddress(g, static_cast<int>(m)));
  }
}

struct GameSnapshot {
  std::vector<GameDefinition> games;
  std::vector<std::string> addresses;
};

GameSnapshot TakeGames() {
  GameSnapshot s;
  const GameDefinitionTable& games = GameDefinitions();
  for (int g = 0; g < games.Count(); ++g) {
    s.games.push_back(games[g]);
    for (size_t m = 0; m < GameDefinition::kMaxMasters; ++m)
      s.addresses.push_back(games.MasterAddress(g, static_cast<int>(m)));
  }
  return s;
}

bool SameGame(const GameDefinition& a, const GameDefinition& b) {
  bool masters = a.masters.size() == b.masters.size();
  for (size_t i = 0; masters && i < a.masters.size(); ++i)
    masters = a.masters[i].host == b.masters[i].host && a.masters[i].port == b.masters[i].port;
  bool protocols = a.protocols.size() == b.protocols.size();
  for (size_t i = 0; protocols && i < a.protocols.size(); ++i)
    protocols = a.protocols[i].number == b.protocols[i].number && a.protocols[i].label == b.protocols[i].label;
  return masters && protocols && a.typeId == b.typeId && a.queryKind == b.queryKind && a.name == b.name &&
         a.exe == b.exe && a.programFile == b.programFile && a.programDir == b.programDir &&
         a.configFile == b.configFile && a.params == b.params && a.paramFlags == b.paramFlags &&
         a.secondFlag == b.secondFlag && a.defaultPort == b.defaultPort && a.wonManualIp == b.wonManualIp &&
         a.wonManualPort == b.wonManualPort && a.protokoll == b.protokoll && a.gameFlags == b.gameFlags;
}

// A list's elements: the first `count` hold no empty one before a filled one,
// and each fits `limit` characters.
void CheckList(const std::string* items, int count, size_t limit) {
  bool ended = false;
  for (int i = 0; i < count; ++i) {
    Check(items[i].size() <= limit);
    if (items[i].empty()) ended = true;
    else Check(!ended);
  }
}

// What the record holds once loaded, and what the consumers make of it.
void CheckLoaded(CSettingsRecord& r, const CBuddyList& list, size_t lines, size_t commas) {
  for (const SettingKey& k : SettingsKeyTable()) {
    switch (k.kind) {
      case SettingKind::Int:
        break;
      case SettingKind::Text:
      case SettingKind::EscapedText:
        if (k.size > 0 && !(k.flags & kKeyWhole)) Check(k.Text(r).size() <= static_cast<size_t>(k.size) - 1);
        break;
      case SettingKind::List:
        CheckList(k.List(r), k.size, kListBuffer - 1);
        break;
      case SettingKind::Numbers:
        // Only the key's own count is read; the rest of the row stays empty.
        for (int i = k.size; i < kColumnSlots; ++i) Check(k.Numbers(r)[i] == 0);
        break;
    }
  }
  Check(r.m_PortAnz >= kPortAnzMin && r.m_PortAnz <= kPortAnzMax);
  Check(r.m_modTable.count >= ModTable::kBuiltInCount && r.m_modTable.count <= ModTable::kSize - 1);
  for (int i = ModTable::kBuiltInCount; i < r.m_modTable.count; ++i)
    Check(!r.m_modTable.dirs[i].empty() && r.m_modTable.dirs[i].size() <= 499 &&
          r.m_modTable.descriptions[i].size() <= 499);
  Check(r.m_modLaunchCount >= 0 && r.m_modLaunchCount <= kModLaunchSlots);
  for (int i = 0; i < r.m_modLaunchCount; ++i) {
    const ModLaunchEntry& e = r.m_modLaunch[i];
    Check(!e.Mod.empty() && !e.Path.empty() && !e.Dir.empty());
    Check(e.Mod.size() <= 499 && e.Path.size() <= 499 && e.Dir.size() <= 499);
  }
  CheckList(r.m_mapHistory + 1, kMapHistorySize - 1, 149);

  // Each stored buddy and each listed number came from its own line or comma.
  Check(r.m_buddyData.size() <= lines);
  for (const std::string& v : r.m_buddyData) Check(!v.empty());
  Check(r.m_ownTrackerGroups.empty() && r.m_ownBuddyOrder.empty());  // the list's own arrays took them
  Check(list.groupPairs.size() <= commas);
  size_t placeholders = 0;
  for (uint32_t v : list.order)
    if (static_cast<int32_t>(v) < 1) ++placeholders;
  if (!r.m_buddyData.empty()) {
    // One placeholder per nickname buddy, numbered -1, -2, ... in order.
    Check(list.head.size() == r.m_buddyData.size() && placeholders == list.head.size());
    int32_t next = -1;
    for (uint32_t v : list.order)
      if (static_cast<int32_t>(v) < 1) Check(static_cast<int32_t>(v) == next--);
  }
  Check(list.order.size() <= commas + list.head.size());

  // The game sections change only the stored fields, each within its field.
  const GameDefinitionTable fresh;
  const GameDefinitionTable& games = GameDefinitions();
  for (int g = 0; g < games.Count(); ++g) {
    GameDefinition d = games[g];
    Check(d.programFile.size() < GameDefinition::kPathSize && d.programDir.size() < GameDefinition::kPathSize &&
          d.configFile.size() < GameDefinition::kPathSize && d.wonManualIp.size() < GameDefinition::kManualIpSize);
    for (size_t m = 0; m < GameDefinition::kMaxMasters; ++m)
      Check(games.MasterAddress(g, static_cast<int>(m)).size() < GameDefinition::kAddressSize);
    Check(d.masters.size() <= GameDefinition::kMaxMasters && d.protocols.size() <= GameDefinition::kMaxProtocols);
    const GameDefinition& b = fresh[g];
    d.programFile = b.programFile, d.programDir = b.programDir, d.configFile = b.configFile;
    d.wonManualIp = b.wonManualIp, d.wonManualPort = b.wonManualPort, d.gameFlags = b.gameFlags;
    d.paramFlags = b.paramFlags, d.protokoll = b.protokoll;
    Check(SameGame(d, b));
  }

  // The consumers: the master to ask, the LAN range, the in-game values and
  // the option pages' choices stay within their lists.
  std::string address;
  int port = 0;
  r.SelectMasterServer(address, port);
  Check(UsableMasterText(address, port));
  // A manual master in use leaves the choice alone; the chosen entry's port is the master port.
  const bool manualUsed = r.m_MasterManual && address == r.m_MasterIP && port == r.m_MasterPort;
  if (!manualUsed) Check(r.m_MasterSel >= 0 && r.m_MasterSel <= 2 && port == 27010);
  const LanSearchState lan = LanSearchState::FromSettings(r);
  Check(lan.portFrom >= 1 && lan.portFrom <= 65535 && lan.portTo >= 1 && lan.portTo <= 65535);
  ServerRecord server;
  server.addressText = "127.0.0.1";
  server.port = 27015;
  server.info.gameDir = "cstrike";
  const std::vector<std::string> args = BuildGameArguments(r, server, false, false);
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == "+clientport") {
      Check(i + 1 < args.size());
      const int clientPort = std::atoi(args[i + 1].c_str());
      Check(clientPort >= 1 && clientPort <= 65535 && args[i + 1] == std::to_string(clientPort));
    }
  const IngameTemplateValues ingame = IngameValuesFrom(r, "V0_40");
  Check(ingame.keyIndex >= 0 && ingame.keyIndex <= 11 && ingame.viewTime >= 0 && ingame.viewTime <= 6);
  CIngameOptionsLogic ingamePage(r, {});
  ingamePage.Init();
  Check(ingamePage.key >= -1 && ingamePage.key <= 11 && ingamePage.viewTime >= -1 && ingamePage.viewTime <= 6);
  CJoinOptionsLogic joinPage(r);
  joinPage.Init();
  Check(joinPage.onRunGame >= -1 && joinPage.onRunGame <= 2);
  Check(joinPage.winAmpAction >= -1 && joinPage.winAmpAction < kWinAmpItemCount);
  CGameOptionsLogic gamesPage(r);
  gamesPage.Init();
  Check(gamesPage.widthIndex >= -1 && gamesPage.widthIndex <= 7 && gamesPage.priority >= 0 && gamesPage.priority <= 4);
  Check(gamesPage.others.size() <= static_cast<size_t>(kGameOthersMax));
  const int getList = r.m_GetListOnStartup;
  CGeneralOptionsLogic generalPage(r);
  generalPage.Init();
  r.m_GetListOnStartup = getList;  // the page's own correction is not what was loaded
  Check(generalPage.position >= 5 && generalPage.position <= 61 && generalPage.serverAlter >= 1 &&
        generalPage.serverAlter <= 25 && generalPage.pingDelaySeconds >= 1 && generalPage.pingDelaySeconds <= 120);
  Check(generalPage.getListOnStartup >= 0 && generalPage.getListOnStartup <= 3);
}

void CheckSame(CSettingsRecord& a, CSettingsRecord& b, const CBuddyList& la, const CBuddyList& lb) {
  for (const SettingKey& k : SettingsKeyTable()) {
    if (k.flags & (kKeyNoSave | kKeyNoLoad)) continue;
    switch (k.kind) {
      case SettingKind::Int:
        Check(k.Int(a) == k.Int(b));
        break;
      case SettingKind::Text:
      case SettingKind::EscapedText:
        Check(k.Text(a) == k.Text(b));
        break;
      case SettingKind::List:
        for (int i = 0; i < k.size; ++i) Check(k.List(a)[i] == k.List(b)[i]);
        break;
      case SettingKind::Numbers:
        for (int i = 0; i < kColumnSlots; ++i) Check(k.Numbers(a)[i] == k.Numbers(b)[i]);
        break;
    }
  }
  Check(a.m_modTable.count == b.m_modTable.count);
  for (int i = 0; i < a.m_modTable.count; ++i)
    Check(a.m_modTable.dirs[i] == b.m_modTable.dirs[i] && a.m_modTable.descriptions[i] == b.m_modTable.descriptions[i]);
  Check(a.m_modLaunchCount == b.m_modLaunchCount);
  for (int i = 0; i < a.m_modLaunchCount; ++i)
    Check(a.m_modLaunch[i].Mod == b.m_modLaunch[i].Mod && a.m_modLaunch[i].Path == b.m_modLaunch[i].Path &&
          a.m_modLaunch[i].Dir == b.m_modLaunch[i].Dir);
  for (int i = 1; i < kMapHistorySize; ++i) Check(a.m_mapHistory[i] == b.m_mapHistory[i]);
  Check(la.head.size() == lb.head.size() && la.order == lb.order && la.groupPairs == lb.groupPairs);
  for (auto x = la.head.begin(), y = lb.head.begin(); x != la.head.end(); ++x, ++y)
    Check(SerializeBuddy(&*x) == SerializeBuddy(&*y));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    std::string f = FuzzScratchFolder() + "/settings";
    MakeFolders(f, 0700);
    return f;
  }();
  static ScopedSettingsFolder scoped(folder);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ForgetSettingsFiles();
  if (!AtomicFile::Save(folder + "/" + kSettingsFile, bytes, 0600).ok) return 0;
  size_t lines = 1, commas = 0;
  for (char c : bytes) lines += c == '\n' || c == '\r', commas += c == ',';

  LoopbackResolver resolver;
  ResetGameTable();
  CSettingsRecord first(&resolver);
  CBuddyList firstList;
  AttachBuddyList(first, firstList);
  if (!first.Load().empty()) std::abort();  // our own file always reads
  LoadBuddyListFromSettings(first, firstList);
  CheckLoaded(first, firstList, lines, commas);
  const GameSnapshot games = TakeGames();
  if (!first.Save().ok) {
    g_buddyList = nullptr;
    return 0;
  }
  g_buddyList = nullptr;

  ResetGameTable();
  ForgetSettingsFiles();
  CSettingsRecord second(&resolver);
  CBuddyList secondList;
  AttachBuddyList(second, secondList);
  second.Load();
  LoadBuddyListFromSettings(second, secondList);
  g_buddyList = nullptr;
  CheckSame(first, second, firstList, secondList);
  const GameSnapshot again = TakeGames();
  Check(games.addresses == again.addresses);
  for (size_t g = 0; g < games.games.size(); ++g) Check(SameGame(games.games[g], again.games[g]));
  return 0;
}

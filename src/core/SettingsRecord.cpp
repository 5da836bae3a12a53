#include "core/SettingsRecord.h"

#include "core/Address.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/GuardRuleList.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsKeys.h"
#include "platform/Prompt.h"
#include "platform/Resolver.h"

CSettingsRecord* g_settings = nullptr;

namespace {

constexpr const char* kBuddySeparator = "\"\\\"";
constexpr int kMaxBuddyKeys = 10000;  // bounds the read loop of a damaged file

// Greets the asker and tells where the user plays; "\n" (two characters)
// separates the lines, the IRC parts expand the placeholders.
constexpr const char* kTriggerResponse =
    "Hi %TRIGGER_QUERIES, you are asker number %TRIGGER_QUERIES_GES.\\n"
    "I'm playing <BOLD>%GAME<BOLD> on <BOLD>%NAME<BOLD> (%IPPORT) for %TRIGGER_TIME%PPASSWORD.\\n"
    "Players: <BOLD>%PLAYERS<BOLD>, map: <BOLD>%MAP<BOLD>\\n"
    "Join us in <BOLD>#ORV<BOLD>!";

void LoadKey(IniStore& ini, CSettingsRecord& r, const SettingKey& k) {
  using namespace settings;
  const size_t buffer = (k.flags & kKeyWhole) ? kUnlimited : static_cast<size_t>(k.size);
  switch (k.kind) {
    case SettingKind::Int:
      k.Int(r) = ReadInt(ini, kSettingsSection, k.name, k.Int(r));
      break;
    case SettingKind::Text:
      k.Text(r) = ReadString(ini, kSettingsSection, k.name, k.Text(r), buffer);
      break;
    case SettingKind::EscapedText:
      if (std::optional<std::string> v = ini.Get(kSettingsSection, k.name)) {
        if (buffer != kUnlimited && v->size() > buffer - 1) v->resize(buffer - 1);
        k.Text(r) = UnescapeLineBreaks(*v);
      }
      break;
    case SettingKind::List:
      ReadList(ini, k.List(r), k.name, k.size);
      break;
    case SettingKind::Numbers:
      ReadIntList(ini, k.Numbers(r), k.size, k.name);
      break;
  }
}

void SaveKey(IniStore& ini, CSettingsRecord& r, const SettingKey& k) {
  using namespace settings;
  switch (k.kind) {
    case SettingKind::Int:
      WriteInt(ini, kSettingsSection, k.name, k.Int(r));
      break;
    case SettingKind::Text:
      if ((k.flags & kKeySkipEmpty) && k.Text(r).empty()) break;
      WriteString(ini, kSettingsSection, k.name, k.Text(r));
      break;
    case SettingKind::EscapedText:
      WriteString(ini, kSettingsSection, k.name, EscapeLineBreaks(k.Text(r)));
      break;
    case SettingKind::List:
      WriteList(ini, k.List(r), k.name, k.size);
      break;
    case SettingKind::Numbers:
      WriteIntList(ini, k.Numbers(r), k.size, k.name);
      break;
  }
}

}  // namespace

CSettingsRecord::CSettingsRecord(Resolver* resolver) : m_resolver(resolver) {
  ApplyDefaults();
  SeedLeagueVisibility();
  // This computer's address is where servers send their logs by default.
  SystemResolver system;
  Resolver& r = m_resolver ? *m_resolver : system;
  std::optional<uint32_t> local = r.LocalAddress();
  m_rcon_LogIP = FormatPackedAddress(local ? *local : 0u);
  ReadInstallFolder();
}

CSettingsRecord::~CSettingsRecord() { FreeGuardList(); }

void CSettingsRecord::ApplyDefaults() {
  for (const SettingKey& k : SettingsKeyTable()) {
    switch (k.kind) {
      case SettingKind::Int:
        k.Int(*this) = k.intDefault;
        break;
      case SettingKind::Text:
      case SettingKind::EscapedText:
        k.Text(*this) = k.textDefault;
        break;
      case SettingKind::List:
        for (int i = 0; i < k.size; ++i) k.List(*this)[i].clear();
        break;
      case SettingKind::Numbers:
        for (int i = 0; i < kColumnSlots; ++i) k.Numbers(*this)[i] = i < k.size ? k.numbersDefault[i] : 0;
        break;
    }
  }
  m_MasterIP = DefaultMasterAddress();
  m_ircTriggerResponseDefault = kTriggerResponse;
  m_modTable.ResetToBuiltIns();
  for (ModLaunchEntry& e : m_modLaunch) e = ModLaunchEntry{};
  m_modLaunchCount = 0;
  std::memcpy(m_defServerListColumns, m_ServerListColumns2, sizeof m_defServerListColumns);
  std::memcpy(m_defPlayerListColumsRcon, m_PlayerListColumsRcon1, sizeof m_defPlayerListColumsRcon);
  std::memcpy(m_defRulesListColums, m_RulesListColums, sizeof m_defRulesListColums);
  std::memcpy(m_defPlayerListColums, m_PlayerListColums1, sizeof m_defPlayerListColums);
  m_mapHistory[1] = "cs_italy";
  m_mapHistory[2] = "de_aztec";
  m_mapHistory[3] = "de_dust";
}

void CSettingsRecord::SeedLeagueVisibility() {
  IniStore& ini = SettingsFile();
  static const struct {
    const char* key;
    int bits;
  } seeds[] = {{"LeaguesVisible_cstrike", 4095}, {"LeaguesVisible_tfc", 1}};
  IniStore::Batch batch(ini);
  for (const auto& s : seeds)
    if (settings::ReadInt(ini, kSettingsSection, s.key, -1) == -1) settings::WriteInt(ini, kSettingsSection, s.key, s.bits);
}

void CSettingsRecord::ReadInstallFolder() {
  // A Linux install has no installer that writes the setup file: the program
  // then keeps its files in the data folder and says nothing.
  std::string folder = settings::ReadString(SettingsFile(kSetupFile), kSettingsSection, "InstallPath", "");
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  if (folder.empty()) {
    m_installFolder = SettingsFolder();
    return;
  }
  m_installFolder = folder;
}

std::string CSettingsRecord::Load(Prompt* prompt) {
  IniStore& ini = SettingsFile();
  IniStore::Batch batch(ini);  // one consistent view of the file
  if (!ini.LoadError().empty() && prompt)
    prompt->Message("The settings file " + ini.Path() + " could not be read (" + ini.LoadError() +
                        ").\nORV starts with its default settings and will not change the file.",
                    "Settings", PromptIcon::Warning);
  LoadGameTables();
  settings::ReadDWordArray(ini, *m_buddyTrackerGroups, "BuddyTrackerGroups", kUnlimited);
  for (const SettingKey& k : SettingsKeyTable())
    if (!(k.flags & kKeyNoLoad)) LoadKey(ini, *this, k);
  settings::ReadDWordArray(ini, *m_buddyListOrder, "BuddyList_Order", kUnlimited);
  LoadBuddies(ini);
  LoadGuardRules(ini);
  std::string retired = RetiredMasterAddress();
  if (!retired.empty() && m_MasterIP == retired) m_MasterIP = DefaultMasterAddress();
  LoadModLaunchEntries(ini);
  LoadUserMods(ini);
  LoadMapHistory(ini);
  // Fewer than four query sockets stall a ping pass; more than the ping
  // slider's maximum is never offered. Negative values count as too few.
  if (m_PortAnz < kPortAnzMin) m_PortAnz = kPortAnzMin;
  if (m_PortAnz > kPortAnzMax) m_PortAnz = kPortAnzMax;
  return ini.LoadError();
}

SaveResult CSettingsRecord::Save() {
  IniStore& ini = SettingsFile();
  IniStore::Batch batch(ini);
  SaveGameTables();
  SaveBuddies(ini);
  for (const SettingKey& k : SettingsKeyTable())
    if (!(k.flags & (kKeyNoSave | kKeyLast))) SaveKey(ini, *this, k);
  SaveModLaunchEntries(ini);
  SaveUserMods(ini);
  SaveMapHistory(ini);
  for (const SettingKey& k : SettingsKeyTable())
    if ((k.flags & kKeyLast) && !(k.flags & kKeyNoSave)) SaveKey(ini, *this, k);
  return batch.End();
}

// --- buddies -----------------------------------------------------------------

void CSettingsRecord::LoadBuddies(IniStore& ini) {
  // Read whole: a buddy's nicknames are the user's data and are never cut.
  m_buddyText.clear();
  m_buddyData.clear();
  for (int i = 0; i < kMaxBuddyKeys; ++i) {
    std::string value = settings::ReadString(ini, kSettingsSection, settings::IndexedKey("BuddyData", i), "", kUnlimited);
    if (!m_buddyText.empty()) m_buddyText += kBuddySeparator;
    m_buddyText += value;
    if (value.empty()) break;
    m_buddyData.push_back(std::move(value));
  }
}

void CSettingsRecord::SaveBuddies(IniStore& ini) {
  std::vector<std::string> values = m_collectBuddies ? m_collectBuddies(*this) : m_buddyData;
  int index = 0;
  for (const std::string& v : values) {
    if (v.empty()) continue;  // an empty value would end the list early
    settings::WriteString(ini, kSettingsSection, settings::IndexedKey("BuddyData", index++), v);
  }
  settings::WriteString(ini, kSettingsSection, settings::IndexedKey("BuddyData", index), "");
  settings::WriteDWordArray(ini, *m_buddyTrackerGroups, "BuddyTrackerGroups");
  settings::WriteDWordArray(ini, *m_buddyListOrder, "BuddyList_Order");
}

// --- Server Guard ---------------------------------------------------------------

void CSettingsRecord::LoadGuardRules(IniStore&) {
  FreeGuardList();
  m_guardRules = ParseGuardRules(m_rcon_messagesGuard);
}

void CSettingsRecord::FreeGuardList() {
  FreeGuardRules(m_guardRules);
  m_guardRules = nullptr;
}

// --- mod launch entries, user mods, map history ----------------------------------

void CSettingsRecord::LoadModLaunchEntries(IniStore& ini) {
  using settings::IndexedKey;
  if (m_modLaunchCount < 0 || m_modLaunchCount > kModLaunchSlots) m_modLaunchCount = 0;
  for (int i = 0; i < kModLaunchSlots && m_modLaunchCount < kModLaunchSlots; ++i) {
    ModLaunchEntry& e = m_modLaunch[m_modLaunchCount];
    e.Mod = settings::ReadString(ini, kSettingsSection, IndexedKey("G_Mod", i), e.Mod, 500);
    e.Path = settings::ReadString(ini, kSettingsSection, IndexedKey("G_Path", i), e.Path, 500);
    e.Dir = settings::ReadString(ini, kSettingsSection, IndexedKey("G_Dir", i), e.Dir, 500);
    if (e.Mod.empty() || e.Path.empty() || e.Dir.empty()) break;
    ++m_modLaunchCount;
  }
}

void CSettingsRecord::SaveModLaunchEntries(IniStore& ini) {
  using settings::IndexedKey;
  const int count = std::clamp(m_modLaunchCount, 0, kModLaunchSlots);
  for (int i = 0; i <= count && i < kModLaunchSlots; ++i) {
    const bool end = i == count;  // the next index, written empty, ends the list
    settings::WriteString(ini, kSettingsSection, IndexedKey("G_Mod", i), end ? "" : m_modLaunch[i].Mod);
    settings::WriteString(ini, kSettingsSection, IndexedKey("G_Path", i), end ? "" : m_modLaunch[i].Path);
    settings::WriteString(ini, kSettingsSection, IndexedKey("G_Dir", i), end ? "" : m_modLaunch[i].Dir);
  }
}

void CSettingsRecord::LoadUserMods(IniStore& ini) {
  for (int i = 0; i < kUserModSlots; ++i) {
    std::string dir = settings::ReadString(ini, kSettingsSection, settings::IndexedKey("gamename", i), "", 500);
    std::string desc = settings::ReadString(ini, kSettingsSection, settings::IndexedKey("gamedesc", i), "", 500);
    if (dir.empty()) break;
    AddMod(dir, desc);
  }
}

void CSettingsRecord::SaveUserMods(IniStore& ini) {
  for (int slot = 0; slot < kUserModSlots; ++slot) {
    const int index = ModTable::kBuiltInCount + slot;
    const bool used = index < m_modTable.count && index < ModTable::kSize;
    settings::WriteString(ini, kSettingsSection, settings::IndexedKey("gamename", slot),
                          used ? m_modTable.dirs[index] : "");
    settings::WriteString(ini, kSettingsSection, settings::IndexedKey("gamedesc", slot),
                          used ? m_modTable.descriptions[index] : "");
  }
}

void CSettingsRecord::LoadMapHistory(IniStore& ini) {
  for (int i = 1; i < kMapHistorySize; ++i) {
    m_mapHistory[i] =
        settings::ReadString(ini, kSettingsSection, settings::IndexedKey("mapname", i), m_mapHistory[i], 150);
    if (m_mapHistory[i].empty()) {
      // The stored list ended here: the built-in maps behind it must not come back.
      for (int j = i + 1; j < kMapHistorySize; ++j) m_mapHistory[j].clear();
      break;
    }
  }
}

void CSettingsRecord::SaveMapHistory(IniStore& ini) {
  for (int i = 1; i < kMapHistorySize; ++i) {
    settings::WriteString(ini, kSettingsSection, settings::IndexedKey("mapname", i), m_mapHistory[i]);
    if (m_mapHistory[i].empty()) break;
  }
}

// The mod table and the mod launch entries of the settings record. The
// game-definition work extends this file (it owns the mod table's facts).
#include <cstring>

#include "core/SettingsRecord.h"

namespace {

const struct {
  const char* dir;
  const char* description;
} kBuiltInMods[kBuiltInModCount] = {
    {"action", "Action"},          {"action4", "Action Teamplay"},     {"ag", "Half-Life"},
    {"aghl", "AG Custom"},         {"Avalve", "Half-Life"},            {"bfh", "BFH Deathmatch"},
    {"botm", "Botm"},              {"buzzybots", "BuzzyBots"},         {"cl_dlls", "Half-Life"},
    {"cstrike", "CounterStrike"},  {"cstrike2", "CounterStrike"},      {"dcrisis", "DC Teamplay"},
    {"dmc", "DMC"},                {"dod", "Day of Defeat"},           {"ESFORCES", "Half-Life"},
    {"existence", "Existence"},    {"firearms", "FireArms"},           {"frontline", "Front Line Force"},
    {"gathering", "TG Deathmatch"}, {"gearbox", "OpFor Teamplay"},     {"globalwarfare", "GW Teamplay"},
    {"goldeneye", "Goldeneye DM"}, {"halflife", "Half-Life"},          {"VHLDM", "Half-Life"},
    {"holywars", "Holy Wars"},     {"Hunger", "They Hunger"},          {"ice", "Cold Ice"},
    {"jumbot", "Half-Life"},       {"mg386", "MG386"},                 {"ms", "Master Sword v0.5"},
    {"OPERA", "Opera Deathmatch"}, {"osjb", "OSJB"},                   {"oz", "Oz Teamplay"},
    {"paintball", "Paintball CF"}, {"phineas", "Half-Life"},           {"pvk", "PVK"},
    {"rewolf", "Gunman"},          {"RHOBOT", "Half-Life"},            {"ricochet", "Half-Life"},
    {"rockcrowbar", "Rocket Crowbar"}, {"SGM", "SGM"},                 {"si", "Science and Industry"},
    {"SCIHUNT", "SciHunt"},        {"snow", "SW 0.94b"},               {"specialists", "HL Teamplay"},
    {"svencoop", "SvenCoop"},      {"svinstagib", "SV Insta Gib"},     {"tfc", "Team Fortress Classic"},
    {"valve", "Half-Life"},        {"VS", "Vampire Slayer"},           {"WANTEDHL", "Half-Life"},
    {"wasteland", "Wasteland"},    {"wf", "Weapons Factory"},          {"WIE", "War-In-Europe"},
    {"wizwars", "Wizard Wars"},    {"wormshl", "WormsHL"},             {"eradicators", "Eradicators"},
    {"bagman", "HL Teamplay"},     {"cs_punkbuster", "CounterStrike"}, {"DCRISIS", "DC Teamplay"},
    {"warfare", "CounterStrike"},  {"dodtest", "Day of Defeat"},       {"dragonmodz", "DMZ"},
    {"FLEXBOT", "HL Teamplay"},    {"hldm", "Half-Life"},              {"judgedm", "Judgement"},
    {"palisade", ""},              {"timeless", "Project Timeless"},   {"tod", "Tour of Duty"},
};

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

}  // namespace

void CSettingsRecord::InitModTable() {
  for (int i = 0; i < kModTableSize; ++i) {
    m_modTable.dirs[i].clear();
    m_modTable.descriptions[i].clear();
  }
  for (int i = 0; i < kBuiltInModCount; ++i) {
    m_modTable.dirs[i] = kBuiltInMods[i].dir;
    m_modTable.descriptions[i] = kBuiltInMods[i].description;
  }
  m_modTable.count = kBuiltInModCount;
}

int CSettingsRecord::FindMod(const std::string& dir) const {
  const int count = m_modTable.count < 0 ? 0 : (m_modTable.count > kModTableSize ? kModTableSize : m_modTable.count);
  for (int i = 0; i < count; ++i)
    if (SameText(m_modTable.dirs[i], dir)) return i;
  return -1;
}

int CSettingsRecord::AddMod(const std::string& dir, const std::string& description) {
  if (dir.empty()) return 0;
  if (m_modTable.count >= kModTableLimit) return -1;
  if (int known = FindMod(dir); known >= 0) return known;
  const int index = m_modTable.count < 0 ? 0 : m_modTable.count;
  m_modTable.dirs[index] = dir;
  m_modTable.descriptions[index] = description;
  m_modTable.count = index + 1;
  return index;
}

int CSettingsRecord::FindModLaunchEntry(const std::string& mod, std::string& path, std::string& dir) const {
  const int count = m_modLaunchCount < 0 ? 0 : (m_modLaunchCount > kModLaunchSlots ? kModLaunchSlots : m_modLaunchCount);
  for (int i = 0; i < count; ++i) {
    if (!SameText(m_modLaunch[i].Mod, mod)) continue;
    path = m_modLaunch[i].Path;
    dir = m_modLaunch[i].Dir;
    return i;
  }
  return -1;
}

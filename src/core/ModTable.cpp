#include "core/ModTable.h"

#include <array>
#include <utility>

#include "base/AsciiCase.h"

namespace {

constexpr std::array<std::pair<const char*, const char*>, ModTable::kBuiltInCount> kBuiltInMods{{
    {"action", "Action"},
    {"action4", "Action Teamplay"},
    {"ag", "Half-Life"},
    {"aghl", "AG Custom"},
    {"Avalve", "Half-Life"},
    {"bfh", "BFH Deathmatch"},
    {"botm", "Botm"},
    {"buzzybots", "BuzzyBots"},
    {"cl_dlls", "Half-Life"},
    {"cstrike", "CounterStrike"},
    {"cstrike2", "CounterStrike"},
    {"dcrisis", "DC Teamplay"},
    {"dmc", "DMC"},
    {"dod", "Day of Defeat"},
    {"ESFORCES", "Half-Life"},
    {"existence", "Existence"},
    {"firearms", "FireArms"},
    {"frontline", "Front Line Force"},
    {"gathering", "TG Deathmatch"},
    {"gearbox", "OpFor Teamplay"},
    {"globalwarfare", "GW Teamplay"},
    {"goldeneye", "Goldeneye DM"},
    {"halflife", "Half-Life"},
    {"VHLDM", "Half-Life"},
    {"holywars", "Holy Wars"},
    {"Hunger", "They Hunger"},
    {"ice", "Cold Ice"},
    {"jumbot", "Half-Life"},
    {"mg386", "MG386"},
    {"ms", "Master Sword v0.5"},
    {"OPERA", "Opera Deathmatch"},
    {"osjb", "OSJB"},
    {"oz", "Oz Teamplay"},
    {"paintball", "Paintball CF"},
    {"phineas", "Half-Life"},
    {"pvk", "PVK"},
    {"rewolf", "Gunman"},
    {"RHOBOT", "Half-Life"},
    {"ricochet", "Half-Life"},
    {"rockcrowbar", "Rocket Crowbar"},
    {"SGM", "SGM"},
    {"si", "Science and Industry"},
    {"SCIHUNT", "SciHunt"},
    {"snow", "SW 0.94b"},
    {"specialists", "HL Teamplay"},
    {"svencoop", "SvenCoop"},
    {"svinstagib", "SV Insta Gib"},
    {"tfc", "Team Fortress Classic"},
    {"valve", "Half-Life"},
    {"VS", "Vampire Slayer"},
    {"WANTEDHL", "Half-Life"},
    {"wasteland", "Wasteland"},
    {"wf", "Weapons Factory"},
    {"WIE", "War-In-Europe"},
    {"wizwars", "Wizard Wars"},
    {"wormshl", "WormsHL"},
    {"eradicators", "Eradicators"},
    {"bagman", "HL Teamplay"},
    {"cs_punkbuster", "CounterStrike"},
    {"DCRISIS", "DC Teamplay"},
    {"warfare", "CounterStrike"},
    {"dodtest", "Day of Defeat"},
    {"dragonmodz", "DMZ"},
    {"FLEXBOT", "HL Teamplay"},
    {"hldm", "Half-Life"},
    {"judgedm", "Judgement"},
    {"palisade", ""},
    {"timeless", "Project Timeless"},
    {"tod", "Tour of Duty"},
}};

}  // namespace

void ModTable::ResetToBuiltIns() {
  count = 0;
  for (int i = 0; i < kSize; ++i) {
    dirs[i].clear();
    descriptions[i].clear();
  }
  for (const auto& [dir, description] : kBuiltInMods) {
    dirs[count] = dir;
    descriptions[count] = description;
    ++count;
  }
}

int ModTable::Find(std::string_view dir) const {
  for (int i = 0; i < count && i < kSize; ++i)
    if (EqualsIgnoringAsciiCase(dirs[i], dir)) return i;
  return -1;
}

int ModTable::Add(std::string_view dir, std::string_view description) {
  if (dir.empty()) return 0;
  if (count >= kMaxEntries) return -1;
  if (int known = Find(dir); known >= 0) return known;
  dirs[count] = dir;
  descriptions[count] = description;
  return count++;
}

int FindModLaunchEntry(const ModLaunchEntry* entries, int count, std::string_view mod, std::string* path,
                       std::string* dir) {
  for (int i = 0; i < count && i < kModLaunchSlots; ++i) {
    if (!EqualsIgnoringAsciiCase(entries[i].Mod, mod)) continue;
    if (path) *path = entries[i].Path;
    if (dir) *dir = entries[i].Dir;
    return i;
  }
  return -1;
}

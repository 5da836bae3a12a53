#include "rcon/RestrictMenu.h"

const std::vector<RestrictGroup>& RestrictTree(int game) {
  static const std::vector<RestrictGroup> cstrike = {
      {"Pistols",
       {"K&M .45 Tactical", "9x19mm Sidearm", "Night Hawk 50C", "228 Compact", "40 Dual Elites (T)",
        "ES Five-Seven (CT)"}},
      {"Shotguns", {"Leone 12 Gauge Super", "Leone YG 1265 Auto Shotgun"}},
      {"Sub Machine Guns",
       {"K&M Sub Machine Gun", "Schmidt Machine Pistol (CT)", "ES C90", "Ingram Mac-10 (T)", "K&M UMP45"}},
      {"Rifles/Sniper",
       {"CV-47 (T)", "Krieg 552 Commando (T)", "Maveric M4A1 Carbine (CT)", "Steyr AUG", "Schmidt Scout",
        "Magnum Sniper Rifle (AWP)", "D3/AU-1 Semi Auto Sniper Rifle (T)", "Krieg 550 Commando (CT)"}},
      {"Machine Guns", {"ES M249 Para"}},
      {"Primary Ammo", {}},
      {"Secondary Ammo", {}},
      {"Equipment",
       {"Kevlar Vest", "Kevlar Vest & Helmet", "Flash Bang", "HE Grenade", "Smoke Grenade", "Defuse Kit (CT)",
        "Night Vision Googles"}},
  };
  static const std::vector<RestrictGroup> tfc = {
      {"Scout Class", {}}, {"Sniper Class", {}},   {"Soldier Class", {}}, {"Demoman Class", {}}, {"Medic Class", {}},
      {"HW Guy Class", {}}, {"Pyro Class", {}},   {"Engineer Class", {}}, {"Spy Class", {}},
  };
  static const std::vector<RestrictGroup> none;
  return game == 0 ? cstrike : game == 1 ? tfc : none;
}

std::vector<std::string> RestrictCommands(const RestrictChoice& c) {
  std::vector<std::string> out;
  if (c.game != 0) return out;
  const bool disable = c.mode == kRestrictBoth || c.mode == kRestrictDisableOnly;
  const bool enable = c.mode == kRestrictBoth || c.mode == kRestrictEnableOnly;
  const auto& tree = RestrictTree(0);
  for (size_t i = 0; i < tree.size(); ++i) {
    const int menu = static_cast<int>(i) + 1;
    const int* v = &c.checks[i * 10];
    if (tree[i].children.empty()) {
      if (v[0] && disable) out.push_back("admin_restrictmenu " + std::to_string(menu));
      if (!v[0] && enable) out.push_back("admin_enablemenu " + std::to_string(menu));
      continue;
    }
    for (size_t j = 1; j <= tree[i].children.size() && j < 10; ++j) {
      const std::string pos = std::to_string(menu) + " " + std::to_string(j);
      if (v[j] && disable) out.push_back("admin_restrictweapon " + pos);
      if (!v[j] && enable) out.push_back("admin_enableweapon " + pos);
    }
  }
  return out;
}

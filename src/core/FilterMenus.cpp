#include "core/FilterMenus.h"

namespace {
constexpr const char* kFavorits[] = {"View favorits always", "View favorits only", "View all and only favorits"};
constexpr const char* kPassword[] = {"no password", "known password", "with password"};
constexpr const char* kDedicated[] = {"Dedicated only", "Listen only", "HLTV only", "Dedicated or HLTV",
                                      "Listen or HLTV"};
constexpr const char* kOs[] = {"Linux server only", "Windows server only"};
constexpr const char* kMinPlayers[] = {
    "Hide empty servers", "2 players min.",  "3 players min.",  "4 players min.",  "5 players min.",
    "6 players min.",     "7 players min.",  "8 players min.",  "9 players min.",  "10 players min.",
    "11 players min.",    "12 players min.", "13 players min.", "14 players min.", "15 players min.",
    "16 players min.",    "17 players min.", "18 players min."};
constexpr const char* kFreeSlots[] = {"Hide full servers",  "Min. 2 slots free", "Min. 3 slots free",
                                      "Min. 4 slots free",  "Min. 5 slots free", "Min. 6 slots free",
                                      "Min. 7 slots free",  "Min. 8 slots free", "Min. 9 slots free",
                                      "Min. 10 slots free"};
constexpr const char* kFriendlyFire[] = {"friendlyfire on", "friendlyfire off"};
constexpr const char* kVac[] = {"secure (VAC/VSM) only", "unsecure only"};
constexpr const char* kOthers[] = {"Must not need a AC tool", "Anticheat optional",   "Anticheat required",
                                   "HLG/CSG required",        "CD required",          "HLG/CSG + CD required",
                                   "Paladin required",        "Paladin + HLG/CSG required", "PB required",
                                   "PB + HLG/CSG rerquired"};
constexpr const char* kPing[] = {"Have to response", "Ping < 50",  "Ping < 100", "Ping < 150", "Ping < 200",
                                 "Ping < 250",       "Ping < 300", "Ping < 400", "Ping < 500"};

const FilterMenu kMenus[] = {
    {2044, kFavorits}, {2049, kPassword}, {2052, kDedicated}, {2050, kOs},  {2041, kMinPlayers},
    {2047, kFreeSlots}, {2054, kFriendlyFire}, {2046, kVac}, {2051, kOthers}, {2057, kPing},
};
}  // namespace

const FilterMenu* FindFilterMenu(int id) {
  for (const auto& m : kMenus)
    if (m.id == id) return &m;
  return nullptr;
}

int FilterMenuSize(int id) {
  const FilterMenu* m = FindFilterMenu(id);
  return m ? static_cast<int>(m->items.size()) : 0;
}

std::string FilterMenuText(int id, int position) {
  const FilterMenu* m = FindFilterMenu(id);
  if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return {};
  std::string text = m->items[position];
  if (text.size() > 255) text.resize(255);
  return text;
}

#include "rcon/PlayerCommandTable.h"

namespace {
using T = PlayerTarget;
using G = PlayerItemGroup;
constexpr PlayerCommandItem kItems[] = {
    {32929, "admin_bury", "admin_bury", T::WonId, nullptr, nullptr, G::Player, false},
    {32902, "admin_bury reason ...", "", T::WonId, nullptr, nullptr, G::Greyed, false},
    {32925, "admin_slap", "admin_slap", T::WonId, nullptr, nullptr, G::Player, false},
    {32914, "admin_mslap ...", "admin_slap", T::WonId, nullptr, nullptr, G::Player, false},
    {32926, "admin_slay", "admin_slay", T::WonId, nullptr, nullptr, G::Player, false},
    {32919, "admin_slayteam", "admin_slayteam", T::Team, nullptr, nullptr, G::Team, false},
    {32912, "admin_gag", "admin_gag", T::WonId, nullptr, nullptr, G::Player, false},
    {32913, "admin_llama", "admin_llama", T::WonId, nullptr, nullptr, G::Player, false},
    {32927, "admin_unbury", "admin_unbury", T::WonId, nullptr, nullptr, G::Player, false},
    {32921, "admin_ungag", "admin_ungag", T::WonId, nullptr, nullptr, G::Player, false},
    {32922, "admin_unllama", "admin_unllama", T::WonId, nullptr, nullptr, G::Player, false},
    {32928, "admin_vote_kick", "admin_vote_kick", T::WonId, nullptr, nullptr, G::Vote, false},
    {32903, "admin_bury_time ...", "admin_bury_time", T::None,
     "Enter the time the buried player should glow for (seconds)", "120", G::General, false},
    {32911, "admin_fraglimit ...", "admin_fraglimit", T::None, "Set frag limit:", "", G::General, false},
    {32923, "admin_t", "admin_t", T::WonId, nullptr, nullptr, G::Player, false},
    {32924, "admin_ct", "admin_ct", T::WonId, nullptr, nullptr, G::Player, false},
    {32904, "admin_enableallweapons", "admin_enableallweapons", T::None, nullptr, nullptr, G::General, false},
    {32905, "admin_enableequipment", "admin_enableequipment", T::None, nullptr, nullptr, G::General, false},
    {32915, "admin_restrictallweapons", "admin_restrictallweapons", T::None, nullptr, nullptr, G::General, false},
    {32916, "admin_restrictequipment", "admin_restrictequipment", T::None, nullptr, nullptr, G::General, false},
    {32917, "restrict/enable weapons/items", "", T::None, nullptr, nullptr, G::General, false},
    {32908, "admin_execall...", "admin_execall", T::None, "Force everyone to execute command:", "", G::General, false},
    {32909, "admin_execclient...", "admin_execclient", T::WonId, "Force player to execute command:", "", G::Player,
     false},
    {32910, "admin_execteam ...", "admin_execteam", T::Team, "Force team to execute command:", "", G::Team, false},
    {32979, "change team to TERRORIST",
     "cm_clexec \"%s\" chooseteam;wait;wait;wait;wait;wait;wait;wait;menuselect 1", T::Name, nullptr, nullptr,
     G::ClanName, true},
    {32980, "change team to CT", "cm_clexec \"%s\" chooseteam;wait;wait;wait;wait;wait;wait;wait;menuselect 2",
     T::Name, nullptr, nullptr, G::ClanName, true},
    {32981, "execall...", "cm_clexec \"*\" ", T::None, "Command:", "", G::ClanAlways, true},
    {32982, "execclient...", "cm_clexec \"%s\" ", T::Name, "Command:", "", G::ClanName, true},
    {32983, "execteam ...", "", T::None, nullptr, nullptr, G::Greyed, true},
    {32978, "kill", "cm_clexec \"%s\" kill", T::Name, nullptr, nullptr, G::ClanName, true},
    {32984, "vote for kick", "cm_votekick \"%s\"", T::Name, nullptr, nullptr, G::ClanName, true},
};
}  // namespace

std::span<const PlayerCommandItem> PlayerCommandItems() { return kItems; }

const PlayerCommandItem* FindPlayerCommandItem(int id) {
  for (const PlayerCommandItem& item : kItems)
    if (item.id == id) return &item;
  return nullptr;
}

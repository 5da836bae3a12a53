#pragma once
// The Admin Mod and Clan Mod items of the player menu as one table.
#include <span>

enum class PlayerTarget { None, WonId, Team, Name };
// Which enable rule an Admin Mod item follows.
enum class PlayerItemGroup { Player, Team, Vote, General, Greyed, ClanAlways, ClanName };

struct PlayerCommandItem {
  int id;
  const char* text;
  const char* command;  // Admin Mod: the command word; Clan Mod: the template ("%s" = name)
  PlayerTarget target;
  const char* prompt;   // null: no prompt
  const char* initial;  // the prompt's initial value
  PlayerItemGroup group;
  bool clanMod;
};

std::span<const PlayerCommandItem> PlayerCommandItems();
const PlayerCommandItem* FindPlayerCommandItem(int id);

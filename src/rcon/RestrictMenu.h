#pragma once
// The buy-menu items the restrict dialog offers, its check states and the
// Admin Mod commands they give.
#include <array>
#include <string>
#include <vector>

struct RestrictGroup {
  const char* name;
  std::vector<const char*> children;
};
// The tree for a game index (0 "CStrike", 1 "TFC"); empty for others.
const std::vector<RestrictGroup>& RestrictTree(int game);
inline constexpr const char* kRestrictGames[] = {"CStrike", "TFC"};

// Modes of the dialog.
inline constexpr int kRestrictEnableOnly = 1, kRestrictDisableOnly = 2, kRestrictBoth = 3;

// What OK gives: the game, the mode and the checks (10 values per top-level
// item: 0 its own check, 1-9 its children's).
struct RestrictChoice {
  int game = 0;
  int mode = kRestrictBoth;
  std::array<int, 100> checks{};
};

// The commands (without the "admin_command " prefix) for a CStrike choice;
// none for other games.
std::vector<std::string> RestrictCommands(const RestrictChoice& choice);

#pragma once
// The rules list's rcon commands (Change value, the league pop-ups and the
// league commands), kept free of the toolkit: the window only shows the menu
// and hands the chosen id here.
#include <string>
#include <string_view>

#include "core/LeagueSet.h"

class CRconSocket;
class Prompt;

// What the rules menu enables: Change value, and the three league pop-ups
// (send one, send all, compare) with their items.
struct RulesMenuPlan {
  bool changeValue = false;
  LeagueMenuItems popups[3];
  bool popupEnabled[3] = {false, false, false};
};

// A session that takes commands: the socket is there and ready or busy
// reading the status.
bool RconConnected(const CRconSocket* socket);
// A rule name that can stand in a command as it is (letters, digits, "_", ".", "-").
bool IsSafeRuleName(std::string_view name);
// True when the text holds CR, LF or any other control character.
bool HasControlCharacter(std::string_view text);

// The league items and switches for the rules menu. `gameDir` is the selected
// server's game directory ("" when none); it becomes the league set's current one.
RulesMenuPlan PlanRulesMenu(CLeagueSet* leagues, const CRconSocket* socket, const std::string& gameDir);

class RulesMenuCommands {
 public:
  // Any of these may be null (no league set, no rcon section).
  RulesMenuCommands(CLeagueSet* leagues, CRconSocket* socket, Prompt& prompt)
      : m_leagues(leagues), m_socket(socket), m_prompt(prompt) {}

  // True when `id` belongs to the rules menu's rcon or league commands.
  static bool Handles(int id);
  enum class Outcome { Nothing, Sent, ColumnToggled };
  // Runs Change value or a league command for the rule remembered by the menu.
  Outcome Run(int id, const std::string& name, const std::string& value);

 private:
  bool ChangeValue(const std::string& name, const std::string& value);
  bool SendLeague(int league, const std::string& variable);

  CLeagueSet* m_leagues;
  CRconSocket* m_socket;
  Prompt& m_prompt;
};

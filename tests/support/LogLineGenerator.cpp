#include "support/LogLineGenerator.h"

#include <cstdio>

namespace {
const char* const kNames[] = {"Alice", "Bob the <Builder>", "Cy Two", "Dee", "Eve <3", "Fox"};

std::string Stamp(int seconds) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "L 12/31/2002 - %02d:%02d:%02d: ", (seconds / 3600) % 24, (seconds / 60) % 60,
                seconds % 60);
  return buf;
}
}  // namespace

std::string GeneratedToken(int i, const std::string& team) {
  const int n = i % 6;
  return "\"" + std::string(kNames[n]) + "<" + std::to_string(n + 1) + "><" + std::to_string(1000 + n) + "><" + team +
         ">\"";
}

std::vector<GeneratedLogLine> GenerateLogMap() {
  const std::string a = GeneratedToken(0, "CT"), b = GeneratedToken(1, "TERRORIST"), c = GeneratedToken(2, "CT");
  const std::string blue = GeneratedToken(3, "Blue"), red = GeneratedToken(4, "Red");
  const std::vector<std::pair<int, std::string>> msgs = {
      {23, "Loading map \"de_dust\""},
      {24, "Started map \"de_dust\" (CRC \"-12345\")"},
      {7, "Server cvar \"mp_timelimit\" = \"30\""},
      {13, a + " connected, address \"127.0.0.2:27005\""},
      {13, b + " connected, address \"127.0.0.3:27005\""},
      {15, a + " entered the game"},
      {15, b + " entered the game"},
      {16, GeneratedToken(0, "") + " joined team \"CT\""},
      {16, GeneratedToken(1, "") + " joined team \"TERRORIST\""},
      {26, blue + " changed role to \"Engineer\""},
      {27, "World triggered \"Restart_Round_(3_seconds)\""},
      {28, "World triggered \"Round_Start\""},
      {30, b + " triggered \"Spawned_With_The_Bomb\""},
      {29, a + " triggered \"Became_VIP\""},
      {32, b + " triggered \"Dropped_The_Bomb\""},
      {33, b + " triggered \"Got_The_Bomb\""},
      {31, b + " triggered \"Planted_The_Bomb\""},
      {36, a + " triggered \"Begin_Bomb_Defuse_Without_Kit\""},
      {35, a + " triggered \"Begin_Bomb_Defuse_With_Kit\""},
      {37, a + " triggered \"Defused_The_Bomb\""},
      {34, a + " triggered \"Escaped_As_VIP\""},
      {82, b + " triggered \"Assassinated_The_VIP\""},
      {4, a + " attacked " + b + " with \"usp\" (damage \"34\") (damage_armor \"0\") (health \"66\")"},
      {5, a + " attacked " + c + " with \"usp\" (damage \"10\")"},
      {2, a + " killed " + b + " with \"deagle\""},
      {3, a + " killed " + c + " with \"usp\""},
      {6, a + " say \"hello there\""},
      {21, b + " say_team \"rush <b>\""},
      {17, c + " committed suicide with \"worldspawn\""},
      {45, c + " committed suicide"},
      {22, c + " changed name to \"Cy Three\""},
      {40, "Team \"TERRORIST\" triggered \"Target_Bombed\" (CT \"0\") (T \"1\")"},
      {42, "Team \"CT\" triggered \"Bomb_Defused\" (CT \"1\") (T \"1\")"},
      {81, "Team \"CT\" triggered \"Target_Saved\" (CT \"2\") (T \"1\")"},
      {80, "Team \"CT\" triggered \"VIP_Escaped\" (CT \"3\") (T \"1\")"},
      {79, "Team \"TERRORIST\" triggered \"VIP_Assassinated\" (CT \"3\") (T \"2\")"},
      {78, "Team \"CT\" triggered \"Round_Draw\" (CT \"3\") (T \"2\")"},
      {77, "Team \"TERRORIST\" triggered \"Hostages_Not_Rescued\" (CT \"3\") (T \"3\")"},
      {76, "Team \"CT\" triggered \"All_Hostages_Rescued\" (CT \"4\") (T \"3\")"},
      {41, "Team \"CT\" triggered \"CTs_Win\" (CT \"5\") (T \"3\")"},
      {39, "Team \"TERRORIST\" triggered \"Terrorists_Win\" (CT \"5\") (T \"4\")"},
      {20, "Team \"Blue\" triggered \"Blue_Cap\""},
      {75, "Team \"Blue\" scored \"20\" with \"3\" players"},
      {82, "Team Blue won this round"},
      {38, "World triggered \"Round_End\""},
      {54, "\"Allies\" scored \"3\" with \"4\" players"},
      {55, blue + " triggered \"Sentry_Built_Level_1\""},
      {56, blue + " triggered \"Sentry_Upgrade_Level_2\""},
      {57, blue + " triggered \"Sentry_Upgrade_Level_3\""},
      {59, blue + " triggered \"Sentry_Repair\""},
      {60, red + " triggered \"Sentry_Destroyed\" against " + blue + " with \"rocket\""},
      {58, blue + " triggered \"Sentry_Dismantle\""},
      {61, blue + " triggered \"Built_Dispenser\""},
      {63, blue + " triggered \"Dispenser_Repair\""},
      {64, red + " triggered \"Dispenser_Destroyed\" against " + blue + " with \"pipebomb\""},
      {62, blue + " triggered \"Dispenser_Dismantle\""},
      {65, red + " triggered \"Red Flag\""},
      {66, blue + " triggered \"Blue Flag\""},
      {67, red + " triggered \"Yellow Flag\""},
      {68, red + " triggered \"Green Flag\""},
      {69, red + " triggered \"Team 1 dropoff\""},
      {70, blue + " triggered \"Team 2 dropoff\""},
      {71, red + " triggered \"goalitem\""},
      {72, red + " triggered \"rhand\""},
      {73, blue + " triggered \"Medic_Infection\" against " + red},
      {74, red + " triggered \"Passed_On_Infection\" against " + blue},
      {8, "[ADMIN] Kicked Dee"},
      {11, "Rcon: \"rcon 1234 \"secret\" say server restarts soon\" from \"127.0.0.1:27005\""},
      {12, "Rcon: \"rcon 1234 \"secret\" admin_command admin_say hi\" from \"127.0.0.1:27005\""},
      {18, "Rcon: \"rcon 1234 \"secret\" status\" from \"127.0.0.1:27005\""},
      {1, "Log file closed"},
      {14, b + " disconnected"},
  };
  std::vector<GeneratedLogLine> out;
  int t = 0;
  for (const auto& [kind, msg] : msgs) out.push_back({Stamp(t++) + msg, kind});
  return out;
}

std::vector<std::string> GenerateLogLines(size_t count) {
  const std::vector<GeneratedLogLine> map = GenerateLogMap();
  std::vector<std::string> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) out.push_back(map[i % map.size()].line);
  return out;
}

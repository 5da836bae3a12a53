#pragma once
// The pure rules of a game launch: config search, dialog title, anticheat
// modes, free slots, the game's arguments, the console script, the tool
// table and the checks on what goes into a command line or a console script.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ServerRecord;
class CSettingsRecord;

// Up to (not including) the last "/" or "\"; empty when there is none.
std::string FolderOf(const std::string& path);

// The player's config file of a game and the folder holding it (with a
// trailing "/"); both empty when none of the three places has one.
struct ConfigLocation {
  std::string file;
  std::string folder;
};
ConfigLocation FindConfigFile(const std::string& workDir, const std::string& gameDir,
                              const std::function<bool(const std::string&)>& readable);

// "The Server \"NAME\"" (address:port when the name is empty), cut to 67
// characters and "...\"" when longer than 70.
std::string ServerDialogTitle(const ServerRecord& record);

// Anticheat modes: 1 required, 2 optional, 0 none.
struct AnticheatModes {
  int punkBuster = 0;
  int paladin = 0;
  int cheatingDeath = 0;
};
AnticheatModes AnticheatModesOf(uint32_t flags);

// Free player slots: FreeSlots of core/ServerListView.h, the one rule.

// Creation priority of the game from "gParaRunPriority".
enum class ChildPriority;
ChildPriority GamePriority(int runPriority);

// Words of a text by the command-line tokenizer (quotes group, ";" is a word).
std::vector<std::string> SplitWords(const std::string& text);

// The game's arguments (program not included): the switches, the game, the
// user's extra words, the client port, "+exec orvam.cfg" when the script was
// written, the connect and rcon address switches. The rcon password is never
// on the command line (other users can read it in /proc).
std::vector<std::string> BuildGameArguments(const CSettingsRecord& settings, const ServerRecord& record,
                                            bool punkBusterStarted, bool execScript);

// Whether "orvam.cfg" is written for this join.
bool NeedsConsoleScript(const CSettingsRecord& settings, const ServerRecord& record);
// Gives empty AdminMod and ClanMod keys their defaults (stored in the record).
void DefaultModKeys(ServerRecord& record);
// Whether this launch sets up the in-game control ("orvam.cfg" runs its
// script, whose files are installed): not when orv quits after the start.
bool InstallsIngameTemplates(const CSettingsRecord& settings);
// The bytes of "orvam.cfg".
std::string BuildConsoleScript(const CSettingsRecord& settings, const ServerRecord& record);

// Join, rcon, AdminMod and ClanMod passwords and keys go into console lines
// inside double quotes: one holding a quote or a control character is
// refused (the rcon password only when "rcon_setPass" puts it there).
// Returns the message for the user, empty when all are fine.
std::string CheckLaunchSecrets(const CSettingsRecord& settings, const ServerRecord& record);
// Address: dotted IPv4 or host-name characters, not starting with "-"; game
// directory: one plain folder name, not starting with "+" or "-". False when
// the server data must not reach a command line.
bool IsSafeServerData(const ServerRecord& record);

inline constexpr const char* kInvalidServerDataMessage =
    "The server reports an invalid address or game directory; the game was not started.";

// Masks of one of the three tool slots in "run_tool".
struct ToolSlotMasks {
  int modeMask;
  int ask;
  int closeAfterDisconnect;
  int closeAfterQuit;
  int wait;
  int closeInstead;
  int ModeValue(int mode) const;  // a ToolRunMode shifted to this slot
};
ToolSlotMasks ToolSlot(int slot);

enum ToolRunMode { kToolNever = 0, kToolAtStart = 1, kToolAtQuit = 2, kToolBeforeConnect = 3, kToolAfterDisconnect = 4 };

// Replaces "%NAME", "%GAME", "%PASSWORD", "%IPPORT", "%MAP" in one pass: an
// inserted value is never looked at again. Without a record nothing changes.
std::string ExpandToolPlaceholders(const std::string& text, const ServerRecord* record);

// Anticheat tools: 0 PunkBuster, 1 Paladin, 2 Cheating Death; modes bit 0
// required, bit 1 optional, 0x10 neither.
const char* AnticheatName(int tool);
std::string AnticheatQuestion(int tool, int mode, const std::string& webAddress);
std::string AnticheatMissingPathText(int tool, int mode, const std::string& webAddress);
std::string AnticheatMissingPathCaption(int tool);

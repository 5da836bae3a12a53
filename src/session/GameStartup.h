#pragma once
// The choices of the game start-up dialog and what its OK stores: kept apart
// from the widgets so the rules can be checked without a display.
#include <string>
#include <vector>

struct ServerRecord;
class CSettingsRecord;
class ComboList;

struct GameStartupChoices {
  bool editConfig = false;
  std::string configFile;
  std::string name;  // the name combo's text
  bool publicPassword = false;
  bool invisible = false;
  bool ircAway = false;
  bool whitelist = false;
  std::string channels;
  int winAmpAction = 0;
  bool dontShowAgain = false;
};

// Which controls are enabled for the current check boxes.
struct GameStartupEnables {
  bool configControls;  // config file, browse, name
  bool ircAway;
  bool whitelist;
  bool channels;        // the channel edit, its example and the WinAmp note
};
GameStartupEnables StartupEnables(const GameStartupChoices& c);

GameStartupChoices InitialStartupChoices(const CSettingsRecord& settings, const ServerRecord& record,
                                         const std::string& configFile);
// The WinAmp list of the dialog (fourteen actions).
const std::vector<std::string>& StartupWinAmpActions();

// Blanks removed everywhere, a "," after the last name.
std::string TidyChannelList(const std::string& text);

// The name line a config file gets; empty when the name cannot be one (a
// double quote, a control character, or a line longer than the 510
// characters the rewrite reads of a line).
std::string PlayerNameLine(const std::string& name);
inline constexpr const char* kBadPlayerNameMessage =
    "The name must not hold a double quote or a control character, and must be shorter than 503 characters.";

// The config text with its name line replaced, or the line appended.
std::string ReplaceNameLine(const std::string& content, const std::string& nameLine);
// Rewrites the name line of `path` through "<path>.orvbak", which is then
// renamed over the file (never deleted first): on failure the old file stays.
bool RewriteConfigNameLine(const std::string& path, const std::string& name);
inline constexpr const char* kEditConfigError = "Error editing config!";

// OK: stores the choices in the settings and the record (the name into the
// history through `nameCombo` when given); a null record (the server has left
// the list) takes nothing. The config file is rewritten by the caller when
// `editConfig` is set.
void StoreStartupChoices(const GameStartupChoices& c, CSettingsRecord& settings, ServerRecord* record,
                         ComboList* nameCombo);

#pragma once
// The in-game control's files in the game's config folder: the console
// scripts orv installs for a game, and the blocks it adds to the game's own
// menu files and takes out again when the game ends.
#include <string>

class CSettingsRecord;

namespace IngameTemplateFlag {
inline constexpr int kCopyOnly = 1;      // no placeholder replacement
inline constexpr int kRemoveOnly = 2;    // take out the block added before, nothing else
inline constexpr int kRemoveFirst = 4;   // take out the block, then append the template
}  // namespace IngameTemplateFlag

// The console scripts installed whole (and removed whole at the game end).
inline constexpr const char* kIngameScripts[] = {"orv_ingame.cfg", "orv_help.cfg"};

// Values of the placeholders "<orv_ingame_key>", "<orv_ingame_notifytime>"
// and "<ORV_VERSION>".
struct IngameTemplateValues {
  int keyIndex = 11;  // "HL_ingame_key2": 0-11 are F1-F12
  int viewTime = 3;   // "HL_ingame_viewtime"
  std::string version;
};
IngameTemplateValues IngameValuesFrom(const CSettingsRecord& settings, const std::string& version);

// Installs one template into `target`. 1 on success, 0 when a file cannot be
// read or written. The target is always replaced whole through a temporary
// file, so a failure leaves it as it was. A block whose start marker has no
// end marker leaves the target untouched (0): cutting to the end of the file
// would take the game's own lines with it.
int InstallIngameTemplate(const std::string& templatePath, const std::string& target, int flags,
                          const IngameTemplateValues& values);

// The template's text as it is installed: with kCopyOnly as it stands,
// otherwise with the placeholders of each line replaced.
std::string ExpandIngameTemplate(const std::string& templ, int flags, const IngameTemplateValues& values);

// The block removal on its own: the text without the lines from a start
// marker to its end marker. False when a start marker has no end.
bool RemoveIngameBlock(const std::string& text, std::string& result);

// The game's menu files that get a block: 1 "commandmenu.txt", 2
// "gfx/shell/kb_act.lst" (the bits of "HL_ingame_flags2" that leave each alone).
inline constexpr int kIngameBlockBits = 3;
int IngameBlocksOf(const CSettingsRecord& settings);

// What a launch installs into the config folder (ending in '/'), from the
// templates in `templateFolder`; and the blocks the game end takes out again.
void InstallIngameTemplates(const std::string& folder, const std::string& templateFolder,
                            const CSettingsRecord& settings, const std::string& version);
void RemoveIngameTemplates(const std::string& folder, int blocks);

// The templates shipped with the program.
std::string IngameTemplateFolder();

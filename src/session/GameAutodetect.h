#pragma once
// Finding installed games: in place of the registry, the usual Linux folders
// of the Half-Life install are scanned for mod folders, and each mod found
// gets a launch entry.
#include <string>
#include <vector>

class CSettingsRecord;
class Prompt;

struct AutodetectFolder {
  std::string folder;
  std::string program;  // file name of the program inside `folder`
};

// The Half-Life folders under Steam's usual homes that exist, each once (the
// two homes are often one folder through a link). The program is "hl.sh"
// when it is there (it sets up the game's libraries), else "hl_linux".
std::vector<AutodetectFolder> AutodetectFolders(const std::string& home);
// The program a Half-Life folder would be started with.
std::string AutodetectProgram(const std::string& folder);

struct AutodetectResult {
  int found = 0;                       // mods counted
  std::vector<std::string> added;      // mod directories given a new entry
  std::vector<std::string> replaced;   // entries replaced after the question
};

// Scans one install folder: nothing unless folder/program exists; every
// sub-folder named like a known mod counts once; a mod without a launch
// entry gets one; an entry that differs is replaced when the user answers
// No to keeping it. Entries are never written past the last slot: mods that
// would need one are skipped and not counted.
AutodetectResult ScanInstallFolder(CSettingsRecord& settings, Prompt& prompt, const AutodetectFolder& install);

// The whole autodetection: every folder scanned and the result shown. The
// number of mods found.
int RunGameAutodetect(CSettingsRecord& settings, Prompt& prompt, const std::vector<AutodetectFolder>& folders);

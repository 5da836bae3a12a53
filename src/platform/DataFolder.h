#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/PathTrust.h"

// Where orv keeps its files: $ORV_HOME if set (a relative one from the working
// folder), else $XDG_CONFIG_HOME/orv when that is absolute, else
// ~/.config/orv, the home taken from the password database when HOME is unset
// or empty. Created with mode 0700 on first use. No trailing slash.
std::string DataFolder();
// The same path, neither made nor looked at.
std::string DataFolderPath();

// The system the check works on; tests give a made-up one.
struct DataFolderSystem {
  std::function<std::string(const char* name)> environment;  // "" when unset
  std::function<std::string()> passwordHome;                 // the user's home in the password database
  PathSystem paths;                                          // owners, modes, links, the working folder
  std::function<bool(const std::string&, unsigned)> setMode;
  // The names in a folder, at most `limit` of them.
  std::function<std::vector<std::string>(const std::string&, size_t limit)> list;
  static DataFolderSystem Real();
};
inline constexpr size_t kDataFolderLinkedNames = 10000;
struct DataFolderCheck {
  std::string folder;
  std::string source;   // where the folder came from: "ORV_HOME", "XDG_CONFIG_HOME", "HOME"...
  std::string refusal;  // empty: the folder may be used
};
// Run at every start, before anything is read or written there. Every
// folder on the way that is missing is made (mode 0700), where no other user
// could swap it for one of their own. Links are followed by the trust rule
// (platform/PathTrust.h); each folder on the way that another user could have
// put there must be the user's own (or the system's), the data folder the
// user's own, and no name on its way one that another user could replace:
// else another user could hand orv settings whose game paths it runs. Nothing
// is made past a folder that is refused. The data folder is left readable by
// the user alone, and looked through every time: anything in it that is
// neither the user's nor root's, a link another user could have made or
// changed, or anything others may write refuses it. What the user's own links
// lead to is looked through too, up to kDataFolderLinkedNames names through
// links in all: a link to a larger tree refuses the folder at once. A
// refusal reached through a link names the link and where it leads, and
// where what it leads to is not the user's to change (another user's or
// root's, a device), the advice is to change the link.
DataFolderCheck CheckDataFolder(const DataFolderSystem& system = DataFolderSystem::Real());

// A path from a setting, resolved against the data folder. "\" counts as a
// separator; a leading separator means "in the data folder", as the Windows
// install-folder paths did. Absolute Linux paths ("/...") are kept when they
// do not start with a backslash. ".." components are dropped.
std::string ResolveDataPath(const std::string& settingPath);
// The same against another folder than the data folder.
std::string ResolveDataPathIn(const std::string& folder, const std::string& settingPath);

// Read-only files the program ships: <prefix>/share/orv beside the program's
// bin folder. Only a program inside the build folder it was built in (orv and
// chess from `make run`, tests, probes) uses that build's copy of resources/,
// or the checkout's; an installed one never reaches back into the checkout
// and runs without its files when its share folder is missing.
std::string ResourceFolder();
// The rule above for the program at `program`, built in `buildFolder`.
std::string ResourceFolderFor(const std::string& program, const std::string& buildFolder,
                              const std::string& checkoutResources);

// Creates `path` and its parents with `mode` for the new folders; true if it exists afterwards.
bool MakeFolders(const std::string& path, unsigned mode = 0700);

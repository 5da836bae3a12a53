#pragma once
#include <string>

// Where orv keeps its files: $ORV_HOME if set, else $XDG_CONFIG_HOME/orv, else
// ~/.config/orv. Created with mode 0700 on first use. No trailing slash.
std::string DataFolder();

// A path from a setting, resolved against the data folder. "\" counts as a
// separator; a leading separator means "in the data folder", as the Windows
// install-folder paths did. Absolute Linux paths ("/...") are kept when they
// do not start with a backslash. ".." components are dropped.
std::string ResolveDataPath(const std::string& settingPath);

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

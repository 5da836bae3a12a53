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

// Read-only files the program ships: "resources" next to the executable, else
// <prefix>/share/orv, else the source tree's resources folder.
std::string ResourceFolder();

// Creates `path` and its parents with `mode` for the new folders; true if it exists afterwards.
bool MakeFolders(const std::string& path, unsigned mode = 0700);

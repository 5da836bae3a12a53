#pragma once
// The files orv saves in its data folder, by name, for the start's clean-up
// of what a killed save left behind: a temporary file of the earlier naming
// tells no writer, so only its name says whether it is ours.
#include <string>
#include <vector>

// The fixed files (settings, set-up, the default server list and player
// database) and those of `namedFiles`, the paths the settings name (the
// server lists, the player database), that lie in `folder`.
std::vector<std::string> SavedFileNamesIn(const std::string& folder, const std::vector<std::string>& namedFiles);

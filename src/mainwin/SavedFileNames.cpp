#include "mainwin/SavedFileNames.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/ServerManager.h"
#include "core/SettingsHelpers.h"
#include "platform/PathTrust.h"
#include "players/WonIDDatabase.h"

namespace {
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The same folder, however its path is spelled.
bool SameFolder(const std::string& a, const struct stat& b) {
  struct stat st{};
  return ::stat(a.c_str(), &st) == 0 && st.st_dev == b.st_dev && st.st_ino == b.st_ino;
}
}  // namespace

std::vector<std::string> SavedFileNamesIn(const std::string& folder, const std::vector<std::string>& namedFiles) {
  std::vector<std::string> names = {kSettingsFile, kSetupFile, kDefaultServerListName, kWonIDDefaultFile};
  struct stat here{};
  if (::stat(folder.c_str(), &here) != 0) return names;
  for (const std::string& path : namedFiles) {
    if (path.empty() || path.find('/') == std::string::npos || path.back() == '/') continue;
    const std::string name = NameOf(path);
    if (SameFolder(ParentFolder(path), here) && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

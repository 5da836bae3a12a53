#include "session/GameAutodetect.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/AsciiCase.h"
#include "core/ModTable.h"
#include "core/SettingsRecord.h"
#include "platform/Prompt.h"

namespace fs = std::filesystem;

std::string AutodetectProgram(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(folder) / "hl.sh", ec) ? "hl.sh" : "hl_linux";
}

std::vector<AutodetectFolder> AutodetectFolders(const std::string& home) {
  std::vector<AutodetectFolder> out;
  if (home.empty()) return out;
  std::vector<fs::path> seen;
  for (const char* steam : {"/.steam/steam", "/.local/share/Steam"}) {
    const fs::path folder = fs::path(home + steam) / "steamapps" / "common" / "Half-Life";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    const fs::path real = fs::canonical(folder, ec);
    if (ec || std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
    seen.push_back(real);
    out.push_back({folder.string(), AutodetectProgram(folder.string())});
  }
  return out;
}

AutodetectResult ScanInstallFolder(CSettingsRecord& s, Prompt& prompt, const AutodetectFolder& install) {
  AutodetectResult result;
  const std::string program = install.folder + "/" + install.program;
  std::error_code ec;
  if (!fs::exists(program, ec)) return result;
  std::vector<std::string> names;
  for (fs::directory_iterator it(install.folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const int mod = s.FindMod(name);
    if (mod < 0) continue;
    const std::string& dir = s.m_modTable.dirs[mod];
    std::string path, work;
    const int entry = s.FindModLaunchEntry(dir, path, work);
    if (entry < 0) {
      if (s.m_modLaunchCount >= kModLaunchSlots) continue;  // no slot left: skipped, not counted
      s.m_modLaunchCount = std::max(s.m_modLaunchCount, 0);
      s.m_modLaunch[s.m_modLaunchCount++] = {install.folder, program, dir};
      result.added.push_back(dir);
    } else if (!EqualsIgnoringAsciiCase(path, program) || !EqualsIgnoringAsciiCase(work, install.folder)) {
      std::string text = "ORV has detected different settings for the game " + dir +
                         "!\r\n\r\nCurrent Settings:\r\nExecuteable Path: " + path + "\r\nWorking Directory: " + work +
                         "\r\n\r\nDetected Settings:\r\nExecuteable Path: " + program +
                         "\r\nWorking Directory: " + install.folder + "\r\n\r\nDo you want to keep the current settings?";
      if (!prompt.YesNo(text, "Path Settings")) {
        s.m_modLaunch[entry] = {install.folder, program, dir};
        result.replaced.push_back(dir);
      }
    }
    ++result.found;
  }
  return result;
}

int RunGameAutodetect(CSettingsRecord& s, Prompt& prompt, const std::vector<AutodetectFolder>& folders) {
  int found = 0;
  for (const AutodetectFolder& f : folders) found += ScanInstallFolder(s, prompt, f).found;
  if (found == 0) {
    prompt.Message("Havn't found any games!", "ORV Game Autodetection", PromptIcon::Information);
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "Found %i games.", found);
    prompt.Message(text, "ORV Game Autodetection", PromptIcon::Information);
  }
  return found;
}

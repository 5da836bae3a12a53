#include "platform/DataFolder.h"
#include "BuildPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

bool MakeFolders(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    size_t next = path.find('/', pos + 1);
    partial = path.substr(0, next);
    if (!partial.empty()) {
      if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    pos = next;
  }
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DataFolder() {
  std::string folder;
  if (const char* home = std::getenv("ORV_HOME"); home && *home) {
    folder = home;
  } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    folder = std::string(xdg) + "/orv";
  } else {
    const char* h = std::getenv("HOME");
    folder = std::string(h && *h ? h : "/tmp") + "/.config/orv";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  MakeFolders(folder, 0700);
  return folder;
}

std::string ResolveDataPath(const std::string& settingPath) {
  if (!settingPath.empty() && settingPath[0] == '/') return settingPath;
  std::string p = settingPath;
  for (char& c : p)
    if (c == '\\') c = '/';
  // Drop a drive letter such as "C:".
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) p.erase(0, 2);
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = DataFolder();
  for (const auto& part : parts) out += "/" + part;
  return out;
}

std::string ResourceFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (fs::is_directory(dir / "resources")) return (dir / "resources").string();
      if (fs::is_directory(dir / "share/orv")) return (dir / "share/orv").string();
      if (dir == dir.root_path()) break;
    }
  }
#ifdef ORV_SOURCE_DIR
  return std::string(ORV_SOURCE_DIR) + "/resources";
#else
  return "resources";
#endif
}

#include "platform/DataFolder.h"
#include "BuildPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

bool MakeFolders(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  struct stat st{};
  // Asked at every settings read: a folder that is there costs one look.
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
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

namespace {

// True when `path` lies in `folder` or below it, compared by whole path parts
// after symlinks are resolved, so /x/build2 is not inside /x/build.
bool IsInside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec || f.empty()) return false;
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty() && std::next(fi) == f.end()) break;  // a trailing separator
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

}  // namespace

std::string ResourceFolderFor(const std::string& program, const std::string& buildFolder,
                              const std::string& checkoutResources) {
  if (program.empty()) return "";
  const fs::path installed = fs::path(program).parent_path().parent_path() / "share/orv";
  std::error_code ec;
  if (fs::is_directory(installed, ec)) return installed.string();
  if (!buildFolder.empty() && IsInside(program, buildFolder)) {
    const fs::path copy = fs::path(buildFolder) / "resources";
    return fs::is_directory(copy, ec) ? copy.string() : checkoutResources;
  }
  // An installed program whose share folder is gone runs without its files.
  return installed.string();
}

std::string ResourceFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return ResourceFolderFor(exe.string(), ORV_BINARY_DIR, ORV_SOURCE_DIR "/resources");
}

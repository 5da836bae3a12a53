#include "platform/DataFolder.h"
#include "BuildPaths.h"

#include <pwd.h>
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

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string PasswordHome() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string FolderPathIn(const DataFolderSystem& system) {
  std::string folder;
  if (std::string home = system.environment("ORV_HOME"); !home.empty()) {
    folder = home;
  } else if (std::string xdg = system.environment("XDG_CONFIG_HOME"); !xdg.empty()) {
    folder = xdg + "/orv";
  } else {
    std::string h = system.environment("HOME");
    if (h.empty()) h = system.passwordHome();
    folder = (h.empty() ? "/tmp" : h) + "/.config/orv";
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

FolderLook LookAt(const std::string& path) {
  FolderLook look;
  struct stat st{};
  look.symlink = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (::stat(path.c_str(), &st) != 0) return look;
  look.exists = true;
  look.folder = S_ISDIR(st.st_mode);
  look.uid = st.st_uid;
  look.mode = st.st_mode & 07777;
  return look;
}

}  // namespace

DataFolderSystem DataFolderSystem::Real() {
  DataFolderSystem system;
  system.environment = Environment;
  system.passwordHome = PasswordHome;
  system.uid = ::getuid();
  system.look = LookAt;
  system.makeFolder = [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; };
  system.setMode = [](const std::string& path, unsigned mode) { return ::chmod(path.c_str(), mode) == 0; };
  return system;
}

std::string DataFolderPath() { return FolderPathIn(DataFolderSystem::Real()); }

std::string DataFolder() {
  const std::string folder = DataFolderPath();
  MakeFolders(folder, 0700);
  return folder;
}

DataFolderCheck CheckDataFolder(const DataFolderSystem& system) {
  DataFolderCheck check;
  check.folder = FolderPathIn(system);
  const std::string& folder = check.folder;
  auto refuse = [&](const std::string& path, const std::string& why) {
    check.refusal = "The data folder " + folder + " is not safe to use: " + path + " " + why +
                    ".\n\nSet ORV_HOME to a folder of your own.";
    return check;
  };
  if (folder.empty() || folder[0] != '/') return refuse(folder, "is not an absolute path");
  bool inOpenFolder = false;  // the last folder walked through is writable by everyone
  size_t at = 0;
  while (at != std::string::npos) {
    at = folder.find('/', at + 1);
    const std::string path = folder.substr(0, at);
    const bool last = at == std::string::npos;
    const bool checked = last || inOpenFolder;
    FolderLook look = system.look(path);
    if (look.symlink && checked) return refuse(path, "is a symbolic link");
    if (!look.exists) {
      if (!system.makeFolder(path)) return refuse(path, "cannot be made");
      look = system.look(path);
      if (look.symlink) return refuse(path, "is a symbolic link");
    }
    if (!look.exists || !look.folder) return refuse(path, "is not a folder");
    const bool ownerTrusted = look.uid == system.uid || (!last && look.uid == 0);
    if (checked && !ownerTrusted) return refuse(path, "belongs to another user");
    if (last && (look.mode & 077) != 0 && !system.setMode(path, 0700))
      return refuse(path, "cannot be made private to its owner");
    inOpenFolder = (look.mode & 0002) != 0;
  }
  return check;
}

std::string ResolveDataPath(const std::string& settingPath) {
  if (!settingPath.empty() && settingPath[0] == '/') return settingPath;
  return ResolveDataPathIn(DataFolder(), settingPath);
}

std::string ResolveDataPathIn(const std::string& folder, const std::string& settingPath) {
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
  std::string out = folder;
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

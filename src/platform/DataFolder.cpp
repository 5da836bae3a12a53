#include "platform/DataFolder.h"
#include "BuildPaths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <cstdint>
#include <set>
#include <utility>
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

struct NamedFolder {
  std::string path;
  std::string source;
};

NamedFolder FolderPathIn(const DataFolderSystem& system) {
  NamedFolder named;
  if (std::string home = system.environment("ORV_HOME"); !home.empty()) {
    named = {home, "ORV_HOME"};
  } else if (std::string xdg = system.environment("XDG_CONFIG_HOME"); !xdg.empty() && xdg[0] == '/') {
    // A relative one is ignored, as the base-folder rules say.
    named = {xdg + "/orv", "XDG_CONFIG_HOME"};
  } else if (std::string h = system.environment("HOME"); !h.empty()) {
    named = {h + "/.config/orv", "HOME"};
  } else {
    h = system.passwordHome();
    named = {(h.empty() ? "/tmp" : h) + "/.config/orv", "the home folder in the password database"};
  }
  std::string& folder = named.path;
  if (folder[0] != '/') {
    const std::string here = system.paths.workingFolder();
    if (!here.empty()) folder = (here == "/" ? "" : here) + "/" + folder;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return named;
}

std::vector<std::string> FolderNames(const std::string& folder, size_t limit) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (names.size() < limit) {
      const dirent* d = ::readdir(dir);
      if (!d) break;
      const std::string name = d->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

constexpr int kLookThroughDepth = 16;

// The look-through of the data folder. What a link leads to is looked
// through as a real subfolder is, since orv reads through it (the player
// database's path, for one, is resolved in the data folder); but a link may
// lead anywhere, up to the whole system, so the names met through links, all
// links together, count against a bound and the folder is refused past it
// rather than walked at every start.
struct LookThrough {
  const DataFolderSystem& system;
  std::set<std::string> seen;
  size_t linkedNamesLeft = kDataFolderLinkedNames;
  bool tooLarge = false;  // the refusal is for a linked folder past the bound
};

// A link the look-through came through, and the folder it leads to.
struct Linked {
  std::string link;
  std::string target;
};

std::string TooLarge(LookThrough& walk, const Linked& via) {
  walk.tooLarge = true;
  return via.link + " leads to " + via.target + ", a folder too large to look through at every start (more than " +
         std::to_string(kDataFolderLinkedNames) + " names through links)";
}

// The names in `folder` and in the real folders below it, links not
// followed, counted up to `limit` + 1.
size_t CountNames(const DataFolderSystem& system, const std::string& folder, size_t limit) {
  size_t count = 0;
  std::vector<std::pair<std::string, int>> pending{{folder, 0}};
  while (!pending.empty() && count <= limit) {
    const auto [at, depth] = pending.back();
    pending.pop_back();
    for (const std::string& name : system.list(at, limit + 1 - count)) {
      ++count;
      const std::string path = JoinPath(at, name);
      // Past the depth the look-through refuses on its own.
      if (depth < kLookThroughDepth && system.paths.look(path).kind == PathEntry::kFolder)
        pending.emplace_back(path, depth + 1);
    }
  }
  return count;
}

// Looks through the data folder: the first thing in it that another user put
// there or could still change, as "<path> <why>". A link is judged as the data
// folder itself is, and what it leads to as if it were in the folder: the
// user's own links into the user's own folders stay usable, and so do root's
// files (an orv.ini written by `sudo orv`). `via`: the link the walk came
// through, if any.
std::string ForeignContent(LookThrough& walk, const std::string& folder, int depth, const Linked* via) {
  const DataFolderSystem& system = walk.system;
  // Through a link, even one folder's listing stays within what is left.
  const std::vector<std::string> names = system.list(folder, via ? walk.linkedNamesLeft + 1 : SIZE_MAX);
  if (via) {
    if (names.size() > walk.linkedNamesLeft) return TooLarge(walk, *via);
    walk.linkedNamesLeft -= names.size();
  }
  for (const std::string& name : names) {
    std::string path = JoinPath(folder, name);
    PathEntry e = system.paths.look(path);
    if (e.kind == PathEntry::kMissing) continue;  // gone since the listing
    std::optional<Linked> linked;
    if (e.kind == PathEntry::kLink) {
      const ResolvedPath r = ResolveTrustedPath(path, system.paths);
      if (!r.refusal.empty()) return r.refusal;
      if (r.exposed) return path + " leads to " + r.path + ", which another user could replace";
      if (r.entry.kind == PathEntry::kMissing) continue;  // leads to nothing yet: nothing to read
      if (r.entry.kind == PathEntry::kFolder) linked = Linked{path, r.path};
      path = r.path;
      e = r.entry;
    }
    if (!OwnedByUserOrRoot(e, system.paths)) return path + " belongs to another user";
    if (OthersMayWrite(e, system.paths)) return path + " may be written by other users";
    if (e.kind == PathEntry::kFolder && walk.seen.insert(path).second) {
      if (depth >= kLookThroughDepth) return path + " lies too deep to be looked through";
      const size_t left = walk.linkedNamesLeft;
      std::string why = ForeignContent(walk, path, depth + 1, linked ? &*linked : via);
      // A linked tree past the bound stays refused whatever is taken out of
      // it: that is what the user has to change first.
      if (!why.empty() && linked && !walk.tooLarge && CountNames(system, path, left) > left)
        return TooLarge(walk, *linked);
      if (!why.empty()) return why;
    }
  }
  return "";
}

}  // namespace

DataFolderSystem DataFolderSystem::Real() {
  DataFolderSystem system;
  system.environment = Environment;
  system.passwordHome = PasswordHome;
  system.paths = PathSystem::Real();
  system.setMode = [](const std::string& path, unsigned mode) { return ::chmod(path.c_str(), mode) == 0; };
  system.list = FolderNames;
  return system;
}

std::string DataFolderPath() { return FolderPathIn(DataFolderSystem::Real()).path; }

std::string DataFolder() {
  const std::string folder = DataFolderPath();
  MakeFolders(folder, 0700);
  return folder;
}

DataFolderCheck CheckDataFolder(const DataFolderSystem& system) {
  DataFolderCheck check;
  const NamedFolder named = FolderPathIn(system);
  check.folder = named.path;
  check.source = named.source;
  auto refuse = [&](const std::string& why, const std::string& advice, const char* verdict = "is not safe to use") {
    check.refusal = "The data folder " + check.folder + ", taken from " + check.source + ", " + verdict + ": " + why +
                    ".\n\n" + advice;
    return check;
  };
  const std::string setOwn = "Set ORV_HOME to a folder of your own.";
  const ResolvedPath resolved = ResolveTrustedPath(check.folder, system.paths, PathUse::kOwnFolder);
  if (!resolved.refusal.empty()) return refuse(resolved.refusal, setOwn);
  if (resolved.exposed) {
    // Another user could rename a name on the way and put a folder of their own there while orv runs.
    const std::string& in = resolved.exposedIn;
    const std::string why = resolved.path + " lies where another user could put a folder of their own in its place: ";
    if (!OwnedByUserOrRoot(system.paths.look(in), system.paths))
      return refuse(why + in + " belongs to another user", setOwn);
    return refuse(why + "others may write to " + in + ", which has no sticky bit",
                  "Take the others' write off " + in + " (chmod go-w), or set ORV_HOME to a folder of your own.");
  }
  const PathEntry& folder = resolved.entry;
  if (folder.kind != PathEntry::kFolder) return refuse(resolved.path + " is not a folder", setOwn);
  if (folder.uid != system.paths.uid) return refuse(resolved.path + " belongs to another user", setOwn);
  bool closed = false;
  if ((folder.mode & 077) != 0) {
    // Closed first, so nothing new comes in while it is looked through.
    if (!system.setMode(resolved.path, 0700))
      return refuse(resolved.path + " cannot be made private to its owner", setOwn);
    closed = true;
  }
  // Looked through on every start, whatever its mode: closing it above must
  // not hide, the next time, what others put there while it was open.
  LookThrough walk{system, {resolved.path}};
  if (std::string why = ForeignContent(walk, resolved.path, 0, nullptr); !why.empty()) {
    const std::string closedNote = closed ? "The folder was set to mode 0700, so nobody else can add to it. " : "";
    if (walk.tooLarge)
      return refuse(why,
                    closedNote + "Link the files orv reads, not a big folder, or set ORV_HOME to a folder of your own.",
                    "cannot be checked");
    if (OthersMayWrite(folder, system.paths)) why += ", in a folder other users could write to";
    return refuse(why, closedNote + "Take out of it what is not your own, take the others' write off what they may "
                                    "write (chmod go-w), or set ORV_HOME to a folder of your own.");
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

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
  bool tooLarge = false;  // the refusal is for the names through links past the bound
  bool together = false;  // ... which no one linked folder passes on its own
  // The refusal came through this link (the last on the way), and what is
  // refused there is nothing the user may change: only the link is theirs.
  std::string link = {};
  bool onlyTheLink = false;
  std::vector<std::string> linksLookedThrough = {};  // "<link> leads to <folder>", in the walk's order
};

// A link the look-through came through, and what it leads to.
struct Linked {
  std::string link;
  std::string target;
};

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

// Past the bound: the folder behind `via` on its own, or only together with
// what the other links lead to. `names`: what that folder holds, counted up
// to the bound + 1 (0: not counted yet).
std::string TooLarge(LookThrough& walk, const Linked& via, size_t names = 0) {
  constexpr size_t bound = kDataFolderLinkedNames;
  walk.tooLarge = true;
  if (names == 0) names = CountNames(walk.system, via.target, bound);
  const std::string more = "more than " + std::to_string(bound) + " names through links";
  if (names > bound)
    return via.link + " leads to " + via.target + ", a folder too large to look through at every start (" + more +
           ")";
  walk.together = true;
  std::string links;
  constexpr size_t kNamed = 5;
  for (size_t i = 0; i < walk.linksLookedThrough.size() && i < kNamed; ++i)
    links += (i ? ", " : "") + walk.linksLookedThrough[i];
  if (walk.linksLookedThrough.size() > kNamed)
    links += " and " + std::to_string(walk.linksLookedThrough.size() - kNamed) + " more";
  return "the links in it together lead to " + more + ", too many to look through at every start (" + links + ")";
}

// "<at> <why>", and where the walk came through a link, that link and what it
// leads to first: the link is what the user sees in the data folder. Where
// `at` is nothing the user may change (another user's, root's, a device), the
// link is all the user can mend.
std::string Refused(LookThrough& walk, const Linked* through, const std::string& at, const std::string& why,
                    bool onlyTheLink) {
  if (!through) return at + " " + why;
  walk.link = through->link;
  walk.onlyTheLink = onlyTheLink;
  if (at == through->target) return through->link + " leads to " + at + ", which " + why;
  return through->link + " leads to " + through->target + ", where " + at + " " + why;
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
    const Linked* through = via;
    if (e.kind == PathEntry::kLink) {
      const ResolvedPath r = ResolveTrustedPath(path, system.paths);
      if (!r.refusal.empty()) {
        // Refused farther on than the link itself: the link is the user's.
        if (r.refusal.rfind(path + " ", 0) == 0) return r.refusal;
        walk.link = path;
        walk.onlyTheLink = true;
        return path + " cannot be followed: " + r.refusal;
      }
      linked = Linked{path, r.path};
      through = &*linked;
      if (r.exposed)
        return Refused(walk, through, r.path, "another user could replace",
                       system.paths.look(r.exposedIn).uid != system.paths.uid);
      if (r.entry.kind == PathEntry::kMissing) continue;  // leads to nothing yet: nothing to read
      path = r.path;
      e = r.entry;
    }
    // What the user can put right where it is: their own files and folders.
    const bool usersToMend = e.uid == system.paths.uid && e.kind != PathEntry::kOther;
    if (!OwnedByUserOrRoot(e, system.paths)) return Refused(walk, through, path, "belongs to another user", true);
    if (OthersMayWrite(e, system.paths))
      return Refused(walk, through, path,
                     e.kind == PathEntry::kOther ? "is not a regular file" : "may be written by other users",
                     !usersToMend);
    if (e.kind == PathEntry::kFolder && walk.seen.insert(path).second) {
      if (depth >= kLookThroughDepth) return Refused(walk, through, path, "lies too deep to be looked through", false);
      const size_t left = walk.linkedNamesLeft;
      if (linked) walk.linksLookedThrough.push_back(linked->link + " leads to " + linked->target);
      std::string why = ForeignContent(walk, path, depth + 1, linked ? &*linked : via);
      // A linked tree past the bound stays refused whatever is taken out of
      // it: that is what the user has to change first.
      if (!why.empty() && linked && !walk.tooLarge) {
        const size_t count = CountNames(system, path, kDataFolderLinkedNames);
        if (count > left) return TooLarge(walk, *linked, count);
      }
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
                    closedNote + "Link the files orv reads, not " + (walk.together ? "folders" : "a big folder") +
                        ", or set ORV_HOME to a folder of your own.",
                    "cannot be checked");
    if (OthersMayWrite(folder, system.paths)) why += ", in a folder other users could write to";
    // Advice to change what the link leads to would be advice to change what
    // is not the user's, or what nobody should (a device).
    if (walk.onlyTheLink)
      return refuse(why, closedNote + "Remove the link " + walk.link +
                             ", or change it to lead to a file or folder of your own, or set ORV_HOME to a folder "
                             "of your own.");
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

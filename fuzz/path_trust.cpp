// The rule for following links (ResolveTrustedPath), over a made-up file
// system read from the input. One line a name, then the path asked for:
//
//   <kind><owner><group><mode> <path>[ -> <link target>]
//     kind d folder, f file, l link, o anything else; owner m the user, r root,
//     o another user; group p the user's private group, s a shared one; mode
//     four octal digits (sticky bit included)
//   w <folder>              the working folder (default "/")
//   r                       no folder can be made (a read-only file system)
//   ?<use><question> <path> the path to resolve: use F a file, O a folder of
//                           the user's own (missing folders are made); question
//                           + the seam answers "private group?", - it does not
//
// Checks, for a path the rule lets through: it is absolute and holds no ".",
// ".." or empty part; no name on it up to the last one there is a link, and
// each but the last is a folder; every link the rule looked at (it follows all
// of them, or refuses) is the user's or root's and lies where no other user
// could replace it; `exposed` (and where) is what this file works out itself
// from the made-up entries of the physical chain; a folder it made is never
// exposed, and a missing folder of the user's own is left missing only where
// it would be; where a folder the rule makes cannot be made, the refusal
// names that folder and says so. The other way round, a path the file can tell is safe on its
// own (each link the user's or root's where no other user could have put it,
// at most as many links as the kernel follows, no "." or ".." after a missing
// name) is taken, and leads where the file's own walk of it leads.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzLines.h"
#include "MadeUpPaths.h"
#include "platform/PathTrust.h"

namespace {

using namespace made_up;

struct Made {
  std::map<std::string, PathEntry> names;
  std::string workingFolder = "/";
  std::string path;
  PathUse use = PathUse::kFile;
  bool asksGroup = true;
  bool asked = false;
  bool readOnly = false;
};

void ReadLine(std::string_view line, Made& made) {
  if (line.size() >= 4 && line[0] == '?' && line[3] == ' ') {
    made.use = line[1] == 'O' ? PathUse::kOwnFolder : PathUse::kFile;
    made.asksGroup = line[2] != '-';
    made.path = std::string(line.substr(4));
    made.asked = true;
    return;
  }
  if (line == "r") {
    made.readOnly = true;
    return;
  }
  if (line.size() >= 2 && line[0] == 'w' && line[1] == ' ') {
    made.workingFolder = std::string(line.substr(2));
    return;
  }
  ReadNameLine(line, made.names);
}

// What follows from here is worked out from the entries alone, as the rule is
// stated, without the code under test.
PathEntry At(const Made& made, const std::string& path) { return made_up::At(made.names, path); }

// From the root down the physical chain of `path`, up to its first missing name.
Exposure ChainExposure(const Made& made, const std::string& path) {
  return made_up::ChainExposure(made.names, path, made.asksGroup);
}

// The names of a path without empty ones, as a walk takes them.
std::deque<std::string> WalkNames(const std::string& path) {
  std::deque<std::string> names;
  for (std::string& part : Parts(path[0] == '/' ? path : "/" + path))
    if (!part.empty()) names.push_back(std::move(part));
  return names;
}

// Where `made.path` leads when the file can tell, on its own, that nothing on
// the way could be another user's doing: nullopt when the path goes through a
// link the rule is to refuse, or past what a walk may do.
// Missing folders of the user's own are added to its copy of `made` as the
// rule makes them.
std::optional<std::string> PlainlySafe(Made made) {
  constexpr int kKernelLinks = 40;
  std::string full = made.path;
  if (full.empty()) return std::nullopt;
  if (full[0] != '/') {
    if (made.workingFolder.empty() || made.workingFolder[0] != '/') return std::nullopt;
    full = made.workingFolder + "/" + full;
  }
  std::deque<std::string> pending = WalkNames(full);
  std::string at = "/";
  int links = 0, madeFolders = 0;
  while (!pending.empty()) {
    const std::string name = pending.front();
    pending.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      // `at` holds no link: its parent is the one the kernel steps back to.
      at = at.substr(0, at.find_last_of('/'));
      if (at.empty()) at = "/";
      continue;
    }
    const std::string child = (at == "/" ? "" : at) + "/" + name;
    PathEntry e = At(made, child);
    if (e.kind == PathEntry::kMissing && made.use == PathUse::kOwnFolder) {
      // Made only where, once made, no other user could put another in its place.
      const PathEntry folder = OwnNewFolder<PathEntry>();
      made.names[child] = folder;
      if (ChainExposure(made, child).exposed) {
        made.names.erase(child);
      } else {
        if (made.readOnly) return std::nullopt;
        if (++madeFolders >= static_cast<int>(kMaxNames)) return std::nullopt;
        e = folder;
      }
    }
    const bool exposed = ChainExposure(made, child).exposed;
    if (e.kind == PathEntry::kLink) {
      if (!UsersOrRoots(e) || exposed || e.linkTarget.empty() || ++links > kKernelLinks) return std::nullopt;
      if (e.linkTarget[0] == '/') at = "/";
      const std::deque<std::string> target = WalkNames(e.linkTarget);
      pending.insert(pending.begin(), target.begin(), target.end());
      continue;
    }
    if (e.kind == PathEntry::kMissing) {
      std::string tail = child;
      for (const std::string& rest : pending) {
        if (rest == "." || rest == "..") return std::nullopt;
        tail += "/" + rest;
      }
      return tail;
    }
    if (!pending.empty() && e.kind != PathEntry::kFolder) return std::nullopt;
    if (made.use == PathUse::kOwnFolder && (e.kind != PathEntry::kFolder || (exposed && !UsersOrRoots(e))))
      return std::nullopt;
    at = child;
  }
  return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Made made;
  for (std::string_view line : FuzzLines(std::string_view(reinterpret_cast<const char*>(data), size)))
    ReadLine(line, made);
  if (!made.asked) return 0;

  std::map<std::string, PathEntry> looked;  // every link the rule looked at, by name
  std::vector<std::string> madeFolders;
  std::string notMade;  // the first folder the rule asked for that could not be made
  PathSystem system;
  system.uid = kMe;
  system.look = [&](const std::string& path) {
    const PathEntry e = At(made, path);
    if (e.kind == PathEntry::kLink) looked[path] = e;
    return e;
  };
  system.workingFolder = [&] { return made.workingFolder; };
  system.makeFolder = [&](const std::string& path) {
    if (made.names.count(path) || madeFolders.size() >= kMaxNames || made.readOnly) {
      if (notMade.empty()) notMade = path;
      return false;
    }
    made.names[path] = OwnNewFolder<PathEntry>();
    madeFolders.push_back(path);
    return true;
  };
  if (made.asksGroup) system.privateGroup = [](unsigned gid) { return gid == kPrivate; };

  const std::optional<std::string> safe = PlainlySafe(made);
  const ResolvedPath r = ResolveTrustedPath(made.path, system, made.use);
  if (safe) Check(r.refusal.empty() && r.path == *safe);
  // A folder it could not make ends the walk there, with that reason.
  if (!notMade.empty()) Check(r.refusal == notMade + " cannot be made");
  if (!r.refusal.empty()) return 0;

  // Every name on the way is what the rule says it reached: folders, no link.
  const bool missing = CheckPlainPath(made.names, r.path).kind == PathEntry::kMissing;
  if (!missing) Check(r.entry.kind == At(made, r.path).kind);
  else Check(r.entry.kind == PathEntry::kMissing);

  // It followed each link it looked at: none another user made or could change.
  for (const auto& [name, link] : looked) {
    Check(UsersOrRoots(link));
    Check(!ChainExposure(made, name).exposed);
  }

  const Exposure exposure = ChainExposure(made, r.path);
  Check(r.exposed == exposure.exposed);
  Check(r.exposedIn == exposure.in);

  if (made.use == PathUse::kOwnFolder) {
    for (const std::string& folder : madeFolders) Check(!ChainExposure(made, folder).exposed);
    if (r.entry.kind == PathEntry::kMissing) Check(r.exposed);
  }
  return 0;
}

#pragma once
// A made-up file system for the link-rule targets, read from the input one
// name a line, and what follows from its entries alone, worked out as the rule
// is stated, without the code under test. `Entry` is the rule's own entry type
// (orv's PathEntry, chess's NameEntry): both carry kind, uid, gid, mode and
// link target under the same names.
//
//   <kind><owner><group><mode> <path>[ -> <link target>]
//     kind d folder, f file, l link, o anything else; owner m the user, r root,
//     o another user; group p the user's private group, s a shared one; mode
//     four octal digits (sticky bit included)
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"

namespace made_up {

constexpr unsigned kMe = 1000, kOther = 1001, kPrivate = 1000, kShared = 100;
constexpr size_t kMaxNames = 256;

inline bool ReadMode(std::string_view digits, unsigned& mode) {
  if (digits.size() != 4) return false;
  mode = 0;
  for (char c : digits) {
    if (c < '0' || c > '7') return false;
    mode = mode * 8 + static_cast<unsigned>(c - '0');
  }
  return true;
}

// Adds the name a line gives; false when the line is no name line (or the
// table is full), so the caller may read it as something else.
template <class Entry>
bool ReadNameLine(std::string_view line, std::map<std::string, Entry>& names) {
  if (line.size() < 9 || line[7] != ' ' || names.size() >= kMaxNames) return false;
  Entry e;
  switch (line[0]) {
    case 'd': e.kind = Entry::kFolder; break;
    case 'f': e.kind = Entry::kFile; break;
    case 'l': e.kind = Entry::kLink; break;
    case 'o': e.kind = Entry::kOther; break;
    default: return false;
  }
  e.uid = line[1] == 'm' ? kMe : line[1] == 'r' ? 0 : kOther;
  e.gid = line[2] == 'p' ? kPrivate : kShared;
  if (!ReadMode(line.substr(3, 4), e.mode)) return false;
  std::string_view name = line.substr(8);
  if (e.kind == Entry::kLink) {
    const size_t arrow = name.find(" -> ");
    if (arrow == std::string_view::npos) return false;
    e.linkTarget = std::string(name.substr(arrow + 4));
    name = name.substr(0, arrow);
  }
  // The root is always a folder: the rule starts there without asking what it is.
  if (name == "/") e.kind = Entry::kFolder;
  names[std::string(name)] = e;
  return true;
}

template <class Entry>
Entry At(const std::map<std::string, Entry>& names, const std::string& path) {
  const auto it = names.find(path);
  if (it != names.end()) return it->second;
  Entry e;
  if (path == "/") {
    e.kind = Entry::kFolder;
    e.mode = 0755;
  }
  return e;
}

// A folder as the rule makes one for the user: theirs, closed to others.
template <class Entry>
Entry OwnNewFolder() {
  Entry e;
  e.kind = Entry::kFolder;
  e.uid = kMe;
  e.gid = kPrivate;
  e.mode = 0700;
  return e;
}

template <class Entry>
bool UsersOrRoots(const Entry& e) {
  return e.uid == kMe || e.uid == 0;
}

// Others may write it: the world, or a group other than the user's private one.
template <class Entry>
bool OpenToOthers(const Entry& e, bool privateGroup) {
  if (e.mode & 02) return true;
  return (e.mode & 020) && !(privateGroup && e.gid == kPrivate);
}

// Another user could put something else at `child`'s name in `folder`.
template <class Entry>
bool Replaceable(const Entry& folder, const Entry& child, bool privateGroup) {
  if (!UsersOrRoots(folder)) return true;
  if (!OpenToOthers(folder, privateGroup)) return false;
  if (!(folder.mode & 01000)) return true;
  return child.kind == Entry::kMissing || !UsersOrRoots(child);
}

// The names of an absolute path, "" among them where it holds "//"; none for "/".
inline std::vector<std::string> Parts(const std::string& path) {
  std::vector<std::string> parts;
  if (path == "/") return parts;
  size_t from = 1;
  while (from <= path.size()) {
    size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(from, end - from));
    from = end + 1;
  }
  return parts;
}

struct Exposure {
  bool exposed = false;
  std::string in;  // the folder where another user could replace a name
};

// From the root down the physical chain of `path`, up to its first missing name.
template <class Entry>
Exposure ChainExposure(const std::map<std::string, Entry>& names, const std::string& path, bool privateGroup) {
  Exposure out;
  std::string folderPath = "/";
  Entry folder = At(names, "/");
  for (const std::string& part : Parts(path)) {
    const std::string childPath = (folderPath == "/" ? "" : folderPath) + "/" + part;
    const Entry child = At(names, childPath);
    if (!out.exposed && Replaceable(folder, child, privateGroup)) {
      out.exposed = true;
      out.in = folderPath;
    }
    if (child.kind == Entry::kMissing) break;
    folderPath = childPath;
    folder = child;
  }
  return out;
}

// Checks a path the rule let through against the entries: absolute, plain
// names only, no link on the way and a folder before each name, up to the
// first missing name, which ends the walk. The last entry walked comes back
// (kMissing where the walk ended at a missing name).
template <class Entry>
Entry CheckPlainPath(const std::map<std::string, Entry>& names, const std::string& path) {
  Check(!path.empty() && path[0] == '/');
  const std::vector<std::string> parts = Parts(path);
  for (const std::string& part : parts) Check(!part.empty() && part != "." && part != "..");
  std::string at;
  Entry e = At(names, "/");
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) Check(e.kind == Entry::kFolder);
    at += "/" + parts[i];
    e = At(names, at);
    Check(e.kind != Entry::kLink);
    if (e.kind == Entry::kMissing) break;
  }
  return e;
}

}  // namespace made_up

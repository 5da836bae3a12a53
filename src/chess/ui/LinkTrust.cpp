#include "chess/ui/LinkTrust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// A name may lead through this many links, as the kernel allows.
constexpr int kMaxLinks = 40;

// The parts of `path` between slashes, put in front of or behind `parts`.
void SplitInto(const std::string& path, std::deque<std::string>& parts, bool inFront) {
  std::vector<std::string> found;
  size_t from = 0;
  while (from <= path.size()) {
    size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    if (end > from) found.push_back(path.substr(from, end - from));
    from = end + 1;
  }
  parts.insert(inFront ? parts.begin() : parts.end(), found.begin(), found.end());
}

std::string Join(const std::string& folder, const std::string& name) {
  return (folder == "/" ? "" : folder) + "/" + name;
}

NameEntry LookAt(const std::string& path) {
  NameEntry e;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return e;
  e.uid = st.st_uid;
  e.gid = st.st_gid;
  e.mode = st.st_mode & 07777;
  if (S_ISDIR(st.st_mode)) {
    e.kind = NameEntry::kFolder;
  } else if (S_ISREG(st.st_mode)) {
    e.kind = NameEntry::kFile;
  } else if (S_ISLNK(st.st_mode)) {
    e.kind = NameEntry::kLink;
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
    // An unreadable link leads nowhere: "" refuses it below.
    if (n > 0) e.linkTarget.assign(buf.data(), size_t(n));
  } else {
    e.kind = NameEntry::kOther;
  }
  return e;
}

bool OwnedByUserOrRoot(const NameEntry& e, const NameSystem& system) { return e.uid == system.uid || e.uid == 0; }

// The world's write bit, or the group's unless the group is the user's alone.
bool OthersMayWrite(const NameEntry& e, const NameSystem& system) {
  return (e.mode & S_IWOTH) != 0 || ((e.mode & S_IWGRP) != 0 && e.gid != system.privateGroup);
}

// Another user could put something else under the name `entry` in `folder`:
// the folder is another user's, or others may write into it and the sticky
// bit does not keep them off the name (it does for names of the user's own).
bool OthersMayReplaceIn(const NameEntry& folder, const NameEntry& entry, const NameSystem& system) {
  if (!OwnedByUserOrRoot(folder, system)) return true;
  if (!OthersMayWrite(folder, system)) return false;
  if (!(folder.mode & S_ISVTX)) return true;
  return entry.kind == NameEntry::kMissing || !OwnedByUserOrRoot(entry, system);
}

}  // namespace

bool IsPrivateGroup(const std::string& login, unsigned primaryGid, unsigned gid, const std::string& groupName,
                    const std::vector<std::string>& members) {
  if (gid != primaryGid || login.empty() || groupName != login) return false;
  for (const std::string& member : members)
    if (member != login) return false;
  return true;
}

namespace {

// The user's primary group when it is private, else NameSystem::kNoGroup.
unsigned PrivateGroupOf(uid_t uid) {
  std::vector<char> buf(16384);
  struct passwd pw {};
  struct passwd* user = nullptr;
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &user) != 0 || !user) return NameSystem::kNoGroup;
  std::vector<char> gbuf(65536);
  struct group gr {};
  struct group* group = nullptr;
  if (::getgrgid_r(user->pw_gid, &gr, gbuf.data(), gbuf.size(), &group) != 0 || !group) return NameSystem::kNoGroup;
  std::vector<std::string> members;
  for (char** member = group->gr_mem; member && *member; ++member) members.push_back(*member);
  return IsPrivateGroup(user->pw_name, user->pw_gid, group->gr_gid, group->gr_name, members) ? unsigned(group->gr_gid)
                                                                                           : NameSystem::kNoGroup;
}

}  // namespace

NameSystem NameSystem::Real() {
  NameSystem system;
  system.uid = ::getuid();
  system.privateGroup = PrivateGroupOf(::getuid());
  system.look = LookAt;
  std::vector<char> buf(PATH_MAX + 1);
  if (::getcwd(buf.data(), buf.size())) system.workingFolder = buf.data();
  return system;
}

SaveTarget FindSaveTarget(const std::string& path, const NameSystem& system) {
  SaveTarget out;
  auto refuse = [&](const std::string& name, const std::string& why) {
    out.refusal = name + " " + why;
    return out;
  };
  std::string full = path;
  if (full.empty()) return refuse("\"\"", "is no file name");
  if (full[0] != '/') {
    if (system.workingFolder.empty() || system.workingFolder[0] != '/')
      return refuse(full, "is relative, and the working folder is unknown");
    full = Join(system.workingFolder, full);
  }
  // The folders walked so far, physically: a link's ".." leaves the folder it leads to.
  struct Level {
    std::string path;
    NameEntry entry;
    bool exposed;  // another user could have replaced this name, or one on its way
  };
  std::vector<Level> levels{{"/", system.look("/"), false}};
  std::deque<std::string> pending;
  SplitInto(full, pending, false);
  int links = 0;
  while (!pending.empty()) {
    const std::string name = pending.front();
    pending.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      if (levels.size() > 1) levels.pop_back();
      continue;
    }
    const Level& folder = levels.back();
    const std::string candidate = Join(folder.path, name);
    const NameEntry e = system.look(candidate);
    const bool exposed = folder.exposed || OthersMayReplaceIn(folder.entry, e, system);
    if (e.kind == NameEntry::kLink) {
      if (exposed || !OwnedByUserOrRoot(e, system))
        return refuse(candidate, "is a symbolic link that another user could have made or changed");
      if (++links > kMaxLinks || e.linkTarget.empty())
        return refuse(candidate, "is a symbolic link that leads nowhere (a loop, or too many links)");
      if (e.linkTarget[0] == '/') levels.resize(1);
      SplitInto(e.linkTarget, pending, true);
      continue;
    }
    if (e.kind == NameEntry::kMissing) {
      // Nothing to follow further: the rest stays as written, and the save
      // itself says what is missing.
      out.path = candidate;
      for (const std::string& rest : pending) out.path += "/" + rest;
      return out;
    }
    if (!pending.empty() && e.kind != NameEntry::kFolder) return refuse(candidate, "is not a folder");
    levels.push_back({candidate, e, exposed});
  }
  out.path = levels.back().path;
  out.entry = levels.back().entry;
  if (out.entry.kind != NameEntry::kFile) return refuse(out.path, "is not a regular file");
  return out;
}

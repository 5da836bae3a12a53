#include "platform/PathTrust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <optional>
#include <vector>

namespace {

// A name may lead through this many links, as the kernel allows.
constexpr int kMaxLinks = 40;

void SplitInto(const std::string& path, std::deque<std::string>& parts, bool inFront) {
  std::vector<std::string> found;
  size_t from = 0;
  while (from <= path.size()) {
    size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    if (end > from) found.push_back(path.substr(from, end - from));
    from = end + 1;
  }
  if (inFront)
    parts.insert(parts.begin(), found.begin(), found.end());
  else
    parts.insert(parts.end(), found.begin(), found.end());
}

std::string Join(const std::string& folder, const std::string& name) {
  return (folder == "/" ? "" : folder) + "/" + name;
}

PathEntry LookAt(const std::string& path) {
  PathEntry e;
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return e;
  e.uid = st.st_uid;
  e.gid = st.st_gid;
  e.mode = st.st_mode & 07777;
  if (S_ISDIR(st.st_mode)) {
    e.kind = PathEntry::kFolder;
  } else if (S_ISREG(st.st_mode)) {
    e.kind = PathEntry::kFile;
  } else if (S_ISLNK(st.st_mode)) {
    e.kind = PathEntry::kLink;
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
    // An unreadable link leads nowhere: "" refuses it below.
    if (n > 0) e.linkTarget.assign(buf.data(), static_cast<size_t>(n));
  } else {
    e.kind = PathEntry::kOther;
  }
  return e;
}

std::string WorkingFolder() {
  std::vector<char> buf(PATH_MAX + 1);
  return ::getcwd(buf.data(), buf.size()) ? std::string(buf.data()) : std::string();
}

// The account databases' answers need a buffer; grown while they ask for more.
template <typename Record, typename Lookup>
bool LookUpAccount(Record& record, std::vector<char>& buffer, Lookup lookup) {
  buffer.resize(4096);
  for (;;) {
    Record* found = nullptr;
    const int error = lookup(&record, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (1u << 24)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    return error == 0 && found;
  }
}

std::optional<unsigned> FindPrivateGroup() {
  passwd user{};
  std::vector<char> userBuffer;
  const uid_t uid = ::getuid();
  if (!LookUpAccount(user, userBuffer, [uid](passwd* r, char* b, size_t n, passwd** f) {
        return ::getpwuid_r(uid, r, b, n, f);
      }))
    return std::nullopt;
  const gid_t gid = user.pw_gid;
  group primary{};
  std::vector<char> groupBuffer;
  if (!LookUpAccount(primary, groupBuffer, [gid](group* r, char* b, size_t n, group** f) {
        return ::getgrgid_r(gid, r, b, n, f);
      }))
    return std::nullopt;
  std::vector<std::string> members;
  for (char** m = primary.gr_mem; m && *m; ++m) members.emplace_back(*m);
  // Accounts whose primary group it is belong to it without being listed.
  std::vector<char> entryBuffer(4096);
  ::setpwent();
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error = ::getpwent_r(&entry, entryBuffer.data(), entryBuffer.size(), &found);
    if (error == ERANGE && entryBuffer.size() < (1u << 24)) {
      entryBuffer.resize(entryBuffer.size() * 2);
      continue;  // the same entry again, with room for it
    }
    if (error != 0 || !found) break;
    if (entry.pw_gid == gid) members.emplace_back(entry.pw_name);
  }
  ::endpwent();
  if (!IsPrivateGroup(user.pw_name, primary.gr_name, members)) return std::nullopt;
  return static_cast<unsigned>(gid);
}

bool IsUsersPrivateGroup(unsigned gid) {
  // Asked once: a running program does not see its user's groups change.
  static const std::optional<unsigned> privateGid = FindPrivateGroup();
  return privateGid && *privateGid == gid;
}

}  // namespace

std::string LoginName(unsigned uid) {
  passwd entry{};
  std::vector<char> buffer;
  if (!LookUpAccount(entry, buffer, [uid](passwd* r, char* b, size_t n, passwd** f) {
        return ::getpwuid_r(uid_t(uid), r, b, n, f);
      }))
    return "";
  return entry.pw_name ? entry.pw_name : "";
}

bool IsPrivateGroup(const std::string& login, const std::string& groupName, const std::vector<std::string>& members) {
  if (login.empty() || groupName != login) return false;
  for (const std::string& member : members)
    if (member != login) return false;
  return true;
}

PathSystem PathSystem::Real() {
  PathSystem system;
  system.uid = ::getuid();
  system.look = LookAt;
  system.workingFolder = WorkingFolder;
  system.makeFolder = [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; };
  system.privateGroup = IsUsersPrivateGroup;
  return system;
}

bool OwnedByUserOrRoot(const PathEntry& entry, const PathSystem& system) {
  return entry.uid == system.uid || entry.uid == 0;
}

bool OthersMayWrite(const PathEntry& entry, const PathSystem& system) {
  if (entry.mode & S_IWOTH) return true;
  return (entry.mode & S_IWGRP) && !(system.privateGroup && system.privateGroup(entry.gid));
}

bool OthersMayReplaceIn(const PathEntry& folder, const PathEntry& entry, const PathSystem& system) {
  if (!OwnedByUserOrRoot(folder, system)) return true;
  if (!OthersMayWrite(folder, system)) return false;
  if (!(folder.mode & S_ISVTX)) return true;
  // The sticky bit lets only a name's owner (and the folder's) remove or rename it.
  return entry.kind == PathEntry::kMissing || !OwnedByUserOrRoot(entry, system);
}

std::string ParentFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

ResolvedPath ResolveTrustedPath(const std::string& path, const PathSystem& system, PathUse use) {
  ResolvedPath out;
  auto refuse = [&](const std::string& name, const std::string& why) {
    out.refusal = name + " " + why;
    return out;
  };
  std::string full = path;
  if (full.empty()) return refuse("\"\"", "is no path");
  if (full[0] != '/') {
    const std::string here = system.workingFolder();
    if (here.empty() || here[0] != '/') return refuse(full, "is relative, and the working folder is unknown");
    full = Join(here, full);
  }
  struct Level {
    std::string path;
    PathEntry entry;
    bool exposed;           // another user could have replaced this name, or one on its way
    std::string exposedIn;  // the first folder where they could
  };
  std::vector<Level> levels{{"/", system.look("/"), false, {}}};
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
    PathEntry e = system.look(candidate);
    if (e.kind == PathEntry::kMissing && use == PathUse::kOwnFolder) {
      // Never made where another user could rename it away and put their own in its place: the path
      // then ends here, exposed, for the caller to refuse.
      PathEntry made;
      made.kind = PathEntry::kFolder;
      made.uid = system.uid;
      if (!folder.exposed && !OthersMayReplaceIn(folder.entry, made, system)) {
        if (!system.makeFolder || !system.makeFolder(candidate)) return refuse(candidate, "cannot be made");
        e = system.look(candidate);
      }
    }
    const bool exposed = folder.exposed || OthersMayReplaceIn(folder.entry, e, system);
    const std::string exposedIn = folder.exposed ? folder.exposedIn : exposed ? folder.path : std::string();
    if (e.kind == PathEntry::kLink) {
      if (exposed || !OwnedByUserOrRoot(e, system))
        return refuse(candidate, "is a symbolic link that another user could have made or changed");
      if (++links > kMaxLinks || e.linkTarget.empty())
        return refuse(candidate, "is a symbolic link that leads nowhere (a loop, or too many links)");
      if (e.linkTarget[0] == '/') levels.resize(1);
      SplitInto(e.linkTarget, pending, true);
      continue;
    }
    if (e.kind == PathEntry::kMissing) {
      // Nothing to follow further: the rest stays as it was written, plain names only. The
      // kernel cannot step into, or back out of, a folder that is not there, so neither may the
      // name given back ("sub/../x" would be another file once "sub" is made, or a link).
      std::string tail = candidate;
      for (const std::string& rest : pending) {
        if (rest == "." || rest == "..")
          return refuse(candidate, "is missing, and the path goes on from it with \"" + rest + "\"");
        tail += "/" + rest;
      }
      out.path = tail;
      out.exposed = exposed;
      out.exposedIn = exposedIn;
      return out;
    }
    if (!pending.empty() && e.kind != PathEntry::kFolder) return refuse(candidate, "is not a folder");
    if (use == PathUse::kOwnFolder) {
      if (e.kind != PathEntry::kFolder) return refuse(candidate, "is not a folder");
      if (exposed && !OwnedByUserOrRoot(e, system)) return refuse(candidate, "belongs to another user");
    }
    levels.push_back({candidate, e, exposed, exposedIn});
  }
  out.path = levels.back().path;
  out.entry = levels.back().entry;
  out.exposed = levels.back().exposed;
  out.exposedIn = levels.back().exposedIn;
  return out;
}

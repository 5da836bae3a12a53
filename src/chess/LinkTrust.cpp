#include "chess/LinkTrust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

namespace link_trust {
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

unsigned PrivateGroupOf(const Account& user, const GroupEntry& primary, const std::vector<Account>& accounts) {
  std::vector<std::string> members = primary.listed;
  // Accounts whose primary group it is belong to it without being listed.
  for (const Account& account : accounts)
    if (account.gid == primary.gid) members.push_back(account.login);
  return IsPrivateGroup(user.login, user.gid, primary.gid, primary.name, members) ? primary.gid
                                                                                  : NameSystem::kNoGroup;
}

namespace {

// The account databases' answers need a buffer; grown while they ask for more
// (the same record again, with room for it), and kept for the next answer.
template <typename Record, typename Lookup>
bool LookUpAccount(Record& record, std::vector<char>& buffer, Lookup lookup) {
  if (buffer.empty()) buffer.resize(4096);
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

// The user's primary group when it is private, else NameSystem::kNoGroup.
unsigned RealPrivateGroup(uid_t uid) {
  struct passwd pw {};
  std::vector<char> userBuffer;
  if (!LookUpAccount(pw, userBuffer, [uid](passwd* r, char* b, size_t n, passwd** f) {
        return ::getpwuid_r(uid, r, b, n, f);
      }))
    return NameSystem::kNoGroup;
  const Account user{pw.pw_name, unsigned(pw.pw_uid), unsigned(pw.pw_gid)};
  struct group gr {};
  std::vector<char> groupBuffer;
  const gid_t gid = pw.pw_gid;
  if (!LookUpAccount(gr, groupBuffer, [gid](group* r, char* b, size_t n, group** f) {
        return ::getgrgid_r(gid, r, b, n, f);
      }))
    return NameSystem::kNoGroup;
  GroupEntry primary{gr.gr_name, unsigned(gr.gr_gid), {}};
  for (char** member = gr.gr_mem; member && *member; ++member) primary.listed.push_back(*member);
  std::vector<Account> accounts;
  std::vector<char> entryBuffer;
  ::setpwent();
  for (struct passwd entry {}; LookUpAccount(entry, entryBuffer, ::getpwent_r);)
    // Only those of the user's primary group matter; the rest need no copy.
    if (entry.pw_gid == gid) accounts.push_back({entry.pw_name, unsigned(entry.pw_uid), unsigned(entry.pw_gid)});
  ::endpwent();
  return PrivateGroupOf(user, primary, accounts);
}

}  // namespace

NameSystem NameSystem::Real() {
  NameSystem system;
  system.uid = ::getuid();
  system.privateGroup = RealPrivateGroup(::getuid());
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
      // Nothing to follow further: the rest stays as written, plain names
      // only, and the save itself says what is missing. The kernel cannot step
      // into, or back out of, a folder that is not there, so neither may the
      // name given back ("sub/../x" would be another file once "sub" is made).
      out.path = candidate;
      for (const std::string& rest : pending) {
        if (rest == "." || rest == "..") {
          out.path.clear();
          return refuse(candidate, "is missing, and the path goes on from it with \"" + rest + "\"");
        }
        out.path += "/" + rest;
      }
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

}  // namespace link_trust

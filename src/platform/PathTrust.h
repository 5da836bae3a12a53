#pragma once
#include <functional>
#include <string>
#include <vector>

// The one rule for which names orv follows when it reads its settings or
// writes a file: a symbolic link is followed only where no other user could
// have made it or swapped it for another. The data folder's start check, the
// desktop registration and every save go through it.

// One name as lstat sees it: a link is not followed.
struct PathEntry {
  enum Kind { kMissing, kFolder, kFile, kLink, kOther };
  Kind kind = kMissing;
  unsigned uid = 0;
  unsigned gid = 0;
  unsigned mode = 0;       // permission bits, sticky bit included (07777)
  std::string linkTarget;  // for kLink
};

// The file system the rule looks at; tests give a made-up one, or change the
// owners and modes the real one reports.
struct PathSystem {
  unsigned uid = 0;                                     // the user orv runs as
  std::function<PathEntry(const std::string&)> look;    // lstat (and readlink)
  std::function<std::string()> workingFolder;           // for relative names
  std::function<bool(const std::string&)> makeFolder;   // mode 0700; only where a caller asks for it
  // Whether `gid` is the user's private group (see IsPrivateGroup); unset: no group is.
  std::function<bool(unsigned gid)> privateGroup;
  static PathSystem Real();
};

// A group write bit keeps nobody else out only where the group holds the user
// alone: the user's primary group, named as the login (the test pam_umask makes
// before it hands out a umask of 002), whose members (those it lists and the
// accounts whose primary group it is) are the user and nobody else.
bool IsPrivateGroup(const std::string& login, const std::string& groupName, const std::vector<std::string>& members);

// The login name of the account `uid`; "" when the account databases know none.
std::string LoginName(unsigned uid);

// The user and root may change a name; nobody else may.
bool OwnedByUserOrRoot(const PathEntry& entry, const PathSystem& system);
// Others may write into the folder or the file: the world, or a group other
// than the user's private one.
bool OthersMayWrite(const PathEntry& entry, const PathSystem& system);
// Another user could put something else under the name `entry` in `folder`:
// the folder is another user's, or others may write into it and the sticky
// bit does not keep them off the name (it does for names of the user's own).
bool OthersMayReplaceIn(const PathEntry& folder, const PathEntry& entry, const PathSystem& system);

struct ResolvedPath {
  std::string path;      // absolute, every link on it followed, no "." or ".."; a missing tail as written
  PathEntry entry;       // what is at `path` (kMissing when nothing is)
  bool exposed = false;  // another user could have replaced a name on the way, or the last one
  std::string exposedIn; // the first folder where they could (when exposed)
  std::string refusal;   // empty when the path may be used: else "<name> is ..."
};

enum class PathUse {
  kFile,        // a file to read or save: the missing tail is kept as written
  kOwnFolder,   // a folder to keep files in: missing folders are made where no other user could
                // replace them (else the path ends there, exposed), and each name on the way that
                // another user could have put there must be the user's (or root's)
};

// Follows `path` from the root (a relative one from the working folder),
// through every link that is the user's (or root's) own and lies where no
// other user could change it: no folder on its way is another user's, and its
// folder is closed to others' writes or protected by the sticky bit. Any other
// link refuses the path. A link's target is walked by the same rule.
ResolvedPath ResolveTrustedPath(const std::string& path, const PathSystem& system, PathUse use = PathUse::kFile);

// "/a/b" for "/a/b/c"; "/" for "/c".
std::string ParentFolder(const std::string& path);

#pragma once
// Which file a save may write when its name leads through symbolic links: a
// link is followed only where no other user could have made it or swapped
// it for another, so that a saved game lands in the user's own file and never
// where someone else pointed the name.
//
// This is a copy of orv's rule (PathTrust: ResolveTrustedPath, and its save's
// refusal of anything but a regular file). The two programs share no code, so
// chess keeps its own; it must decide every path as PathTrust does, and one
// table of made-up file systems runs against both to hold it to that.
#include <functional>
#include <string>
#include <vector>

namespace link_trust {

// One name as lstat sees it: a link is not followed.
struct NameEntry {
  enum Kind { kMissing, kFolder, kFile, kLink, kOther };
  Kind kind = kMissing;
  unsigned uid = 0;
  unsigned gid = 0;
  unsigned mode = 0;       // permission bits with the sticky bit (07777)
  std::string linkTarget;  // for kLink
};

// What the rule looks at; tests make one up.
struct NameSystem {
  static constexpr unsigned kNoGroup = ~0u;
  unsigned uid = 0;                    // the user the program runs as
  unsigned privateGroup = kNoGroup;    // the user's private group, if there is one
  std::function<NameEntry(const std::string&)> look;  // lstat and readlink
  std::string workingFolder;           // for relative names
  static NameSystem Real();
};

// A group counts as the user's private one when it is the user's primary
// group, named as the user's login, and its members (those it lists and the
// accounts whose primary group it is) are the user and nobody else: its write
// bit lets nobody else in.
bool IsPrivateGroup(const std::string& login, unsigned primaryGid, unsigned gid, const std::string& groupName,
                    const std::vector<std::string>& members);

// What the account databases say, as far as the private group needs it.
struct Account {
  std::string login;
  unsigned uid = 0;
  unsigned gid = 0;  // primary group
};
struct GroupEntry {
  std::string name;
  unsigned gid = 0;
  std::vector<std::string> listed;  // the members the group file lists
};

// `user`'s private group (its primary group, `primary`), or NameSystem::kNoGroup;
// `accounts`: every account, for those whose primary group it is as well.
unsigned PrivateGroupOf(const Account& user, const GroupEntry& primary, const std::vector<Account>& accounts);

struct SaveTarget {
  std::string path;      // absolute, every link followed; a missing tail as written
  NameEntry entry;       // what is there now (kMissing for a new file)
  std::string refusal;   // "" when a save may replace `path`, else why not
};

// Follows `path` from the root (a relative one from the working folder)
// through links that are the user's or root's and lie where no other user
// could change them: every folder on the way is the user's or root's, and
// none of them lets others write unless its sticky bit keeps them off the
// user's names. Any other link, a name that leads to something other than a
// regular file (or nothing), and "." or ".." after a missing name refuse the
// save.
SaveTarget FindSaveTarget(const std::string& path, const NameSystem& system);

}  // namespace link_trust

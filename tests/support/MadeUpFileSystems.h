#pragma once
// Made-up file systems and account databases, and where a save of a name on
// them must land (or that it is refused), for the rule on following symbolic
// links. orv's rule (PathTrust) and chess's copy of it (LinkTrust) run the
// same table: the programs share no code, their tests share this.
#include <map>
#include <string>
#include <vector>

namespace made_up {

enum class Kind { kMissing, kFolder, kFile, kLink, kOther };

struct Name {
  Kind kind = Kind::kMissing;
  unsigned uid = 0;
  unsigned gid = 0;
  unsigned mode = 0;  // with the sticky bit
  std::string to;     // a link's target
};

struct Account {
  std::string login;
  unsigned uid = 0;
  unsigned gid = 0;  // primary group
};

struct Group {
  std::string name;
  unsigned gid = 0;
  std::vector<std::string> listed;
};

constexpr unsigned kRoot = 0, kMe = 1000, kOther = 1001, kGuest = 1002;
// The user's primary group, and a group the user shares with others.
constexpr unsigned kMyGroup = 1000, kShared = 100;
constexpr const char* kLogin = "me";
constexpr const char* kWorkingFolder = "/home/me";

// A machine: its names, every account and every group. The user is kMe ("me").
struct World {
  std::map<std::string, Name> names;
  std::vector<Account> accounts;
  std::vector<Group> groups;

  const Account* User() const {
    for (const Account& a : accounts)
      if (a.uid == kMe) return &a;
    return nullptr;
  }
  const Group* GroupOf(unsigned gid) const {
    for (const Group& g : groups)
      if (g.gid == gid) return &g;
    return nullptr;
  }
  Name At(const std::string& path) const {
    const auto it = names.find(path);
    return it == names.end() ? Name{} : it->second;
  }
};

inline Name Folder(unsigned uid, unsigned mode, unsigned gid = kMyGroup) { return {Kind::kFolder, uid, gid, mode, ""}; }
inline Name File(unsigned uid, unsigned mode = 0644) { return {Kind::kFile, uid, kMyGroup, mode, ""}; }
inline Name Link(unsigned uid, const std::string& to) { return {Kind::kLink, uid, kMyGroup, 0777, to}; }

struct Case {
  const char* name;
  std::map<std::string, Name> names;  // added to (or replacing) the base world's
  const char* path;
  const char* leadsTo;                // the file a save writes; nullptr: refused
  std::vector<Account> accounts = {}; // added to the base world's
  std::vector<std::string> listed = {};  // the members the user's primary group lists
  const char* groupName = kLogin;     // the user's primary group's name
};

inline World Build(const Case& c) {
  World w;
  w.names = {
      {"/", Folder(kRoot, 0755, 0)},
      {"/home", Folder(kRoot, 0755, 0)},
      {"/home/me", Folder(kMe, 0700)},
      {"/home/me/game.chs", File(kMe)},
      {"/home/me/saves", Folder(kMe, 0755)},
      // Open to the user's primary group: closed where that group is private.
      {"/home/me/team", Folder(kMe, 0770)},
      {"/home/other", Folder(kOther, 0755, kShared)},
      {"/tmp", Folder(kRoot, 01777, 0)},
      {"/srv", Folder(kRoot, 0755, 0)},
      {"/srv/open", Folder(kMe, 0777)},
      {"/dev", Folder(kRoot, 0755, 0)},
      {"/dev/null", {Kind::kOther, kRoot, 0, 0666, ""}},
  };
  for (const auto& [path, name] : c.names) w.names[path] = name;
  w.accounts = {{"root", kRoot, 0}, {kLogin, kMe, kMyGroup}, {"other", kOther, kOther}};
  w.accounts.insert(w.accounts.end(), c.accounts.begin(), c.accounts.end());
  w.groups = {{"root", 0, {}}, {c.groupName, kMyGroup, c.listed}, {"other", kOther, {}}, {"users", kShared, {kLogin, "other"}}};
  return w;
}

inline const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a plain file", {}, "/home/me/game.chs", "/home/me/game.chs"},
      {"a new file", {}, "/home/me/new.chs", "/home/me/new.chs"},
      {"a relative name", {}, "game.chs", "/home/me/game.chs"},
      {"a relative name with . and ..", {}, "./saves/../game.chs", "/home/me/game.chs"},
      {"above the root", {}, "/../home/me/game.chs", "/home/me/game.chs"},
      {"the user's own link", {{"/home/me/l", Link(kMe, "game.chs")}}, "/home/me/l", "/home/me/game.chs"},
      {"the user's own link in the sticky /tmp", {{"/tmp/l", Link(kMe, "/home/me/game.chs")}}, "/tmp/l",
       "/home/me/game.chs"},
      {"root's link in the sticky /tmp", {{"/tmp/l", Link(kRoot, "/home/me/game.chs")}}, "/tmp/l",
       "/home/me/game.chs"},
      {"a link through ..", {{"/home/me/saves/l", Link(kMe, "../game.chs")}}, "/home/me/saves/l",
       "/home/me/game.chs"},
      {"a link to a link", {{"/tmp/a", Link(kMe, "/home/me/b")}, {"/home/me/b", Link(kMe, "game.chs")}}, "/tmp/a",
       "/home/me/game.chs"},
      {"a link to a folder, and a file in it", {{"/home/me/s", Link(kMe, "saves")}}, "/home/me/s/x.chs",
       "/home/me/saves/x.chs"},
      {"a link to a file not made yet, in a folder not made yet", {{"/home/me/l", Link(kMe, "new/x.chs")}},
       "/home/me/l", "/home/me/new/x.chs"},
      {"a plain file in a folder everyone may write: no link to follow", {}, "/srv/open/x.chs",
       "/srv/open/x.chs"},
      {"another user's link in the sticky /tmp", {{"/tmp/l", Link(kOther, "/home/me/game.chs")}}, "/tmp/l",
       nullptr},
      {"another user's link in the user's own folder", {{"/home/me/l", Link(kOther, "game.chs")}}, "/home/me/l",
       nullptr},
      {"the user's link in a folder everyone may write, without the sticky bit",
       {{"/srv/open/l", Link(kMe, "/home/me/game.chs")}}, "/srv/open/l", nullptr},
      {"the user's link in a folder open to a shared group",
       {{"/home/me/shared", Folder(kMe, 0770, kShared)}, {"/home/me/shared/l", Link(kMe, "../game.chs")}},
       "/home/me/shared/l", nullptr},
      {"the user's link in another user's folder", {{"/home/other/l", Link(kMe, "/home/me/game.chs")}},
       "/home/other/l", nullptr},
      {"the user's link below another user's folder",
       {{"/home/other/mine", Folder(kMe, 0700)}, {"/home/other/mine/l", Link(kMe, "/home/me/game.chs")}},
       "/home/other/mine/l", nullptr},
      {"a link to a link another user could swap",
       {{"/home/me/l", Link(kMe, "/tmp/theirs")}, {"/tmp/theirs", Link(kOther, "/home/me/game.chs")}},
       "/home/me/l", nullptr},
      {"a link that leads to itself", {{"/home/me/l", Link(kMe, "l")}}, "/home/me/l", nullptr},
      {"a link that leads nowhere", {{"/home/me/l", Link(kMe, "")}}, "/home/me/l", nullptr},
      {"a FIFO", {{"/home/me/pipe", {Kind::kOther, kMe, kMyGroup, 0600, ""}}}, "/home/me/pipe", nullptr},
      {"the user's own link to a device", {{"/home/me/out", Link(kMe, "/dev/null")}}, "/home/me/out", nullptr},
      {"a link to a folder", {{"/home/me/l", Link(kMe, "/tmp")}}, "/home/me/l", nullptr},
      {"a folder", {}, "/home/me/saves", nullptr},
      {"the root", {}, "/", nullptr},
      {"no name", {}, "", nullptr},
      {"a file on the way", {}, "/home/me/game.chs/x", nullptr},
      // Past a missing name the kernel can neither stay nor step back.
      {"a link to a missing folder and back out of it", {{"/home/me/l", Link(kMe, "new/../x.chs")}}, "/home/me/l",
       nullptr},
      {"a relative name through a missing folder", {}, "new/./x.chs", nullptr},
      {"a missing folder and back out of it", {}, "/home/me/new/../game.chs", nullptr},
      // The group write bit of the user's primary group: closed only where that
      // group holds the user alone.
      {"a link in a folder open to the user's private group", {{"/home/me/team/l", Link(kMe, "../game.chs")}},
       "/home/me/team/l", "/home/me/game.chs"},
      {"a link in a folder open to the user's group that another account has as its primary group",
       {{"/home/me/team/l", Link(kMe, "../game.chs")}}, "/home/me/team/l", nullptr, {{"guest", kGuest, kMyGroup}}},
      {"a link in a folder open to the user's group that lists another member",
       {{"/home/me/team/l", Link(kMe, "../game.chs")}}, "/home/me/team/l", nullptr, {}, {kLogin, "guest"}},
      {"a link in a folder open to the user's group that lists only the user",
       {{"/home/me/team/l", Link(kMe, "../game.chs")}}, "/home/me/team/l", "/home/me/game.chs", {}, {kLogin}},
      {"a link in a folder open to the user's group, not named as the login",
       {{"/home/me/team/l", Link(kMe, "../game.chs")}}, "/home/me/team/l", nullptr, {}, {}, "staff"},
  };
  return cases;
}

}  // namespace made_up

// Where a chess save may write when its name leads through links: a made-up
// file system, so owners, groups and modes of other users can be set freely.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "chess/LinkTrust.h"

namespace {

using namespace link_trust;

constexpr unsigned kRoot = 0, kMe = 1000, kOther = 1001;
constexpr unsigned kMyGroup = 1000, kSharedGroup = 100;

NameEntry Folder(unsigned uid, unsigned mode, unsigned gid = kMyGroup) { return {NameEntry::kFolder, uid, gid, mode, ""}; }
NameEntry File(unsigned uid) { return {NameEntry::kFile, uid, kMyGroup, 0644, ""}; }
NameEntry Link(unsigned uid, const std::string& to) { return {NameEntry::kLink, uid, kMyGroup, 0777, to}; }

struct MadeUp {
  std::map<std::string, NameEntry> names{
      {"/", Folder(kRoot, 0755, 0)},
      {"/home", Folder(kRoot, 0755, 0)},
      {"/home/me", Folder(kMe, 0700)},
      {"/home/me/game.chs", File(kMe)},
      {"/home/other", Folder(kOther, 0755, kSharedGroup)},
      {"/tmp", Folder(kRoot, 01777, 0)},
  };
  NameSystem System() const {
    NameSystem system;
    system.uid = kMe;
    system.privateGroup = kMyGroup;
    system.workingFolder = "/home/me";
    system.look = [this](const std::string& path) {
      auto it = names.find(path);
      return it == names.end() ? NameEntry{} : it->second;
    };
    return system;
  }
};

TEST(ChessLinkTrust, LinksAreFollowedOnlyWhereNoOtherUserCouldChangeThem) {
  struct Case {
    const char* name;
    std::map<std::string, NameEntry> extra;
    std::string path;
    std::string leadsTo;  // "" when refused
    const char* why;      // part of the refusal
  } cases[] = {
      {"a plain file", {}, "/home/me/game.chs", "/home/me/game.chs", nullptr},
      {"a new file", {}, "/home/me/new.chs", "/home/me/new.chs", nullptr},
      {"a relative name", {}, "game.chs", "/home/me/game.chs", nullptr},
      {"the user's own link", {{"/home/me/l", Link(kMe, "game.chs")}}, "/home/me/l", "/home/me/game.chs", nullptr},
      {"the user's own link in the sticky /tmp", {{"/tmp/l", Link(kMe, "/home/me/game.chs")}}, "/tmp/l",
       "/home/me/game.chs", nullptr},
      {"root's link in the sticky /tmp", {{"/tmp/l", Link(kRoot, "/home/me/game.chs")}}, "/tmp/l",
       "/home/me/game.chs", nullptr},
      {"a link through ..", {{"/home/me/sub", Folder(kMe, 0700)}, {"/home/me/sub/l", Link(kMe, "../game.chs")}},
       "/home/me/sub/l", "/home/me/game.chs", nullptr},
      {"a link to a link", {{"/tmp/a", Link(kMe, "/home/me/b")}, {"/home/me/b", Link(kMe, "game.chs")}}, "/tmp/a",
       "/home/me/game.chs", nullptr},
      {"a link to a file not made yet", {{"/home/me/l", Link(kMe, "saves/new.chs")}}, "/home/me/l",
       "/home/me/saves/new.chs", nullptr},
      {"a link in a folder open to the user's private group",
       {{"/home/me/team", Folder(kMe, 0770, kMyGroup)}, {"/home/me/team/l", Link(kMe, "../game.chs")}},
       "/home/me/team/l", "/home/me/game.chs", nullptr},
      {"another user's link in the sticky /tmp", {{"/tmp/l", Link(kOther, "/home/me/game.chs")}}, "/tmp/l", "",
       "/tmp/l is a symbolic link that another user could have made or changed"},
      {"another user's link in the user's own folder", {{"/home/me/l", Link(kOther, "game.chs")}}, "/home/me/l", "",
       "another user could"},
      {"the user's link in a folder others may write, without the sticky bit",
       {{"/home/me/open", Folder(kMe, 0777)}, {"/home/me/open/l", Link(kMe, "../game.chs")}}, "/home/me/open/l", "",
       "another user could"},
      {"the user's link in a folder open to a shared group",
       {{"/home/me/team", Folder(kMe, 0770, kSharedGroup)}, {"/home/me/team/l", Link(kMe, "../game.chs")}},
       "/home/me/team/l", "", "another user could"},
      {"the user's link in another user's folder", {{"/home/other/l", Link(kMe, "/home/me/game.chs")}},
       "/home/other/l", "", "another user could"},
      {"the user's link below another user's folder",
       {{"/home/other/mine", Folder(kMe, 0700)}, {"/home/other/mine/l", Link(kMe, "/home/me/game.chs")}},
       "/home/other/mine/l", "", "another user could"},
      {"a link to a link another user could swap",
       {{"/home/me/l", Link(kMe, "/tmp/theirs")}, {"/tmp/theirs", Link(kOther, "/home/me/game.chs")}}, "/home/me/l",
       "", "/tmp/theirs is a symbolic link that another user"},
      {"a loop", {{"/home/me/l", Link(kMe, "l")}}, "/home/me/l", "", "leads nowhere"},
      {"a FIFO", {{"/home/me/pipe", {NameEntry::kOther, kMe, kMyGroup, 0600, ""}}}, "/home/me/pipe", "",
       "/home/me/pipe is not a regular file"},
      {"a link to a folder", {{"/home/me/l", Link(kMe, "/tmp")}}, "/home/me/l", "", "/tmp is not a regular file"},
      {"a file on the way", {}, "/home/me/game.chs/x", "", "/home/me/game.chs is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MadeUp fs;
    for (const auto& [path, entry] : c.extra) fs.names[path] = entry;
    const SaveTarget target = FindSaveTarget(c.path, fs.System());
    if (c.leadsTo.empty()) {
      EXPECT_NE(target.refusal.find(c.why), std::string::npos) << target.refusal;
    } else {
      EXPECT_EQ(target.refusal, "");
      EXPECT_EQ(target.path, c.leadsTo);
    }
  }
}

TEST(ChessLinkTrust, OnlyTheUsersOwnPrimaryGroupIsPrivate) {
  struct Case {
    const char* name;
    unsigned gid;
    std::string groupName;
    std::vector<std::string> members;
    bool isPrivate;
  } cases[] = {
      {"named as the login, no members", kMyGroup, "me", {}, true},
      {"listing only the user", kMyGroup, "me", {"me"}, true},
      {"listing another member", kMyGroup, "me", {"me", "guest"}, false},
      {"named otherwise", kMyGroup, "users", {}, false},
      {"not the primary group", kSharedGroup, "me", {}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPrivateGroup("me", kMyGroup, c.gid, c.groupName, c.members), c.isPrivate) << c.name;
}

}  // namespace

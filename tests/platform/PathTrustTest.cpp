// The rule for following links, on a made-up file system: where a save or a
// read of a file ends up, or why it is refused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/PathTrust.h"

namespace {

constexpr unsigned kMe = 1000, kOther = 1001;
// The user's private group, and a group the user shares with others.
constexpr unsigned kMyGroup = 1000, kShared = 100;

struct Made {
  PathEntry::Kind kind;
  unsigned uid;
  unsigned mode;
  std::string to;
  unsigned gid = kShared;
};

PathSystem System(const std::map<std::string, Made>& nodes) {
  PathSystem s;
  s.uid = kMe;
  s.workingFolder = [] { return std::string("/home/me"); };
  s.look = [nodes](const std::string& path) {
    PathEntry e;
    if (auto it = nodes.find(path); it != nodes.end()) {
      e.kind = it->second.kind;
      e.uid = it->second.uid;
      e.gid = it->second.gid;
      e.mode = it->second.mode;
      e.linkTarget = it->second.to;
    }
    return e;
  };
  s.privateGroup = [](unsigned gid) { return gid == kMyGroup; };
  return s;
}

}  // namespace

TEST(PathTrust, AFileIsReachedOnlyThroughLinksNoOtherUserCouldHaveMade) {
  const std::map<std::string, Made> base{
      {"/", {PathEntry::kFolder, 0, 0755, ""}},
      {"/home", {PathEntry::kFolder, 0, 0755, ""}},
      {"/home/me", {PathEntry::kFolder, kMe, 0700, ""}},
      {"/home/me/game", {PathEntry::kFolder, kMe, 0755, ""}},
      {"/home/me/game/common", {PathEntry::kFolder, kMe, 0755, ""}},
      {"/home/me/game/common/banned.cfg", {PathEntry::kFile, kMe, 0640, ""}},
      {"/home/me/game/server", {PathEntry::kFolder, kMe, 0755, ""}},
      {"/tmp", {PathEntry::kFolder, 0, 01777, ""}},
      {"/srv", {PathEntry::kFolder, kOther, 0755, ""}},
      {"/srv/shared", {PathEntry::kFolder, kOther, 0777, ""}},
      {"/dev", {PathEntry::kFolder, 0, 0755, ""}},
      {"/dev/null", {PathEntry::kOther, 0, 0666, ""}},
  };
  struct Row {
    const char* name;
    std::map<std::string, Made> extra;
    const char* path;
    const char* leadsTo;    // nullptr: refused
    PathEntry::Kind kind;   // what is there
  } rows[] = {
      {"a plain file", {}, "/home/me/game/common/banned.cfg", "/home/me/game/common/banned.cfg", PathEntry::kFile},
      {"the user's own relative link",
       {{"/home/me/game/server/banned.cfg", {PathEntry::kLink, kMe, 0777, "../common/banned.cfg"}}},
       "/home/me/game/server/banned.cfg", "/home/me/game/common/banned.cfg", PathEntry::kFile},
      {"the user's own link to a missing file: the name it gives",
       {{"/home/me/game/server/new.cfg", {PathEntry::kLink, kMe, 0777, "../common/sub/new.cfg"}}},
       "/home/me/game/server/new.cfg", "/home/me/game/common/sub/new.cfg", PathEntry::kMissing},
      // Past a missing name the kernel can neither stay nor step back: no "." or ".." is given back.
      {"the user's own link to a missing folder and back out of it",
       {{"/home/me/game/server/new.cfg", {PathEntry::kLink, kMe, 0777, "../common/sub/../new.cfg"}}},
       "/home/me/game/server/new.cfg", nullptr, PathEntry::kMissing},
      {"a relative name through a missing folder", {}, "game/sub/./x.cfg", nullptr, PathEntry::kMissing},
      {"a relative name, from the working folder", {}, "game/./server/../common/banned.cfg",
       "/home/me/game/common/banned.cfg", PathEntry::kFile},
      {"the user's own link to a device", {{"/home/me/out", {PathEntry::kLink, kMe, 0777, "/dev/null"}}},
       "/home/me/out", "/dev/null", PathEntry::kOther},
      {"root's link", {{"/home/me/lib", {PathEntry::kLink, 0, 0777, "game"}}}, "/home/me/lib/common/banned.cfg",
       "/home/me/game/common/banned.cfg", PathEntry::kFile},
      {"the user's own link in the sticky /tmp", {{"/tmp/b", {PathEntry::kLink, kMe, 0777, "/home/me/game"}}},
       "/tmp/b/common/banned.cfg", "/home/me/game/common/banned.cfg", PathEntry::kFile},
      {"another user's link in the sticky /tmp", {{"/tmp/b", {PathEntry::kLink, kOther, 0777, "/home/me/game"}}},
       "/tmp/b/common/banned.cfg", nullptr, PathEntry::kMissing},
      {"another user's link in the user's own folder",
       {{"/home/me/game/server/banned.cfg", {PathEntry::kLink, kOther, 0777, "../common/banned.cfg"}}},
       "/home/me/game/server/banned.cfg", nullptr, PathEntry::kMissing},
      {"the user's own link in a folder everyone may write",
       {{"/srv/shared/banned.cfg", {PathEntry::kLink, kMe, 0777, "/home/me/game/common/banned.cfg"}}},
       "/srv/shared/banned.cfg", nullptr, PathEntry::kMissing},
      {"the user's own link in the user's folder inside another user's",
       {{"/srv/mine", {PathEntry::kFolder, kMe, 0700, ""}},
        {"/srv/mine/banned.cfg", {PathEntry::kLink, kMe, 0777, "/home/me/game/common/banned.cfg"}}},
       "/srv/mine/banned.cfg", nullptr, PathEntry::kMissing},
      {"a plain file in a folder everyone may write: no link to follow", {}, "/srv/shared/x.csv",
       "/srv/shared/x.csv", PathEntry::kMissing},
      {"a link that leads to itself", {{"/home/me/loop", {PathEntry::kLink, kMe, 0777, "loop"}}}, "/home/me/loop",
       nullptr, PathEntry::kMissing},
      {"a file on the way", {}, "/home/me/game/common/banned.cfg/x", nullptr, PathEntry::kMissing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::map<std::string, Made> nodes = base;
    for (const auto& [path, made] : row.extra) nodes[path] = made;
    const ResolvedPath r = ResolveTrustedPath(row.path, System(nodes));
    if (!row.leadsTo) {
      EXPECT_NE(r.refusal, "");
      continue;
    }
    EXPECT_EQ(r.refusal, "");
    EXPECT_EQ(r.path, row.leadsTo);
    EXPECT_EQ(r.entry.kind, row.kind);
  }
}

// The group write bit of the user's private group keeps everyone else out, as
// a umask of 002 leaves it on every file and folder; any other group's, or the
// world's, lets others in.
TEST(PathTrust, OnlyThePrivateGroupsWriteBitCountsAsClosed) {
  struct Row {
    const char* name;
    unsigned mode;
    unsigned gid;
    bool othersMayWrite;
  } rows[] = {
      {"a private group's 0775 folder", 0775, kMyGroup, false},
      {"a private group's 0664 file", 0664, kMyGroup, false},
      {"a shared group's 0775 folder", 0775, kShared, true},
      {"a private group's folder open to the world", 0777, kMyGroup, true},
      {"a shared group's 0755 folder", 0755, kShared, false},
  };
  const PathSystem system = System({});
  PathSystem noGroups = system;
  noGroups.privateGroup = nullptr;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PathEntry e;
    e.kind = PathEntry::kFolder;
    e.uid = kMe;
    e.gid = row.gid;
    e.mode = row.mode;
    EXPECT_EQ(OthersMayWrite(e, system), row.othersMayWrite);
    EXPECT_EQ(OthersMayWrite(e, noGroups), (row.mode & 022) != 0) << "without the question every write bit counts";

    // The same rule decides which links are followed, and whether a name is exposed.
    const std::map<std::string, Made> nodes{
        {"/", {PathEntry::kFolder, 0, 0755, ""}},
        {"/home", {PathEntry::kFolder, 0, 0755, ""}},
        {"/home/me", {PathEntry::kFolder, kMe, 0700, ""}},
        {"/home/me/cfg", {PathEntry::kFolder, kMe, row.mode, "", row.gid}},
        {"/home/me/cfg/dot", {PathEntry::kFolder, kMe, 0700, ""}},
        {"/home/me/cfg/link", {PathEntry::kLink, kMe, 0777, "dot"}},
        {"/home/me/dots", {PathEntry::kFolder, kMe, 0700, ""}},
    };
    const ResolvedPath plain = ResolveTrustedPath("/home/me/cfg/dot/orv.ini", System(nodes));
    EXPECT_EQ(plain.refusal, "");
    EXPECT_EQ(plain.exposed, row.othersMayWrite);
    EXPECT_EQ(plain.exposedIn, row.othersMayWrite ? "/home/me/cfg" : "");
    const ResolvedPath linked = ResolveTrustedPath("/home/me/cfg/link/orv.ini", System(nodes));
    EXPECT_EQ(linked.refusal == "", !row.othersMayWrite) << linked.refusal;
  }
}

// An account's login name from the account databases; none for a number of no one's.
TEST(PathTrust, TheLoginNameOfAnAccount) {
  struct Row {
    unsigned uid;
    const char* login;
  } rows[] = {
      {0, "root"},
      {3999999999u, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(LoginName(row.uid), row.login) << row.uid;
}

// What the account databases say decides which group is private: named as the
// login, and holding the user alone (listed, or as an account's primary group).
TEST(PathTrust, APrivateGroupIsNamedAsTheLoginAndHoldsTheUserAlone) {
  struct Row {
    const char* login;
    const char* group;
    std::vector<std::string> members;
    bool isPrivate;
  } rows[] = {
      {"me", "me", {"me"}, true},
      {"me", "me", {}, true},
      {"me", "me", {"me", "me"}, true},
      {"me", "me", {"me", "you"}, false},
      {"me", "users", {"me"}, false},
      {"me", "Me", {"me"}, false},
      {"", "", {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.login) + " in " + row.group);
    EXPECT_EQ(IsPrivateGroup(row.login, row.group, row.members), row.isPrivate);
  }
}

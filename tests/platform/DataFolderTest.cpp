// The start's check of the data folder, on a made-up file system: another
// user's folder, a link another user could have made or swapped, or a folder
// others may write to is never taken for the user's own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/DataFolder.h"

namespace {

constexpr unsigned kMe = 1000, kOther = 1001;
// The user's private group, and a group the user shares with others.
constexpr unsigned kMyGroup = 1000, kShared = 100;

struct Node {
  Node(unsigned owner = 0, unsigned bits = 0755, std::string to = {}, bool isFile = false, unsigned group = kShared)
      : uid(owner), gid(group), mode(bits), link(std::move(to)), file(isFile) {}
  unsigned uid;
  unsigned gid;
  unsigned mode;
  std::string link;  // a symbolic link to this path
  bool file;
};

Node File(unsigned owner, unsigned bits, unsigned group = kShared) { return Node(owner, bits, {}, true, group); }
Node Folder(unsigned owner, unsigned bits, unsigned group) { return Node(owner, bits, {}, false, group); }
Node Link(unsigned owner, std::string to) { return Node(owner, 0777, std::move(to)); }

struct MadeUpSystem {
  std::map<std::string, Node> nodes{{"/", {0, 0755}}, {"/home", {0, 0755}}, {"/home/me", {kMe, 0755}},
                                    {"/tmp", {0, 01777}}};
  std::map<std::string, std::string> env;
  std::string workingFolder = "/home/me";
  std::vector<std::string> made;
  std::vector<std::string> modesSet;

  DataFolderSystem System() {
    DataFolderSystem s;
    s.environment = [this](const char* name) { return env.count(name) ? env[name] : std::string(); };
    s.passwordHome = [] { return std::string("/home/me"); };
    s.paths.uid = kMe;
    s.paths.look = [this](const std::string& path) {
      PathEntry e;
      auto it = nodes.find(path);
      if (it == nodes.end()) return e;
      e.uid = it->second.uid;
      e.gid = it->second.gid;
      e.mode = it->second.mode;
      e.kind = !it->second.link.empty() ? PathEntry::kLink : it->second.file ? PathEntry::kFile : PathEntry::kFolder;
      e.linkTarget = it->second.link;
      return e;
    };
    s.paths.workingFolder = [this] { return workingFolder; };
    s.paths.privateGroup = [](unsigned gid) { return gid == kMyGroup; };
    s.paths.makeFolder = [this](const std::string& path) {
      made.push_back(path);
      return nodes.emplace(path, Folder(kMe, 0700, kMyGroup)).second;
    };
    s.setMode = [this](const std::string& path, unsigned mode) {
      modesSet.push_back(path);
      nodes[path].mode = mode;
      return true;
    };
    s.list = [this](const std::string& folder) {
      std::vector<std::string> names;
      for (const auto& [path, node] : nodes)
        if (path.size() > folder.size() + 1 && path.rfind(folder + "/", 0) == 0 &&
            path.find('/', folder.size() + 1) == std::string::npos)
          names.push_back(path.substr(folder.size() + 1));
      return names;
    };
    return s;
  }
};

}  // namespace

TEST(DataFolder, TheStartUsesOnlyTheUsersOwnFolder) {
  enum Home { Unset, Empty, InTmp };
  enum State { Missing, OtherUsers, OwnLink, ForeignLink, OwnOpen };
  const char* homeNames[] = {"HOME unset", "HOME empty", "HOME=/tmp"};
  const char* stateNames[] = {"missing", "another user's", "the user's own link", "another user's link",
                              "own, mode 0777"};
  for (Home home : {Unset, Empty, InTmp}) {
    // The folder in question: the data folder itself, or one orv walks through.
    for (bool onTheWay : {false, true}) {
      for (State state : {Missing, OtherUsers, OwnLink, ForeignLink, OwnOpen}) {
        SCOPED_TRACE(std::string(homeNames[home]) + ", " + (onTheWay ? ".config " : "data folder ") +
                     stateNames[state]);
        MadeUpSystem fs;
        if (home == Empty) fs.env["HOME"] = "";
        if (home == InTmp) fs.env["HOME"] = "/tmp";
        const std::string base = home == InTmp ? "/tmp" : "/home/me";
        const std::string folder = base + "/.config/orv", config = base + "/.config";
        const std::string target = onTheWay ? config : folder;
        if (!onTheWay) fs.nodes[config] = {kMe, 0700};
        fs.nodes["/home/me/elsewhere"] = {kMe, 0700};
        switch (state) {
          case Missing: break;
          case OtherUsers: fs.nodes[target] = {kOther, 0777}; break;
          case OwnLink: fs.nodes[target] = Link(kMe, "/home/me/elsewhere"); break;
          case ForeignLink: fs.nodes[target] = Link(kOther, "/home/me/elsewhere"); break;
          case OwnOpen: fs.nodes[target] = {kMe, 0777}; break;
        }
        const DataFolderCheck check = CheckDataFolder(fs.System());
        EXPECT_EQ(check.folder, folder);
        // Checked: the data folder always; a folder on the way where everyone may write.
        const bool checked = !onTheWay || home == InTmp;
        const bool refused = (checked && state == OtherUsers) || state == ForeignLink;
        if (refused) {
          EXPECT_NE(check.refusal.find(target + " "), std::string::npos) << check.refusal;
          EXPECT_NE(check.refusal.find(folder), std::string::npos) << check.refusal;
          EXPECT_TRUE(fs.made.empty()) << "made past a refusal: " << fs.made.front();
          continue;
        }
        EXPECT_EQ(check.refusal, "");
        std::string used = folder;
        if (state == OwnLink) used = onTheWay ? "/home/me/elsewhere/orv" : "/home/me/elsewhere";
        ASSERT_TRUE(fs.nodes.count(used)) << used;
        EXPECT_EQ(fs.nodes[used].uid, kMe);
        EXPECT_EQ(fs.nodes[used].mode, 0700u);
      }
    }
  }
}

// A data folder of the user's own that others could write into is closed
// first, then looked through: anything they may have put there, or may still
// change, refuses it, with nothing read or written there.
TEST(DataFolder, AnOpenFolderIsUsedOnlyWhenNothingInItCameFromOthers) {
  const std::string folder = "/home/me/orv";
  struct Row {
    const char* name;
    unsigned mode;
    std::vector<std::pair<std::string, Node>> inside;
    const char* refusedFor;  // nullptr: tightened and used
    unsigned gid = kShared;  // the data folder's group
  } rows[] = {
      {"own, 0777, holds a file of another uid", 0777, {{"orv.ini", File(kOther, 0600)}}, "orv.ini belongs"},
      {"own, 0777, holds the user's own 0666 file", 0777, {{"orv.ini", File(kMe, 0666)}}, "orv.ini may be written"},
      {"own, 0777, empty", 0777, {}, nullptr},
      {"own, 0775, own 0600 files", 0775, {{"orv.ini", File(kMe, 0600)}, {"orvslist1.cfg", File(kMe, 0600)}},
       nullptr},
      {"own, 0770, holds a link of the user's own", 0770, {{"orv.ini", Link(kMe, "/home/me/x")}}, "orv.ini is a"},
      {"own, 0777, a folder in it holds a file of another uid", 0777,
       {{"logs", {kMe, 0700}}, {"logs/a.txt", File(kOther, 0600)}}, "logs/a.txt belongs"},
      {"own, 0777, a folder in it others may write", 0777, {{"logs", {kMe, 0777}}}, "logs may be written"},
      // A umask of 002: the group's write bit keeps others out only where the group is the user's private one.
      {"a private group's 0775 folder, 0664 files", 0775,
       {{"orv.ini", File(kMe, 0664, kMyGroup)}, {"logs", Folder(kMe, 0775, kMyGroup)}}, nullptr, kMyGroup},
      {"a shared group's 0775 folder, 0664 file", 0775, {{"orv.ini", File(kMe, 0664, kShared)}},
       "orv.ini may be written"},
      {"a private group's file open to the world", 0777, {{"orv.ini", File(kMe, 0666, kMyGroup)}},
       "orv.ini may be written", kMyGroup},
      // Readable by others only: closed, and nobody else could have put anything there.
      {"own, 0755, holds a file of another uid", 0755, {{"orv.ini", File(kOther, 0644)}}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MadeUpSystem fs;
    fs.env["ORV_HOME"] = folder;
    fs.nodes[folder] = Folder(kMe, row.mode, row.gid);
    for (const auto& [name, node] : row.inside) fs.nodes[folder + "/" + name] = node;
    const DataFolderCheck check = CheckDataFolder(fs.System());
    EXPECT_EQ(fs.nodes[folder].mode, 0700u) << "closed before it is looked through";
    EXPECT_EQ(fs.modesSet, std::vector<std::string>{folder}) << "only the data folder's own mode changes";
    EXPECT_TRUE(fs.made.empty());
    if (row.refusedFor) {
      EXPECT_NE(check.refusal.find(folder + "/" + row.refusedFor), std::string::npos) << check.refusal;
      EXPECT_NE(check.refusal.find("taken from ORV_HOME"), std::string::npos) << check.refusal;
      EXPECT_NE(check.refusal.find("Set ORV_HOME to a folder of your own."), std::string::npos) << check.refusal;
    } else {
      EXPECT_EQ(check.refusal, "");
    }
  }
}

// A link is refused only where another user could have made or swapped it;
// one of the user's own, where nobody else could change it, is followed and
// what it leads to is checked by the same rule.
TEST(DataFolder, LinksAreFollowedOnlyWhereNoOtherUserCouldHaveMadeThem) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, Node>> nodes;
    const char* orvHome;
    const char* refusedAt;  // nullptr: used
    const char* used;
  } rows[] = {
      {"a dotfile manager's relative link, all the user's own",
       {{"/home/me/.config", {kMe, 0700}},
        {"/home/me/dotfiles", {kMe, 0700}},
        {"/home/me/dotfiles/orv", {kMe, 0700}},
        {"/home/me/.config/orv", Link(kMe, "../dotfiles/orv")}},
       "/home/me/.config/orv", nullptr, "/home/me/dotfiles/orv"},
      {"the user's own link in the sticky /tmp",
       {{"/tmp/orv", Link(kMe, "/home/me/data")}, {"/home/me/data", {kMe, 0700}}},
       "/tmp/orv", nullptr, "/home/me/data"},
      {"a link in a folder others may write, without the sticky bit",
       {{"/home/me/pub", {kMe, 0777}},
        {"/home/me/pub/orv", Link(kMe, "/home/me/data")},
        {"/home/me/data", {kMe, 0700}}},
       "/home/me/pub/orv", "/home/me/pub/orv", nullptr},
      {"a link in a group-writable folder",
       {{"/home/me/pub", {kMe, 0770}},
        {"/home/me/pub/orv", Link(kMe, "/home/me/data")},
        {"/home/me/data", {kMe, 0700}}},
       "/home/me/pub/orv", "/home/me/pub/orv", nullptr},
      {"another user's link in the sticky /tmp",
       {{"/tmp/orv", Link(kOther, "/home/me/data")}, {"/home/me/data", {kMe, 0700}}},
       "/tmp/orv", "/tmp/orv", nullptr},
      {"the user's own link in a folder of another user's",
       {{"/srv", {kOther, 0755}}, {"/srv/orv", Link(kMe, "/home/me/data")}, {"/home/me/data", {kMe, 0700}}},
       "/srv/orv", "/srv/orv", nullptr},
      {"the user's own link below a folder of another user's",
       {{"/srv", {kOther, 0755}},
        {"/srv/mine", {kMe, 0700}},
        {"/srv/mine/orv", Link(kMe, "/home/me/data")},
        {"/home/me/data", {kMe, 0700}}},
       "/srv/mine/orv", "/srv/mine/orv", nullptr},
      {"a link to another user's folder",
       {{"/home/me/orv", Link(kMe, "/srv/data")}, {"/srv", {0, 0755}}, {"/srv/data", {kOther, 0700}}},
       "/home/me/orv", "/srv/data", nullptr},
      {"a link to a link another user could swap",
       {{"/home/me/orv", Link(kMe, "/tmp/x")},
        {"/tmp/x", Link(kOther, "/home/me/data")},
        {"/home/me/data", {kMe, 0700}}},
       "/home/me/orv", "/tmp/x", nullptr},
      {"a link to a folder the user owns, open to others: closed and used",
       {{"/home/me/orv", Link(kMe, "/home/me/data")}, {"/home/me/data", {kMe, 0777}}},
       "/home/me/orv", nullptr, "/home/me/data"},
      {"a loop of links",
       {{"/home/me/a", Link(kMe, "/home/me/b")}, {"/home/me/b", Link(kMe, "/home/me/a")}},
       "/home/me/a", "/home/me/", nullptr},
      {"a link in a private group's 0775 folder",
       {{"/home/me/pub", Folder(kMe, 0775, kMyGroup)},
        {"/home/me/pub/orv", Link(kMe, "/home/me/data")},
        {"/home/me/data", {kMe, 0700}}},
       "/home/me/pub/orv", nullptr, "/home/me/data"},
      {"a relative ORV_HOME, from the working folder", {{"/home/me/homeA", {kMe, 0700}}}, "homeA", nullptr,
       "/home/me/homeA"},
      {"a relative ORV_HOME through a link of the user's own",
       {{"/home/me/homeA", Link(kMe, "real")}, {"/home/me/real", {kMe, 0700}}},
       "./homeA/", nullptr, "/home/me/real"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MadeUpSystem fs;
    fs.env["ORV_HOME"] = row.orvHome;
    for (const auto& [path, node] : row.nodes) fs.nodes[path] = node;
    const DataFolderCheck check = CheckDataFolder(fs.System());
    if (row.refusedAt) {
      EXPECT_NE(check.refusal.find(std::string(" ") + row.refusedAt), std::string::npos) << check.refusal;
      EXPECT_TRUE(fs.made.empty());
      EXPECT_TRUE(fs.modesSet.empty());
      continue;
    }
    EXPECT_EQ(check.refusal, "");
    EXPECT_EQ(check.folder.front(), '/') << check.folder;
    EXPECT_EQ(fs.nodes[row.used].mode, 0700u);
    EXPECT_TRUE(fs.made.empty());
  }
}

// The refusal says where the folder's name came from.
TEST(DataFolder, TheRefusalNamesTheVariable) {
  struct Row {
    std::map<std::string, std::string> env;
    const char* folder;
    const char* source;
  } rows[] = {
      {{{"ORV_HOME", "/tmp/x"}, {"XDG_CONFIG_HOME", "/tmp"}}, "/tmp/x", "ORV_HOME"},
      {{{"XDG_CONFIG_HOME", "/tmp/x"}}, "/tmp/x/orv", "XDG_CONFIG_HOME"},
      {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/tmp/x"}}, "/tmp/x/.config/orv", "HOME"},
      {{}, "/home/me/.config/orv", "the home folder in the password database"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source);
    MadeUpSystem fs;
    fs.env = row.env;
    fs.nodes["/tmp/x"] = {kOther, 0777};
    fs.nodes["/home/me/.config"] = {kMe, 0700};
    fs.nodes["/home/me/.config/orv"] = {kOther, 0700};
    const DataFolderCheck check = CheckDataFolder(fs.System());
    EXPECT_EQ(check.folder, row.folder);
    EXPECT_EQ(check.source, row.source);
    EXPECT_NE(check.refusal.find(std::string("The data folder ") + row.folder + ", taken from " + row.source +
                                 ", is not safe to use"),
              std::string::npos)
        << check.refusal;
  }
}

// ORV_HOME, then XDG_CONFIG_HOME, name the folder whatever the home is.
TEST(DataFolder, NamedFoldersComeBeforeTheHome) {
  MadeUpSystem fs;
  fs.env["HOME"] = "/tmp";
  fs.env["XDG_CONFIG_HOME"] = "/home/me/cfg";
  EXPECT_EQ(CheckDataFolder(fs.System()).folder, "/home/me/cfg/orv");
  fs.env["ORV_HOME"] = "/home/me/orv-data/";
  EXPECT_EQ(CheckDataFolder(fs.System()).folder, "/home/me/orv-data");
}

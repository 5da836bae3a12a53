// The start's check of the data folder, on a made-up file system: another
// user's folder, a link another user could have made or swapped, or a folder
// others may write to is never taken for the user's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/DataFolder.h"
#include "support/TempDir.h"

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
  bool device = false;
};

Node File(unsigned owner, unsigned bits, unsigned group = kShared) { return Node(owner, bits, {}, true, group); }
Node Device(unsigned owner, unsigned bits) {
  Node n(owner, bits, {}, true, 0);
  n.device = true;
  return n;
}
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
      e.kind = !it->second.link.empty() ? PathEntry::kLink
               : it->second.device      ? PathEntry::kOther
               : it->second.file        ? PathEntry::kFile
                                        : PathEntry::kFolder;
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
    s.list = [this](const std::string& folder, size_t limit) {
      const std::string prefix = folder == "/" ? "/" : folder + "/";
      std::vector<std::string> names;
      for (const auto& [path, node] : nodes)
        if (names.size() < limit && path.size() > prefix.size() && path.rfind(prefix, 0) == 0 &&
            path.find('/', prefix.size()) == std::string::npos)
          names.push_back(path.substr(prefix.size()));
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
        // Another user's folder on the way could have the data folder swapped in it, and so could
        // an open one (outside the sticky /tmp).
        const bool refused = state == OtherUsers || state == ForeignLink || (onTheWay && state == OwnOpen);
        if (refused) {
          EXPECT_NE(check.refusal.find(target + " "), std::string::npos) << check.refusal;
          EXPECT_NE(check.refusal.find(folder), std::string::npos) << check.refusal;
          EXPECT_TRUE(fs.made.empty()) << "made past a refusal: " << fs.made.front();
          EXPECT_NE(CheckDataFolder(fs.System()).refusal, "") << "refused on the next start too";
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

// The data folder is looked through at every start, whatever its mode: what
// another user put there while it was open, or may still change, refuses it
// the next time too, after the first check closed the folder. The user's own
// links and root's files are the user's to keep.
TEST(DataFolder, TheFolderIsUsedOnlyWhenNothingInItCameFromOthers) {
  const std::string folder = "/home/me/orv";
  struct Row {
    const char* name;
    Node data;
    std::vector<std::pair<std::string, Node>> inside;  // names in the data folder, or absolute ones
    const char* refusedFor;  // after "<folder>/", or an absolute path; nullptr: closed and used
    // The link whose target the user cannot mend: the advice is to change
    // the link, never to chmod what is not the user's (or a device).
    const char* onlyTheLink = nullptr;
  } rows[] = {
      {"own, 0777, holds a file of another uid", {kMe, 0777}, {{"orv.ini", File(kOther, 0600)}}, "orv.ini belongs"},
      {"own, 0700, holds a file of another uid", {kMe, 0700}, {{"orv.ini", File(kOther, 0600)}}, "orv.ini belongs"},
      {"own, 0755, holds a file of another uid", {kMe, 0755}, {{"orv.ini", File(kOther, 0644)}}, "orv.ini belongs"},
      {"own, 0777, holds the user's own 0666 file", {kMe, 0777}, {{"orv.ini", File(kMe, 0666)}},
       "orv.ini may be written"},
      {"own, 0777, empty", {kMe, 0777}, {}, nullptr},
      {"own, 0775, own 0600 files", {kMe, 0775}, {{"orv.ini", File(kMe, 0600)}, {"orvslist1.cfg", File(kMe, 0600)}},
       nullptr},
      {"own, 0777, a folder in it holds a file of another uid", {kMe, 0777},
       {{"logs", {kMe, 0700}}, {"logs/a.txt", File(kOther, 0600)}}, "logs/a.txt belongs"},
      {"own, 0777, a folder in it others may write", {kMe, 0777}, {{"logs", {kMe, 0777}}}, "logs may be written"},
      {"a private group's 0775 folder, 0664 files", Folder(kMe, 0775, kMyGroup),
       {{"orv.ini", File(kMe, 0664, kMyGroup)}, {"logs", Folder(kMe, 0775, kMyGroup)}}, nullptr},
      {"a shared group's 0775 folder, 0664 file", Folder(kMe, 0775, kShared), {{"orv.ini", File(kMe, 0664, kShared)}},
       "orv.ini may be written"},
      {"a private group's file open to the world", Folder(kMe, 0775, kMyGroup),
       {{"orv.ini", File(kMe, 0666, kMyGroup)}}, "orv.ini may be written"},
      {"root's orv.ini", {kMe, 0700}, {{"orv.ini", File(0, 0644)}}, nullptr},
      {"a link of the user's own to the user's own file", {kMe, 0770},
       {{"orv.ini", Link(kMe, "/home/me/dots/orv.ini")}, {"/home/me/dots", {kMe, 0700}},
        {"/home/me/dots/orv.ini", File(kMe, 0600)}},
       nullptr},
      {"a link of the user's own to a file yet to be made", {kMe, 0700},
       {{"orv.ini", Link(kMe, "/home/me/dots/orv.ini")}, {"/home/me/dots", {kMe, 0700}}}, nullptr},
      {"another user's link", {kMe, 0770}, {{"orv.ini", Link(kOther, "/home/me/dots/orv.ini")}},
       "orv.ini is a symbolic link that another user could"},
      {"a link of the user's own to another user's file", {kMe, 0700},
       {{"orv.ini", Link(kMe, "/home/me/dots/orv.ini")}, {"/home/me/dots", {kMe, 0700}},
        {"/home/me/dots/orv.ini", File(kOther, 0600)}},
       "orv.ini leads to /home/me/dots/orv.ini, which belongs to another user", "orv.ini"},
      {"a link of the user's own to /dev/null, to throw a log away", {kMe, 0700},
       {{"rcon_log.txt", Link(kMe, "/dev/null")}, {"/dev", {0, 0755}}, {"/dev/null", Device(0, 0666)}},
       "rcon_log.txt leads to /dev/null, which is not a regular file", "rcon_log.txt"},
      {"a link of the user's own to root's file open to all", {kMe, 0700},
       {{"orv.ini", Link(kMe, "/srv/orv.ini")}, {"/srv", {0, 0755}}, {"/srv/orv.ini", File(0, 0666)}},
       "orv.ini leads to /srv/orv.ini, which may be written by other users", "orv.ini"},
      {"a link of the user's own to the user's own file open to all: the user can close it", {kMe, 0700},
       {{"orv.ini", Link(kMe, "/home/me/dots/orv.ini")}, {"/home/me/dots", {kMe, 0700}},
        {"/home/me/dots/orv.ini", File(kMe, 0666)}},
       "orv.ini leads to /home/me/dots/orv.ini, which may be written by other users"},
      {"a link of the user's own through another user's link", {kMe, 0700},
       {{"orv.ini", Link(kMe, "/tmp/x")}, {"/tmp/x", Link(kOther, "/home/me/orv.ini")}},
       "orv.ini cannot be followed: /tmp/x is a symbolic link that another user could", "orv.ini"},
      {"a link of the user's own into a folder others may write", {kMe, 0700},
       {{"orv.ini", Link(kMe, "/home/me/pub/orv.ini")}, {"/home/me/pub", {kMe, 0777}},
        {"/home/me/pub/orv.ini", File(kMe, 0600)}},
       "orv.ini leads to /home/me/pub/orv.ini, which another user could replace"},
      {"a link of the user's own to the user's own folder, which holds another user's file", {kMe, 0700},
       {{"logs", Link(kMe, "/home/me/dots")}, {"/home/me/dots", {kMe, 0700}}, {"/home/me/dots/a", File(kOther, 0600)}},
       "logs leads to /home/me/dots, where /home/me/dots/a belongs to another user", "logs"},
      {"a link of the user's own back to the data folder", {kMe, 0700}, {{"self", Link(kMe, ".")}}, nullptr},
      {"a link of the user's own to the root, where /tmp is open to all", {kMe, 0700}, {{"root", Link(kMe, "/")}},
       "root leads to /, where /tmp may be written", "root"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MadeUpSystem fs;
    fs.env["ORV_HOME"] = folder;
    fs.nodes[folder] = row.data;
    for (const auto& [name, node] : row.inside) fs.nodes[name[0] == '/' ? name : folder + "/" + name] = node;
    const bool open = (row.data.mode & 077) != 0;
    for (int start : {1, 2}) {
      SCOPED_TRACE(start == 1 ? "first start" : "next start");
      const DataFolderCheck check = CheckDataFolder(fs.System());
      EXPECT_EQ(fs.nodes[folder].mode, 0700u) << "closed before it is looked through";
      EXPECT_EQ(fs.modesSet, open ? std::vector<std::string>{folder} : std::vector<std::string>{})
          << "only the data folder's own mode changes, and only once";
      EXPECT_TRUE(fs.made.empty());
      if (!row.refusedFor) {
        EXPECT_EQ(check.refusal, "");
        continue;
      }
      const std::string at = row.refusedFor[0] == '/' ? row.refusedFor : folder + "/" + row.refusedFor;
      EXPECT_NE(check.refusal.find(" " + at), std::string::npos) << check.refusal;
      EXPECT_EQ(check.refusal.find("//"), std::string::npos) << check.refusal;
      EXPECT_NE(check.refusal.find("taken from ORV_HOME"), std::string::npos) << check.refusal;
      EXPECT_NE(check.refusal.find("set ORV_HOME to a folder of your own."), std::string::npos) << check.refusal;
      // Where this start closed the folder, the refusal says so: the user sees what changed.
      EXPECT_EQ(check.refusal.find("set to mode 0700") != std::string::npos, open && start == 1) << check.refusal;
      if (row.onlyTheLink) {
        EXPECT_NE(check.refusal.find("\n\nRemove the link " + folder + "/" + row.onlyTheLink + ", or change it"),
                  std::string::npos)
            << check.refusal;
        EXPECT_EQ(check.refusal.find("chmod"), std::string::npos) << check.refusal;
      } else {
        EXPECT_EQ(check.refusal.find("Remove the link"), std::string::npos) << check.refusal;
      }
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
      // A plain folder where a link would be refused: another user could rename it away and put a folder
      // of their own, with their own orv.ini, at the same name while orv runs.
      {"a plain folder in a folder others may write, without the sticky bit",
       {{"/home/me/pub", {kMe, 0777}}, {"/home/me/pub/orv", {kMe, 0700}}}, "/home/me/pub/orv", "/home/me/pub/orv",
       nullptr},
      {"a missing folder in a folder others may write, without the sticky bit", {{"/home/me/pub", {kMe, 0777}}},
       "/home/me/pub/orv/data", "/home/me/pub/orv/data", nullptr},
      {"a plain folder in a shared group's 0775 folder",
       {{"/home/me/pub", Folder(kMe, 0775, kShared)}, {"/home/me/pub/orv", {kMe, 0700}}}, "/home/me/pub/orv",
       "/home/me/pub/orv", nullptr},
      {"a plain folder below a folder of another user's",
       {{"/srv", {kOther, 0755}}, {"/srv/mine", {kMe, 0700}}, {"/srv/mine/orv", {kMe, 0700}}}, "/srv/mine/orv",
       "/srv/mine/orv", nullptr},
      {"a plain folder in the sticky /tmp", {{"/tmp/orv", {kMe, 0700}}}, "/tmp/orv", nullptr, "/tmp/orv"},
      {"a plain folder in a private group's 0775 folder",
       {{"/home/me/pub", Folder(kMe, 0775, kMyGroup)}, {"/home/me/pub/orv", {kMe, 0700}}}, "/home/me/pub/orv",
       nullptr, "/home/me/pub/orv"},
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
      EXPECT_EQ(CheckDataFolder(fs.System()).refusal, check.refusal) << "the next start";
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

// Under a umask of 002 ~/.config is 0775: the default data folder is used
// there, and made when missing, only when the group is the user's private one.
// The refusal says what to change.
TEST(DataFolder, TheDefaultFolderUnderAGroupWritableConfigNeedsThePrivateGroup) {
  for (unsigned group : {kMyGroup, kShared}) {
    for (bool present : {true, false}) {
      SCOPED_TRACE(std::string(group == kMyGroup ? "private" : "shared") + " group, orv " +
                   (present ? "present" : "missing"));
      MadeUpSystem fs;
      fs.env["HOME"] = "/home/me";
      fs.nodes["/home/me/.config"] = Folder(kMe, 0775, group);
      if (present) fs.nodes["/home/me/.config/orv"] = Folder(kMe, 0775, group);
      const DataFolderCheck check = CheckDataFolder(fs.System());
      if (group == kMyGroup) {
        EXPECT_EQ(check.refusal, "");
        EXPECT_EQ(fs.nodes["/home/me/.config/orv"].mode, 0700u);
        EXPECT_EQ(fs.made.size(), present ? 0u : 1u);
        continue;
      }
      EXPECT_NE(check.refusal.find("/home/me/.config/orv lies where another user could put a folder of their own"),
                std::string::npos)
          << check.refusal;
      EXPECT_NE(check.refusal.find("Take the others' write off /home/me/.config (chmod go-w), or set ORV_HOME"),
                std::string::npos)
          << check.refusal;
      EXPECT_TRUE(fs.made.empty());
      EXPECT_TRUE(fs.modesSet.empty());
    }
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

namespace {

// Trees made up as they are looked at, far larger than the maps above hold:
// under `root`, `folders` folders of `files` files each, or `files` files
// straight in it when `folders` is 0; all the user's own.
struct MadeUpTree {
  std::string root;
  size_t folders;
  size_t files;
};

// Counts what a check costs: the names listed and the names looked at.
struct Cost {
  size_t listed = 0;
  size_t looked = 0;
};

void AddTrees(DataFolderSystem& s, std::vector<MadeUpTree> trees, Cost& cost) {
  auto treeOf = [trees](const std::string& path) -> const MadeUpTree* {
    for (const MadeUpTree& t : trees)
      if (path == t.root || path.rfind(t.root + "/", 0) == 0) return &t;
    return nullptr;
  };
  auto look = s.paths.look;
  s.paths.look = [look, treeOf, &cost](const std::string& path) {
    ++cost.looked;
    const MadeUpTree* t = treeOf(path);
    if (!t) return look(path);
    PathEntry e;
    e.uid = kMe;
    e.gid = kMyGroup;
    const size_t depth = size_t(std::count(path.begin() + long(t->root.size()), path.end(), '/'));
    e.kind = depth == 0 || (depth == 1 && t->folders) ? PathEntry::kFolder : PathEntry::kFile;
    e.mode = e.kind == PathEntry::kFolder ? 0700 : 0600;
    return e;
  };
  auto list = s.list;
  s.list = [list, treeOf, &cost](const std::string& folder, size_t limit) {
    std::vector<std::string> names;
    const MadeUpTree* t = treeOf(folder);
    if (!t) {
      names = list(folder, limit);
    } else {
      const bool top = folder == t->root;
      const size_t count = top && t->folders ? t->folders : t->files;
      for (size_t i = 0; i < count && names.size() < limit; ++i)
        names.push_back((top && t->folders ? "d" : "f") + std::to_string(i));
    }
    cost.listed += names.size();
    return names;
  };
}

}  // namespace

// A link may lead to a tree of any size, up to the whole system: what it
// leads to is looked through within a bound on the names met through links,
// all links together, and past it the folder is refused at once, with that
// reason, on every start, whatever the tree holds.
TEST(DataFolder, ALinkToABigTreeIsRefusedAtOnceWithItsReason) {
  const std::string folder = "/home/me/orv";
  const size_t bound = kDataFolderLinkedNames;
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, Node>> inside;  // names in the data folder, or absolute ones
    std::vector<MadeUpTree> trees;
    const char* tooLarge;  // the link whose folder is too large; nullptr: used
  } rows[] = {
      {"a link to a tree of 200 folders of 200 files", {{"usr", Link(kMe, "/big")}}, {{"/big", 200, 200}},
       "/home/me/orv/usr leads to /big, a folder too large to look through"},
      {"the same, from a folder of the user's own that a link leads to",
       {{"dots", Link(kMe, "/home/me/dots")}, {"/home/me/dots", {kMe, 0700}},
        {"/home/me/dots/usr", Link(kMe, "/big")}},
       {{"/big", 200, 200}}, "/home/me/dots/usr leads to /big, a folder too large"},
      {"a link to a folder of just the bound's names", {{"saved", Link(kMe, "/fits")}}, {{"/fits", 0, bound}},
       nullptr},
      {"a link to a folder of one name more", {{"saved", Link(kMe, "/over")}}, {{"/over", 0, bound + 1}},
       "/home/me/orv/saved leads to /over, a folder too large"},
      // No one folder is too large here: the links are, together.
      {"two links, each within the bound, together past it",
       {{"a", Link(kMe, "/half1")}, {"b", Link(kMe, "/half2")}},
       {{"/half1", 0, bound / 2 + 1}, {"/half2", 0, bound / 2 + 1}},
       "the links in it together lead to more than 10000 names through links, too many to look through at every "
       "start (/home/me/orv/a leads to /half1, /home/me/orv/b leads to /half2)"},
      {"a link within the bound, then one past it on its own",
       {{"a", Link(kMe, "/half1")}, {"b", Link(kMe, "/over")}},
       {{"/half1", 0, bound / 2}, {"/over", 0, bound + 1}},
       "/home/me/orv/b leads to /over, a folder too large"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MadeUpSystem fs;
    fs.env["ORV_HOME"] = folder;
    fs.nodes[folder] = {kMe, 0700};
    for (const auto& [name, node] : row.inside) fs.nodes[name[0] == '/' ? name : folder + "/" + name] = node;
    for (const MadeUpTree& t : row.trees) fs.nodes[t.root] = {kMe, 0700};  // seen by the link's resolution
    for (int start : {1, 2}) {
      SCOPED_TRACE(start == 1 ? "first start" : "next start");
      Cost cost;
      DataFolderSystem system = fs.System();
      AddTrees(system, row.trees, cost);
      const DataFolderCheck check = CheckDataFolder(system);
      // Each name through a link is listed and looked at twice at most: once
      // counted, once judged. The data folder's own names are a few.
      EXPECT_LE(cost.listed, 2 * (bound + 1) + 20);
      EXPECT_LE(cost.looked, 2 * (bound + 1) + 60);
      if (!row.tooLarge) {
        EXPECT_EQ(check.refusal, "");
        continue;
      }
      EXPECT_NE(check.refusal.find(std::string(" ") + row.tooLarge), std::string::npos) << check.refusal;
      EXPECT_NE(check.refusal.find("The data folder " + folder + ", taken from ORV_HOME, cannot be checked"),
                std::string::npos)
          << check.refusal;
      const bool together = std::string(row.tooLarge).rfind("the links", 0) == 0;
      EXPECT_NE(check.refusal.find(std::string("Link the files orv reads, not ") +
                                   (together ? "folders" : "a big folder") +
                                   ", or set ORV_HOME to a folder of your own."),
                std::string::npos)
          << check.refusal;
    }
  }
}

// The same on the real file system, as a start meets it: a link of the
// user's own to a small folder of the user's own is looked through like a
// subfolder, and one to a folder past the bound is refused without a walk
// of it. A link to /dev/null, a common way to throw a log away, is named
// with where it leads, and the advice is to change the link, never to chmod
// the device (which root could, and must not). Both on the first start and
// the next.
TEST(DataFolder, OnTheRealFileSystemALinkedFolderIsLookedThroughWithinTheBound) {
  namespace fs = std::filesystem;
  constexpr uid_t kNoOne = 54321;  // another user: a number of no one's
  struct Row {
    const char* name;
    bool needsRoot;
    void (*plant)(const std::string& folder, const std::string& outside);
    const char* refusedFor;  // "/linked..." in the scratch folder, else a path of the system's
    const char* linkedBy;    // the link in the data folder that the refusal names first, after the scratch folder
    const char* advice;
  } rows[] = {
      {"a small folder of the user's own that holds another user's file", true,
       [](const std::string&, const std::string& outside) {
         std::ofstream(outside + "/players.wdb") << "";
         ASSERT_EQ(::chown((outside + "/players.wdb").c_str(), kNoOne, kNoOne), 0);
       },
       "/linked/players.wdb belongs to another user", "/orv/logs leads to ", "Remove the link "},
      {"a folder of more names than the bound", false,
       [](const std::string&, const std::string& outside) {
         for (size_t i = 0; i <= kDataFolderLinkedNames; ++i) std::ofstream(outside + "/" + std::to_string(i)) << "";
       },
       "/linked, a folder too large to look through", "/orv/logs leads to ", "Link the files orv reads"},
      {"a link to /dev/null", false,
       [](const std::string& folder, const std::string&) {
         fs::create_symlink("/dev/null", folder + "/rcon_log.txt");
       },
       "/dev/null, which is not a regular file", "/orv/rcon_log.txt leads to ", "Remove the link "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && ::geteuid() != 0) {
      std::printf("skipped: making another user's file needs root\n");
      continue;
    }
    TempDir dir;
    const std::string folder = dir.Path() + "/orv", outside = dir.Path() + "/linked";
    ASSERT_TRUE(fs::create_directory(folder));
    ASSERT_TRUE(fs::create_directory(outside));
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(outside, fs::perms::owner_all);
    row.plant(folder, outside);
    fs::create_directory_symlink(outside, folder + "/logs");
    for (int start : {1, 2}) {
      SCOPED_TRACE(start == 1 ? "first start" : "next start");
      Cost cost;
      DataFolderSystem system = DataFolderSystem::Real();
      system.environment = [&](const char* name) { return std::string(name) == "ORV_HOME" ? folder : ""; };
      AddTrees(system, {}, cost);
      const DataFolderCheck check = CheckDataFolder(system);
      const std::string refused =
          std::string(row.refusedFor).rfind("/linked", 0) == 0 ? dir.Path() + row.refusedFor : row.refusedFor;
      EXPECT_NE(check.refusal.find(dir.Path() + row.linkedBy), std::string::npos) << check.refusal;
      EXPECT_NE(check.refusal.find(refused), std::string::npos) << check.refusal;
      EXPECT_NE(check.refusal.find("\n\n" + std::string(row.advice)), std::string::npos) << check.refusal;
      EXPECT_EQ(check.refusal.find("chmod"), std::string::npos) << check.refusal;
      EXPECT_LE(cost.looked, kDataFolderLinkedNames + 60);
    }
  }
}

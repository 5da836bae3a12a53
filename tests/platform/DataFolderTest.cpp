// The start's check of the data folder, on a made-up file system: another
// user's folder, a symbolic link, or a folder everyone may write to is never
// taken for the user's own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/DataFolder.h"

namespace {

constexpr unsigned kMe = 1000, kOther = 1001;

struct Node {
  Node(unsigned owner = 0, unsigned bits = 0755, std::string to = {}) : uid(owner), mode(bits), link(std::move(to)) {}
  unsigned uid;
  unsigned mode;
  std::string link;  // a symbolic link to this path
};

// Folders only; a link leads to a folder that is there.
struct MadeUpSystem {
  std::map<std::string, Node> nodes{{"/home", {0, 0755}}, {"/home/me", {kMe, 0755}}, {"/tmp", {0, 01777}}};
  std::map<std::string, std::string> env;
  std::vector<std::string> made;

  DataFolderSystem System() {
    DataFolderSystem s;
    s.environment = [this](const char* name) { return env.count(name) ? env[name] : std::string(); };
    s.passwordHome = [] { return std::string("/home/me"); };
    s.uid = kMe;
    s.look = [this](const std::string& path) {
      FolderLook look;
      auto it = nodes.find(path);
      if (it == nodes.end()) return look;
      look.symlink = !it->second.link.empty();
      if (look.symlink) it = nodes.find(it->second.link);
      if (it == nodes.end()) return look;
      look.exists = look.folder = true;
      look.uid = it->second.uid;
      look.mode = it->second.mode;
      return look;
    };
    s.makeFolder = [this](const std::string& path) {
      made.push_back(path);
      return nodes.emplace(path, Node{kMe, 0700}).second;
    };
    s.setMode = [this](const std::string& path, unsigned mode) {
      nodes[path].mode = mode;
      return true;
    };
    return s;
  }
};

}  // namespace

TEST(DataFolder, TheStartUsesOnlyTheUsersOwnFolder) {
  enum Home { Unset, Empty, InTmp };
  enum State { Missing, OtherUsers, Symlink, OwnOpen };
  const char* homeNames[] = {"HOME unset", "HOME empty", "HOME=/tmp"};
  const char* stateNames[] = {"missing", "another user's", "a symbolic link", "own, mode 0777"};
  for (Home home : {Unset, Empty, InTmp}) {
    // The folder in question: the data folder itself, or one orv walks through.
    for (bool onTheWay : {false, true}) {
      for (State state : {Missing, OtherUsers, Symlink, OwnOpen}) {
        SCOPED_TRACE(std::string(homeNames[home]) + ", " + (onTheWay ? ".config " : "data folder ") +
                     stateNames[state]);
        MadeUpSystem fs;
        if (home == Empty) fs.env["HOME"] = "";
        if (home == InTmp) fs.env["HOME"] = "/tmp";
        const std::string base = home == InTmp ? "/tmp" : "/home/me";
        const std::string folder = base + "/.config/orv", config = base + "/.config";
        const std::string target = onTheWay ? config : folder;
        if (!onTheWay) fs.nodes[config] = {kMe, 0700};
        switch (state) {
          case Missing: break;
          case OtherUsers: fs.nodes[target] = {kOther, 0777}; break;
          case Symlink:
            fs.nodes["/home/me/elsewhere"] = {kMe, 0700};
            fs.nodes[target] = {kMe, 0777, "/home/me/elsewhere"};
            break;
          case OwnOpen: fs.nodes[target] = {kMe, 0777}; break;
        }
        const DataFolderCheck check = CheckDataFolder(fs.System());
        EXPECT_EQ(check.folder, folder);
        // Checked: the data folder always; a folder on the way where everyone may write.
        const bool checked = !onTheWay || home == InTmp;
        const bool refused = checked && (state == OtherUsers || state == Symlink);
        if (refused) {
          EXPECT_NE(check.refusal.find(target + " "), std::string::npos) << check.refusal;
          EXPECT_NE(check.refusal.find(folder), std::string::npos) << check.refusal;
          EXPECT_TRUE(fs.made.empty()) << "made past a refusal: " << fs.made.front();
          continue;
        }
        EXPECT_EQ(check.refusal, "");
        ASSERT_TRUE(fs.nodes.count(folder));
        const Node& used = fs.nodes[folder].link.empty() ? fs.nodes[folder] : fs.nodes[fs.nodes[folder].link];
        EXPECT_EQ(used.uid, kMe);
        EXPECT_EQ(used.mode, 0700u);
      }
    }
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

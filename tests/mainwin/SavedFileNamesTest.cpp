// Which names in the data folder belong to files orv saves there.
#include "mainwin/SavedFileNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/TempDir.h"

TEST(SavedFileNames, TheFixedFilesAndTheNamedOnesInTheFolder) {
  TempDir dir;
  const std::string home = dir.Path() + "/orv", other = dir.Path() + "/lists";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(other);
  std::filesystem::create_directory_symlink(home, dir.Path() + "/link");
  const std::vector<std::string> names = SavedFileNamesIn(
      home, {home + "/clan.cfg",                      // a list of the user's, saved here
             other + "/serverlist",                   // saved elsewhere: its name here is no file of ours
             home + "/sub/deep.cfg",                  // in a folder below
             dir.Path() + "/link/players.wdb",        // here, by another spelling
             dir.Path() + "/lists/../orv/spare.cfg",  // the same
             "", "bare.cfg"});
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"ORV_SETUP.INI", "clan.cfg", "orv.ini", "orvslist1.cfg", "players.wdb",
                                              "spare.cfg", "wonID_db1.wdb"}));
}

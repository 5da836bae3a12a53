#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DataFolder.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// Where a program finds the files it ships, by where it sits: only a program
// inside the build folder it was built in may use the checkout's files.
TEST(ResourceFolder, FollowsWhereTheProgramSits) {
  struct Case {
    const char* name;
    const char* program;               // under the scratch folder
    std::vector<const char*> folders;  // made before the look-up
    const char* expected;              // under the scratch folder; "checkout" for the compiled-in one
  };
  const Case cases[] = {
      {"build run", "build/orv", {"build/resources"}, "build/resources"},
      {"test program below the build folder", "build/tests/test_rcon", {"build/resources"}, "build/resources"},
      {"build run without the copy", "build/orv", {}, "checkout"},
      {"installed", "usr/bin/orv", {"usr/share/orv", "build/resources"}, "usr/share/orv"},
      {"installed without its share folder", "usr/bin/orv", {"build/resources"}, "usr/share/orv"},
      {"installed into the build folder", "build/stage/bin/orv", {"build/stage/share/orv", "build/resources"},
       "build/stage/share/orv"},
      {"a sibling whose name starts like the build folder", "build2/bin/orv", {"build/resources"},
       "build2/share/orv"},
  };
  for (const Case& c : cases) {
    TempDir root;
    for (const char* f : c.folders) fs::create_directories(root.Path() + "/" + f);
    const std::string expected =
        std::string(c.expected) == "checkout" ? "/checkout/resources" : root.Path() + "/" + c.expected;
    EXPECT_EQ(ResourceFolderFor(root.Path() + "/" + c.program, root.Path() + "/build", "/checkout/resources"),
              expected)
        << c.name;
  }
}

// The build folder named through a symbolic link is the same folder.
TEST(ResourceFolder, BuildFolderThroughALink) {
  TempDir root;
  fs::create_directories(root.Path() + "/real/resources");
  fs::create_directory_symlink(root.Path() + "/real", root.Path() + "/link");
  EXPECT_EQ(ResourceFolderFor(root.Path() + "/real/orv", root.Path() + "/link", "/checkout/resources"),
            root.Path() + "/link/resources");
}

// This test program runs from the build folder: the build's copy.
TEST(ResourceFolder, TestsUseTheBuildCopy) {
  EXPECT_TRUE(fs::is_regular_file(ResourceFolder() + "/About.html")) << ResourceFolder();
}

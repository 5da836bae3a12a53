#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "support/TempDir.h"

TEST(AtomicFile, SaveReplacesWholeFileWithMode) {
  TempDir dir;
  const std::string path = dir.Path() + "/list.cfg";
  ASSERT_TRUE(AtomicFile::Save(path, "old contents", 0644));
  ASSERT_TRUE(AtomicFile::Save(path, "new", 0600));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "new");
  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(dir.FileCount(), 1u) << "no temporary file left behind";
}

TEST(AtomicFile, WriterFailingHalfWayLeavesOldFile) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  ASSERT_TRUE(AtomicFile::Save(path, "[orv]\nkey=1\n"));
  SaveResult r = AtomicFile::SaveWith(path, 0600, [](AtomicFile& f) {
    f.Write("[orv]\nkey=");
    return false;  // the writer gives up half way
  });
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("orv.ini"), std::string::npos);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "[orv]\nkey=1\n");
  EXPECT_EQ(dir.FileCount(), 1u);
}

TEST(AtomicFile, UnwritableFolderReportsWhy) {
  SaveResult r = AtomicFile::Save("/nonexistent-folder-for-test/x.cfg", "data");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("x.cfg"), std::string::npos);
}

TEST(DataFolder, EnvironmentAndSettingPaths) {
  TempDir dir;
  const std::string home = dir.Path() + "/home/orv";
  setenv("ORV_HOME", home.c_str(), 1);
  EXPECT_EQ(DataFolder(), home);
  struct stat st{};
  ASSERT_EQ(stat(home.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ResolveDataPath("\\rcon_log.txt"), home + "/rcon_log.txt");
  EXPECT_EQ(ResolveDataPath("logs\\..\\..\\x.txt"), home + "/x.txt");
  EXPECT_EQ(ResolveDataPath("/var/tmp/y"), "/var/tmp/y");
  unsetenv("ORV_HOME");
}

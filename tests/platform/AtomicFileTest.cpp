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

// Sizes around the read buffer's and the size from which the buffer is faulted
// in at once, and one that ends inside a page.
TEST(AtomicFile, ReadWholeFileReadsEveryByteOfAnySize) {
  TempDir dir;
  const std::string path = dir.Path() + "/list.cfg";
  for (size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65537), size_t(262143), size_t(262144),
                      size_t(1048576 + 123)}) {
    std::string image(size, '\0');
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
    ASSERT_TRUE(AtomicFile::Save(path, image));
    std::string text = "left over";
    ASSERT_TRUE(ReadWholeFile(path, text)) << size;
    EXPECT_EQ(text.size(), size);
    EXPECT_TRUE(text == image) << "contents differ at size " << size;
  }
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

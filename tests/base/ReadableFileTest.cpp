#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "base/ReadableFile.h"
#include "platform/AtomicFile.h"
#include "support/FifoGuard.h"
#include "support/TempDir.h"

namespace {

// Bytes this process has read through read() so far; -1 when the kernel does not count them.
long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

}  // namespace

// What is not a regular file is refused at once with a message naming it, whichever reader asks.
TEST(ReadableFile, RefusesWhatIsNotARegularFileWithoutBlocking) {
  TempDir dir;
  const std::string fifo = dir.Path() + "/orv.ini";
  FifoGuard guard(fifo);
  ASSERT_TRUE(guard.Made());
  const std::string folder = dir.Path() + "/lists";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);

  struct Case {
    std::string path;
    int err;
    const char* says;
  } cases[] = {{fifo, EINVAL, "not a regular file"}, {folder, EISDIR, "folder"}, {"/dev/null", EINVAL, "not a regular file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error, wholeError, text = "stale";
    int fd = 0, err = 0;
    bool whole = true;
    std::FILE* stream = nullptr;
    ASSERT_TRUE(guard.Finishes([&] {
      fd = OpenReadableFile(c.path, &error);
      err = errno;
      whole = ReadWholeFile(c.path, text, &wholeError);
      stream = OpenReadableStream(c.path);
    }));
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(err, c.err);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_FALSE(whole);
    EXPECT_EQ(wholeError, error);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(stream, nullptr);
    if (stream) std::fclose(stream);
  }
}

TEST(ReadableFile, RegularFileOpensBlockingWithItsSize) {
  TempDir dir;
  const std::string path = dir.Path() + "/servers.txt";
  ASSERT_TRUE(AtomicFile::Save(path, "127.0.0.1:27015\n"));
  uint64_t size = 0;
  const int fd = OpenReadableFile(path, nullptr, &size);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(fd);
  std::FILE* f = OpenReadableStream(path);
  ASSERT_NE(f, nullptr);
  char line[32] = {};
  EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "127.0.0.1:27015\n");
  std::fclose(f);
}

// A sparse file larger than the limit is refused from its size: hardly a byte is read.
TEST(ReadableFile, OversizeFileIsRefusedBeforeReading) {
  TempDir dir;
  const std::string path = dir.Path() + "/orv.ini";
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 300ll << 20), 0);
    ::close(fd);
  }
  const long long before = BytesReadSoFar();
  std::string text, error;
  EXPECT_FALSE(ReadWholeFile(path, text, &error));
  const long long after = BytesReadSoFar();
  EXPECT_EQ(errno, EFBIG);
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_TRUE(text.empty());
  EXPECT_LT(text.capacity(), 1u << 20);
  if (before >= 0) {
    EXPECT_LT(after - before, 1 << 20);
  }

  // At the limit it is still read whole.
  ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
  EXPECT_TRUE(ReadWholeFile(path, text, &error, 4096)) << error;
  EXPECT_EQ(text.size(), 4096u);
  EXPECT_FALSE(ReadWholeFile(path, text, &error, 4095));
}

#include "base/TextLineReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FifoGuard.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace {

class TextLineReaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir.Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::vector<std::string> Lines(CTextLineReader& reader, int flag) {
    std::vector<std::string> lines;
    for (std::string line = reader.ReadLine(flag); !line.empty(); line = reader.ReadLine(flag)) lines.push_back(line);
    return lines;
  }
  // The file's lines; the same bytes from a memory stream must read alike.
  std::vector<std::string> ReadAll(const std::string& bytes, int flag) {
    CTextLineReader reader;
    EXPECT_TRUE(reader.Open(Write("f.txt", bytes)));
    std::vector<std::string> lines = Lines(reader, flag);
    std::string copy = bytes + '\0';  // fmemopen wants a buffer of at least one byte
    EXPECT_TRUE(reader.Open(fmemopen(copy.data(), bytes.size(), "r")));
    EXPECT_EQ(Lines(reader, flag), lines) << "memory stream";
    return lines;
  }
  TempDir dir;
};

TEST_F(TextLineReaderTest, SkipsCommentsAndCutsTrailingOnesWhenAsked) {
  const std::string file = "  // a comment\n# hash\n; semicolon\n\n\tmap de_dust // trailing\n";
  EXPECT_EQ(ReadAll(file, 0), std::vector<std::string>{"map de_dust // trailing"});
  EXPECT_EQ(ReadAll(file, 1), std::vector<std::string>{"map de_dust"});
  // Only bit 0 counts.
  EXPECT_EQ(ReadAll(file, 2), std::vector<std::string>{"map de_dust // trailing"});
}

TEST_F(TextLineReaderTest, CleansOneLine) {
  struct Case {
    const char* raw;
    int flag;
    const char* want;
  } cases[] = {
      {"a#b;c", 1, "a"},
      {"a#b;c", 0, "a#b;c"},
      {"#a", 1, ""},
      {"a;b // c", 1, "a"},   // "//" is cut first, then ";"
      {"x\t//y", 1, "x"},
      {"\t \r", 0, ""},
      {"  key = value  ", 0, "key = value"},
      {"a\tb", 0, "a b"},
      {"/not a comment", 1, "/not a comment"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanContentLine(c.raw, c.flag), c.want) << c.raw;
}

TEST_F(TextLineReaderTest, CrlfAndLfReadAlike) {
  EXPECT_EQ(ReadAll("one\r\n\r\n two \r\nthree", 0), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(ReadAll("one\n\n two \nthree\n", 0), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(TextLineReaderTest, LongLinesArriveInPieces) {
  std::string longLine(1500, 'x');
  longLine[0] = 'a';
  std::vector<std::string> lines = ReadAll(longLine + "\nnext\n", 0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], longLine.substr(0, 1023));
  EXPECT_EQ(lines[1], longLine.substr(1023));
  EXPECT_EQ(lines[2], "next");
  // A piece that fills the buffer exactly leaves only its line feed behind.
  EXPECT_EQ(ReadAll(std::string(1023, 'y') + "\nz\n", 0), (std::vector<std::string>{std::string(1023, 'y'), "z"}));
}

TEST_F(TextLineReaderTest, OpenCloseAndReopen) {
  CTextLineReader reader;
  EXPECT_EQ(reader.ReadLine(0), "");  // nothing open
  EXPECT_FALSE(reader.Open(dir.Path() + "/missing.txt"));
  EXPECT_EQ(reader.ReadLine(0), "");

  const std::string first = Write("a.txt", "a1\na2\n");
  const std::string second = Write("b.txt", "b1\n");
  ASSERT_TRUE(reader.Open(first));
  EXPECT_EQ(reader.ReadLine(0), "a1");
  // Opening again while a stream is open closes it and starts on the new file.
  ASSERT_TRUE(reader.Open(second));
  EXPECT_EQ(reader.ReadLine(0), "b1");
  EXPECT_EQ(reader.ReadLine(0), "");
  EXPECT_EQ(reader.Close(), 1);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.Close(), 1);
  ASSERT_TRUE(reader.Open(first));
  EXPECT_EQ(reader.ReadLine(0), "a1");
  // A null stream (a failed open of the caller's) leaves nothing open.
  EXPECT_FALSE(reader.Open(static_cast<std::FILE*>(nullptr)));
  EXPECT_FALSE(reader.IsOpen());
}

// League files, skins and imports are named by users: a FIFO or a folder is
// refused at once; a large file is streamed, not refused.
TEST_F(TextLineReaderTest, OpensOnlyRegularFilesWithoutBlocking) {
  const std::string fifo = dir.Path() + "/league.cfg";
  FifoGuard guard(fifo);
  ASSERT_TRUE(guard.Made());
  CTextLineReader reader;
  int opened = 1;
  ASSERT_TRUE(guard.Finishes([&] { opened = reader.Open(fifo); })) << "the open waited for a writer";
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(reader.Open(dir.Path()), 0);
  EXPECT_FALSE(reader.IsOpen());

  const std::string big = dir.Path() + "/big.cfg";
  {
    std::ofstream out(big, std::ios::binary);
    out << "first\n";
  }
  std::filesystem::resize_file(big, 300ull << 20);  // sparse: the rest reads as NULs
  ASSERT_TRUE(reader.Open(big));
  EXPECT_EQ(reader.ReadLine(0), "first");
}

TEST_F(TextLineReaderTest, ReopeningManyTimesLeaksNoStreams) {
  const std::string path = Write("a.txt", "a\n");
  CTextLineReader reader;
  // Far beyond the usual limit of open files when streams were left open.
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(reader.Open(path)) << i;
}

TEST_F(TextLineReaderTest, BytesPassUnchanged) {
  const std::string latin = "caf\xe9 \xff\xfe";
  EXPECT_EQ(ReadAll(latin + "\n", 0), std::vector<std::string>{latin});
}

TEST_F(TextLineReaderTest, ProbePrintsTheContentLines) {
  const std::string path = Write("league.cfg", "// league\r\nmp_timelimit 35 // minutes\r\n\tmap de_dust\r\n");
  ToolRun plain = RunTool(BuildProgram("orv-probe"), {"lines", path});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.Lines(), (std::vector<std::string>{R"({"n":1,"line":"mp_timelimit 35 // minutes"})",
                                                     R"({"n":2,"line":"map de_dust"})",
                                                     R"({"file":")" + path + R"(","lines":2})"}));
  ToolRun cut = RunTool(BuildProgram("orv-probe"), {"lines", path, "--cut"});
  ASSERT_EQ(cut.exitCode, 0);
  ASSERT_FALSE(cut.Lines().empty());
  EXPECT_EQ(cut.Lines()[0], R"({"n":1,"line":"mp_timelimit 35"})");

  ToolRun missing = RunTool(BuildProgram("orv-probe"), {"lines", dir.Path() + "/none.cfg"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("cannot open"), std::string::npos);
}

}  // namespace

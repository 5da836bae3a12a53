#include <gtest/gtest.h>

#include <string>

#include "platform/AtomicFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace {

// `orv-probe settings roundtrip FILE` on files the user may have edited by hand:
// every line of them survives a load and save.
TEST(SettingsProbe, RoundtripLosesNoLineWhateverTheLineEnds) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"LF", "[orv]\nAutoPing=0\n; my note\n[Other]\nx=1\n; last\n"},
      {"CRLF", "[orv]\r\nAutoPing=0\r\n; my note\r\n[Other]\r\nx=1\r\n; last\r\n"},
      {"CRLF without a final line end", "[orv]\r\nAutoPing=0\r\n; my note\r\n[Other]\r\nx=1\r\n; last"},
      {"LF without a final line end", "[orv]\nAutoPing=0\n[Other]\nx=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Path() + "/hand.ini";
    ASSERT_TRUE(AtomicFile::Save(path, c.text));
    ToolRun run = RunTool(BuildProgram("orv-probe"), {"settings", "roundtrip", path});
    EXPECT_NE(run.out.find("\"lost\":0,"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.out;
  }
}

}  // namespace

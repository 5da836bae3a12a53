#pragma once
// Tests that need a screen of a given size. Qt picks its screens once per
// program, so such a test runs again in a child copy of its test program
// whose offscreen screen has that size (the offscreen platform reads its
// screens from a configuration file):
//
//   TEST(Fit, Something) {
//     if (!OnScreenOfSize(1600, 1000)) return;  // the parent: the child ran it
//     ...                                        // the child, on that screen
//   }
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunTool.h"
#include "support/TempDir.h"

inline bool OnScreenOfSize(int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (const char* asked = std::getenv("ORV_TEST_SCREEN")) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(asked, size);
    EXPECT_TRUE(screen && screen->geometry().size() == QSize(width, height)) << "the screen was not set up";
    return screen && screen->geometry().size() == QSize(width, height) && asked == size;
  }
  TempDir dir;
  const std::string config = dir.Path() + "/screens.json";
  std::ofstream(config) << "{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,\"width\":" << width
                        << ",\"height\":" << height << ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}\n";
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string before = platform ? platform : "";
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  setenv("ORV_TEST_SCREEN", size.c_str(), 1);
  const ToolRun run = RunTool(std::filesystem::read_symlink("/proc/self/exe").string(), {filter}, nullptr, {}, 120000);
  unsetenv("ORV_TEST_SCREEN");
  if (platform)
    setenv("QT_QPA_PLATFORM", before.c_str(), 1);
  else
    unsetenv("QT_QPA_PLATFORM");
  EXPECT_EQ(run.exitCode, 0) << "on a " << size << " screen:\n" << run.out << run.err;
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
  return false;
}

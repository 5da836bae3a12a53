#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "core/ShowLastError.h"
#include "support/ScriptedPrompt.h"

TEST(ShowLastError, ShowsTheErrorTextOrUnknown) {
  ScriptedPrompt prompt;
  errno = ENOENT;
  EXPECT_EQ(ShowLastError(prompt), 0);
  errno = 0;
  EXPECT_EQ(ShowLastError(prompt), 0);
  ASSERT_EQ(prompt.shown.size(), 2u);
  EXPECT_EQ(prompt.shown[0].text, std::strerror(ENOENT));
  EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Error);
  EXPECT_EQ(prompt.shown[1].text, "Unknown error!");
}

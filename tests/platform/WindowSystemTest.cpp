#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

// No X server at that display: everything is "not found", nothing crashes.
TEST(X11WindowSystem, WithoutDisplayNothingIsFound) {
  auto windows = MakeX11WindowSystem(":9876");
  EXPECT_TRUE(windows->TopLevelWindows().empty());
  for (WindowId w : {WindowId(0), WindowId(0x400001)}) {
    EXPECT_FALSE(windows->Close(w));
    EXPECT_FALSE(windows->Minimise(w));
    EXPECT_FALSE(windows->Restore(w));
    EXPECT_FALSE(windows->Hide(w));
    EXPECT_FALSE(windows->IsMinimised(w));
  }
  EXPECT_TRUE(windows->TopLevelWindows().empty()) << "asking again stays quiet";
}

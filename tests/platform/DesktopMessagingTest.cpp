#include <gtest/gtest.h>

#include "platform/DesktopMessaging.h"

// The Linux back-end finds no IRC client, yet keeps the command block's size rule.
TEST(LinuxDesktopMessaging, FindsNoClientAndNeverCutsTheBlock) {
  auto dm = MakeLinuxDesktopMessaging();
  EXPECT_TRUE(dm->TopLevelWindows().empty());
  EXPECT_TRUE(dm->ChildWindows(1).empty());
  EXPECT_EQ(dm->TrillianInputWindow(1), 0u);
  EXPECT_FALSE(dm->IsWindow(1));
  EXPECT_EQ(dm->SendWindowMessage(1, kMircCommand, kMircBlockParam, 0), 0);

  ASSERT_TRUE(dm->WriteMircBlock("/msg #a hi"));
  EXPECT_EQ(dm->ReadMircBlock(), "/msg #a hi");
  std::string fits(DesktopMessaging::kMircBlockSize - 1, 'x');
  EXPECT_TRUE(dm->WriteMircBlock(fits));
  EXPECT_EQ(dm->ReadMircBlock(), fits);
  EXPECT_FALSE(dm->WriteMircBlock(fits + "y"));
  EXPECT_EQ(dm->ReadMircBlock(), fits);  // unchanged, not cut
}

#include <gtest/gtest.h>

#include <QApplication>

#include "mainwin/ui/MainDlg.h"

TEST(MainDlg, OpensWithCaptionAndCloses) {
  CMainDlg dlg;
  dlg.show();
  QApplication::processEvents();
  EXPECT_EQ(dlg.windowTitle(), "Orvane");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.close());
}

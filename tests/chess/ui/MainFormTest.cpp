#include <gtest/gtest.h>

#include <QApplication>

#include "chess/ui/MainForm.h"

TEST(ChessMainForm, OpensWithCaptionAndCloses) {
  QApplication::setApplicationName("Pawnix!");
  TForm1 form;
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Pawnix! 2.0");
  EXPECT_EQ(QApplication::applicationName(), "Pawnix!");
  EXPECT_TRUE(form.close());
}

// The window's own pictures drawn on the start's helper thread, beside the
// main thread: letters and all, and what the window shows is those pictures.
#include <gtest/gtest.h>

#include <QApplication>

#include "mainwin/ListPaint.h"
#include "mainwin/ui/ServerListDelegate.h"
#include "mainwin/ui/StartPictures.h"
#include "mainwin/ui/ToolbarImages.h"
#include "mainwin/ui/TrayImages.h"
#include "platform/ui/StartupWarmUp.h"
#include "players/ui/PlayerListIcons.h"

namespace {

QImage Plain(const QImage& img) { return img.convertToFormat(QImage::Format_ARGB32); }

// Near-white pixels: the letters on the coloured boxes.
int WhitePixels(const QImage& img) {
  const QImage plain = Plain(img);
  int n = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      const QRgb p = plain.pixel(x, y);
      if (qAlpha(p) == 255 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) ++n;
    }
  return n;
}

}  // namespace

TEST(StartPictures, DrawnBesideTheMainThreadWithTheirLettersAndShownAsDrawn) {
  {
    StartupWarmUp warmUp;
    warmUp.ApplicationMade(DrawStartPictures);
    warmUp.Join();
  }
  // Letters need fonts on the helper thread: "PB" on the toolbar, "W" in the strip.
  EXPECT_GT(WhitePixels(DrawnOnlyToolbarPictures()[1]), 4);
  EXPECT_GT(WhitePixels(StatusStripPictures()[ListPaint::StripIcon::kWindows]), 4);
  EXPECT_GT(WhitePixels(ProgramIconPictures()[2]), 4) << "the icon's O";

  EXPECT_EQ(Plain(ToolbarImage(1).pixmap(kToolbarImageSize).toImage()), Plain(DrawnOnlyToolbarPictures()[1]));
  ASSERT_EQ(StatusStripImages().size(), StatusStripPictures().size());
  for (size_t i = 0; i < StatusStripImages().size(); ++i)
    EXPECT_EQ(Plain(StatusStripImages()[i].toImage()), Plain(StatusStripPictures()[i])) << i;
  ASSERT_EQ(PlayerListIcons().size(), PlayerListPictures().size());
  EXPECT_EQ(Plain(PlayerListIcons()[0].pixmap(12).toImage()), Plain(PlayerListPictures()[0]));
  EXPECT_EQ(Plain(ProgramIcon().pixmap(48).toImage()), Plain(ProgramIconPictures()[2]));
}

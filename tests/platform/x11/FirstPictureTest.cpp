// A window's first picture readied on a real X server (xvfb-run), where the
// picture is memory shared with the server.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "platform/ui/FirstPicture.h"

TEST(FirstPicture, TheShownWindowsPictureIsMadeAheadAndPaintsAsBefore) {
  QWidget window;
  window.resize(320, 200);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(200, 40, 40));
  window.setPalette(palette);
  window.setAutoFillBackground(true);

  ReadyFirstPicture(window);  // not shown: nothing to ready
  EXPECT_TRUE(!window.backingStore() || window.backingStore()->size().isEmpty());

  window.show();
  ReadyFirstPicture(window);
  QBackingStore* store = window.backingStore();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->size(), window.size()) << "made before the first paint";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  const auto* picture = dynamic_cast<const QImage*>(store->paintDevice());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixelColor(160, 100), QColor(200, 40, 40)) << "the window's own paint is what shows";
}

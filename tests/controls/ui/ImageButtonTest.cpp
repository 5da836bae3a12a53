#include <gtest/gtest.h>

#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/ImageButton.h"
#include "controls/ui/InputHelpers.h"

namespace {

QImage Filled(QColor c, QRgb maskPixelAt00 = 0xFFFFFFFF) {
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(c);
  img.setPixel(0, 0, maskPixelAt00);
  return img;
}

TEST(ImageButton, CheckBoxTogglesOnClickAndTakesSetCheckTwo) {
  CImageButton box(nullptr, true);
  box.resize(24, 24);
  int notified = 0;
  QObject::connect(&box, &QAbstractButton::clicked, [&] { ++notified; });
  EXPECT_EQ(box.GetCheck(), 0);
  box.click();
  EXPECT_EQ(box.GetCheck(), 1);
  box.click();
  EXPECT_EQ(box.GetCheck(), 0);
  EXPECT_EQ(notified, 2);  // the owner still hears every click
  box.SetCheck(2);
  EXPECT_EQ(box.GetCheck(), 1);
  box.SetCheck(0);
  EXPECT_EQ(box.GetCheck(), 0);

  CImageButton push;
  push.click();
  push.SetCheck(1);
  EXPECT_EQ(push.GetCheck(), 0);
}

TEST(ImageButton, FirstImageWhileCheckedSecondOtherwise) {
  CImageButton box(nullptr, true);
  box.resize(24, 24);
  EXPECT_EQ(box.ShownImage(), -1);
  ASSERT_EQ(box.SetBitmaps(CImageButton::FilterPinImage(true), 0xFFFFFF, CImageButton::FilterPinImage(false),
                           0xFFFFFF),
            0);
  EXPECT_EQ(box.ShownImage(), 1);
  box.SetCheck(1);
  EXPECT_EQ(box.ShownImage(), 0);

  // The drawn pixels follow: red image while checked, blue otherwise, mask
  // colour transparent (the background shows).
  CImageButton colours(nullptr, true);
  colours.resize(24, 24);
  colours.SetColor(CImageButton::ColorOut, Qt::green, Qt::black);
  colours.SetColor(CImageButton::ColorIn, Qt::green, Qt::black);
  ASSERT_EQ(colours.SetBitmaps(Filled(Qt::red), 0xFFFFFF, Filled(Qt::blue), 0xFFFFFF), 0);
  const QPoint centre(12, 12), corner(8, 8);  // the 8x8 image sits at (8, 8)
  QImage shot = colours.grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(centre)), QColor(Qt::blue));
  EXPECT_EQ(QColor(shot.pixel(corner)), QColor(Qt::green));
  colours.SetCheck(1);
  shot = colours.grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(centre)), QColor(Qt::red));
}

TEST(ImageButton, SetBitmapsFailureLeavesNoImages) {
  CImageButton b;
  ASSERT_EQ(b.SetBitmaps(Filled(Qt::red), 0xFFFFFF), 0);
  EXPECT_EQ(b.ShownImage(), 0);
  EXPECT_EQ(b.SetBitmaps(QImage(), 0xFFFFFF, Filled(Qt::blue), 0), 1);
  EXPECT_EQ(b.ShownImage(), -1);
  EXPECT_EQ(b.SetPressedStyle(1), 0);
  EXPECT_EQ(b.SetPressedStyle(2), 6);
}

TEST(ImageButton, FlatBorderOnlyWhileHovered) {
  QWidget window;
  auto* b = new CImageButton(&window);
  b->setGeometry(10, 10, 30, 30);
  window.resize(100, 60);
  window.show();
  b->SetColor(CImageButton::ColorOut, Qt::white, Qt::black);
  b->SetColor(CImageButton::ColorIn, Qt::white, Qt::black);
  // The raised border's shadow runs along the bottom edge.
  auto corner = [b] { return b->grab().toImage().pixelColor(15, 29); };
  EXPECT_EQ(corner(), QColor(Qt::white));

  input::Mouse(b, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(b->IsHovering());
  EXPECT_NE(corner(), QColor(Qt::white)) << "raised border while hovered";
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(b, &leave);
  EXPECT_FALSE(b->IsHovering());
  EXPECT_EQ(corner(), QColor(Qt::white));

  // A move with a button held does not start hovering; a non-flat button never hovers.
  input::Mouse(b, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
  EXPECT_FALSE(b->IsHovering());
  b->flat = false;
  input::Mouse(b, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(b->IsHovering());

  // Deactivating the window ends the hover.
  b->flat = true;
  input::Mouse(b, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
  ASSERT_TRUE(b->IsHovering());
  QEvent deactivate(QEvent::ActivationChange);
  QApplication::sendEvent(b, &deactivate);
  EXPECT_EQ(b->IsHovering(), b->isActiveWindow());
}

TEST(ImageButton, TooltipSetTwiceShowsTheNewerText) {
  CImageButton b;
  b.SetTooltipText(nullptr);
  EXPECT_EQ(b.toolTip(), "");
  b.SetTooltipText("Do not hide filters automatically");
  b.SetTooltipText("newer");
  EXPECT_EQ(b.toolTip(), "newer");
  EXPECT_TRUE(b.TooltipActive());
  b.SetTooltipText("quiet", false);
  EXPECT_EQ(b.TooltipText(), "quiet");
  EXPECT_EQ(b.toolTip(), "");
}

TEST(ImageButton, DisablingTheFocusedButtonMovesTheFocusOn) {
  QWidget window;
  auto* b = new CImageButton(&window);
  auto* next = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(b);
  layout->addWidget(next);
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  b->setFocus();
  input::Pump(20);
  ASSERT_TRUE(b->hasFocus());
  b->setEnabled(false);
  input::Pump(20);
  EXPECT_TRUE(next->hasFocus());
  // Drawn grey and without the focus frame, without crashing on the images.
  b->SetBitmaps(Filled(Qt::red), 0xFFFFFF);
  EXPECT_FALSE(b->grab().isNull());
}

}  // namespace

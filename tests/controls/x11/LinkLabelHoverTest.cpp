#include <gtest/gtest.h>

#include <QCursor>

#include "controls/LinkLabel.h"
#include "support/RecordingUrlOpener.h"
#include "support/ScriptedPrompt.h"
#include "support/ui/WaitUntil.h"

namespace {

// The real pointer moves over the link and away from it: the hover look
// comes on with the first move and goes once the pointer has left.
TEST(LinkLabelHover, PointerOverAndAwayOnARealDisplay) {
  RecordingUrlOpener opener;
  ScriptedPrompt prompt;
  QWidget dialog;
  dialog.resize(320, 120);
  auto* link = new CLinkLabel("mailto:admin@example.invalid", opener, prompt, &dialog);
  link->move(20, 20);
  dialog.show();
  ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible() && link->isVisible(); }));
  QCursor::setPos(dialog.mapToGlobal(QPoint(300, 110)));
  WaitUntil([] { return false; }, 100);

  QCursor::setPos(link->mapToGlobal(link->rect().center()));
  ASSERT_TRUE(WaitUntil([&] { return link->IsHovering(); }));
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(255, 0, 0));

  QCursor::setPos(dialog.mapToGlobal(QPoint(300, 110)));
  ASSERT_TRUE(WaitUntil([&] { return !link->IsHovering(); }));
  EXPECT_FALSE(link->font().underline());
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 0xEE));

  // A click, then the pointer leaves: the visited colour shows.
  link->OnClicked();
  QCursor::setPos(link->mapToGlobal(link->rect().center()));
  ASSERT_TRUE(WaitUntil([&] { return link->IsHovering(); }));
  QCursor::setPos(dialog.mapToGlobal(QPoint(300, 110)));
  ASSERT_TRUE(WaitUntil([&] { return !link->IsHovering(); }));
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0x55, 0x1A, 0x8B));
}

}  // namespace

// A message box that ends without a button press (a quit closing the open
// dialogs, the close box, Esc) answers as Esc does: Cancel where the box has
// it, No for Yes/No, OK for a lone OK. A quit must never read as "go on".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/ui/QtPrompt.h"

namespace {

enum class BoxEnd { Rejected, CloseBox, Escape };

// Ends the box once its loop runs, the way each kind of end reaches it.
void EndWhenShown(BoxEnd how) {
  QTimer::singleShot(0, [how] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    switch (how) {
      case BoxEnd::Rejected: static_cast<QDialog*>(box)->reject(); break;  // as the main window's quit does
      case BoxEnd::CloseBox: box->close(); break;
      case BoxEnd::Escape:
        box->activateWindow();
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    }
  });
}

}  // namespace

TEST(QtPrompt, ABoxEndedWithoutAButtonAnswersAsEscape) {
  struct Case {
    PromptButtons buttons;
    PromptAnswer escape;
  };
  const Case cases[] = {{PromptButtons::Ok, PromptAnswer::Ok},
                        {PromptButtons::OkCancel, PromptAnswer::Cancel},
                        {PromptButtons::YesNo, PromptAnswer::No},
                        {PromptButtons::YesNoCancel, PromptAnswer::Cancel}};
  QtPrompt prompt;
  for (const Case& c : cases) {
    for (BoxEnd how : {BoxEnd::Rejected, BoxEnd::CloseBox, BoxEnd::Escape}) {
      EndWhenShown(how);
      const PromptAnswer plain = prompt.Ask("Go on?", "Question", c.buttons, PromptIcon::Question);
      EXPECT_EQ(plain, c.escape) << "buttons " << static_cast<int>(c.buttons) << ", end " << static_cast<int>(how);
      // The go-on button as the default changes nothing about it.
      const PromptAnswer goOn =
          c.buttons == PromptButtons::YesNo || c.buttons == PromptButtons::YesNoCancel ? PromptAnswer::Yes
                                                                                       : PromptAnswer::Ok;
      EndWhenShown(how);
      const PromptAnswer withDefault = prompt.AskWithDefault("Go on?", "Question", c.buttons, PromptIcon::Question, goOn);
      EXPECT_EQ(withDefault, c.escape) << "buttons " << static_cast<int>(c.buttons) << ", end "
                                       << static_cast<int>(how);
    }
  }
}

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/ui/PlayerSearchScopeDlg.h"
#include "platform/ui/QtPrompt.h"
#include "platform/ui/ValuePromptDlg.h"

namespace {

// Runs `act` on the active modal dialog once its loop is running.
template <typename Dialog, typename Act>
void WhenShown(Act act) {
  QTimer::singleShot(0, [act] {
    auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

QPushButton* Button(QDialog* dlg, const QString& text) {
  for (QPushButton* b : dlg->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(ValuePromptDlg, CaptionPromptSecondLineAndValue) {
  CValuePromptDlg dlg(nullptr, "30", "Time limit:", "minutes, 0 = none", "Change");
  EXPECT_EQ(dlg.windowTitle(), "Change");
  EXPECT_EQ(dlg.PromptLabel()->text(), "Time limit:");
  EXPECT_EQ(dlg.SecondLineLabel()->text(), "minutes, 0 = none");
  EXPECT_EQ(dlg.ValueEdit()->text(), "30");
  EXPECT_TRUE(Button(&dlg, "OK")->isDefault());
  ASSERT_NE(Button(&dlg, "Abbrechen"), nullptr);

  CValuePromptDlg untitled(nullptr, "", "Value:", "", "");
  EXPECT_EQ(untitled.windowTitle(), "RCON Change server var");
}

TEST(ValuePromptDlg, OkTakesTheEditAndCancelKeepsTheInitialValue) {
  for (bool ok : {true, false}) {
    CValuePromptDlg dlg(nullptr, "old", "Value:", "", "");
    WhenShown<CValuePromptDlg>([ok](CValuePromptDlg* d) {
      EXPECT_EQ(d->focusWidget(), d->ValueEdit());
      d->ValueEdit()->setText("new \xc3\xa9");
      Button(d, ok ? "OK" : "Abbrechen")->click();
    });
    EXPECT_EQ(dlg.exec(), ok ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dlg.Value(), ok ? "new \xe9" : "old");
  }
}

TEST(PlayerSearchScopeDlg, ShownServersCheckedAndOkReadsTheChoice) {
  struct Case {
    bool pickAll;
    bool ok;
    int result;
  } cases[] = {{false, true, 1}, {true, true, 0}, {true, false, 1}};
  for (const Case& c : cases) {
    CPlayerSearchScopeDlg dlg(nullptr);
    EXPECT_EQ(dlg.windowTitle(), "Search for Players");
    EXPECT_TRUE(dlg.ShownButton()->isChecked());
    WhenShown<CPlayerSearchScopeDlg>([c](CPlayerSearchScopeDlg* d) {
      if (c.pickAll) d->AllButton()->click();
      Button(d, c.ok ? "OK" : "Abbrechen")->click();
    });
    EXPECT_EQ(dlg.exec(), c.ok ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dlg.Result(), c.result) << c.pickAll << c.ok;
  }
}

TEST(QtPromptDialogs, ValueAndScopeGoThroughTheDialogs) {
  QtPrompt prompt;
  WhenShown<CValuePromptDlg>([](CValuePromptDlg* d) {
    EXPECT_EQ(d->windowTitle(), "RCON Change server var");
    EXPECT_EQ(d->SecondLineLabel()->text(), "second");
    d->ValueEdit()->setText("42");
    d->accept();
  });
  EXPECT_EQ(prompt.AskValue("", "Delay:", "5", "second"), std::optional<std::string>("42"));

  WhenShown<CValuePromptDlg>([](CValuePromptDlg* d) { d->reject(); });
  EXPECT_EQ(prompt.AskValue("Ban", "Minutes:", "5"), std::nullopt);

  WhenShown<CPlayerSearchScopeDlg>([](CPlayerSearchScopeDlg* d) {
    d->AllButton()->click();
    d->accept();
  });
  EXPECT_EQ(prompt.AskSearchScope(), SearchScope::AllServers);
  WhenShown<CPlayerSearchScopeDlg>([](CPlayerSearchScopeDlg* d) { d->reject(); });
  EXPECT_EQ(prompt.AskSearchScope(), std::nullopt);
}

// Enter presses the button the caller chose, or the box's usual one.
TEST(QtPromptBoxes, EnterPressesTheChosenDefaultButton) {
  struct Case {
    std::optional<PromptAnswer> chosen;
    PromptAnswer enter;
  };
  const Case cases[] = {{std::nullopt, PromptAnswer::Yes}, {PromptAnswer::No, PromptAnswer::No},
                        {PromptAnswer::Yes, PromptAnswer::Yes}};
  QtPrompt prompt;
  for (const Case& c : cases) {
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      box->activateWindow();
      QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    const PromptAnswer a = c.chosen ? prompt.AskWithDefault("Replace?", "orv", PromptButtons::YesNo, PromptIcon::Error,
                                                            *c.chosen)
                                    : prompt.Ask("Replace?", "orv", PromptButtons::YesNo, PromptIcon::Error);
    EXPECT_EQ(a, c.enter);
  }
}

// A box asked for while a dialog is open belongs to that dialog, not to the
// window the prompt was made for.
TEST(QtPromptBoxes, ABoxBelongsToTheDialogThatAsked) {
  QWidget main;
  main.show();
  QtPrompt prompt(&main);
  QDialog dialog(&main);
  QWidget* boxParent = nullptr;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      boxParent = box->parentWidget();
      box->accept();
    });
    prompt.Message("Something is wrong", "Error", PromptIcon::Error);
    dialog.reject();
  });
  dialog.exec();
  EXPECT_EQ(boxParent, &dialog);
}

}  // namespace


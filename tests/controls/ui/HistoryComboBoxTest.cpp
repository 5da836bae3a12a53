#include <gtest/gtest.h>

#include <QLineEdit>

#include "controls/HistoryComboBox.h"
#include "controls/ui/InputHelpers.h"
#include "support/ScriptedPrompt.h"

namespace {

class HistoryComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* t : {"de_dust", "de_dust2", "cs_office"}) combo.AddItem(t);
    combo.prompt = &prompt;
    combo.resize(200, 24);
    combo.show();
    edit = combo.lineEdit();
  }
  QString Selected() const { return edit->selectedText(); }

  CHistoryComboBox combo;
  ScriptedPrompt prompt;
  QLineEdit* edit = nullptr;
};

TEST_F(HistoryComboTest, TypingCompletesWithTheTailSelected) {
  input::Type(edit, "de_d");
  EXPECT_EQ(edit->text(), "de_dust");
  EXPECT_EQ(Selected(), "ust");
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.lastValidText, "de_d");
  // Keep the completion and type on.
  input::Key(edit, Qt::Key_End);
  input::Type(edit, "2");
  EXPECT_EQ(edit->text(), "de_dust2");
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(Selected(), "");
}

TEST_F(HistoryComboTest, TypingOverTheCompletionReplacesIt) {
  input::Type(edit, "cs_o");
  EXPECT_EQ(edit->text(), "cs_office");
  input::Type(edit, "x");  // replaces "ffice": no entry begins with "cs_ox"
  EXPECT_EQ(edit->text(), "cs_ox");
  EXPECT_EQ(edit->cursorPosition(), 5);
}

TEST_F(HistoryComboTest, BackspaceRemovesTheCompletionWithoutCompletingAgain) {
  input::Type(edit, "de_d");
  input::Key(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "de_d");
  EXPECT_EQ(Selected(), "");
  input::Key(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "de_");
}

TEST_F(HistoryComboTest, RestrictToListPutsBackTheLastValidText) {
  combo.restrictToList = 1;
  input::Type(edit, "cs");
  EXPECT_EQ(edit->text(), "cs_office");
  input::Key(edit, Qt::Key_End);
  input::Type(edit, "q");
  EXPECT_EQ(edit->text(), "cs_office");
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(Selected(), "_office");  // from the last valid text's length to the end

  combo.lineEdit()->clear();
  combo.lastValidText.clear();
  input::Type(edit, "z");
  EXPECT_EQ(edit->text(), "");
}

TEST_F(HistoryComboTest, RightClickAsksAndDeletesTheMatchingEntry) {
  edit->setText("cs");
  prompt.answers = {PromptAnswer::No};
  input::Click(edit, QPoint(5, 5), Qt::RightButton);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "Delete Item \"cs\"?");
  EXPECT_EQ(prompt.shown[0].caption, "Delete Item");
  EXPECT_EQ(prompt.shown[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(combo.count(), 3);

  prompt.answers = {PromptAnswer::Yes};
  input::Click(edit, QPoint(5, 5), Qt::RightButton);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "de_dust");
  EXPECT_EQ(combo.itemText(1), "de_dust2");
  EXPECT_EQ(edit->text(), "cs");

  // Nothing matches, empty text, or switched off: no question.
  for (const char* text : {"cs", "", "de"}) {
    combo.deleteByRightClick = std::string(text) != "de";
    edit->setText(text);
    input::Click(edit, QPoint(5, 5), Qt::RightButton);
  }
  EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(HistoryComboTest, EnterCallsTheOwnerAndChosenItemsFillTheEdit) {
  int calls = 0;
  combo.callbackData = &calls;
  combo.enterCallback = [](void* data) { ++*static_cast<int*>(data); };
  edit->setText("status");
  input::Key(edit, Qt::Key_Return);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(combo.count(), 3);  // Enter adds nothing by itself

  emit combo.activated(2);
  EXPECT_EQ(edit->text(), "cs_office");
}

TEST_F(HistoryComboTest, HistoryFunctionsWorkOnTheWidget) {
  std::string history[10] = {"de_dust", "de_dust2", "cs_office"};
  combo.changed = 0;
  edit->setText("cs_italy");
  EXPECT_EQ(AddComboHistory(&combo, history, 0), "cs_italy");
  EXPECT_EQ(history[3], "cs_italy");
  EXPECT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.changed, 1);

  FillComboFromHistoryReversed(combo, history);
  EXPECT_EQ(combo.itemText(0), "cs_italy");
  EXPECT_EQ(combo.count(), 4);

  QComboBox plain;
  plain.addItem("b");
  plain.setCurrentIndex(0);
  ComboBoxList list(plain);
  const std::string texts[] = {"a", "b"};
  RefillComboWithItems(list, texts, 1);
  EXPECT_EQ(plain.count(), 3);
  EXPECT_EQ(plain.itemData(0).toLongLong(), -1);
  EXPECT_EQ(plain.currentIndex(), 2);
}

}  // namespace

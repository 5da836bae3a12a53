#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/HistoryComboBox.h"
#include "controls/ui/InputHelpers.h"
#include "mainwin/MainMenuTable.h"
#include "support/ScriptedPrompt.h"
#include "support/ui/WindowKeys.h"

namespace {

// The combo in a window that carries the main window's key table, the focus
// on the combo, and keys sent to the window as a user's are.
class HistoryComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    combo = new CHistoryComboBox(&window);
    layout->addWidget(combo);
    for (const char* t : {"de_dust", "de_dust2", "cs_office"}) combo->AddItem(t);
    combo->prompt = &prompt;
    for (const Accelerator& acc : MainAccelerators()) {
      auto* a = new QAction(&window);
      a->setShortcut(QKeySequence(acc.keys));
      a->setShortcutContext(Qt::WindowShortcut);
      QObject::connect(a, &QAction::triggered, &window, [this, id = acc.id] { shortcuts.push_back(id); });
      window.addAction(a);
    }
    window.resize(300, 60);
    edit = combo->lineEdit();
    ASSERT_TRUE(windowkeys::Focus(combo));
  }
  QString Selected() const { return edit->selectedText(); }
  void Type(const char* text) { windowkeys::Type(combo, text); }
  void Key(Qt::Key key) { windowkeys::Key(combo, key); }

  QWidget window;
  CHistoryComboBox* combo = nullptr;
  ScriptedPrompt prompt;
  QLineEdit* edit = nullptr;
  std::vector<int> shortcuts;  // the window's commands that the keys ran
};

TEST_F(HistoryComboTest, TypingCompletesWithTheTailSelected) {
  Type("de_d");
  EXPECT_EQ(edit->text(), "de_dust");
  EXPECT_EQ(Selected(), "ust");
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->lastValidText, "de_d");
  // Keep the completion and type on.
  Key(Qt::Key_End);
  Type("2");
  EXPECT_EQ(edit->text(), "de_dust2");
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(Selected(), "");
  EXPECT_TRUE(shortcuts.empty());
}

TEST_F(HistoryComboTest, TypingOverTheCompletionReplacesIt) {
  Type("cs_o");
  EXPECT_EQ(edit->text(), "cs_office");
  Type("x");  // replaces "ffice": no entry begins with "cs_ox"
  EXPECT_EQ(edit->text(), "cs_ox");
  EXPECT_EQ(edit->cursorPosition(), 5);
}

TEST_F(HistoryComboTest, BackspaceRemovesTheCompletionWithoutCompletingAgain) {
  Type("de_d");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "de_d");
  EXPECT_EQ(Selected(), "");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "de_");
}

TEST_F(HistoryComboTest, RestrictToListPutsBackTheLastValidText) {
  combo->restrictToList = 1;
  Type("cs");
  EXPECT_EQ(edit->text(), "cs_office");
  Key(Qt::Key_End);
  Type("q");
  EXPECT_EQ(edit->text(), "cs_office");
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(Selected(), "_office");  // from the last valid text's length to the end

  combo->lineEdit()->clear();
  combo->lastValidText.clear();
  Type("z");
  EXPECT_EQ(edit->text(), "");
}

// Return and the keypad's Enter call the owner's function once each, and the
// window's Enter ("Start game") stays out; without a function the key is the
// window's.
TEST_F(HistoryComboTest, EnterCallsTheOwnerOnceAndIsNotTheWindowsShortcut) {
  int calls = 0;
  combo->callbackData = &calls;
  combo->enterCallback = [](void* data) { ++*static_cast<int*>(data); };
  Type("status");
  Key(Qt::Key_Return);
  EXPECT_EQ(calls, 1);
  QTest::keyClick(window.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(shortcuts.empty());
  EXPECT_EQ(combo->count(), 3);  // Enter adds nothing by itself

  combo->enterCallback = nullptr;
  Key(Qt::Key_Return);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(shortcuts, std::vector<int>{32788});
}

TEST_F(HistoryComboTest, ChosenItemsFillTheEdit) {
  emit combo->activated(2);
  EXPECT_EQ(edit->text(), "cs_office");
}

TEST_F(HistoryComboTest, RightClickAsksAndDeletesTheMatchingEntry) {
  edit->setText("cs");
  prompt.answers = {PromptAnswer::No};
  input::Click(edit, QPoint(5, 5), Qt::RightButton);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "Delete Item \"cs\"?");
  EXPECT_EQ(prompt.shown[0].caption, "Delete Item");
  EXPECT_EQ(prompt.shown[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(combo->count(), 3);

  prompt.answers = {PromptAnswer::Yes};
  input::Click(edit, QPoint(5, 5), Qt::RightButton);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "de_dust");
  EXPECT_EQ(combo->itemText(1), "de_dust2");
  EXPECT_EQ(edit->text(), "cs");

  // Nothing matches, empty text, or switched off: no question.
  for (const char* text : {"cs", "", "de"}) {
    combo->deleteByRightClick = std::string(text) != "de";
    edit->setText(text);
    input::Click(edit, QPoint(5, 5), Qt::RightButton);
  }
  EXPECT_EQ(prompt.shown.size(), 2u);
}

TEST_F(HistoryComboTest, HistoryFunctionsWorkOnTheWidget) {
  std::string history[10] = {"de_dust", "de_dust2", "cs_office"};
  combo->changed = 0;
  edit->setText("cs_italy");
  EXPECT_EQ(AddComboHistory(combo, history, 0), "cs_italy");
  EXPECT_EQ(history[3], "cs_italy");
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->changed, 1);

  FillComboFromHistoryReversed(*combo, history);
  EXPECT_EQ(combo->itemText(0), "cs_italy");
  EXPECT_EQ(combo->count(), 4);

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

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextCursor>
#include <QTimer>

#include "controls/TemplateEdit.h"
#include "controls/ui/InputHelpers.h"

namespace {

// Places the caret (or a selection from..to) in the edit.
void Select(CTemplateEdit& edit, int from, int to) {
  QTextCursor c = edit.textCursor();
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  edit.setTextCursor(c);
}

// Picks the item with `id` from the menu that is about to pop up; 0 closes it.
void PickFromMenu(int id, QStringList* seen = nullptr) {
  QTimer::singleShot(0, [id, seen] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* pick = nullptr;
    for (QAction* a : menu->actions()) {
      if (seen) seen->append(a->isSeparator() ? "-" : a->text());
      if (!a->isSeparator() && a->data().toInt() == id) pick = a;
    }
    if (pick) {
      pick->trigger();
      menu->close();
    } else {
      menu->close();
    }
  });
}

TEST(TemplateEdit, CtrlKeysInsertTagsAtTheCaretAndAreConsumed) {
  CTemplateEdit edit;
  edit.SetText("hello world");
  Select(edit, 6, 11);
  input::Key(&edit, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(edit.Text(), "hello <COLOR>");
  // Ctrl+U would delete to the line start in a plain Qt edit.
  input::Key(&edit, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(edit.Text(), "hello <COLOR><UNDERLINE>");
  for (auto [key, tag] : {std::pair{Qt::Key_B, "<BOLD>"}, {Qt::Key_O, "<PLAIN>"}, {Qt::Key_R, "<REVERSE>"}}) {
    edit.SetText("");
    input::Key(&edit, key, Qt::ControlModifier);
    EXPECT_EQ(edit.Text(), tag);
  }
  // Other Ctrl keys keep their usual meaning (select all here).
  edit.SetText("abc");
  input::Key(&edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(edit.textCursor().selectedText(), "abc");
}

TEST(TemplateEdit, InsertsCanBeUndone) {
  CTemplateEdit edit;
  edit.SetText("msg ");
  Select(edit, 4, 4);
  input::Key(&edit, Qt::Key_B, Qt::ControlModifier);
  edit.OnMenuCommand(148);
  EXPECT_EQ(edit.Text(), "msg <BOLD>%NAME");
  edit.undo();
  EXPECT_EQ(edit.Text(), "msg <BOLD>");
  edit.undo();
  EXPECT_EQ(edit.Text(), "msg ");
}

TEST(TemplateEdit, MenuItemsInsertTheirTexts) {
  CTemplateEdit edit;
  edit.show();
  PickFromMenu(157);
  edit.ShowPlaceholderMenu();
  EXPECT_EQ(edit.Text(), "<COLOR>");
  PickFromMenu(155);
  edit.ShowPlaceholderMenu();
  EXPECT_EQ(edit.Text(), "<COLOR><COLOR=1>");
  PickFromMenu(0);  // closed without a choice
  edit.ShowPlaceholderMenu();
  EXPECT_EQ(edit.Text(), "<COLOR><COLOR=1>");
}

TEST(TemplateEdit, MenuFollowsTheSwitchesAndSetToDefault) {
  CTemplateEdit edit;
  edit.show();
  edit.noTags = 1;
  QStringList seen;
  PickFromMenu(0, &seen);
  edit.ShowPlaceholderMenu();
  EXPECT_EQ(seen, (QStringList{"%NAME", "%GAME", "%GAMEDIR", "%IP", "%IPPORT", "%IPPORT_WOORV", "%PASSWORD", "%MAP",
                               "%PLAYERS"}));

  edit.noTags = 0;
  edit.defaultText = "Playing %GAME on %IPPORT";
  edit.SetText("changed");
  seen.clear();
  PickFromMenu(32992, &seen);
  edit.ShowPlaceholderMenu();
  ASSERT_GE(seen.size(), 3);
  EXPECT_EQ(seen[0], "Set to Default");
  EXPECT_EQ(seen[1], "-");
  EXPECT_TRUE(seen.contains("%TRIGGER_NAME"));
  EXPECT_FALSE(seen.contains("%TRIGGER_TIME"));
  EXPECT_EQ(edit.Text(), "Playing %GAME on %IPPORT");

  // The right click opens the same menu.
  seen.clear();
  PickFromMenu(0, &seen);
  QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(edit.viewport(), &right);
  EXPECT_EQ(seen.value(0), "Set to Default");
}

TEST(TemplateEdit, SingleLineKeepsToOneLine) {
  CTemplateEdit edit(nullptr, false);
  edit.SetText("a\nb");
  EXPECT_EQ(edit.Text(), "a b");
  input::Key(&edit, Qt::Key_Return);
  EXPECT_EQ(edit.Text(), "a b");
  QApplication::clipboard()->setText("x\r\ny");
  edit.paste();
  EXPECT_EQ(edit.Text().find('\n'), std::string::npos);

  CTemplateEdit multi;
  input::Key(&multi, Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(multi.Text(), "\n");
}

}  // namespace

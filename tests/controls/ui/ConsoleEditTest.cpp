#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "controls/ConsoleEdit.h"
#include "controls/ui/InputHelpers.h"

namespace {

TEST(ConsoleEdit, AppendsOnNewLinesWithCrLfAndShowsTheEnd) {
  CConsoleEdit edit;
  edit.resize(300, 80);
  edit.show();
  EXPECT_TRUE(edit.isReadOnly());

  edit.AppendText("a\nb");
  EXPECT_EQ(edit.Text(), "a\r\nb");
  EXPECT_EQ(edit.document()->blockCount(), 2);
  edit.AppendText("c");
  EXPECT_EQ(edit.Text(), "a\r\nb\r\nc");
  EXPECT_EQ(edit.toPlainText(), "a\nb\nc");

  for (int i = 0; i < 50; ++i) edit.AppendText("line " + std::to_string(i));
  QScrollBar* bar = edit.verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(edit.document()->lastBlock().text(), "line 49");

  // Scrolled up by the user: the next reply still brings the end into view.
  bar->setValue(0);
  edit.AppendText("reply");
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(ConsoleEdit, RefreshAndClear) {
  CConsoleEdit edit;
  edit.AppendText("one\ntwo");
  edit.setPlainText("scribbled over");
  edit.RefreshText();
  EXPECT_EQ(edit.toPlainText(), "one\ntwo");
  edit.Clear();
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(edit.toPlainText(), "");
  edit.AppendText("x");  // no empty first line after a clear
  EXPECT_EQ(edit.Text(), "x");
  EXPECT_EQ(edit.toPlainText(), "x");
}

TEST(ConsoleEdit, NonUtf8BytesShowAsWindows1252) {
  CConsoleEdit edit;
  edit.AppendText("caf\xe9");
  EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("caf\xc3\xa9"));
  EXPECT_EQ(edit.Text(), "caf\xe9");
}

TEST(ConsoleEdit, FocusGoesBackUnlessAllowed) {
  QWidget window;
  auto* line = new QLineEdit(&window);
  auto* console = new CConsoleEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(line);
  layout->addWidget(console);
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  line->setFocus();
  input::Pump(20);
  ASSERT_TRUE(line->hasFocus());

  input::Click(console->viewport(), QPoint(10, 10));
  input::Pump(20);
  EXPECT_TRUE(line->hasFocus());
  console->setFocus();  // even when asked for directly
  input::Pump(20);
  EXPECT_TRUE(line->hasFocus());

  console->SetFocusAllowed(true);
  console->setFocus();
  input::Pump(20);
  EXPECT_TRUE(console->hasFocus());
}

// The pane goes with its page (the rcon section at the window's close)
// while it has the focus: the focus change Qt announces as it goes no longer
// reaches it (the sanitizer build sees a call into a half-destroyed pane).
TEST(ConsoleEdit, GoesWithItsPageWhileItHasTheFocus) {
  QWidget window;
  auto* line = new QLineEdit(&window);
  auto* page = new QWidget(&window);
  auto* console = new CConsoleEdit(page);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(line);
  layout->addWidget(page);
  console->SetFocusAllowed(true);
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  console->setFocus();
  input::Pump(20);
  ASSERT_TRUE(console->hasFocus());
  delete page;
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

}  // namespace

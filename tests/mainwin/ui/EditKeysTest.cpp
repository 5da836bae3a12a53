#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "controls/HistoryComboBox.h"
#include "core/ServerManager.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/ui/MainDlg.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {

struct KeyWindow {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  std::unique_ptr<CMainDlg> dlg;
  KeyWindow() {
    dlg = std::make_unique<CMainDlg>(TimerlessOptions(&prompt, resolver));
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    dlg->activateWindow();
    WaitUntil([&] { return QApplication::activeWindow() == dlg.get(); }, 2000);
  }
  ~KeyWindow() { dlg->close(); }
  int Rows() const { return dlg->Manager()->ShownRows(); }
  void AddSelected() {
    ServerRecord* r = dlg->Manager()->AddServer("127.0.0.20", 27015, PackIPv4(127, 0, 0, 20), true);
    ASSERT_NE(r, nullptr);
    dlg->ServerList()->SelectRow(dlg->Manager()->FindRecordRow(r), true);
  }
  QLineEdit* MapEdit() const { return dlg->findChild<CHistoryComboBox*>("mapCombo1014")->lineEdit(); }
};

}  // namespace

// The window's keys delete servers; typed into an edit they edit the text.
TEST(EditKeys, DeleteInTheMapFilterKeepsTheServer) {
  KeyWindow w;
  w.AddSelected();
  ASSERT_EQ(w.Rows(), 1);
  QLineEdit* map = w.MapEdit();
  map->setFocus();
  map->setText("de_dust");
  map->setCursorPosition(0);
  QTest::keyClick(map, Qt::Key_Delete);
  EXPECT_EQ(map->text(), "e_dust") << "Delete acts in the edit";
  EXPECT_EQ(w.Rows(), 1) << "and does not delete the server";
  QTest::keyClick(map, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(map->text(), "") << "Ctrl+Delete deletes the word after the cursor";
  EXPECT_EQ(w.Rows(), 1) << "and keeps the list";
  map->setText("e_dust");
  QTest::keyClick(map, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(map->selectedText(), "e_dust") << "Ctrl+A selects the edit's text";
  QTest::keyClick(map, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(map->text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "e_dust");
  QTest::keyClick(map, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(map->text(), "e_dust") << "Ctrl+V pastes instead of adding a favourite";
  QTest::keyClick(map, Qt::Key_Return);
  EXPECT_TRUE(w.prompt.shown.empty()) << "Enter does not start a game";
  EXPECT_EQ(w.Rows(), 1);

  // The same key with the focus on the list is the window's: the server goes.
  w.dlg->ServerList()->setFocus();
  QTest::keyClick(w.dlg->ServerList(), Qt::Key_Delete);
  EXPECT_EQ(w.Rows(), 0);
}

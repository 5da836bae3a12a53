#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/ui/QtEventLoop.h"
#include "rcon/ui/RconConsoleOutput.h"
#include "rcon/ui/RconConsolePage.h"
#include "rcon/ui/RconGeneralPage.h"
#include "controls/HistoryComboBox.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "support/FakeRconServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/RconWindowHome.h"
#include "support/ui/WaitUntil.h"
#include "support/ui/WindowKeys.h"

namespace {

// The real window with its real timer, a loopback rcon server selected in
// the list and the rcon section shown.
struct RconWindow : RconWindowHome {
  RconWindow() { OpenWindow(); }
  CRconConsolePage& Console() { return *Sheet().ConsolePage(); }

  void SelectServer() {
    ServerRecord* r = dlg->Manager()->AddServer("127.0.0.1", server.Port(), PackIPv4(127, 0, 0, 1), true);
    ASSERT_NE(r, nullptr);
    const int row = dlg->Manager()->FindRecordRow(r);
    ASSERT_GE(row, 0);
    dlg->ServerList()->SelectRow(row, true);
  }
};

}  // namespace

TEST(RconSection, ConnectSayAndDisconnectThroughThePages) {
  RconWindow w;
  EXPECT_FALSE(w.Section().Shown());
  w.dlg->RunCommand(32834);  // View rcon section
  ASSERT_TRUE(w.Section().Shown());
  EXPECT_TRUE(w.dlg->Settings()->m_view & 0x20);
  w.SelectServer();
  EXPECT_EQ(w.Section().Session().General().serverPort, w.server.Port()) << "the selection reaches the page";
  EXPECT_EQ(w.Status(), "Not Connected");
  EXPECT_FALSE(w.Console().SendButton()->isEnabled());

  w.General().PasswordEdit()->setText("s3cret");
  w.General().ConnectButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return w.Status() == "Connected and Ready"; }, 5000)) << w.Status().toStdString();
  EXPECT_EQ(w.General().ConnectButton()->text(), "Disconnect");
  EXPECT_FALSE(w.General().PasswordEdit()->isEnabled());
  EXPECT_TRUE(w.Console().SendButton()->isEnabled());

  w.Section().Sheet()->setCurrentIndex(CRconSheet::Console);
  EXPECT_EQ(w.dlg->Settings()->m_lastRconPage, 1);
  w.Console().CommandCombo()->setEditText("say hi");
  w.Console().SendButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return !w.server.commands.empty() && w.server.commands.back() == "say hi"; }, 3000));
  const std::string& out = w.Console().Output()->Text();
  EXPECT_NE(out.find("--> say hi"), std::string::npos) << out;
  EXPECT_EQ(out.find("s3cret"), std::string::npos) << "never the password";
  EXPECT_EQ(w.dlg->Settings()->m_rcon_cmds[0], "say hi") << "the history keeps it";
  // Typed into the window, the command line completes from its history, and
  // Return and the keypad's Enter send once each; neither is the window's
  // Enter ("Start game").
  CHistoryComboBox* command = w.Console().CommandCombo();
  command->AddItem("status");
  command->lineEdit()->clear();
  ASSERT_TRUE(windowkeys::Focus(command));
  windowkeys::Type(command, "sta");
  EXPECT_EQ(command->lineEdit()->text(), "status");
  EXPECT_EQ(command->lineEdit()->selectedText(), "tus");
  const size_t before = w.server.commands.size();
  windowkeys::Key(command, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return w.server.commands.back() == "status"; }, 3000));
  command->lineEdit()->clear();
  windowkeys::Type(command, "say again");
  QTest::keyClick(w.dlg->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_TRUE(WaitUntil([&] { return w.server.commands.back() == "say again"; }, 3000));
  WaitUntil([] { return false; }, 200);  // a second copy would have arrived by now
  EXPECT_EQ(w.server.commands.size(), before + 2) << "each Enter sends once";
  EXPECT_EQ(w.dlg->Settings()->m_rcon_cmds[1], "say again");
  EXPECT_TRUE(w.prompt.shown.empty()) << "no game start";

  w.General().ConnectButton()->click();
  EXPECT_EQ(w.Status(), "Not Connected");
  EXPECT_EQ(w.General().ConnectButton()->text(), "Connect");
  EXPECT_FALSE(w.Console().SendButton()->isEnabled());
  EXPECT_TRUE(w.prompt.shown.empty());
  EXPECT_TRUE(w.dlg->close());
}

TEST(RconSection, ConnectTimeOutComesFromTheTickAsAPostedBox) {
  RconWindow w;
  w.server.faults.silence = true;
  w.dlg->Settings()->m_TimeoutRcon = 300;
  w.dlg->RunCommand(32834);
  w.SelectServer();
  w.General().PasswordEdit()->setText("s3cret");
  w.General().ConnectButton()->click();
  EXPECT_EQ(w.Status(), "Connecting..");
  ASSERT_TRUE(WaitUntil([&] { return !w.prompt.shown.empty(); }, 5000));
  EXPECT_EQ(w.prompt.shown[0].text, "Connection timed out!");
  EXPECT_EQ(w.Status(), "Not Connected (Timeout)");
  EXPECT_TRUE(w.dlg->close());
}

TEST(RconSection, ClosingWhileConnectedDisconnectsFirst) {
  RconWindow w;
  w.server.logging = false;
  w.dlg->RunCommand(32834);
  w.SelectServer();
  w.General().PasswordEdit()->setText("s3cret");
  w.General().ConnectButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return w.Status() == "Connected and Ready"; }, 5000));
  const size_t before = w.server.commands.size();
  EXPECT_TRUE(w.dlg->close());
  ASSERT_TRUE(WaitUntil([&] { return w.server.commands.size() > before; }, 3000)) << "the restore went out";
  EXPECT_EQ(w.server.commands.back(), "log off");
  EXPECT_FALSE(w.server.logging);
}

TEST(RconSection, LaterPagesTakeThePlaceOfTheirPlaceholders) {
  RconWindow w;
  CRconSheet& sheet = *w.Section().Sheet();
  ASSERT_EQ(sheet.count(), CRconSheet::PageCount);
  sheet.setCurrentIndex(CRconSheet::Maps);
  auto* maps = new QWidget;
  sheet.SetPage(CRconSheet::Maps, maps);
  EXPECT_EQ(sheet.widget(CRconSheet::Maps), maps);
  EXPECT_EQ(sheet.tabText(CRconSheet::Maps), "Maps");
  EXPECT_EQ(sheet.currentIndex(), CRconSheet::Maps);
  sheet.SetPage(CRconSheet::General, new QWidget(&sheet));  // General and Console stay
  EXPECT_EQ(sheet.widget(CRconSheet::General), sheet.GeneralPage());
  EXPECT_TRUE(w.dlg->close());
}

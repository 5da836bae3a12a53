// Commands typed for real into the rcon section's command lines: the keys come
// from the X server (XTest under xvfb-run), so they take the road a user's
// take, through the window's shortcuts and the combo boxes' focus proxies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "controls/HistoryComboBox.h"
#include "core/SettingsRecord.h"
#include "rcon/RconLog.h"
#include "rcon/ui/RconAdminModPage.h"
#include "rcon/ui/RconConsolePage.h"
#include "rcon/ui/RconLogPage.h"
#include "support/FakeProcessSpawner.h"
#include "support/ui/RconWindowHome.h"
#include "support/ui/WaitUntil.h"

// Last: Xlib's macros clash with Qt names.
#include "support/ui/RealInput.h"
#undef Status

namespace {

class RconTypedCommands : public ::testing::Test, public RconWindowHome {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    ASSERT_TRUE(keys.Ok());
    OpenWindow([this](CMainDlg::Options& o) { o.processes = &procs; });
    ServerRecord* r = ShowSectionAndAddServer();
    ASSERT_NE(r, nullptr);
    r->clanModVersion = "1.0";  // the Admin Mod page's Vote Say needs a plug-in
    MakeGameReady(*r);
    StartLogIn(r);
    ASSERT_TRUE(WaitConnected()) << Status().toStdString();
    General().findChild<QLineEdit*>("rconLogTo")->setText("127.0.0.1");
    General().findChild<QLineEdit*>("rconLogPort")->setText("0");  // any free port
    General().findChild<QPushButton*>("rconStartLog")->click();
    ASSERT_TRUE(dlg->Rcon()->Session().Log().Running());
    dlg->move(0, 0);
    dlg->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return dlg->isActiveWindow(); }));
  }
  void TearDown() override {
    if (dlg) dlg->close();
  }
  // The selected server could be joined at once: a stray "Start game" would
  // reach the process seam.
  void MakeGameReady(ServerRecord& r) {
    CSettingsRecord& s = *dlg->Settings();
    const std::string gameDir = home.File("hl");
    std::filesystem::create_directories(gameDir + "/cstrike");
    std::ofstream(gameDir + "/cstrike/config.cfg") << "";
    s.m_view_game_options = 0;
    s.m_modLaunch[0] = {"", gameDir + "/hl_linux", "cstrike"};
    s.m_modLaunchCount = 1;
    r.info.gameDir = "cstrike";
    r.info.hostName = "Loopback";
    r.joinPassword = "pw";
    r.maxPlayers = 8;
    r.anticheatFlags = 0;
  }
  // Types lower-case letters and blanks into the combo, then the Enter key.
  void TypeInto(CHistoryComboBox* combo, const std::string& text, KeySym enter) {
    combo->lineEdit()->clear();
    combo->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return combo->hasFocus(); }));
    for (char c : text) keys.Key(c == ' ' ? XK_space : static_cast<KeySym>(c));
    ASSERT_TRUE(WaitUntil([&] { return combo->lineEdit()->text() == QString::fromStdString(text); }))
        << combo->lineEdit()->text().toStdString();
    keys.Key(enter);
  }
  // True once the server got `command` as its latest command, and only once.
  bool ReceivedOnce(const std::string& command) {
    if (!WaitUntil([&] { return !server.commands.empty() && server.commands.back() == command; }, 3000)) return false;
    WaitUntil([] { return false; }, 200);  // a second copy would have arrived by now
    return std::count(server.commands.begin(), server.commands.end(), command) == 1;
  }

  RealInput keys;
  FakeProcessSpawner procs;
};

}  // namespace

TEST_F(RconTypedCommands, ConsoleLogAndAdminModCommandLinesSendOnEnter) {
  Sheet().setCurrentIndex(CRconSheet::Console);
  TypeInto(Sheet().ConsolePage()->CommandCombo(), "say typed on the console", XK_Return);
  EXPECT_TRUE(ReceivedOnce("say typed on the console"));

  Sheet().setCurrentIndex(CRconSheet::Log);
  auto* log = dynamic_cast<CRconLogPage*>(Sheet().widget(CRconSheet::Log));
  ASSERT_NE(log, nullptr);
  TypeInto(log->CommandCombo(), "typed on the log page", XK_KP_Enter);  // the say target " say " is chosen
  EXPECT_TRUE(ReceivedOnce("say typed on the log page"));

  Sheet().setCurrentIndex(CRconSheet::AdminMod);
  auto* admin = dynamic_cast<CRconAdminModPage*>(Sheet().widget(CRconSheet::AdminMod));
  ASSERT_NE(admin, nullptr);
  TypeInto(admin->Combo(CRconAdminModPage::VoteSay), "pizza or pasta", XK_Return);
  EXPECT_TRUE(ReceivedOnce("cm_vote \"pizza or pasta\""));

  // Typed text completes from the history, as the user sees it.
  Sheet().setCurrentIndex(CRconSheet::Console);
  CHistoryComboBox* console = Sheet().ConsolePage()->CommandCombo();
  console->lineEdit()->clear();
  console->setFocus();
  for (KeySym k : {XK_s, XK_a, XK_y}) keys.Key(k);
  EXPECT_TRUE(WaitUntil([&] { return console->lineEdit()->text() == "say typed on the console"; }))
      << console->lineEdit()->text().toStdString();
  EXPECT_TRUE(prompt.shown.empty()) << "no game was started";
}

// An entry picked from a command line's drop-down (Alt+Down, Down, then
// Return or the keypad's Enter closes the list) and sent with the next
// Return or Enter: the server gets it once, and no key is left over for the
// window's own Enter ("Start game", which would also stop the log stream).
TEST_F(RconTypedCommands, EnterAfterPickingFromTheDropDownSendsTheEntryAndStartsNoGame) {
  auto* log = dynamic_cast<CRconLogPage*>(Sheet().widget(CRconSheet::Log));
  auto* admin = dynamic_cast<CRconAdminModPage*>(Sheet().widget(CRconSheet::AdminMod));
  ASSERT_TRUE(log && admin);
  const struct {
    const char* name;
    int page;
    CHistoryComboBox* combo;
    std::string prefix;  // what the page puts before the entry ("Identify" is on)
  } lines[] = {{"Console", CRconSheet::Console, Sheet().ConsolePage()->CommandCombo(), ""},
               {"Log", CRconSheet::Log, log->CommandCombo(), "say "},
               {"Admin Say", CRconSheet::AdminMod, admin->Combo(CRconAdminModPage::AdminSay),
                "cm_say @@@@ Message from 'ADMIN': "}};
  const struct {
    const char* name;
    KeySym key;
  } enters[] = {{"Return", XK_Return}, {"keypad Enter", XK_KP_Enter}};
  int row = 0;
  for (const auto& line : lines) {
    for (const auto& pick : enters) {
      for (const auto& send : enters) {
        SCOPED_TRACE(std::string(line.name) + ": picked with " + pick.name + ", sent with " + send.name);
        const std::string entry = "picked entry " + std::to_string(++row);
        Sheet().setCurrentIndex(line.page);
        line.combo->ResetContent();
        line.combo->AddItem(entry);
        line.combo->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return line.combo->hasFocus(); }));
        keys.KeyWith(XK_Alt_L, XK_Down);
        ASSERT_TRUE(WaitUntil([&] { return line.combo->view()->isVisible(); })) << "the list opens";
        keys.Key(XK_Down);
        keys.Key(pick.key);
        ASSERT_TRUE(WaitUntil([&] { return !line.combo->view()->isVisible(); })) << "the list closes";
        ASSERT_TRUE(WaitUntil([&] { return line.combo->lineEdit()->text() == QString::fromStdString(entry); }))
            << line.combo->lineEdit()->text().toStdString();
        keys.Key(send.key);
        EXPECT_TRUE(ReceivedOnce(line.prefix + entry));
        EXPECT_TRUE(procs.spawns.empty()) << "a game was started";
        ASSERT_TRUE(dlg->Rcon()->Session().Log().Running()) << "the log stream was stopped";
      }
    }
  }
}

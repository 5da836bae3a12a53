#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "platform/DatagramSocket.h"
#include "core/SettingsRecord.h"
#include "core/ui/GamePathDlg.h"
#include "core/ui/ServerOptionsDlg.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

struct Home {
  TempDir dir;
  Home() { setenv("ORV_HOME", dir.Path().c_str(), 1); }
  ~Home() { unsetenv("ORV_HOME"); }
};

template <class T>
T* Child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

}  // namespace

TEST(GamePathDlg, NewEntryBrowsesAddsAModAndChecksOnOk) {
  Home home;
  CSettingsRecord settings;
  settings.m_modLaunch[0] = {"/games/hl", "/games/hl/hl_linux", "cstrike"};
  settings.m_modLaunchCount = 1;
  ScriptedPrompt prompt;
  CGamePathDlg dlg;
  dlg.SetUp(&settings, &prompt, 0);
  std::vector<std::string> starts;
  dlg.pickProgram = [&](const std::string& start) -> std::optional<std::string> {
    starts.push_back(start);
    return std::string("/opt/hl/hl_linux");
  };
  dlg.pickFolder = [&](const std::string& start) -> std::optional<std::string> {
    starts.push_back(start);
    return std::nullopt;
  };
  dlg.show();
  auto* game = Child<QComboBox>(dlg, "game");
  EXPECT_EQ(game->findText("cstrike (", Qt::MatchStartsWith), -1) << "it already has a launch entry";
  EXPECT_GE(game->findText("tfc (", Qt::MatchStartsWith), 0);
  EXPECT_TRUE(game->isEnabled());

  // OK without a program keeps the dialog open with the message.
  Child<QPushButton>(dlg, "ok")->click();
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_FALSE(prompt.shown.empty());
  EXPECT_EQ(prompt.shown.back().text, "Please enter an Path!!");

  Child<QPushButton>(dlg, "browseProgram")->click();
  EXPECT_EQ(Child<QLineEdit>(dlg, "program")->text(), "/opt/hl/hl_linux");
  EXPECT_EQ(Child<QLineEdit>(dlg, "workingDir")->text(), "/opt/hl");
  Child<QPushButton>(dlg, "browsePath")->click();  // cancelled: the folder stays
  EXPECT_EQ(Child<QLineEdit>(dlg, "workingDir")->text(), "/opt/hl");
  EXPECT_EQ(starts, (std::vector<std::string>{"", "/opt/hl"}));

  prompt.values = {std::string("mymod")};
  Child<QPushButton>(dlg, "addMod")->click();
  EXPECT_EQ(game->currentText(), "mymod (UserDefined)");
  Child<QPushButton>(dlg, "ok")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.modDir, "mymod");
  EXPECT_EQ(dlg.programPath, "/opt/hl/hl_linux");
  EXPECT_EQ(dlg.workingDir, "/opt/hl");
}

TEST(GamePathDlg, ChangingAnEntryKeepsItsMod) {
  Home home;
  CSettingsRecord settings;
  ScriptedPrompt prompt;
  CGamePathDlg dlg;
  dlg.SetUp(&settings, &prompt, 1);
  dlg.modDir = "tfc";
  dlg.programPath = "/games/hl_linux";
  dlg.workingDir = "/games";
  dlg.show();
  auto* game = Child<QComboBox>(dlg, "game");
  EXPECT_TRUE(game->currentText().startsWith("tfc ("));
  EXPECT_FALSE(game->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(dlg, "addMod")->isEnabled());
  Child<QLineEdit>(dlg, "workingDir")->setText("/elsewhere");
  Child<QPushButton>(dlg, "ok")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.modDir, "tfc");
  EXPECT_EQ(dlg.workingDir, "/elsewhere");
}

TEST(ServerOptionsDlg, OkWritesBackAndCancelKeepsOnlyTheDefaultKeys) {
  CServerTable table;
  ServerRecord& r = *table.FindOrAdd("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1));
  const ServerHold held(table, r);
  r.joinPassword = "old";
  r.infoAnswered = 1;
  r.players = 14;
  r.maxPlayers = 16;
  {
    CServerOptionsDlg dlg(nullptr, "My Server", held, false, true);
    dlg.show();
    EXPECT_EQ(Child<QLabel>(dlg, "title")->text(), "My Server");
    EXPECT_TRUE(Child<QLabel>(dlg, "needsPassword")->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(dlg, "rconPassword")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(dlg, "joinPassword")->text(), "old");
    EXPECT_EQ(Child<QLineEdit>(dlg, "adminModKey")->text(), "eq-tqjk");
    Child<QLineEdit>(dlg, "joinPassword")->setText("typed");
    Child<QPushButton>(dlg, "cancel")->click();
  }
  EXPECT_EQ(r.joinPassword, "old");
  EXPECT_EQ(r.adminModKey, "eq-tqjk");
  EXPECT_EQ(r.clanModKey, "_ki_jo");

  CServerOptionsDlg dlg(nullptr, "My Server", held, true, false);
  dlg.show();
  EXPECT_FALSE(Child<QLabel>(dlg, "needsPassword")->isVisible());
  EXPECT_TRUE(Child<QLineEdit>(dlg, "rconPassword")->isEnabled());
  EXPECT_EQ(Child<QComboBox>(dlg, "slots")->count(), 33);
  Child<QLineEdit>(dlg, "joinPassword")->setText("typed");
  Child<QLineEdit>(dlg, "alias")->setText("Alias");
  Child<QCheckBox>(dlg, "publicPassword")->setChecked(true);
  Child<QComboBox>(dlg, "slots")->setCurrentIndex(14);
  Child<QPushButton>(dlg, "ok")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(r.joinPassword, "typed");
  EXPECT_EQ(r.alias, "Alias");
  EXPECT_EQ(r.publicPassword, 1);
  EXPECT_EQ(r.slotOverride, 14);
  EXPECT_TRUE(r.flags & ServerFlag::kFull);
  EXPECT_EQ(r.adminModKey, "") << "a default key without a password is dropped on OK";
  EXPECT_EQ(r.clanModKey, "");
}

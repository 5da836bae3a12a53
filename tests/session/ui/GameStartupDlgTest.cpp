#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "core/ServerHold.h"
#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "platform/DatagramSocket.h"
#include "core/SettingsRecord.h"
#include "session/GameStartup.h"
#include "session/ui/GameStartupDlg.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {
template <class W = QWidget>
W* Child(QDialog& dlg, int id) {
  return dlg.findChild<W*>(QString::number(id));
}
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct DlgFixture {
  TempDir dir;
  CSettingsRecord settings;
  CServerTable table;
  ServerHold record{table, *table.FindOrAdd("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1))};
  ScriptedPrompt prompt;
  std::string cfg;
  DlgFixture() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    cfg = dir.Path() + "/config.cfg";
    std::ofstream(cfg) << "bind w +forward\nname \"Old\" trailing\nsensi 3\n";
    settings.m_changeName_enable = 1;
    settings.m_changenames[0] = "First";
    settings.m_changenames[1] = "Second";
    settings.m_lastChangeName = "Sec";
    settings.m_IRC_flags = 0;
    settings.m_IRC_whitelist_enable = 1;
    settings.m_IRC_channel_whitelist = "#orv,";
  }
  ~DlgFixture() { unsetenv("ORV_HOME"); }
};
}  // namespace

TEST(GameStartupDlg, StartsFromTheSettingsAndFollowsTheEnablingRules) {
  DlgFixture fx;
  CGameStartupDlg dlg(nullptr, fx.settings, fx.record, fx.cfg, fx.prompt);
  EXPECT_EQ(dlg.windowTitle(), "Game startup");
  EXPECT_EQ(Child<QLineEdit>(dlg, 1252)->text().toStdString(), fx.cfg);
  EXPECT_EQ(Child<QComboBox>(dlg, 1128)->currentText(), "Second") << "the entry beginning with the last name";
  EXPECT_EQ(Child<QComboBox>(dlg, 1169)->count(), 14);
  EXPECT_TRUE(Child<QCheckBox>(dlg, 1301)->isChecked());
  EXPECT_TRUE(Child(dlg, 1253)->isEnabled());

  Child<QCheckBox>(dlg, 1249)->click();  // edit config off: its controls follow
  for (int id : {1250, 1251, 1252, 1128, 1082}) EXPECT_FALSE(Child(dlg, id)->isEnabled()) << id;
  Child<QCheckBox>(dlg, 1249)->click();
  for (int id : {1250, 1251, 1252, 1128, 1082}) EXPECT_TRUE(Child(dlg, id)->isEnabled()) << id;

  Child<QCheckBox>(dlg, 1300)->click();  // invisible
  EXPECT_FALSE(Child(dlg, 1301)->isEnabled());
  EXPECT_FALSE(Child(dlg, 1081)->isEnabled());
  EXPECT_TRUE(Child(dlg, 1253)->isEnabled()) << "both boxes still checked";
  Child<QCheckBox>(dlg, 1300)->click();
  Child<QCheckBox>(dlg, 1301)->click();  // away off
  EXPECT_FALSE(Child(dlg, 1081)->isEnabled());
  EXPECT_FALSE(Child(dlg, 1253)->isEnabled());
  EXPECT_FALSE(Child(dlg, 5089)->isEnabled());
}

TEST(GameStartupDlg, OkStoresChoicesAndRewritesTheNameLine) {
  struct Case {
    std::string before, after;
  } cases[] = {
      {"bind w +forward\nname \"Old\" trailing\nsensi 3\n", "bind w +forward\nname \"New One\"\nsensi 3\n"},
      {"bind w +forward\n", "bind w +forward\nname \"New One\"\n"},
  };
  for (const Case& c : cases) {
    DlgFixture fx;
    std::ofstream(fx.cfg) << c.before;
    CGameStartupDlg dlg(nullptr, fx.settings, fx.record, fx.cfg, fx.prompt);
    Child<QComboBox>(dlg, 1128)->setEditText("New One");
    Child<QLineEdit>(dlg, 1253)->setText(" #a , #b ");
    Child<QComboBox>(dlg, 1169)->setCurrentIndex(3);
    Child<QCheckBox>(dlg, 1256)->click();
    Child<QPushButton>(dlg, 1)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(fx.prompt.shown.empty());
    EXPECT_EQ(ReadAll(fx.cfg), c.after);
    EXPECT_EQ(fx.settings.m_IRC_channel_whitelist, "#a,#b,");
    EXPECT_EQ(fx.settings.m_joinWinAmpAction, 3);
    EXPECT_EQ(fx.settings.m_view_game_options, 0);
    EXPECT_EQ(fx.settings.m_lastChangeName, "New One");
    EXPECT_EQ(fx.settings.m_changenames[2], "New One");
  }
}

TEST(GameStartupDlg, FailedRewriteIsReportedAndKeepsTheOldFile) {
  DlgFixture fx;
  const std::string before = ReadAll(fx.cfg);
  // The backup cannot be made: a folder holds its name (root may write into
  // read-only folders, so that is tried only without root).
  std::filesystem::create_directory(fx.cfg + ".orvbak");
  const bool readOnly = ::geteuid() != 0;
  if (readOnly) {
    std::filesystem::remove(fx.cfg + ".orvbak");
    ::chmod(fx.dir.Path().c_str(), 0555);
  }
  CGameStartupDlg dlg(nullptr, fx.settings, fx.record, fx.cfg, fx.prompt);
  Child<QComboBox>(dlg, 1128)->setEditText("Newer");
  Child<QPushButton>(dlg, 1)->click();
  if (readOnly) ::chmod(fx.dir.Path().c_str(), 0755);
  EXPECT_EQ(dlg.result(), QDialog::Accepted) << "the game still starts";
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, "Error editing config!");
  EXPECT_EQ(fx.prompt.shown[0].icon, PromptIcon::Error);
  EXPECT_EQ(ReadAll(fx.cfg), before);
  EXPECT_EQ(fx.settings.m_lastChangeName, "Newer") << "the settings stay changed";
}

TEST(GameStartupDlg, UnfitNamesAreRefusedAndTheDialogStays) {
  for (const std::string& name : {std::string("a\"b"), std::string("x\ty"), std::string(504, 'n')}) {
    DlgFixture fx;
    const std::string before = ReadAll(fx.cfg);
    CGameStartupDlg dlg(nullptr, fx.settings, fx.record, fx.cfg, fx.prompt);
    Child<QComboBox>(dlg, 1128)->setEditText(QString::fromStdString(name));
    Child<QPushButton>(dlg, 1)->click();
    EXPECT_FALSE(dlg.Confirmed());
    ASSERT_EQ(fx.prompt.shown.size(), 1u);
    EXPECT_EQ(fx.prompt.shown[0].text, kBadPlayerNameMessage);
    EXPECT_EQ(ReadAll(fx.cfg), before);
    EXPECT_EQ(fx.settings.m_lastChangeName, "Sec");
  }
}

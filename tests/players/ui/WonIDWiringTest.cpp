// The main window creates the player database while it initialises and
// deletes it last, which saves it; a file it could not load stays untouched
// unless the user agrees.
#include <gtest/gtest.h>

#include <QAction>
#include <cstdlib>
#include <fstream>

#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/AtomicFile.h"
#include "players/WonIDDatabase.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {

std::string Read(const std::string& path) {
  std::string data;
  ReadWholeFile(path, data);
  return data;
}

}  // namespace

TEST(WonIDWiring, CreatedAtStartWithItsMenuStateAndSavedLast) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  const std::string path = home.File("wonID_db1.wdb");
  {
    CMainDlg dlg(TimerlessOptions(&prompt, resolver));
    CWonIDDatabase* db = dlg.WonIDDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->CurrentPath(), path);
    EXPECT_FALSE(Read(path).empty()) << "the default file is created";
    QAction* pathItem = dlg.Action(WonIDCmd::kMenuPath);
    ASSERT_NE(pathItem, nullptr);
    EXPECT_EQ(pathItem->text().toStdString(), path);
    EXPECT_FALSE(pathItem->isEnabled());
    EXPECT_TRUE(dlg.Action(WonIDCmd::kMenuAutoAddRcon)->isChecked());  // default flags 6
    EXPECT_TRUE(dlg.Action(WonIDCmd::kMenuNoIp)->isChecked());
    EXPECT_FALSE(dlg.Action(WonIDCmd::kMenuAutoAddAll)->isChecked());
    db->CreateEntry(12345, WonIDFlag::kAutoAddWonID, "player", "");
    EXPECT_TRUE(dlg.close());
  }
  EXPECT_EQ(prompt.CountShown("WonID"), 0u);
  std::string stored;
  EXPECT_EQ(ReadSettingString(stored, "WonID_DB_lastPath", ""), path);
  EXPECT_NE(Read(path).find("\x39\x30\x00\x00", 0, 4), std::string::npos) << "the entry was saved at exit";
}

TEST(WonIDWiring, AFileThatFailedToLoadSurvivesAStartAndAnExit) {
  DataHome home;
  const std::string path = home.File("wonID_db1.wdb");
  const std::string version4 = std::string("ORV wonID DB\x04\x00\x00\x00", 16);
  std::ofstream(path, std::ios::binary) << version4;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  {
    CMainDlg dlg(TimerlessOptions(&prompt, resolver));
    EXPECT_EQ(prompt.CountShown("Error Loading WonID Database (" + path + ")!"), 1u);
    prompt.answers = {PromptAnswer::No};  // the exit question: keep the file
    EXPECT_TRUE(dlg.close());
  }
  EXPECT_EQ(prompt.CountShown("could not be loaded"), 1u);
  EXPECT_EQ(prompt.shown.back().defaultButton, PromptAnswer::No);  // through the main window's prompt
  EXPECT_EQ(Read(path), version4);
}

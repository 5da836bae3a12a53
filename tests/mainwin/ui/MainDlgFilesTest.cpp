// The main window with settings and list files it cannot use: the user is told,
// and the files stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>

#include "core/ServerTable.h"
#include "platform/AtomicFile.h"
#include "mainwin/ui/MainDlg.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

// Told once at the start: the quit's refused save does not repeat it.
TEST(MainDlgFiles, UnreadableSettingsAreReportedOnceAtStart) {
  DataHome home;
  ASSERT_EQ(::mkdir(home.File("orv.ini").c_str(), 0700), 0);  // exists, cannot be read as a file
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  {
    CMainDlg dlg(TimerlessOptions(&prompt, resolver));
    EXPECT_EQ(prompt.CountShown("could not be read"), 1u);
    EXPECT_TRUE(dlg.close());
  }
  EXPECT_EQ(prompt.CountShown("could not be read"), 1u);
  EXPECT_EQ(prompt.CountShown("could not be saved"), 0u) << "the start's message repeated";
  struct stat st{};
  ASSERT_EQ(::stat(home.File("orv.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode)) << "left as it was";
}

// The filter tree is written by the window's shutdown, nowhere else.
TEST(MainDlgFiles, TheFiltersAreWrittenAtQuit) {
  DataHome home(kRunBeforeIni);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  {
    CMainDlg dlg(TimerlessOptions(&prompt, resolver));
    EXPECT_TRUE(dlg.close());
  }
  std::string ini;
  ASSERT_TRUE(ReadWholeFile(home.File("orv.ini"), ini));
  EXPECT_NE(ini.find("MenuFilterItem_Sel_04="), std::string::npos) << ini;
  EXPECT_NE(ini.find("f_view_country="), std::string::npos) << ini;
  EXPECT_EQ(prompt.CountShown("could not be saved"), 0u);
}

TEST(MainDlgFiles, ARecentListThatWasMovedIsReported) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  // Not a first start: the version mark is current and the list was used before.
  ASSERT_TRUE(AtomicFile::Save(home.File("orv.ini"), "[orv]\nORV_Version=16843011\nLastFiles00=" +
                                                         home.File("moved.cfg") + "\n"));
  CMainDlg dlg(TimerlessOptions(&prompt, resolver));
  EXPECT_EQ(prompt.CountShown("Can't open server list file"), 1u);
  EXPECT_TRUE(dlg.close());
}

TEST(MainDlgFiles, TheFirstStartSaysNothingAboutTheMissingList) {
  DataHome home;
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(TimerlessOptions(&prompt, resolver));
  EXPECT_EQ(prompt.CountShown("Can't open server list file"), 0u);
  EXPECT_TRUE(dlg.close());
}

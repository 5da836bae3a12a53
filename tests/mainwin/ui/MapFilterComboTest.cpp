#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "controls/HistoryComboBox.h"
#include "core/SettingsRecord.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/WindowKeys.h"

namespace {

// The main window's map filter on a first start: the built-in map names are
// offered, typing completes from them, and only the text in the box when the
// filters are read goes into the history, once.
TEST(MapFilterCombo, OffersTheStoredNamesAndKeepsHalfTypedTextOutOfTheHistory) {
  TempDir home;
  setenv("ORV_HOME", home.Path().c_str(), 1);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg::Options o;
  o.prompt = &prompt;
  o.resolver = &resolver;
  o.localAddr = PackIPv4(127, 0, 0, 1);
  o.startTimer = false;
  {
    CMainDlg dlg(o);
    dlg.show();
    auto* map = dlg.findChild<CHistoryComboBox*>("mapCombo1014");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->count(), 3);
    EXPECT_EQ(map->itemText(0), "cs_italy");

    map->lineEdit()->clear();
    ASSERT_TRUE(windowkeys::Focus(map));
    windowkeys::Type(map, "de_a");
    EXPECT_EQ(map->lineEdit()->text(), "de_aztec");
    windowkeys::Key(map, Qt::Key_End);
    windowkeys::Type(map, "x");
    const std::string* history = dlg.Settings()->m_mapHistory;
    EXPECT_EQ(history[4], "") << "typing alone stores nothing";

    dlg.RunCommand(Cmd::ApplyFilter);
    EXPECT_EQ(dlg.Settings()->m_f_maps, "de_aztecx");
    EXPECT_EQ(history[4], "de_aztecx");
    EXPECT_EQ(history[5], "");
    EXPECT_EQ(map->count(), 4);
    dlg.RunCommand(Cmd::ApplyFilter);
    EXPECT_EQ(map->count(), 4);
    EXPECT_EQ(history[5], "");

    // Choosing an entry applies it at once.
    emit map->activated(0);
    EXPECT_EQ(dlg.Settings()->m_f_maps, "cs_italy");
    dlg.close();
  }
  unsetenv("ORV_HOME");
}

// A quit after a new name was typed and applied: the name is stored. As the
// window hides, the box loses the focus and, its text now being an entry the
// box does not show as chosen, signals that entry as chosen; the filters it
// would be read into are gone by then.
TEST(MapFilterCombo, AQuitAfterANewNameWasAppliedStoresItAndReadsNoMore) {
  TempDir home;
  setenv("ORV_HOME", home.Path().c_str(), 1);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg::Options o;
  o.prompt = &prompt;
  o.resolver = &resolver;
  o.localAddr = PackIPv4(127, 0, 0, 1);
  o.startTimer = false;
  {
    CMainDlg dlg(o);
    dlg.show();
    auto* map = dlg.findChild<CHistoryComboBox*>("mapCombo1014");
    ASSERT_NE(map, nullptr);
    map->lineEdit()->clear();
    ASSERT_TRUE(windowkeys::Focus(map));
    windowkeys::Type(map, "de_d");
    windowkeys::Key(map, Qt::Key_End);
    windowkeys::Type(map, "2");
    dlg.RunCommand(Cmd::ApplyFilter);
    ASSERT_GE(map->findText("de_dust2"), 0);
    ASSERT_NE(map->itemText(map->currentIndex()), "de_dust2") << "typed, not chosen";
    EXPECT_TRUE(dlg.close());
    EXPECT_EQ(dlg.Settings(), nullptr) << "the window keeps no pointer to the freed settings";
  }
  CSettingsRecord saved(&resolver);
  saved.Load();
  EXPECT_EQ(saved.m_f_maps, "de_dust2");
  EXPECT_EQ(saved.m_mapHistory[4], "de_dust2");
  unsetenv("ORV_HOME");
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "controls/SortListCtrl.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "core/ui/ServerOptionsDlg.h"
#include "mainwin/MainMenuTable.h"
#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/MainPlayerMenu.h"
#include "rcon/PlayerCommands.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"

namespace {

struct CommandWindow {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  std::unique_ptr<CMainDlg> dlg;
  ServerRecord* record = nullptr;
  CommandWindow() {
    dlg = std::make_unique<CMainDlg>(TimerlessOptions(&prompt, resolver));
    dlg->show();
    record = dlg->Manager()->AddServer("127.0.0.30", 27015, PackIPv4(127, 0, 0, 30), true);
    dlg->ServerList()->SelectRow(dlg->Manager()->FindRecordRow(record), true);
  }
  ~CommandWindow() { dlg->close(); }
};

// Fills the server options dialog once it is open, then presses OK.
void AnswerOptionsDialog(const std::function<void(CServerOptionsDlg&)>& fill) {
  QTimer::singleShot(0, [fill] {
    auto* dlg = qobject_cast<CServerOptionsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    fill(*dlg);
    dlg->findChild<QPushButton*>("ok")->click();
  });
}

}  // namespace

// "Set parameters" names the server, lets the rcon password be edited while
// not connected to it, and the shown rcon section's General page takes it.
TEST(MainDlgCommands, SetParametersWritesTheRecordAndTheRconPassword) {
  CommandWindow w;
  ASSERT_NE(w.record, nullptr);
  w.dlg->RunCommand(32834);  // the rcon section, not connected
  QString title;
  bool rconEditable = false;
  AnswerOptionsDialog([&](CServerOptionsDlg& d) {
    title = d.findChild<QLabel*>("title")->text();
    rconEditable = d.findChild<QLineEdit*>("rconPassword")->isEnabled();
    d.findChild<QLineEdit*>("rconPassword")->setText("adm1n");
    d.findChild<QLineEdit*>("joinPassword")->setText("join");
  });
  w.dlg->RunCommand(Cmd::SetParameters);
  EXPECT_EQ(title, "127.0.0.30:27015");
  EXPECT_TRUE(rconEditable);
  EXPECT_EQ(w.record->joinPassword, "join");
  EXPECT_EQ(w.record->rconPassword, "adm1n");
  EXPECT_EQ(w.dlg->Rcon()->Sheet()->GeneralPage()->PasswordEdit()->text(), "adm1n");

  // Not in Ready: nothing opens.
  w.dlg->Manager()->SetState(PingingAll);
  w.dlg->RunCommand(Cmd::SetParameters);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  w.dlg->Manager()->SetState(Ready);
}

// The server leaves the list while its options are open (the tick goes on
// inside the dialog): OK writes nothing into the server that is selected
// now, and a notice says the options were not saved, once.
TEST(MainDlgCommands, SetParametersOnAServerThatLeftSaysNothingWasSaved) {
  CommandWindow w;
  ServerRecord* next = w.dlg->Manager()->AddServer("127.0.0.31", 27015, PackIPv4(127, 0, 0, 31), true);
  AnswerOptionsDialog([&](CServerOptionsDlg& d) {
    w.dlg->Manager()->DeleteServerRow(w.dlg->Manager()->FindRecordRow(w.record));
    d.findChild<QLineEdit*>("joinPassword")->setText("typed");
  });
  w.dlg->RunCommand(Cmd::SetParameters);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(next->joinPassword, "");
  EXPECT_EQ(w.prompt.notices, std::vector<std::string>{kServerOptionsLeftNotice});
  EXPECT_TRUE(w.prompt.shown.empty());
}

// Stop in the free-slot wait gives the filter controls back; the favourite
// button's tooltip follows the selected server.
TEST(MainDlgCommands, StopEnablesTheFiltersAndTheFavouriteTooltipFollows) {
  CommandWindow w;
  auto* map = w.dlg->findChild<QComboBox*>("mapCombo1014");
  ASSERT_NE(map, nullptr);
  map->setEnabled(false);
  w.dlg->Settings()->m_savedPingDelay = 2500;
  w.dlg->Manager()->SetState(WaitingFreeSlot);
  w.dlg->RunCommand(Cmd::Stop);
  EXPECT_EQ(w.dlg->Manager()->GetState(), Ready);
  EXPECT_TRUE(map->isEnabled());
  EXPECT_EQ(w.dlg->Settings()->m_PingDelay, 2500);

  EXPECT_EQ(w.dlg->Action(Cmd::ToggleFavorite)->toolTip(), QString(TooltipText(Cmd::ToggleFavorite)));
  w.record->favorite = 0;
  w.dlg->RunCommand(Cmd::ToggleFavorite);
  ASSERT_EQ(w.record->favorite, 1u);
  EXPECT_EQ(w.dlg->Action(Cmd::ToggleFavorite)->toolTip(), "Remove from Favourites");
}

// The extra player columns come and go with their widths kept.
TEST(MainDlgCommands, PlayerExtraColumnsKeepTheirWidths) {
  CommandWindow w;
  CSortListCtrl* players = w.dlg->PlayerList();
  w.dlg->ShowPlayerExtraColumns(true);
  ASSERT_EQ(players->GetColumnCount(), 11);
  players->SetColumnWidth(4, 123);
  w.dlg->ShowPlayerExtraColumns(false);
  EXPECT_EQ(players->GetColumnCount(), 3);
  w.dlg->ShowPlayerExtraColumns(true);
  ASSERT_EQ(players->GetColumnCount(), 11);
  EXPECT_EQ(players->GetColumnWidth(4), 123);
  EXPECT_EQ(w.dlg->Settings()->m_PlayerListColums1[4], 123);
}

// The player menus' "extended player info" switches the setting, the
// manager's queries and the main players list's extra columns together.
TEST(MainDlgCommands, PlayerMenuTogglesExtendedPlayerInfo) {
  CommandWindow w;
  CSettingsRecord& settings = *w.dlg->Settings();
  settings.m_getwonids = 0;
  settings.m_getPelluxWonids = 0;
  w.dlg->ShowPlayerExtraColumns(false);
  PlayerCommandHooks hooks;
  SetMainPlayerCommandHooks(*w.dlg, hooks);
  ASSERT_TRUE(hooks.toggleExtendedPlayerInfo);
  hooks.toggleExtendedPlayerInfo();
  EXPECT_EQ(settings.m_getwonids, 1);
  EXPECT_TRUE(w.dlg->Manager()->Options().getWonIds);
  EXPECT_EQ(w.dlg->PlayerList()->GetColumnCount(), 11);
  hooks.toggleExtendedPlayerInfo();
  EXPECT_EQ(settings.m_getwonids, 0);
  EXPECT_FALSE(w.dlg->Manager()->Options().getWonIds);
  EXPECT_EQ(w.dlg->PlayerList()->GetColumnCount(), 3);
}

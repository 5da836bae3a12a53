// The window walk: every top-level window and page of orv, offscreen at the
// size it opens with, shows the whole text of each label, button, check box,
// group title and column heading.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "controls/SortListCtrl.h"
#include "core/LanSearchState.h"
#include "core/ServerHold.h"
#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/AddServerDlg.h"
#include "core/ui/FindServerDlg.h"
#include "core/ui/GamePathDlg.h"
#include "core/ui/LanSearchDlg.h"
#include "core/ui/PingProgressDlg.h"
#include "core/ui/SaveListOptionsDlg.h"
#include "core/ui/ServerOptionsDlg.h"
#include "mainwin/ui/AboutDlg.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/ui/PlayerSearchScopeDlg.h"
#include "platform/ui/ValuePromptDlg.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerClient.h"
#include "players/WonIDDatabase.h"
#include "players/ui/BuddyAuthDlg.h"
#include "players/ui/BuddyDetailsDlg.h"
#include "players/ui/BuddyListDlg.h"
#include "players/ui/BuddyLoginDlg.h"
#include "players/ui/BuddySearchDlg.h"
#include "players/ui/BuddyUserDlg.h"
#include "players/ui/EditBuddyDlg.h"
#include "players/ui/EditNicknameDlg.h"
#include "players/ui/WonIDEditorDlg.h"
#include "players/ui/WonIDFindDlg.h"
#include "players/ui/WonIDGroupsDlg.h"
#include "players/ui/WonIDImportExportDlg.h"
#include "players/ui/WonIDImportRulesDlg.h"
#include "players/ui/WonIDStatisticsDlg.h"
#include "rcon/ui/GuardRuleDlg.h"
#include "rcon/ui/ParseLogfilesDlg.h"
#include "rcon/PlayerTable.h"
#include "rcon/RconPlayers.h"
#include "rcon/RconSession.h"
#include "rcon/ui/RconBanListPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "rcon/ui/RestrictMenuDlg.h"
#include "rcon/ui/ServerGuardDlg.h"
#include "session/WaitProcess.h"
#include "session/ui/GameStartupDlg.h"
#include "session/ui/OptionsDlg.h"
#include "session/ui/TestServerTypeDlg.h"
#include "session/ui/WaitProcessDlg.h"
#include "support/FakeProcessSpawner.h"
#include "support/RecordingUrlOpener.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/OptionsWindowFixture.h"
#include "support/ui/WaitUntil.h"
#include "support/ui/WholeTexts.h"

namespace {

// Cut texts of windows that are still being fitted, as "window|text". These
// windows are walked like all others; a listed text that fits again fails
// the walk too, so the list only shrinks. Empty it as the windows are fixed.
const std::set<std::string> kKnownCutTexts = {
    // The server list's address column (100 px) cuts a full address with its port.
    "Main window|127.0.0.1:27015", "Main window with rcon|127.0.0.1:27015", "Main window with leagues|127.0.0.1:27015",
    // The filter panel has a fixed width, as wide as the "Filter" box above
    // it: its longest values are cut there.
    "Main window with filters|View all and only favorits",
    "Main window with filters|secure (VAC/VSM) only",
};

struct Walk : ::testing::Test {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  ScriptedFileChooser files;
  RecordingUrlOpener urls;
  std::set<std::string> knownSeen;

  // Every cut text of the window fails, unless the list above names it.
  void Check(QWidget* window, const QString& name) {
    for (const CutText& c : FindCutTexts(window, name)) {
      if (kKnownCutTexts.count(c.Key())) {
        knownSeen.insert(c.Key());
        continue;
      }
      ADD_FAILURE() << c.Describe();
    }
  }
  // A listed cut text of this window that now fits.
  void ExpectKnownStillCut(const QString& name) {
    std::string prefix = (name + "|").toStdString();
    for (const std::string& k : kKnownCutTexts)
      if (k.rfind(prefix, 0) == 0 && !knownSeen.count(k))
        ADD_FAILURE() << k << " fits now: take it off kKnownCutTexts";
  }
  template <class Dlg>
  void CheckDialog(Dlg& dlg, const QString& name) {
    dlg.show();
    Check(&dlg, name);
    dlg.close();
    ExpectKnownStillCut(name);
  }

  std::unique_ptr<CMainDlg> OpenMainWindow(bool timer = false) {
    CMainDlg::Options o = LoopbackOptions(&prompt, resolver);
    o.startTimer = timer;
    auto dlg = std::make_unique<CMainDlg>(o);
    dlg->show();
    QApplication::processEvents();
    return dlg;
  }
};

TEST_F(Walk, MainWindowInEachView) {
  auto dlg = OpenMainWindow();
  dlg->Manager()->AddServer("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1), true);
  Check(dlg.get(), "Main window");
  dlg->RunCommand(32834);  // the rcon section with its pages
  Check(dlg.get(), "Main window with rcon");
  dlg->RunCommand(32833);  // rcon only
  Check(dlg.get(), "Rcon only");
  ExpectKnownStillCut("Main window");
  ExpectKnownStillCut("Main window with rcon");
  ExpectKnownStillCut("Rcon only");
  dlg->close();
}

// A server with rules and two shown leagues of long names: the rules' values
// and the league columns (stored at their default width of 50) show whole headings.
TEST_F(Walk, MainWindowWithRulesAndLeagueColumns) {
  std::filesystem::create_directory(home.File("leagues"));
  std::ofstream(home.File("leagues/ESL Premiership.cstrike.cfg")) << "mp_friendlyfire 1\n";
  std::ofstream(home.File("leagues/CAL Invite.cstrike.cfg")) << "mp_timeleft 35\n";
  auto dlg = OpenMainWindow();
  ServerRecord* r = dlg->Manager()->AddServer("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1), true);
  ASSERT_NE(r, nullptr);
  r->info.gameDir = "cstrike";
  dlg->ShowRules(*r, {{"mp_friendlyfire", "0"}, {"mp_timeleft", "35"}});
  ASSERT_EQ(dlg->RulesList()->GetColumnCount(), 4);
  Check(dlg.get(), "Main window with leagues");
  ExpectKnownStillCut("Main window with leagues");
  dlg->close();
}

// The filter panel slid in: the tree's items at the panel's fixed width.
TEST_F(Walk, MainWindowWithTheFilterPanel) {
  auto dlg = OpenMainWindow();
  dlg->ToggleFilterPanel();
  ASSERT_TRUE(dlg->FilterPanelShown());
  Check(dlg.get(), "Main window with filters");
  ExpectKnownStillCut("Main window with filters");
  dlg->close();
}

TEST_F(Walk, BuddyWindow) {
  ProgramBuddyList buddies;
  auto dlg = OpenMainWindow(true);
  // The view opens it at start when its bit is set; else the command does.
  if ((dlg->Settings()->m_view & 0x80) == 0) dlg->RunCommand(32931);
  ASSERT_TRUE(WaitUntil([&] { return dlg->BuddyWindow() != nullptr; }, 3000));
  Check(dlg->BuddyWindow(), "Buddy list");
  ExpectKnownStillCut("Buddy list");
  dlg->close();
}

TEST_F(Walk, BrowserDialogs) {
  CSettingsRecord settings(&resolver);
  CServerTable table;
  const ServerHold record(table, *table.FindOrAdd("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1)));
  {
    CAddServerDlg dlg(resolver, prompt);
    CheckDialog(dlg, "Add server");
  }
  {
    CFindServerDlg dlg(nullptr, settings);
    CheckDialog(dlg, "Find server");
  }
  {
    CGamePathDlg dlg;
    dlg.SetUp(&settings, &prompt, 0);
    CheckDialog(dlg, "Game path");
  }
  {
    LanSearchState state;
    CLanSearchDlg dlg(state);
    CheckDialog(dlg, "LAN search");
  }
  {
    CPingProgressDlg dlg;
    CheckDialog(dlg, "Ping progress");
  }
  {
    CSaveListOptionsDlg dlg;
    CheckDialog(dlg, "Save list options");
  }
  {
    CServerOptionsDlg dlg(nullptr, "Walk server", record, true, true);
    CheckDialog(dlg, "Server options");
  }
  {
    CAboutDlg dlg(nullptr, "1.1.1.3", urls, prompt);
    CheckDialog(dlg, "About");
  }
  {
    CValuePromptDlg dlg(nullptr, "value", "Enter the new value:", "second line", "");
    CheckDialog(dlg, "Value prompt");
  }
  {
    CPlayerSearchScopeDlg dlg(nullptr);
    CheckDialog(dlg, "Player search scope");
  }
}

struct OptionsWalk : OptionsWindowFixture {};

TEST_F(OptionsWalk, OptionsWindowEveryPage) {
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  for (const CutText& c : FindCutTexts(&dlg, "Options")) ADD_FAILURE() << c.Describe();
  // Pages walked through the window's own page switch too (each reads its settings).
  for (int i = 0; i < kOptionsPageCount; ++i) {
    dlg.ShowPage(i);
    for (const CutText& c : FindCutTexts(&dlg, "Options")) ADD_FAILURE() << c.Describe();
  }
  dlg.close();
}

TEST_F(Walk, SessionDialogs) {
  CSettingsRecord settings(&resolver);
  CServerTable table;
  const ServerHold record(table, *table.FindOrAdd("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1)));
  {
    CGameStartupDlg dlg(nullptr, settings, record, home.File("config.cfg"), prompt);
    CheckDialog(dlg, "Game startup");
  }
  {
    CTestServerTypeDlg dlg;
    CheckDialog(dlg, "Test server type");
  }
  {
    FakeProcessSpawner processes;
    CWaitProcess wait(processes, 1234, [](int) {});
    CWaitProcessDlg dlg(wait);
    CheckDialog(dlg, "Wait for process");
  }
}

TEST_F(Walk, RconDialogs) {
  CSettingsRecord settings(&resolver);
  {
    CServerGuardDlg dlg(settings, nullptr, &prompt);
    CheckDialog(dlg, "Server guard");
  }
  {
    CGuardRuleDlg dlg(nullptr, &prompt);
    CheckDialog(dlg, "Guard rule");
  }
  {
    CRestrictMenuDlg dlg;
    CheckDialog(dlg, "Restrict menu");
  }
  auto main = OpenMainWindow();
  main->RunCommand(32834);
  ASSERT_NE(main->Rcon(), nullptr);
  {
    CParseLogfilesDlg dlg(main->Rcon()->Session().Log(), &files, main.get());
    CheckDialog(dlg, "Parse log files");
  }
  {
    // The box a replay ends with, its title and all.
    const std::string log = home.File("replay.log");
    std::ofstream(log) << "L 01/01/2026 - 00:00:00: \"Player<2><1001><CT>\" say \"hello\"\n";
    files.paths = {log};
    CParseLogfilesDlg dlg(main->Rcon()->Session().Log(), &files, main.get());
    dlg.show();
    dlg.OnAddFiles();
    bool seen = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      EXPECT_EQ(box->windowTitle(), "Successful parsed files.");
      Check(box, "Log replay result");
      seen = true;
      box->close();
    });
    closer.start(20);
    dlg.OnStartStop();
    EXPECT_TRUE(WaitUntil([&] { return seen && !dlg.Running(); }, 10000));
    dlg.close();
  }
  main->close();
}

// The Ban List and the Players page holding the widest value each of their
// bounded columns can show: every cell stays whole at the default size.
TEST_F(Walk, RconListsWithTheirWidestValues) {
  auto main = OpenMainWindow();
  main->RunCommand(32834);  // the rcon section
  ASSERT_NE(main->Rcon(), nullptr);
  CRconSheet& sheet = *main->Rcon()->Sheet();
  auto* bans = dynamic_cast<CRconBanListPage*>(sheet.widget(CRconSheet::BanList));
  ASSERT_NE(bans, nullptr);
  bans->Logic().ReadBanReply("  1 4294967295 : permanent\n255.255.255.255 : 10080.000 min\n", false);
  bans->Logic().RefillList();
  CRconSession& session = main->Rcon()->Session();
  session.PlayerTable().UpdateFromStatusLine("Player", 2147483647, 4294967295u, 99, "99:59:59", "255.255.255.255", 99, 999,
                                             true);
  session.Players().RefreshPlayerList();
  Check(main.get(), "Rcon lists");
  ExpectKnownStillCut("Rcon lists");
  main->close();
}

TEST_F(Walk, BuddyAndTrackerDialogs) {
  FakeClock clock;
  CBuddyList list;
  int id = 42;
  std::string password = "secret";
  int flags = 0;
  CBuddyTrackerClient client{TrackerSeams{clock, [](const std::string&, const Endpoint&) { return true; }, {}, {}},
                             TrackerUser{id, password, flags}, list, nullptr};
  {
    CBuddyAuthDlg dlg(nullptr, prompt, CBuddyAuthDlg::kAnswer, "Nick", 42, "reason", true);
    CheckDialog(dlg, "Buddy authorization");
  }
  {
    CBuddyAuthDlg dlg(nullptr, prompt, CBuddyAuthDlg::kRequest, "Nick", 42, "", true);
    CheckDialog(dlg, "Buddy authorization request");
  }
  {
    tracker::UserDetails details;
    CBuddyDetailsDlg dlg(nullptr, details, urls, prompt);
    CheckDialog(dlg, "Buddy details");
  }
  {
    CBuddyLoginDlg dlg(nullptr, prompt, 42, "secret", 0);
    CheckDialog(dlg, "Buddy login");
  }
  {
    CBuddySearchDlg dlg(nullptr, prompt, client, list, clock);
    CheckDialog(dlg, "Buddy search");
  }
  for (int mode : {0, 1, 2}) {
    CBuddyUserDlg dlg(nullptr, prompt, &client, mode);
    CheckDialog(dlg, QStringLiteral("Buddy user %1").arg(mode));
  }
  {
    CEditBuddyDlg dlg(nullptr, prompt, CEditBuddyDlg::kOpenPlain);
    CheckDialog(dlg, "Edit buddy");
  }
  {
    CEditNicknameDlg dlg(nullptr, prompt, "Nick", 0, true);
    CheckDialog(dlg, "Edit nickname");
  }
}

TEST_F(Walk, PlayerDatabaseDialogs) {
  auto main = OpenMainWindow();
  CWonIDDatabase& db = *main->WonIDDatabase();
  {
    CWonIDEditorDlg dlg(nullptr, db, prompt, files, {});
    CheckDialog(dlg, "WonID editor");
  }
  {
    CWonIDFindDlg dlg(nullptr, prompt, "name", 0);
    CheckDialog(dlg, "WonID find");
  }
  {
    CWonIDGroupsDlg dlg(nullptr, db);
    CheckDialog(dlg, "WonID groups");
  }
  {
    // A 300-character group name (an imported file may bring one).
    db.Groups()[13].name = std::string(300, 'g');
    CWonIDGroupsDlg dlg(nullptr, db);
    CheckDialog(dlg, "WonID groups with a long name");
    db.ResetGroups();
  }
  for (int mode : {0, 1}) {
    CWonIDImportExportDlg dlg(nullptr, db, prompt, files, mode);
    CheckDialog(dlg, QStringLiteral("WonID import/export %1").arg(mode));
  }
  for (bool times : {false, true}) {
    CWonIDImportRulesDlg dlg(nullptr, times);
    CheckDialog(dlg, QStringLiteral("WonID import rules %1").arg(times));
  }
  {
    CWonIDStatisticsDlg dlg(nullptr, db);
    CheckDialog(dlg, "WonID statistics");
  }
  main->close();
}

}  // namespace

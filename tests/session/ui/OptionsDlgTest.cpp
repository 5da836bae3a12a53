// The options window offscreen over a scratch data folder: start pages, one
// change on every page stored by OK, Cancel, and a refused value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/TemplateEdit.h"
#include "core/IniStore.h"
#include "core/ServerManager.h"
#include "core/ServerRecord.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "mainwin/MainMenuTable.h"
#include "players/WonIDEntry.h"
#include "session/IngameCommandNames.h"
#include "session/LaunchRules.h"
#include "session/ui/IrcOptionsPage.h"
#include "session/ui/OptionsDlg.h"
#include "session/ui/TestServerTypeDlg.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/OptionsWindowFixture.h"
#include "support/ui/WaitUntil.h"
#include "support/ui/WindowKeys.h"
#include <QTimer>

namespace {

class OptionsDlgTest : public OptionsWindowFixture {
 protected:
  std::string IniText() {
    std::ifstream in(dir.Path() + "/orv.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

};

TEST_F(OptionsDlgTest, OpensOnEachStartPage) {
  const int cases[][2] = {{0, kOptGeneral}, {1, kOptGames}, {2, kOptGeneral}, {3, kOptGames},
                          {4, kOptGeneral}, {5, kOptTools}, {6, kOptTools},   {7, kOptTools}};
  s.m_PBPath = "/opt/anticheat/pbsetup";
  for (const auto& c : cases) {
    files.asked.clear();
    prompt.shown.clear();
    COptionsDlg dlg(nullptr, services, c[0]);
    dlg.show();
    EXPECT_EQ(dlg.CurrentPage(), c[1]) << c[0];
    // Pages 8, 7 and 0 are read at open, so page 8 follows page 7's switch.
    EXPECT_TRUE(dlg.Page(kOptIngame2)->Initialised());
    EXPECT_TRUE(dlg.Page(kOptIngame)->Initialised());
    QApplication::processEvents();
    QApplication::processEvents();
    const bool browses = c[0] >= 5;
    ASSERT_EQ(files.asked.size(), browses ? 1u : 0u) << c[0];
    if (c[0] == 6) {
      EXPECT_NE(files.asked[0].filter.find("*.com"), std::string::npos);
    }
    if (c[0] == 5) {
      EXPECT_EQ(files.asked[0].filter.find("*.com"), std::string::npos);
    }
    if (c[0] == 5) {
      EXPECT_EQ(files.asked[0].initial, s.m_PBPath) << "the edit's text is where it starts";
    }
    EXPECT_EQ(prompt.CountShown("Havn't found any games!"), c[0] == 3 ? 1u : 0u) << c[0];
    // Leaving and coming back does not browse again.
    dlg.ShowPage(kOptGeneral);
    dlg.ShowPage(kOptTools);
    QApplication::processEvents();
    EXPECT_EQ(files.asked.size(), browses ? 1u : 0u);
    dlg.reject();
  }
}

TEST_F(OptionsDlgTest, TreeSelectsPagesAndTheIrcItemShowsTheIrcPage) {
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  auto* tree = dlg.findChild<QTreeWidget*>("optionsTree");
  ASSERT_NE(tree, nullptr);
  tree->setCurrentItem(dlg.TreeItem(kOptJoin));
  EXPECT_EQ(dlg.CurrentPage(), kOptJoin);  // the parent item shows its own page
  EXPECT_TRUE(dlg.TreeItem(kOptJoin)->isExpanded());
  EXPECT_EQ(dlg.TreeItem(kOptIrc)->parent(), dlg.TreeItem(kOptJoin));
  tree->setCurrentItem(dlg.TreeItem(kOptIrc));
  EXPECT_EQ(dlg.CurrentPage(), kOptIrc);
  EXPECT_NE(qobject_cast<IRC_Settings*>(dlg.Page(kOptIrc)), nullptr);
  EXPECT_TRUE(dlg.Page(kOptIrc)->Initialised());
}

// The master address boxes take an address as an address control does: keys
// typed at the window into a box move on at "." and after a third digit, and
// a whole address pasted into any box fills all four, whatever the box held.
// Blanks around it and a port after it are left out; a number above 255, a
// pasted part that is not one to three digits, an empty part, more parts
// than the boxes from there on take, or a shorter paste that would run into
// the digits beside it is refused, never changed into another address: every
// box keeps what it held.
TEST_F(OptionsDlgTest, MasterAddressBoxesTakeATypedOrPastedAddress) {
  s.m_MasterManual = 1;
  const std::string ones(200, '1');
  enum Caret { kAll, kBefore, kAfter };  // the box's digits selected, or the cursor before or after them
  const struct {
    const char* what;
    const char* typed;   // keys at the box
    const char* pasted;  // or this pasted there
    const char* address;
    int box = 0;
    const char* master = "127.64.200.52";
    Caret caret = kAll;
  } cases[] = {
      {"three digits then dots", "127.0.0.3", nullptr, "127.0.0.3"},
      {"short numbers", "10.1.2.3", nullptr, "10.1.2.3"},
      {"pasted", nullptr, "192.168.0.1", "192.168.0.1"},
      {"pasted with its port", nullptr, "10.1.2.3:27015", "10.1.2.3"},
      {"pasted, a number above 255", nullptr, "300.1.2.3", "127.64.200.52"},
      {"typed, a number above 255", "256", nullptr, "25.64.200.52"},
      {"typed, a key that is no digit is dropped", "12a3", nullptr, "123.64.200.52"},
      {"pasted with blanks around", nullptr, " 1.2.3.4 ", "1.2.3.4"},
      {"pasted with a port", nullptr, "1.2.3.4:27015", "1.2.3.4"},
      {"pasted, four digits", nullptr, "1234.5.6.7", "127.64.200.52"},
      {"pasted, an IPv6 address", nullptr, "2001:db8::1", "127.64.200.52"},
      {"pasted, a short IPv6 address", nullptr, "fe80::1", "127.64.200.52"},
      {"pasted, two hundred digits", nullptr, ones.c_str(), "127.64.200.52"},
      {"second box, typed", "12", nullptr, "127.12.200.52", 1},
      {"second box, a whole address", nullptr, "127.0.0.9", "127.0.0.9", 1},
      {"second box, a whole address with its port", nullptr, "127.0.0.9:27015", "127.0.0.9", 1},
      {"second box, three parts", nullptr, "1.2.3", "127.1.2.3", 1},
      {"third box, two parts", nullptr, "1.2", "127.64.1.2", 2},
      {"third box, three parts", nullptr, "1.2.3", "127.64.200.52", 2},
      {"five parts", nullptr, "127.0.0.1.5", "127.64.200.52"},
      {"second box, five parts", nullptr, "127.0.0.1.5", "127.64.200.52", 1},
      {"a short IPv6 loopback", nullptr, "::1", "127.64.200.52"},
      {"second box, a short IPv6 loopback", nullptr, "::1", "127.64.200.52", 1},
      {"a port alone", nullptr, ":27015", "127.64.200.52"},
      {"second box, a port alone", nullptr, ":27015", "127.64.200.52", 1},
      {"blanks", nullptr, "   ", "127.64.200.52"},
      {"second box, blanks", nullptr, "   ", "127.64.200.52", 1},
      {"an empty part", nullptr, "127.0..9", "127.64.200.52"},
      {"a dot at the end", nullptr, "127.0.0.", "127.64.200.52"},
      {"a whole address before the digits of the last box", nullptr, "10.0.0.1", "10.0.0.1", 3, "127.64.200.5",
       kBefore},
      {"a whole address before the digits of the first box", nullptr, "10.0.0.1", "10.0.0.1", 0, "1.64.200.52",
       kBefore},
      {"a whole address after the digits of the first box", nullptr, "10.0.0.1", "10.0.0.1", 0, "1.64.200.52",
       kAfter},
      {"two parts before the digits of a box", nullptr, "2.3", "127.1.200.52", 1, "127.1.200.52", kBefore},
      {"two parts after the digits of a box", nullptr, "2.3", "127.1.200.52", 1, "127.1.200.52", kAfter},
      {"digits after the digits of a box", nullptr, "23", "127.1.200.52", 1, "127.1.200.52", kAfter},
      {"a dot after the digits of a box", nullptr, ".", "127.1.200.52", 1, "127.1.200.52", kAfter},
      {"a dot over a selected box", nullptr, ".", "192.168.40.7", 1, "192.168.40.7"},
      {"a number and a dot over a selected 192", nullptr, "1.", "192.168.40.7", 0, "192.168.40.7"},
      {"typed before the digits of a box", "1", nullptr, "127.64.200.15", 3, "127.64.200.5", kBefore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.m_MasterIP = c.master;
    COptionsDlg dlg(nullptr, services, 0);
    dlg.show();
    dlg.ShowPage(kOptExtended);
    QLineEdit* boxes[4];
    for (int i = 0; i < 4; ++i) boxes[i] = Find<QLineEdit>(dlg, kOptExtended, ("address" + std::to_string(i)).c_str());
    EXPECT_EQ(boxes[1]->text(), QString(c.master).section('.', 1, 1));
    QLineEdit* box = boxes[c.box];
    ASSERT_TRUE(windowkeys::Focus(box));
    box->selectAll();
    if (c.caret != kAll) windowkeys::Key(box, c.caret == kBefore ? Qt::Key_Home : Qt::Key_End);
    if (c.typed) {
      windowkeys::Type(box, c.typed);
    } else {
      QApplication::clipboard()->setText(c.pasted);
      windowkeys::Key(box, Qt::Key_V, Qt::ControlModifier);
    }
    const QStringList parts = QString(c.address).split('.');
    for (int i = 0; i < 4; ++i) EXPECT_EQ(boxes[i]->text(), parts[i]) << i;
    dlg.findChild<QPushButton*>("ok")->click();
    EXPECT_EQ(s.m_MasterIP, c.address);
  }
}

TEST_F(OptionsDlgTest, OkStoresOneChangeOfEveryPage) {
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  for (int page = 0; page < kOptionsPageCount; ++page) dlg.ShowPage(page);

  Find<QSlider>(dlg, kOptGeneral, "portAnz")->setValue(40);
  EXPECT_EQ(Find<QLabel>(dlg, kOptGeneral, "portAnzText")->text(), "39");
  EXPECT_EQ(Find<QComboBox>(dlg, kOptGeneral, "linePreset")->currentIndex(), 4);
  Find<QCheckBox>(dlg, kOptGeneral, "askBeforeSave")->setChecked(true);
  Find<QLineEdit>(dlg, kOptGames, "others")->setText("-dev");
  Find<QComboBox>(dlg, kOptTools, "toolMode1")->setCurrentIndex(kToolAtQuit);
  Find<CTemplateEdit>(dlg, kOptTools, "toolCommand1")->SetText("/usr/bin/true");
  Find<QComboBox>(dlg, kOptJoin, "onRunGame")->setCurrentIndex(1);
  Find<QCheckBox>(dlg, kOptMessenger, "icqMinimize")->click();  // was checked
  Find<QComboBox>(dlg, kOptScripts, "triggerName")->setEditText("!orv");
  Find<QComboBox>(dlg, kOptIngame, "viewTime")->setCurrentIndex(3);
  Find<QLineEdit>(dlg, kOptIngame2, "sayCommand")->setText("admin_say");
  Find<QCheckBox>(dlg, kOptRcon, "stopLogsOnConnect")->setChecked(false);
  Find<QLineEdit>(dlg, kOptExtended, "timeoutRcon")->setText("5000");
  Find<QCheckBox>(dlg, kOptExtended, "onlyOneInstance")->click();

  // Keys the pages write themselves are there right after OK.
  dlg.findChild<QPushButton*>("ok")->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(s.m_PortAnz, 40);
  EXPECT_EQ(s.m_gParaOthers, "-dev");
  EXPECT_EQ(s.m_tool2_path, "/usr/bin/true");
  EXPECT_EQ(s.m_run_tool & 0x38, kToolAtQuit << 3);
  EXPECT_EQ(s.m_OnRunGame, 1);
  EXPECT_EQ(s.m_ICQ_minimize, 0);
  EXPECT_EQ(s.m_HL_ingame_viewtime, 3);
  EXPECT_EQ(s.m_HL_ingame_say, "admin_say");
  EXPECT_EQ(s.m_TimeoutRcon, 5000);
  std::string ini = IniText();
  for (const char* line : {"AskBeforeSave=1", "IRC_Skript_triggername=!orv", "StopLogsOnConnect=0",
                           "OnlyOneInstance=1"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;

  ASSERT_TRUE(s.Save());
  ini = IniText();
  for (const char* line : {"PortAnz=40", "gParaOthers=-dev", "tool2_path=/usr/bin/true", "OnRunGame=1",
                           "ICQ_minimize=0", "HL_ingame_viewtime=3", "HL_ingame_say=admin_say", "TimeoutRcon=5000"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;
}

TEST_F(OptionsDlgTest, CancelLeavesTheSettingsAsTheyWere) {
  ASSERT_TRUE(s.Save());
  const std::string before = IniText();
  const int portAnz = s.m_PortAnz;
  {
    COptionsDlg dlg(nullptr, services, 0);
    dlg.show();
    for (int page = 0; page < kOptionsPageCount; ++page) dlg.ShowPage(page);
    Find<QSlider>(dlg, kOptGeneral, "portAnz")->setValue(50);
    Find<QCheckBox>(dlg, kOptGeneral, "askBeforeSave")->setChecked(true);
    Find<QCheckBox>(dlg, kOptRcon, "stopLogsOnConnect")->setChecked(false);
    Find<QComboBox>(dlg, kOptScripts, "triggerName")->setEditText("!orv");
    Find<QCheckBox>(dlg, kOptExtended, "onlyOneInstance")->click();
    dlg.findChild<QPushButton*>("cancel")->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_EQ(s.m_PortAnz, portAnz);
  EXPECT_EQ(IniText(), before);
}

TEST_F(OptionsDlgTest, RefusedValueKeepsTheWindowOpenOnItsPage) {
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  for (int page = 0; page < kOptionsPageCount; ++page) dlg.ShowPage(page);
  dlg.ShowPage(kOptGeneral);
  Find<QSlider>(dlg, kOptGeneral, "serverAlter")->setValue(9);      // general: before
  Find<QLineEdit>(dlg, kOptGames, "others")->setText("-dev");         // games: before
  Find<QLineEdit>(dlg, kOptExtended, "timeoutAll")->setText("9999");  // extended: refused
  Find<QLineEdit>(dlg, kOptIngame2, "sayCommand")->setText("admin_tsay");  // after
  Find<QCheckBox>(dlg, kOptRcon, "stopLogsOnConnect")->setChecked(false);  // after
  dlg.findChild<QPushButton*>("ok")->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.CurrentPage(), kOptExtended);
  EXPECT_EQ(prompt.CountShown("Please enter an integer between 100 and 5000."), 1u);
  EXPECT_EQ(s.m_ServerAlter, 9);
  EXPECT_EQ(s.m_gParaOthers, "-dev");
  EXPECT_EQ(s.m_HL_ingame_say, "say");
  EXPECT_EQ(IniText().find("StopLogsOnConnect"), std::string::npos);

  // The rcon page's line limit: 0 in the disabled edit never blocks OK.
  Find<QLineEdit>(dlg, kOptExtended, "timeoutAll")->setText("1000");
  Find<QLineEdit>(dlg, kOptRcon, "limitLines")->setText("0");
  ASSERT_TRUE(Find<QCheckBox>(dlg, kOptRcon, "limitOn")->isChecked());
  Find<QCheckBox>(dlg, kOptRcon, "limitOn")->click();
  EXPECT_FALSE(Find<QLineEdit>(dlg, kOptRcon, "limitLines")->isEnabled());
  dlg.findChild<QPushButton*>("ok")->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(s.m_HL_ingame_say, "admin_tsay");
  EXPECT_EQ(s.m_rcon_limitLines, 0);
}

TEST_F(OptionsDlgTest, PageNeverShownStoresNothingAndGetListFixIsKept) {
  s.m_GetListOnStartup = 7;
  s.m_gParaOthers = "keep";
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  EXPECT_EQ(s.m_GetListOnStartup, 0);  // the shown general page fixed it
  dlg.reject();
  EXPECT_EQ(s.m_GetListOnStartup, 0);
  EXPECT_FALSE(dlg.Page(kOptGames)->Initialised());
}

TEST_F(OptionsDlgTest, IngameSwitchDrivesPageTwo) {
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  dlg.ShowPage(kOptIngame);
  auto* enable = Find<QCheckBox>(dlg, kOptIngame, "ingameEnable");
  if (enable->isChecked()) enable->click();
  EXPECT_FALSE(Find<QLineEdit>(dlg, kOptIngame2, "email")->isEnabled());
  dlg.ShowPage(kOptIngame2);
  EXPECT_TRUE(Find<QLabel>(dlg, kOptIngame2, "disabledNote")->isVisible());
  enable->click();
  EXPECT_TRUE(Find<QLineEdit>(dlg, kOptIngame2, "email")->isEnabled());
  EXPECT_FALSE(Find<QLabel>(dlg, kOptIngame2, "disabledNote")->isVisible());
}

// The in-game pages tell the player what to type: the installed templates
// must know it.
TEST_F(OptionsDlgTest, IngamePagesNameCommandsTheTemplatesDefine) {
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  const std::set<std::string> defined = DefinedIngameCommands();
  std::set<std::string> named;
  for (int page : {kOptIngame, kOptIngame2}) {
    dlg.ShowPage(page);
    for (const QLabel* label : dlg.Page(page)->findChildren<QLabel*>())
      for (const std::string& name : NamedIngameCommands(label->text().toStdString())) named.insert(name);
  }
  EXPECT_EQ(named, (std::set<std::string>{"orvbl", "orvhelp", "orvoclp"}));
  for (const std::string& name : named) EXPECT_EQ(defined.count(name), 1u) << name;
}

TEST_F(OptionsDlgTest, GuardEditorStoresAtOnceAndTestAppliesTheMessengerPage) {
  int tests = 0, testType = -1;
  services.editGuardRules = [](QWidget*, GuardRule*& rules) {
    rules = nullptr;  // every rule deleted
    return true;
  };
  services.messengerTest = [&](QWidget*, int type) {
    ++tests;
    testType = type;
  };
  COptionsDlg dlg(nullptr, services, 0);
  dlg.show();
  dlg.ShowPage(kOptRcon);
  dlg.ShowPage(kOptMessenger);
  Find<QCheckBox>(dlg, kOptMessenger, "icqQuit")->click();
  Find<QPushButton>(dlg, kOptMessenger, "test")->click();
  EXPECT_EQ(tests, 1);
  EXPECT_EQ(testType, 0);
  EXPECT_EQ(s.m_ICQ_minimize, 2);
  Find<QPushButton>(dlg, kOptRcon, "serverGuard")->click();
  EXPECT_EQ(s.m_rcon_messagesGuard, "");
  dlg.reject();
  EXPECT_EQ(s.m_ICQ_minimize, 2);  // kept after Cancel
  EXPECT_EQ(s.m_rcon_messagesGuard, "");
}

// The main window's Settings command opens the window on the general page;
// what OK stored is there again after a restart.
TEST(OptionsMainWindow, SettingsCommandStoresAndARestartKeepsThem) {
  DataHome home(kRunBeforeIni);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg::Options o = TimerlessOptions(&prompt, resolver);
  o.showOptions = nullptr;
  {
    CMainDlg dlg(o);
    dlg.show();
    int page = -1;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* options = qobject_cast<COptionsDlg*>(w);
        if (!options || !options->isVisible()) continue;
        page = options->CurrentPage();
        options->Page(kOptGeneral)->findChild<QSlider*>("portAnz")->setValue(33);
        options->ShowPage(kOptExtended);
        options->Page(kOptExtended)->findChild<QLineEdit*>("timeoutSingle")->setText("2500");
        options->findChild<QPushButton*>("ok")->click();
      }
    });
    dlg.RunCommand(Cmd::Settings);
    EXPECT_EQ(page, kOptGeneral);
    EXPECT_EQ(dlg.Settings()->m_PortAnz, 33);
    EXPECT_TRUE(dlg.close());
  }
  CMainDlg second(o);
  EXPECT_EQ(second.Settings()->m_PortAnz, 33);
  EXPECT_EQ(second.Settings()->m_TimeoutSingle, 2500);
  EXPECT_TRUE(second.close());
}

// The first start's question opens the window on the game page, with the
// autodetection when the user says Yes (start page 3), else without (1).
TEST(OptionsMainWindow, FirstStartQuestionOpensTheGamePage) {
  for (const PromptAnswer detect : {PromptAnswer::Yes, PromptAnswer::No}) {
    // A tracker endpoint is set, so the first start also asks about the tracker.
    DataHome home("[orv]\nORV_MasterS_IP=127.0.0.1\n");
    ScriptedPrompt prompt;
    prompt.answers = {PromptAnswer::Ok /*About*/, PromptAnswer::No /*tracker*/, PromptAnswer::Ok, detect};
    ScriptedResolver resolver;
    CMainDlg::Options o = LoopbackOptions(&prompt, resolver);
    std::vector<int> pages;
    o.showOptions = [&](int page) {
      pages.push_back(page);
      return false;
    };
    CMainDlg dlg(o);
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return !pages.empty(); }, 5000));
    EXPECT_EQ(pages, std::vector<int>{detect == PromptAnswer::Yes ? 3 : 1});
    EXPECT_TRUE(dlg.close());
  }
}

// Starting a game without a path for it asks, and Yes opens the game page.
TEST(OptionsMainWindow, LaunchWithoutAGamePathOpensTheGamePage) {
  DataHome home(kRunBeforeIni);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg::Options o = TimerlessOptions(&prompt, resolver);
  std::vector<int> pages;
  o.showOptions = [&](int page) {
    pages.push_back(page);
    return false;
  };
  CMainDlg dlg(o);
  dlg.Settings()->m_view_game_options = 0;
  int row = -1;
  ServerRecord* r = dlg.Manager()->AddServer("127.0.0.9", 27015, PackIPv4(127, 0, 0, 9), true, &row);
  ASSERT_NE(r, nullptr);
  r->info.gameDir = "newmod";
  r->info.hostName = "Loopback";
  r->maxPlayers = 8;
  r->anticheatFlags = 0;
  dlg.Manager()->SetSelectionMark(row);
  dlg.RunCommand(Cmd::StartGame);
  EXPECT_EQ(prompt.CountShown("You haven't set a path for the game \"newmod\""), 1u);
  EXPECT_EQ(pages, std::vector<int>{1});
  EXPECT_TRUE(dlg.close());
}

TEST(TestServerTypeDlg, CurrentServerNeedsADescription) {
  struct Case {
    int type;
    const char* description;
    const char* checked;
    bool currentEnabled;
  } cases[] = {{3, "", "publicPasswordDummy", false}, {1, "Box", "passwordDummy", true}, {0, "", "publicDummy", false}};
  for (const Case& c : cases) {
    CTestServerTypeDlg dlg;
    dlg.serverType = c.type;
    dlg.description = c.description;
    int typeAfterOk = -1;
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(dlg.findChild<QRadioButton*>(c.checked)->isChecked()) << c.type;
      auto* current = dlg.findChild<QRadioButton*>("currentServer");
      EXPECT_EQ(current->isEnabled(), c.currentEnabled) << c.type;
      if (c.currentEnabled) {
        EXPECT_EQ(current->text(), "Current Server (Box)");
        current->setChecked(true);
      }
      dlg.findChild<QPushButton*>("ok")->click();
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    typeAfterOk = dlg.serverType;
    EXPECT_EQ(typeAfterOk, c.currentEnabled ? 3 : c.type == 3 ? 2 : c.type);
  }
}

}  // namespace

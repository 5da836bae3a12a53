// The options pages' rules without a window: each page reads the record,
// its values are edited as the controls would, and OK stores the keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/IniStore.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "players/WonIDEntry.h"
#include "rcon/ServerGuard.h"
#include "session/GameAutodetect.h"
#include "session/GameOptionsLogic.h"
#include "session/GeneralOptionsLogic.h"
#include "session/IngameOptionsLogic.h"
#include "session/LaunchRules.h"
#include "session/MessengerOptionsLogic.h"
#include "session/OptionsWindowLogic.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"

namespace {

class OptionsLogicTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedSettingsFolder folder{dir.Path()};
  ScriptedResolver resolver;
  CSettingsRecord s{&resolver};
  ScriptedPrompt prompt;

  // A key of orv.ini as the file holds it now.
  std::optional<std::string> Stored(const std::string& key) {
    IniStore ini(dir.Path() + "/orv.ini");
    return ini.Get("orv", key);
  }
};

// --- window -----------------------------------------------------------------

TEST(OptionsWindowLogic, StartPagesAndApplyOrder) {
  const int pages[8][2] = {{0, kOptGeneral}, {1, kOptGames}, {2, kOptGeneral}, {3, kOptGames},
                           {4, kOptGeneral}, {5, kOptTools}, {6, kOptTools},   {7, kOptTools}};
  for (const auto& p : pages) EXPECT_EQ(OptionsPageForStart(p[0]), p[1]) << p[0];
  EXPECT_TRUE(OptionsStartRunsAutodetect(3));
  EXPECT_FALSE(OptionsStartRunsAutodetect(1));

  // The rcon page (7th in the order) fails: the six before it ran, no later one.
  std::vector<int> ran;
  const std::optional<int> failed = ApplyOptionsPages([&](int page) {
    ran.push_back(page);
    return page == kOptRcon ? 0 : 1;
  });
  EXPECT_EQ(failed, kOptRcon);
  EXPECT_EQ(ran, (std::vector<int>{kOptGeneral, kOptGames, kOptExtended, kOptMessenger, kOptTools, kOptIrc, kOptRcon}));
  EXPECT_EQ(ApplyOptionsPages([](int) { return 1; }), std::nullopt);
}

TEST(OptionsWindowLogic, RangedNumbers) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"10", true, 10}, {" 100000 ", true, 100000}, {"9", false, 0}, {"100001", false, 0},
               {"", false, 0},   {"12a", false, 0},          {"-5", false, 0}, {"99999999999", false, 0}};
  for (const Case& c : cases) {
    const RangedNumber n = CheckRangedNumber(c.text, 10, 100000);
    EXPECT_EQ(n.error.empty(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(n.value, c.value) << c.text;
    }
  }
  EXPECT_EQ(CheckRangedNumber("0", 1, 65535).error, "Please enter an integer between 1 and 65535.");
}

// --- General Options ----------------------------------------------------------

TEST_F(OptionsLogicTest, GeneralPresetsFollowTheTrackBar) {
  s.m_PortAnz = 20;
  CGeneralOptionsLogic page(s);
  page.Init();
  EXPECT_EQ(page.PositionText(), "19");
  EXPECT_STREQ(kLineSpeedPresets[page.preset], "128k (ISDN)");
  page.PresetChosen(4);  // T1
  EXPECT_EQ(page.position, 40);
  EXPECT_EQ(page.PositionText(), "39");

  // Positions and their presets at each range's edges.
  const int edges[][2] = {{5, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {27, 2}, {28, 3},
                          {34, 3}, {35, 4}, {41, 4}, {42, 5}, {49, 5}, {50, 6}, {61, 6}};
  for (const auto& e : edges) EXPECT_EQ(CGeneralOptionsLogic::PresetForPosition(e[0]), e[1]) << e[0];

  // The preset already shown does not move the track bar, even after the bar
  // was dragged into another preset's range.
  page.PositionMoved(40);
  page.position = 12;  // a drag whose preset update has not come yet
  page.PresetChosen(4);
  EXPECT_EQ(page.position, 12);
}

TEST_F(OptionsLogicTest, GeneralReadsAndStores) {
  s.m_PingDelay = 2500;
  s.m_GetListOnStartup = 7;
  s.m_AutoPing = 0;
  CGeneralOptionsLogic page(s);
  EXPECT_EQ(page.Apply(), 1);  // never shown: nothing stored
  EXPECT_EQ(s.m_GetListOnStartup, 7);
  EXPECT_EQ(Stored("AskBeforeSave"), std::nullopt);

  page.Init();
  EXPECT_EQ(s.m_GetListOnStartup, 0);  // fixed at once, even if the window is cancelled
  EXPECT_EQ(page.getListOnStartup, 0);
  EXPECT_EQ(page.pingDelaySeconds, 2);
  EXPECT_EQ(page.PingDelayText(), "2 seconds");
  EXPECT_FALSE(page.PingDelayEnabled());
  page.askBeforeSave = true;
  page.getListOnStartup = 3;
  page.PositionMoved(61);
  EXPECT_EQ(page.Apply(), 1);
  EXPECT_EQ(s.m_PingDelay, 2000);
  EXPECT_EQ(s.m_GetListOnStartup, 3);
  EXPECT_EQ(s.m_PortAnz, 61);
  EXPECT_EQ(Stored("AskBeforeSave"), "1");  // written at once
}

// --- Anticheats / Tools -----------------------------------------------------------

TEST_F(OptionsLogicTest, ToolsRunToolIsRebuiltFromTheRows) {
  // Every bit of the word set, including ones no control shows.
  s.m_run_tool = -1;
  s.m_PB_close = 0x7FFFFFFF;
  CToolsOptionsLogic page(s, 0);
  page.Init();
  // Mode 7 is no list item: it shows as the last one.
  for (const ToolRowOptions& row : page.rows) EXPECT_EQ(row.mode, 4);
  page.rows[0] = {kToolBeforeConnect, "a", true, false, false, false, true};
  page.rows[1] = {kToolAtStart, "b", false, true, false, true, false};  // close instead: states kept
  page.rows[2] = {kToolAfterDisconnect, "c", false, false, true, false, false};
  page.closeAfterPlaying = true;
  page.closeAfterQuitting = false;
  page.startWithOrv = false;
  EXPECT_EQ(page.Apply(), 1);
  const int expected = ToolSlot(0).ModeValue(kToolBeforeConnect) | ToolSlot(0).ask | ToolSlot(0).wait |
                       ToolSlot(1).ModeValue(kToolAtStart) | ToolSlot(1).closeInstead | ToolSlot(1).closeAfterQuit |
                       ToolSlot(2).ModeValue(kToolAfterDisconnect);
  EXPECT_EQ(s.m_run_tool, expected);
  EXPECT_EQ(s.m_run_tool & (0x7000), 0);  // "After disconnecting" never keeps its close bit
  EXPECT_EQ(s.m_PB_close, 1);
  EXPECT_EQ(s.m_tool2_path, "b");
}

TEST_F(OptionsLogicTest, ToolsExclusionAndEnablingRules) {
  CToolsOptionsLogic page(s, 6);
  page.Init();
  for (ToolRowOptions& row : page.rows) row.closeAfterDisconnect = row.closeAfterQuit = true;
  page.rows[1].wait = true;
  page.WaitRule();
  EXPECT_FALSE(page.rows[1].closeAfterDisconnect);
  EXPECT_FALSE(page.rows[1].closeAfterQuit);
  EXPECT_TRUE(page.rows[0].closeAfterDisconnect && page.rows[2].closeAfterQuit);

  struct Case {
    int mode;
    bool closeInstead;
    bool command, closeBoxes, disconnect, placeholders;
  } cases[] = {{0, false, false, false, false, false}, {1, false, true, true, true, false},
               {2, false, true, false, false, false},  {3, false, true, true, true, true},
               {4, false, true, true, false, false},   {3, true, true, false, false, true}};
  for (const Case& c : cases) {
    page.rows[0].mode = c.mode;
    page.rows[0].closeInstead = c.closeInstead;
    page.rows[0].closeAfterDisconnect = true;
    const ToolRowEnabled e = page.RowRule(0);
    EXPECT_EQ(e.command, c.command) << c.mode;
    EXPECT_EQ(e.closeBoxes, c.closeBoxes) << c.mode;
    EXPECT_EQ(e.closeAfterDisconnect, c.disconnect) << c.mode;
    EXPECT_EQ(e.placeholders, c.placeholders) << c.mode;
    EXPECT_EQ(page.rows[0].closeAfterDisconnect, c.mode != 4) << c.mode;
  }

  page.closeAfterQuitting = true;
  page.closeAfterPlaying = true;
  page.AnticheatCloseClicked(true);
  EXPECT_FALSE(page.closeAfterQuitting);
  // Start page 6 asks for the Paladin browse dialog once.
  EXPECT_EQ(page.TakeStartBrowse(), 1);
  EXPECT_EQ(page.TakeStartBrowse(), -1);
  EXPECT_NE(CToolsOptionsLogic::BrowseFilter(1).find("All Files (*)"), std::string::npos);
}

TEST_F(OptionsLogicTest, JoinPageStoresItsLists) {
  s.m_WinAmpAction = 13;
  CJoinOptionsLogic page(s);
  page.Init();
  EXPECT_EQ(WinAmpActionItem(page.winAmpAction), "WinAmp: Volume - 90%");
  page.onRunGame = -1;
  page.viewGameOptions = false;
  page.Apply();
  EXPECT_EQ(s.m_OnRunGame, -1);
  EXPECT_EQ(s.m_view_game_options, 0);
}

// --- Instant Messenger -------------------------------------------------------

TEST_F(OptionsLogicTest, MessengerComplementedStatesAndFixUps) {
  struct Case {
    int status, status2;
    int shownStatus, shownStatus2;
    bool returnOn;
    int storedStatus, storedStatus2;
  } cases[] = {
      {0, -4, 0, 3, false, 0, -4},  // N/A shown unchecked, stored again as -4
      {2, 3, 2, 3, true, 2, 3},
      {7, 9, 2, 0, true, 2, 0},     // out of range: Away, item 0
      {6, -1, 6, 0, false, 6, -1},
  };
  for (const Case& c : cases) {
    s.m_ICQ_Status = c.status;
    s.m_ICQ_Status2 = c.status2;
    CMessengerOptionsLogic page(s);
    page.Init();
    EXPECT_EQ(page.status, c.shownStatus) << c.status;
    EXPECT_EQ(page.status2, c.shownStatus2) << c.status2;
    EXPECT_EQ(page.changeOnReturn, c.returnOn) << c.status2;
    page.Apply();
    EXPECT_EQ(s.m_ICQ_Status, c.storedStatus) << c.status;
    EXPECT_EQ(s.m_ICQ_Status2, c.storedStatus2) << c.status2;
  }
  s.m_ICQ_Yahoo_stateBack = ~4;
  CMessengerOptionsLogic page(s);
  page.Init();
  EXPECT_FALSE(page.yahooBackOn);
  EXPECT_EQ(page.yahooBack, 4);
  page.status = -1;  // nothing selected
  page.Apply();
  EXPECT_EQ(s.m_ICQ_Status, 5);
  EXPECT_EQ(s.m_ICQ_Yahoo_stateBack, ~4);
}

TEST_F(OptionsLogicTest, MessengerEnablingRule) {
  s.m_ICQ_Enable = kImIcq;
  s.m_ICQ_Status = 0;
  s.m_ICQ_set_message = 1;
  CMessengerOptionsLogic page(s);
  page.Init();
  EXPECT_FALSE(page.Rules().messageGroup);  // ICQ online: no message
  page.status = 2;
  EXPECT_TRUE(page.Rules().messageGroup);
  page.enableBits = kImMsn;
  page.msnStatus = 0;
  EXPECT_FALSE(page.Rules().messageGroup);
  page.msnStatus = 1;  // Busy
  EXPECT_TRUE(page.Rules().messageGroup);
  EXPECT_TRUE(page.Rules().msnStatus);
  EXPECT_FALSE(page.Rules().status);

  page.minimize = true;
  page.quit = true;
  page.QuitClicked();
  const MessengerEnabled q = page.Rules();
  EXPECT_FALSE(q.others || q.status || q.msnStatus || q.messageGroup || q.yahooState);
  page.Apply();
  EXPECT_EQ(s.m_ICQ_minimize, 2);
}

TEST_F(OptionsLogicTest, MessengerMessagesKeepTheirEditsAcrossKinds) {
  CMessengerOptionsLogic page(s);
  page.Init();
  EXPECT_EQ(page.editText, s.m_ICQ_MessagePublic);
  page.editText = FromEditLineBreaks("line one\nline two");
  page.SwitchMessageKind(2);
  EXPECT_EQ(page.editText, s.m_ICQ_MessagePW);
  EXPECT_NE(page.DefaultMessage().find("password portected"), std::string::npos);
  page.SwitchMessageKind(1);
  EXPECT_EQ(ToEditLineBreaks(page.editText), "line one\nline two");
  EXPECT_EQ(page.TestServerType(), 0);
  page.Apply();
  EXPECT_EQ(s.m_ICQ_MessagePublic, "line one\r\nline two");
  ASSERT_TRUE(s.Save());
  std::ifstream file(dir.Path() + "/orv.ini");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("ICQ_MessagePublic=line one\\r\\nline two\n"), std::string::npos);
}

// --- mIRC/gIRC scripts ----------------------------------------------------------

TEST_F(OptionsLogicTest, ScriptCommandsAndTheStatusMask) {
  s.m_installFolder = "/opt/orv";
  EXPECT_EQ(MircScriptCommand(1, "/opt/orv"), "/load -rs \"/opt/orv\\mIRC_scripts\\orv-irc.mrc\"\n");
  EXPECT_EQ(MircScriptCommand(2, "/opt/orv"), "/load -rs \"/opt/orv\\mIRC_scripts\\orv-nick.mrc\"\n");
  EXPECT_EQ(MircScriptCommand(3, "x"), "//unload -rs $+(\",$script(orv-irc.mrc),\")\n");
  EXPECT_EQ(MircScriptCommand(4, "x"), "//unload -rs $+(\",$script(orv-nick.mrc),\")\n");
  EXPECT_EQ(MircScriptCommand(0, "x"), "");

  // Without any mIRC (always so on Linux): hints shown, buttons disabled.
  CScriptOptionsLogic quiet(s, nullptr);
  quiet.Init();
  ScriptPageEnabled e = quiet.Rules();
  EXPECT_TRUE(e.hintsShown);
  EXPECT_FALSE(e.linkButton || e.triggerButton || e.triggerControls);

  // A fake mIRC that has the trigger script loaded.
  std::vector<std::string> sent;
  int mask = 4;
  CScriptOptionsLogic page(s, [&](const std::string& command) {
    sent.push_back(command);
    return mask;
  });
  page.Init();
  page.changeNick = true;
  e = page.Rules();
  EXPECT_FALSE(e.hintsShown);
  EXPECT_TRUE(e.triggerControls && e.nickEdit);
  EXPECT_EQ(e.triggerButtonText, "Uninstall script");
  EXPECT_EQ(e.linkButtonText, "Install script");
  EXPECT_EQ(page.TriggerButtonAction(), 4);
  mask = 2;
  page.UpdateScriptStatus(page.LinkButtonAction());
  EXPECT_EQ(sent.back(), MircScriptCommand(1, "/opt/orv"));
  EXPECT_EQ(page.LinkButtonAction(), 3);
  EXPECT_FALSE(page.Rules().triggerControls);
}

TEST_F(OptionsLogicTest, ScriptPageWritesItsKeysAtOnce) {
  WriteSettingString("IRC_Skript_triggername", "@hello");
  WriteSettingInt("IRC_Skript_flags", 7);
  s.m_IRC_flags = 0;
  CScriptOptionsLogic page(s, nullptr);
  page.Init();
  ASSERT_EQ(page.triggerItems.size(), 3u);
  EXPECT_EQ(page.triggerItems[2], "@hello");
  EXPECT_EQ(page.triggerIndex, 2);
  EXPECT_EQ(page.response, page.DefaultResponse());
  EXPECT_NE(page.response.find('\n'), std::string::npos);
  page.response = "a\r\nb";
  page.triggerText = "? $+ $me";
  page.changeNick = true;
  page.nick = "player";
  EXPECT_EQ(page.Apply(), 1);
  EXPECT_EQ(Stored("IRC_Skript_triggerresponse"), "a\\nb");
  EXPECT_EQ(Stored("IRC_Skript_triggername"), "? $+ $me");
  EXPECT_EQ(Stored("IRC_Skript_flags"), "4");
  EXPECT_EQ(s.m_IRC_flags, 1 << 17);
  EXPECT_EQ(s.m_IRC_script_changenick, "player");
}

TEST(TestServerType, InitialButtonAndCurrentServer) {
  EXPECT_EQ(TestServerTypeChoice::InitialButton(0), 0);
  EXPECT_EQ(TestServerTypeChoice::InitialButton(1), 1);
  EXPECT_EQ(TestServerTypeChoice::InitialButton(3), 2);
  EXPECT_FALSE(TestServerTypeChoice::CurrentEnabled(""));
  EXPECT_EQ(TestServerTypeChoice::CurrentCaption("Box (127.0.0.1:27015)"), "Current Server (Box (127.0.0.1:27015))");
}

// --- InGame control and Rcon --------------------------------------------------

TEST_F(OptionsLogicTest, IngameGroupItemsCarryTheirGroup) {
  WonIDGroupTable groups = DefaultWonIDGroups();
  groups[1].name.clear();
  const std::vector<IngameGroupItem> items = IngameGroupItems(groups);
  ASSERT_EQ(items.size(), static_cast<size_t>(kWonIDGroupCount - 1));
  EXPECT_EQ(items[1].group, 2);
  EXPECT_EQ(items[1].name, groups[2].name);

  s.m_HL_ingame_wonid_grp = 6;
  s.m_HL_ingame_flags2 = 0x10;
  CIngameOptionsLogic page(s, items);
  page.Init();
  EXPECT_EQ(page.groupItem, 5);  // group 6 is the sixth item
  page.groupItem = 1;
  page.viewTime = 3;  // "10 sec"
  page.keepKeyboardMenu = true;
  page.Apply();
  EXPECT_EQ(s.m_HL_ingame_wonid_grp, 2);
  EXPECT_EQ(s.m_HL_ingame_viewtime, 3);
  EXPECT_EQ(s.m_HL_ingame_flags2, 0x12);
  page.groupItem = -1;  // no selection keeps the group
  page.Apply();
  EXPECT_EQ(s.m_HL_ingame_wonid_grp, 2);
}

TEST_F(OptionsLogicTest, RconLineLimitAndDirectKeys) {
  struct Case {
    int stored;
    bool on;
    const char* text;
    bool edit;  // check the box and type 800
    int result;  // the applied page's result
    int storedAfter;
  } cases[] = {
      {-800, false, "800", true, 1, 800},
      {-800, false, "800", false, 1, -800},
      {0, false, "0", false, 1, 0},  // disabled edit holding 0 never blocks OK
      {500, true, "500", false, 1, 500},
  };
  for (const Case& c : cases) {
    s.m_rcon_limitLines = c.stored;
    CRconOptionsLogic page(s);
    page.Init();
    EXPECT_EQ(page.limitOn, c.on) << c.stored;
    EXPECT_EQ(page.limitText, c.text) << c.stored;
    if (c.edit) page.limitOn = true;
    EXPECT_EQ(page.Apply(), c.result) << c.stored;
    EXPECT_EQ(s.m_rcon_limitLines, c.storedAfter) << c.stored;
  }
  CRconOptionsLogic page(s);
  page.Init();
  EXPECT_TRUE(page.stopLogsOnConnect);
  page.limitOn = true;
  page.limitText = "5";
  page.stopLogsOnConnect = false;
  EXPECT_EQ(page.Apply(), 0);
  EXPECT_EQ(page.error.field, "limitLines");
  EXPECT_EQ(Stored("StopLogsOnConnect"), "1");  // a failed page stores nothing
  page.limitText = "100000";
  EXPECT_EQ(page.Apply(), 1);
  EXPECT_EQ(Stored("StopLogsOnConnect"), "0");

  EXPECT_TRUE(page.SaveLogsEnabled(true, false));
  EXPECT_FALSE(page.SaveLogsEnabled(true, true));
  EXPECT_FALSE(page.SaveLogsEnabled(false, false));
}

TEST_F(OptionsLogicTest, GuardEditorStoresItsRulesOnlyOnOk) {
  s.m_rcon_messagesGuard = "1\"\\\"admin\"\\\"Default\"\\\"say hi\"\\\"";
  CRconOptionsLogic page(s);
  EXPECT_FALSE(page.EditGuardRules([](GuardRule*& rules) {
    rules->word = "changed";
    return false;
  }));
  EXPECT_EQ(s.m_rcon_messagesGuard, "1\"\\\"admin\"\\\"Default\"\\\"say hi\"\\\"");
  EXPECT_TRUE(page.EditGuardRules([](GuardRule*& rules) {
    rules->word = "cheat";
    return true;
  }));
  EXPECT_NE(s.m_rcon_messagesGuard.find("cheat"), std::string::npos);
  EXPECT_EQ(Stored("rcon_messagesGuard"), s.m_rcon_messagesGuard);
  ASSERT_NE(s.m_guardRules, nullptr);
  EXPECT_EQ(s.m_guardRules->word, "cheat");
}

// --- Game and Extended Options ----------------------------------------------------

TEST_F(OptionsLogicTest, GamesPageStoresItsParameters) {
  s.m_gParaWidth = "1600";  // not a listed width
  s.m_clientport_enable = 0;
  CGameOptionsLogic page(s);
  page.Init();
  EXPECT_EQ(page.widthIndex, -1);
  page.disableOnPaPb = true;
  page.clientportOn = false;
  page.others = "-dev";
  page.clientportText = "70000";
  EXPECT_EQ(page.Apply(), 0);
  EXPECT_EQ(page.error.field, "clientport");
  EXPECT_EQ(s.m_gParaOthers, "");
  page.clientportText = "27007";
  EXPECT_EQ(page.Apply(), 1);
  EXPECT_EQ(s.m_gParaWidth, "1600");  // kept, never emptied
  EXPECT_EQ(s.m_clientport_enable, 2);
  EXPECT_EQ(s.m_clientport, 27007);
  EXPECT_EQ(s.m_gParaOthers, "-dev");
  page.widthIndex = 3;
  page.Apply();
  EXPECT_EQ(s.m_gParaWidth, "640");
}

TEST_F(OptionsLogicTest, GamesLaunchEntries) {
  CGameOptionsLogic page(s);
  ASSERT_TRUE(page.AddEntry("cstrike", "/g/hl_linux", "/g"));
  ASSERT_TRUE(page.AddEntry("nosuchmod", "/n/x", "/n"));
  ASSERT_TRUE(page.AddEntry("valve", "/g/hl.sh", "/g"));
  // Rows: known mods only, the mod table's later mods first.
  const std::vector<LaunchRow> rows = page.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].mod, s.FindMod("cstrike") > s.FindMod("valve") ? "cstrike" : "valve");
  page.ChangeEntry("VALVE", "/h/hl_linux", "/h");
  EXPECT_EQ(s.m_modLaunch[2].Path, "/h/hl_linux");

  page.DeleteEntry("nosuchmod");
  ASSERT_EQ(s.m_modLaunchCount, 2);
  EXPECT_EQ(s.m_modLaunch[0].Mod, "cstrike");
  EXPECT_EQ(s.m_modLaunch[1].Mod, "valve");
  EXPECT_TRUE(s.m_modLaunch[2].Mod.empty());
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(Stored("G_Mod01"), "valve");
  CSettingsRecord again(&resolver);
  again.Load();
  EXPECT_EQ(again.m_modLaunchCount, 2);

  s.m_modLaunchCount = kModLaunchSlots;
  EXPECT_FALSE(page.AddEntry("tfc", "/x", "/"));
}

TEST_F(OptionsLogicTest, MasterIpSplit) {
  struct Case {
    const char* text;
    bool shown;
  } cases[] = {{"127.0.0.1", true}, {"127.0.1", false}, {"1.2.3.4.5", false}, {"127.0.0.256", false},
               {"", false},         {"a.b.c.d", true}};
  for (const Case& c : cases) EXPECT_EQ(SplitMasterIp(c.text).has_value(), c.shown) << c.text;
  EXPECT_EQ(SplitMasterIp("127.0.0.300"), std::nullopt);  // never cut to a byte
  EXPECT_EQ(SplitMasterIp("127.1.2.3"), (std::array<int, 4>{127, 1, 2, 3}));
}

TEST_F(OptionsLogicTest, ExtendedPageStoresAndWritesItsDirectKeys) {
  s.m_MasterIP = "127.0.1";
  WriteSettingInt("dont_view_again", 6);
  CExtendedOptionsLogic page(s);
  page.Init();
  for (const std::string& a : page.address) EXPECT_EQ(a, "");
  EXPECT_FALSE(page.onlyOneInstance);
  page.address[0] = "127";  // not all four fields: the old address stays
  page.fields[1] = "5001";
  EXPECT_EQ(page.Apply(), 0);
  EXPECT_EQ(page.error.field, "timeoutAll");
  EXPECT_EQ(Stored("OnlyOneInstance"), std::nullopt);
  page.fields[1] = "5000";
  page.onlyOneInstance = true;
  page.dontNotify = true;
  page.manual = true;
  EXPECT_EQ(page.Apply(), 1);
  EXPECT_EQ(s.m_MasterIP, "127.0.1");
  EXPECT_EQ(s.m_TimeoutAll, 5000);
  EXPECT_EQ(s.m_MasterManual, 1);
  EXPECT_EQ(Stored("OnlyOneInstance"), "1");
  EXPECT_EQ(Stored("dont_view_again"), "7");
  page.address[1] = "0";
  page.address[2] = "0";
  page.address[3] = "9";
  page.Apply();
  EXPECT_EQ(s.m_MasterIP, "127.0.0.9");
}

// --- Autodetection -----------------------------------------------------------

class AutodetectTest : public OptionsLogicTest {
 protected:
  std::string MakeInstall(const std::vector<std::string>& programs, const std::vector<std::string>& subfolders) {
    const std::string hl = dir.Path() + "/home/.steam/steam/steamapps/common/Half-Life";
    std::filesystem::create_directories(hl);
    for (const std::string& p : programs) std::ofstream(hl + "/" + p) << "";
    for (const std::string& f : subfolders) std::filesystem::create_directories(hl + "/" + f);
    return hl;
  }
};

TEST_F(AutodetectTest, FindsTheModsOfTheHalfLifeFolder) {
  const std::string hl = MakeInstall({"hl_linux", "hl.sh"}, {"cstrike", "valve", "not_a_mod"});
  std::ofstream(hl + "/dmc") << "";  // a file, not a folder
  const std::vector<AutodetectFolder> folders = AutodetectFolders(dir.Path() + "/home");
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].program, "hl.sh");  // chosen over hl_linux
  EXPECT_EQ(RunGameAutodetect(s, prompt, folders), 2);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "Found 2 games.");
  EXPECT_EQ(prompt.shown[0].caption, "ORV Game Autodetection");
  ASSERT_EQ(s.m_modLaunchCount, 2);
  EXPECT_EQ(s.m_modLaunch[0].Mod, "cstrike");
  EXPECT_EQ(s.m_modLaunch[0].Path, hl + "/hl.sh");
  EXPECT_EQ(s.m_modLaunch[0].Dir, hl);

  // A second run finds the same entries: nothing added, nothing asked.
  EXPECT_EQ(RunGameAutodetect(s, prompt, folders), 2);
  EXPECT_EQ(s.m_modLaunchCount, 2);
  EXPECT_EQ(prompt.CountShown("different settings"), 0u);

  // A differing entry: "No" to keeping it replaces it.
  s.m_modLaunch[1].Path = "/elsewhere/hl_linux";
  prompt.answers = {PromptAnswer::No, PromptAnswer::Ok};
  RunGameAutodetect(s, prompt, folders);
  EXPECT_EQ(prompt.CountShown("ORV has detected different settings for the game valve!"), 1u);
  EXPECT_EQ(s.m_modLaunch[1].Path, hl + "/hl.sh");
}

TEST_F(AutodetectTest, NothingFoundAndTheEntryLimit) {
  EXPECT_TRUE(AutodetectFolders(dir.Path() + "/home").empty());
  EXPECT_EQ(RunGameAutodetect(s, prompt, {}), 0);
  EXPECT_EQ(prompt.shown.back().text, "Havn't found any games!");

  // Without its program the folder finds nothing.
  const std::string hl = MakeInstall({}, {"cstrike"});
  EXPECT_EQ(ScanInstallFolder(s, prompt, {hl, "hl_linux"}).found, 0);
  EXPECT_EQ(AutodetectProgram(hl), "hl_linux");

  // All slots used: no entry is written past the last; the mod is not counted.
  std::ofstream(hl + "/hl_linux") << "";
  for (int i = 0; i < kModLaunchSlots; ++i) s.m_modLaunch[i] = {"/", "/x", "mod" + std::to_string(i)};
  s.m_modLaunchCount = kModLaunchSlots;
  const AutodetectResult r = ScanInstallFolder(s, prompt, {hl, "hl_linux"});
  EXPECT_EQ(r.found, 0);
  EXPECT_EQ(s.m_modLaunchCount, kModLaunchSlots);
}

}  // namespace

#include "support/RunTool.h"

namespace {

TEST(AutodetectProbe, PrintsWhatTheScanFindsAndAdds) {
  TempDir dir;
  const std::string hl = dir.Path() + "/Half-Life";
  std::filesystem::create_directories(hl + "/cstrike");
  std::filesystem::create_directories(hl + "/valve");
  std::ofstream(hl + "/hl_linux") << "";
  const ToolRun run = RunTool(BuildProgram("orv-probe"), {"autodetect", hl});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = run.Lines();
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_NE(lines[0].find("\"mod\":\"cstrike\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"program\":\"" + hl + "/hl_linux\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[2].find("\"found\":2"), std::string::npos) << lines[2];
  EXPECT_EQ(RunTool(BuildProgram("orv-probe"), {"autodetect"}).exitCode, 2);
}

}  // namespace

#include "session/GameSession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "core/SettingsHelpers.h"
#include "session/LaunchRules.h"
#include "session/SessionFixture.h"

namespace {
bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }
}  // namespace

TEST(GameLaunch, StartsTheGameWithItsArgumentsFolderPriorityAndScript) {
  SessionFixture fx;
  fx.server->joinPassword = "join;pw";
  fx.server->rconPassword = "rc";
  fx.settings->m_gParaRunPriority = 1;
  fx.procs.Add(4242, fx.gameDir + "/hl_linux");  // the game shows up at once
  fx.session->StartGame(fx.server, 0);

  ASSERT_EQ(fx.procs.spawns.size(), 1u);
  const auto& spawn = fx.procs.spawns[0];
  EXPECT_EQ(spawn.program, fx.gameDir + "/hl_linux");
  EXPECT_EQ(spawn.folder, fx.gameDir);  // empty working folder: the program's folder
  EXPECT_EQ(spawn.priority, ChildPriority::Idle);
  EXPECT_EQ(spawn.args, BuildGameArguments(*fx.settings, *fx.server, false, true));
  EXPECT_TRUE(Has(spawn.args, "orvam.cfg"));
  EXPECT_EQ(fx.Script(), "password \"join;pw\"\nsetinfo \"eq-tqjk\" \"\"\nrcon_password \"rc\"\n");
  EXPECT_EQ(std::filesystem::status(fx.gameDir + "/cstrike/orvam.cfg").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(fx.settings->m_ingameFolder, fx.gameDir + "/cstrike/");
  EXPECT_EQ(fx.manager->GetState(), RunningGame);
  EXPECT_EQ(fx.session->gameExePath, fx.gameDir + "/hl_linux");
  EXPECT_EQ(fx.sleptMs, 0);
  EXPECT_TRUE(Has(fx.window.calls, "irc 0"));
  EXPECT_TRUE(Has(fx.window.calls, "messenger 1"));
  EXPECT_TRUE(Has(fx.window.calls, "banner ''"));
}

TEST(GameLaunch, WithoutReasonsOrConfigNoScriptIsWritten) {
  SessionFixture fx;
  fx.session->StartGame(fx.server, 0);
  ASSERT_EQ(fx.procs.spawns.size(), 1u);
  EXPECT_FALSE(fx.ScriptExists());
  EXPECT_FALSE(Has(fx.procs.spawns[0].args, "+exec"));

  // A join password but no config file anywhere: told, and the game still starts.
  SessionFixture nc;
  std::filesystem::remove(nc.gameDir + "/cstrike/config.cfg");
  nc.server->joinPassword = "pw";
  nc.session->StartGame(nc.server, 0);
  ASSERT_EQ(nc.procs.spawns.size(), 1u);
  EXPECT_FALSE(Has(nc.procs.spawns[0].args, "+exec"));
  ASSERT_EQ(nc.prompt.shown.size(), 1u);
  EXPECT_EQ(nc.prompt.shown[0].text,
            "Can't detect directory to set server/AdminMod/ClanMod password or InGame control initialization");
}

TEST(GameLaunch, RefusalsEndTheLaunchBeforeAnythingStarts) {
  struct Case {
    const char* what;
    std::function<void(SessionFixture&)> setUp;
    std::string text, caption;
  } cases[] = {
      {"no game yet", [](SessionFixture& f) { f.server->info.gameDir.clear(); },
       "Servertype not detected until now!\n\n Please get the serverinfos (ping the server) first before you start a "
       "game",
       "Unable to start game"},
      {"anticheats unknown", [](SessionFixture& f) { f.server->anticheatFlags = AnticheatFlag::kUnknown; },
       "Anticheats not detected until now!\n\n Please get the serverinfos (ping the server) first before you start "
       "a game",
       "Unable to start Anticheats"},
      {"game dir with a path", [](SessionFixture& f) { f.server->info.gameDir = "../../tmp"; },
       kInvalidServerDataMessage, "Unable to start game"},
      {"address with blanks", [](SessionFixture& f) { f.server->addressText = "1.2.3.4 +exec x"; },
       kInvalidServerDataMessage, "Unable to start game"},
      // A path set once for such a game directory must not make it an argument.
      {"game dir as a command", [](SessionFixture& f) { f.GameDirWithPath("+quit"); }, kInvalidServerDataMessage,
       "Unable to start game"},
      {"game dir as an option", [](SessionFixture& f) { f.GameDirWithPath("-dev"); }, kInvalidServerDataMessage,
       "Unable to start game"},
      {"quote in a password", [](SessionFixture& f) { f.server->joinPassword = "a\"; quit"; },
       CheckLaunchSecrets(CSettingsRecord(), [] {
         ServerRecord r;
         r.joinPassword = "\"";
         return r;
       }()),
       "Unable to start game"},
      {"line break in the rcon password", [](SessionFixture& f) { f.server->rconPassword = "x\r\nquit"; },
       CheckLaunchSecrets(CSettingsRecord(), [] {
         ServerRecord r;
         r.rconPassword = "\n";
         return r;
       }()),
       "Unable to start game"},
      {"password asked, still empty", [](SessionFixture& f) { f.server->passwordMark = 'p'; },
       "Can't connect to the server without the password!", "Error"},
  };
  for (const Case& c : cases) {
    SessionFixture fx;
    c.setUp(fx);
    fx.session->StartGame(fx.server, 0);
    EXPECT_TRUE(fx.procs.spawns.empty()) << c.what;
    ASSERT_EQ(fx.prompt.shown.size(), 1u) << c.what;
    EXPECT_EQ(fx.prompt.shown[0].text, c.text) << c.what;
    EXPECT_EQ(fx.prompt.shown[0].caption, c.caption) << c.what;
    EXPECT_EQ(fx.prompt.shown[0].icon, PromptIcon::Error) << c.what;
    EXPECT_EQ(fx.manager->GetState(), Ready) << c.what;
    EXPECT_FALSE(fx.ScriptExists()) << c.what;
    EXPECT_EQ(fx.settings->m_modTable.Find(fx.server->info.gameDir) >= 0,
              fx.server->info.gameDir == "cstrike")
        << c.what << ": nothing joins the mod table";
  }
}

// The rcon password reaches the script only with "rcon_setPass": without it,
// a quote in it is nobody's business.
TEST(GameLaunch, UnusedRconPasswordDoesNotBlockTheJoin) {
  SessionFixture fx;
  fx.settings->m_rcon_setPass = 0;
  fx.server->rconPassword = "a\"; quit";
  fx.server->joinPassword = "pw";
  fx.procs.Add(4242, fx.gameDir + "/hl_linux");
  fx.session->StartGame(fx.server, 0);
  EXPECT_TRUE(fx.prompt.shown.empty()) << fx.prompt.shown[0].text;
  EXPECT_EQ(fx.procs.spawns.size(), 1u);
  EXPECT_EQ(fx.manager->GetState(), RunningGame);
  EXPECT_EQ(fx.Script().find("rcon"), std::string::npos);
}

TEST(GameLaunch, PasswordDialogTitleAndStoredPassword) {
  SessionFixture fx;
  fx.server->passwordMark = 'p';
  fx.server->info.hostName = std::string(71, 'h');
  fx.window.passwordTyped = "typed";
  fx.session->StartGame(fx.server, 0);
  ASSERT_FALSE(fx.window.calls.empty());
  EXPECT_EQ(fx.window.calls[0], "server options " + ServerDialogTitle(*fx.server));
  EXPECT_EQ(fx.procs.spawns.size(), 1u);

  SessionFixture stored;  // a stored password: no dialog
  stored.server->passwordMark = 'p';
  stored.server->joinPassword = "kept";
  stored.session->StartGame(stored.server, 0);
  EXPECT_FALSE(Has(stored.window.calls, "server options " + ServerDialogTitle(*stored.server)));
  EXPECT_EQ(stored.procs.spawns.size(), 1u);

  SessionFixture cancelled;
  cancelled.server->passwordMark = 'p';
  cancelled.window.serverOptionsOk = false;
  cancelled.session->StartGame(cancelled.server, 0);
  EXPECT_TRUE(cancelled.procs.spawns.empty());
  EXPECT_TRUE(cancelled.prompt.shown.empty()) << "Cancel ends without a message";
}

TEST(GameLaunch, UnknownGameOrEmptyPathAsksForTheGamePath) {
  SessionFixture fx;
  fx.server->info.gameDir = "newmod";
  fx.server->info.description = "New Mod";
  fx.window.optionsOk = true;
  fx.settings->m_getwonids = 0;
  fx.settings->m_getPelluxWonids = 0;
  fx.session->StartGame(fx.server, 0);
  EXPECT_TRUE(fx.procs.spawns.empty());
  EXPECT_GE(fx.settings->m_modTable.Find("newmod"), 0);
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, "You haven't set a path for the game \"newmod\"\n\nDo you want to set a path now?");
  EXPECT_EQ(fx.window.calls, (std::vector<std::string>{"refill mods", "options 1", "refill mods"}));

  // A launch entry without a program counts as none: the same question.
  SessionFixture empty;
  empty.settings->m_modLaunch[0].Path.clear();
  const int mods = empty.settings->m_modTable.count;
  empty.prompt.answers = {PromptAnswer::No};
  empty.session->StartGame(empty.server, 0);
  EXPECT_TRUE(empty.procs.spawns.empty());
  ASSERT_EQ(empty.prompt.shown.size(), 1u);
  EXPECT_NE(empty.prompt.shown[0].text.find("\"cstrike\""), std::string::npos);
  EXPECT_EQ(empty.settings->m_modTable.count, mods) << "a known game is not added again";
}

TEST(GameLaunch, StartupDialogCancelAndNewConfigPath) {
  SessionFixture fx;
  fx.settings->m_view_game_options = 1;
  fx.window.startupCancel = true;
  fx.session->StartGame(fx.server, 0);
  EXPECT_TRUE(fx.procs.spawns.empty());
  EXPECT_EQ(fx.window.calls[0], "startup " + fx.gameDir + "/cstrike/config.cfg");

  fx.window.startupCancel = false;
  fx.window.startupAnswer = "/elsewhere/my.cfg";
  fx.session->StartGame(fx.server, 0);
  std::string stored;
  ReadSettingString(stored, "cstrike_name_cfg", "");
  EXPECT_EQ(stored, "/elsewhere/my.cfg");

  // A free-slot restart shows no start-up dialog and asks nothing about
  // anticheats (their markers stay as the first try left them).
  fx.manager->SetState(Ready);
  fx.window.calls.clear();
  fx.server->anticheatFlags = AnticheatFlag::kUnknown;
  fx.session->punkBusterStarted = 1;
  const size_t spawns = fx.procs.spawns.size();
  fx.session->StartGame(fx.server, 1);
  EXPECT_TRUE(std::none_of(fx.window.calls.begin(), fx.window.calls.end(),
                           [](const std::string& c) { return c.rfind("startup", 0) == 0; }));
  EXPECT_EQ(fx.procs.spawns.size(), spawns + 1);
  EXPECT_EQ(fx.session->punkBusterStarted, 1);
}

TEST(GameLaunch, FreeSlotQuestion) {
  struct Case {
    PromptAnswer answer;
    bool started;
    ServerManagerState state;
  } cases[] = {{PromptAnswer::Cancel, false, Ready},
               {PromptAnswer::Yes, false, WaitingFreeSlot},
               {PromptAnswer::No, true, RunningGame}};
  for (const Case& c : cases) {
    SessionFixture fx;
    fx.server->publicSlotsFree = 0;  // the public-slot rule wins over 3 of 16
    fx.settings->m_PingDelay = 5000;
    fx.settings->m_AutoPing = 0;
    fx.prompt.answers = {c.answer};
    fx.procs.Add(4242, fx.gameDir + "/hl_linux");
    fx.session->StartGame(fx.server, 0);
    ASSERT_EQ(fx.prompt.shown.size(), 1u);
    EXPECT_EQ(fx.prompt.shown[0].caption, "Wait for free Slots");
    EXPECT_EQ(fx.prompt.shown[0].buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(fx.procs.spawns.size(), c.started ? 1u : 0u);
    EXPECT_EQ(fx.manager->GetState(), c.state);
    if (c.answer == PromptAnswer::Yes) {
      EXPECT_EQ(fx.settings->m_AutoPing, 1);
      EXPECT_EQ(fx.settings->m_PingDelay, 3000);
      EXPECT_EQ(fx.settings->m_savedPingDelay, 5000);
      EXPECT_EQ(fx.settings->m_savedAutoPing, 0);
      EXPECT_TRUE(Has(fx.window.calls, "disable filters"));
    }
  }
}

TEST(GameLaunch, GameThatIsNotFoundStillRunsAndEndsAtTheNextCheck) {
  SessionFixture fx;
  fx.procs.spawnResult = {777, 0};
  fx.session->StartGame(fx.server, 0);
  EXPECT_EQ(fx.sleptMs, 15 * 500);
  EXPECT_EQ(fx.manager->GetState(), RunningGame);
  EXPECT_FALSE(fx.session->GameHasEnded()) << "not within the same second";
  fx.clock.Advance(1000);
  EXPECT_TRUE(fx.session->GameHasEnded());
}

// Only the user's own processes count as the game: another user's program
// of the same file name, at any path, neither keeps a game running once our
// child has ended nor, at the next start, holds back the clean-up of what an
// earlier run wrote. One of our own still does both.
TEST(GameLaunch, OnlyTheUsersOwnProcessesCountAsTheGame) {
  struct Case {
    const char* name;
    unsigned uid;
    bool counts;
  } cases[] = {{"our own user's", ::getuid(), true}, {"another user's", ::getuid() + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture fx;
    fx.server->joinPassword = "pw";
    fx.procs.spawnResult = {777, 0};  // our child, never listed: it has ended
    fx.procs.Add(90, "/elsewhere/hl_linux").uid = c.uid;
    fx.session->StartGame(fx.server, 0);
    ASSERT_EQ(fx.manager->GetState(), RunningGame);
    fx.clock.Advance(1000);
    EXPECT_EQ(fx.session->GameHasEnded(), !c.counts);

    fx.NewSession();  // the copy starts anew; the game's name still shows
    fx.session->CleanUpAfterEarlierRun();
    EXPECT_EQ(fx.ScriptExists(), c.counts);
  }
}

// The IRC client closed or minimised at the launch is the user's own, even
// when another user's of the same name is listed first.
TEST(GameLaunch, IrcClientClosedOrMinimisedIsTheUsersOwn) {
  struct Case {
    int ircFlags;
    const char* call;
  } cases[] = {{0x8000, "Close 610"}, {0x4000, "Minimise 610"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    SessionFixture fx;
    fx.settings->m_IRC_flags = c.ircFlags;
    fx.procs.Add(60, "/home/other/mirc.exe").uid = ::getuid() + 1;
    fx.windows.Add(600, 60, "another user's mIRC");
    fx.procs.Add(61, "/opt/mirc/mirc.exe");
    fx.windows.Add(610, 61, "mIRC");
    fx.session->StartGame(fx.server, 0);
    ASSERT_EQ(fx.manager->GetState(), RunningGame);
    EXPECT_EQ(fx.windows.calls, std::vector<std::string>{c.call});
  }
}

TEST(GameLaunch, StartFailureRestoresTheSideActions) {
  SessionFixture fx;
  fx.procs.spawnResult = {0, 2};
  fx.session->StartGame(fx.server, 0);
  EXPECT_EQ(fx.manager->GetState(), Ready);
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, "Error Starting Programm: No such file or directory\n\nErrorcode: 2");
  EXPECT_EQ(fx.prompt.shown[0].caption, "Error");
  EXPECT_TRUE(Has(fx.window.calls, "irc 1"));
  EXPECT_TRUE(Has(fx.window.calls, "messenger 0"));
}

// orvam.cfg holds the passwords: a launch that ends after writing it, and
// the in-game files, without the game running takes them all back.
TEST(GameLaunch, LaunchThatEndsWithoutTheGameLeavesNoFilesBehind) {
  const std::string menu = "\"1\" \"Mine\" \"say hi\"\n";
  const std::string keys = "\"+attack\"\t\"Fire\"\n";
  struct Case {
    const char* what;
    std::optional<PromptAnswer> slotAnswer;  // at the free-slot question; none: not asked
    int spawnError;
    bool gameRuns;
  } cases[] = {
      {"cancel at the free-slot question", PromptAnswer::Cancel, 0, false},
      {"wait for a free slot", PromptAnswer::Yes, 0, false},
      {"game program missing", std::nullopt, 2, false},
      {"game program that cannot run", std::nullopt, 13, false},
      {"game started", PromptAnswer::No, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionFixture fx;
    const std::string folder = fx.gameDir + "/cstrike/";
    std::filesystem::create_directories(folder + "gfx/shell");
    std::ofstream(folder + "commandmenu.txt") << menu;
    std::ofstream(folder + "gfx/shell/kb_act.lst") << keys;
    fx.window.templateSettings = fx.settings.get();
    fx.settings->m_HL_enable_ingame1 = 1;
    fx.settings->m_HL_ingame_flags2 = 0;
    fx.server->joinPassword = "secret";
    if (c.slotAnswer) {
      fx.server->publicSlotsFree = 0;
      fx.prompt.answers = {*c.slotAnswer};
    }
    if (c.spawnError) fx.procs.spawnResult = {0, c.spawnError};
    else fx.procs.Add(4242, fx.gameDir + "/hl_linux");
    fx.session->StartGame(fx.server, 0);
    EXPECT_EQ(fx.manager->GetState() == RunningGame, c.gameRuns);
    EXPECT_EQ(fx.ScriptExists(), c.gameRuns);
    for (const char* f : {"orv_ingame.cfg", "orv_help.cfg"})
      EXPECT_EQ(std::filesystem::exists(folder + f), c.gameRuns) << f;
    std::ifstream menuIn(folder + "commandmenu.txt"), keysIn(folder + "gfx/shell/kb_act.lst");
    const std::string menuNow((std::istreambuf_iterator<char>(menuIn)), {});
    const std::string keysNow((std::istreambuf_iterator<char>(keysIn)), {});
    EXPECT_EQ(menuNow == menu, !c.gameRuns) << menuNow;
    EXPECT_EQ(keysNow == keys, !c.gameRuns) << keysNow;
  }
}

TEST(GameLaunch, GameEndCleansUpAndRunsTheDisconnectTools) {
  SessionFixture fx;
  fx.server->joinPassword = "pw";
  fx.settings->m_HL_enable_ingame1 = 1;
  fx.window.templateSettings = fx.settings.get();
  fx.settings->m_tool1_path = "/tools/after_tool %NAME";
  fx.settings->m_run_tool = kToolAfterDisconnect;
  fx.procs.Add(4242, fx.gameDir + "/hl_linux");
  fx.session->StartGame(fx.server, 0);
  ASSERT_TRUE(fx.ScriptExists());
  std::ofstream(fx.gameDir + "/cstrike/orv_out.cfg") << "x";
  fx.clock.Advance(1000);
  EXPECT_FALSE(fx.session->GameHasEnded());
  fx.procs.processes.clear();
  fx.clock.Advance(1000);
  ASSERT_TRUE(fx.session->GameHasEnded());
  fx.session->GameEnd();
  EXPECT_EQ(fx.manager->GetState(), Ready);
  EXPECT_FALSE(fx.ScriptExists());
  EXPECT_FALSE(std::filesystem::exists(fx.gameDir + "/cstrike/orv_out.cfg"));
  EXPECT_FALSE(std::filesystem::exists(fx.gameDir + "/cstrike/orv_ingame.cfg"));
  EXPECT_TRUE(Has(fx.window.calls, "stop lookup"));
  EXPECT_TRUE(Has(fx.window.calls, "tracker B"));
  EXPECT_TRUE(Has(fx.window.calls, "banner 'r'"));
  ASSERT_EQ(fx.procs.spawns.size(), 2u);
  EXPECT_EQ(fx.procs.spawns[1].program, "/tools/after_tool");
  EXPECT_EQ(fx.procs.spawns[1].args, std::vector<std::string>{"%NAME"}) << "no server at the game end";
}

TEST(Anticheats, QuestionsPathsAndPunkBusterWindow) {
  // Required PunkBuster refused: the launch stops. Optional: it goes on.
  for (uint32_t flags : {AnticheatFlag::kPunkBusterRequired, AnticheatFlag::kPunkBusterOptional}) {
    SessionFixture fx;
    fx.server->anticheatFlags = flags;
    fx.settings->m_PBPath = "/pb/pbsetup";
    fx.prompt.answers = {PromptAnswer::No};
    fx.session->StartGame(fx.server, 0);
    EXPECT_EQ(fx.procs.spawns.size(), flags == AnticheatFlag::kPunkBusterRequired ? 0u : 1u);
    EXPECT_EQ(fx.prompt.shown[0].caption, "Do you want to start PunkBuster?");
    EXPECT_EQ(fx.session->punkBusterStarted, 0);
  }
  // Its window already open: no second PunkBuster.
  SessionFixture open;
  open.server->anticheatFlags = AnticheatFlag::kPunkBusterRequired;
  open.settings->m_PBPath = "/pb/pbsetup";
  open.windows.Add(9, 99, kPunkBusterWindowTitle);
  open.session->StartGame(open.server, 0);
  ASSERT_EQ(open.procs.spawns.size(), 1u);
  EXPECT_EQ(open.procs.spawns[0].program, open.gameDir + "/hl_linux");

  // Started, but its window never shows: 42 looks, 41 pauses, then the message.
  SessionFixture slow;
  slow.server->anticheatFlags = AnticheatFlag::kPunkBusterOptional;
  slow.settings->m_PBPath = "/pb/pbsetup";
  slow.settings->m_PBaskBeforeStart = 0;
  slow.settings->m_clientport_enable = 3;
  slow.session->StartGame(slow.server, 0);
  EXPECT_TRUE(Has(slow.Captions(), "Error"));
  EXPECT_EQ(slow.prompt.shown[0].text, "Starting PunkBuster Timed out!");
  ASSERT_EQ(slow.procs.spawns.size(), 2u);
  EXPECT_EQ(slow.procs.spawns[0].program, "/pb/pbsetup");
  EXPECT_EQ(slow.procs.spawns[0].folder, "/pb");
  EXPECT_EQ(slow.session->punkBusterStarted, 1);
  EXPECT_FALSE(Has(slow.procs.spawns[1].args, "+clientport")) << "not when PunkBuster was started";
  EXPECT_EQ(slow.sleptMs, 41 * 300 + 15 * 500);
}

TEST(Anticheats, MenuCommandWithEmptyPathAndPaladin) {
  SessionFixture fx;
  fx.prompt.answers = {PromptAnswer::Cancel};
  EXPECT_TRUE(fx.session->StartAnticheatTool(0, 0x10, false, nullptr));
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, AnticheatMissingPathText(0, 0x10, ""));
  EXPECT_EQ(fx.prompt.shown[0].caption, "Do want to set the Path to PunkBuster ?");
  EXPECT_EQ(fx.prompt.shown[0].icon, PromptIcon::Warning);
  EXPECT_TRUE(fx.window.calls.empty()) << "cancelled: no options";
  EXPECT_TRUE(fx.procs.spawns.empty());

  // Paladin: the game starts through Paladin, the other tools' windows close.
  SessionFixture pa;
  pa.server->anticheatFlags = AnticheatFlag::kPaladinRequired;
  pa.settings->m_PBaskBeforeStart = 0;
  pa.windows.Add(9, 99, kPunkBusterWindowTitle);
  pa.session->StartGame(pa.server, 0);
  EXPECT_EQ(pa.settings->m_PAPath, pa.gameDir + "/paladin.exe");
  ASSERT_EQ(pa.procs.spawns.size(), 1u);
  EXPECT_EQ(pa.procs.spawns[0].program, pa.gameDir + "/paladin.exe");
  EXPECT_EQ(pa.session->lastGameExe, pa.gameDir + "/hl_linux");
  EXPECT_TRUE(Has(pa.windows.calls, "Close 9"));
}

TEST(UserTools, RunModesClosingAndPlaceholders) {
  SessionFixture fx;
  const ToolSlotMasks m = ToolSlot(1);
  auto run = [&](ToolEvent e, int mode, const ServerRecord* r) {
    return fx.session->RunConfiguredTool(e, fx.settings->m_tool2_path, m.wait, m.ask, m.closeAfterDisconnect,
                                         m.closeAfterQuit, m.ModeValue(mode), m.closeInstead, r, m.modeMask);
  };
  fx.settings->m_tool2_path = "cd /t ; /t/join_tool %NAME \"%IPPORT\" --pw=%PASSWORD";
  fx.server->info.hostName = "a b\"; %PASSWORD";
  fx.server->joinPassword = "%MAP";
  fx.settings->m_run_tool = m.ModeValue(kToolBeforeConnect);
  EXPECT_EQ(run(ToolEvent::Start, kToolBeforeConnect, fx.server), 1);
  ASSERT_EQ(fx.procs.spawns.size(), 1u);
  EXPECT_EQ(fx.procs.spawns[0].program, "/t/join_tool");
  EXPECT_EQ(fx.procs.spawns[0].folder, "/t");
  EXPECT_EQ(fx.procs.spawns[0].args,
            (std::vector<std::string>{"a b\"; %PASSWORD", "127.0.0.5:27015", "--pw=%MAP"}));

  // Already running: neither started again nor closed at the join.
  fx.procs.Add(50, "/t/join_tool");
  fx.settings->m_run_tool |= m.closeAfterDisconnect;
  EXPECT_EQ(run(ToolEvent::Start, kToolBeforeConnect, fx.server), 1);
  EXPECT_EQ(fx.procs.spawns.size(), 1u);
  EXPECT_TRUE(fx.windows.calls.empty());

  // After disconnecting with "close": closed when it runs (its window gets the request).
  fx.settings->m_run_tool = m.ModeValue(kToolAfterDisconnect) | m.closeAfterDisconnect;
  fx.windows.Add(70, 50, "join tool");
  run(ToolEvent::Disconnect, kToolAfterDisconnect, nullptr);
  EXPECT_EQ(fx.procs.spawns.size(), 1u);
  EXPECT_EQ(fx.windows.calls, std::vector<std::string>{"Close 70"});

  // Close instead of running: terminated, never started.
  fx.settings->m_run_tool = m.ModeValue(kToolAtQuit) | m.closeInstead;
  run(ToolEvent::Exit, kToolAtQuit, nullptr);
  EXPECT_EQ(fx.procs.terminated, std::vector<int>{50});
  EXPECT_EQ(fx.procs.spawns.size(), 1u);

  // Ask: the question shows the filled line; No runs nothing.
  fx.procs.processes.clear();
  fx.settings->m_run_tool = m.ModeValue(kToolAtStart) | m.ask;
  fx.prompt.answers = {PromptAnswer::No};
  run(ToolEvent::Start, kToolAtStart, nullptr);
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, "Do you want to run the tool \"" + fx.settings->m_tool2_path + "\" ?");
  EXPECT_EQ(fx.procs.spawns.size(), 1u);

  EXPECT_EQ(fx.session->RunConfiguredTool(ToolEvent::Start, "", 0, 0, 0, 0, 0, 0, nullptr, 7), 0);
  EXPECT_EQ(fx.session->RunConfiguredTool(ToolEvent::AnticheatCloseOnExit, "", 0, 0, 0, 0, 1, 0, nullptr, 0), 0);
}

TEST(UserTools, WaitUntilClosedAndNotAtExit) {
  SessionFixture fx;
  const ToolSlotMasks m = ToolSlot(0);
  fx.settings->m_tool1_path = "/t/wait_tool";
  fx.settings->m_run_tool = m.ModeValue(kToolAtStart) | m.wait;
  fx.procs.spawnResult = {600, 0};
  fx.procs.Add(600, "/t/other");  // the started tool, under another name
  fx.window.waitPolls = 97;       // three polls, then the "user" stops looking
  fx.session->RunStartTools();
  EXPECT_TRUE(Has(fx.window.calls, "wait 600"));
  EXPECT_EQ(fx.sleptMs, 3 * 500);
  EXPECT_EQ(fx.manager->GetState(), Ready) << "the state before the wait comes back";
  EXPECT_FALSE(fx.session->WaitingForTool());

  fx.procs.processes.clear();  // the tool ends: the first poll closes the wait
  fx.window.waitPolls = 0;
  fx.window.calls.clear();
  fx.session->RunStartTools();
  EXPECT_EQ(fx.window.calls, (std::vector<std::string>{"wait 600", "wait closed"}));

  fx.window.calls.clear();
  fx.settings->m_run_tool = m.ModeValue(kToolAtQuit) | m.wait;
  fx.session->ProgramExit();
  EXPECT_TRUE(fx.window.calls.empty()) << "no wait at exit";
}

TEST(Anticheats, ClosedAfterPlayingOrAtExitByTheirBits) {
  struct Case {
    ToolEvent event;
    int pbClose;
    int result;
    bool closed;
  } cases[] = {
      {ToolEvent::AnticheatCloseOnDisconnect, 1, 1, true},
      {ToolEvent::AnticheatCloseOnDisconnect, 2, 0, false},
      {ToolEvent::AnticheatCloseOnExit, 2, 1, true},
      {ToolEvent::AnticheatCloseOnExit, 1, 0, false},
  };
  for (const Case& c : cases) {
    SessionFixture fx;
    fx.settings->m_PBPath = "/pb/pbsvc";
    fx.settings->m_CDPath = "/cd/cdeath";
    fx.procs.Add(31, "/pb/pbsvc");
    fx.windows.Add(310, 31, kPunkBusterWindowTitle);
    EXPECT_EQ(fx.session->RunConfiguredTool(c.event, "", 0, 0, 0, 0, c.pbClose, 0, nullptr, 0), c.result);
    EXPECT_EQ(fx.windows.calls, c.closed ? std::vector<std::string>{"Close 310"} : std::vector<std::string>{});
  }
}

// Another user's program of a tool's name, listed first, is not the user's
// tool: it neither keeps the tool from starting nor takes the close meant for
// the user's own window, after a game or at quit; nor is it the anticheat
// tool closed at quit.
TEST(UserTools, AnotherUsersProcessOfTheSameNameIsNotTheTool) {
  SessionFixture fx;
  const ToolSlotMasks m = ToolSlot(0);
  auto run = [&](ToolEvent e, int mode) {
    return fx.session->RunConfiguredTool(e, fx.settings->m_tool1_path, m.wait, m.ask, m.closeAfterDisconnect,
                                         m.closeAfterQuit, m.ModeValue(mode), m.closeInstead, nullptr, m.modeMask);
  };
  fx.settings->m_tool1_path = "/t/voice_tool";
  fx.settings->m_run_tool = m.ModeValue(kToolBeforeConnect) | m.closeAfterDisconnect | m.closeAfterQuit;
  fx.procs.Add(40, "/home/other/voice_tool").uid = ::getuid() + 1;
  fx.windows.Add(400, 40, "another user's voice tool");
  run(ToolEvent::Start, kToolBeforeConnect);
  ASSERT_EQ(fx.procs.spawns.size(), 1u) << "the user's tool starts";
  EXPECT_EQ(fx.procs.spawns[0].program, "/t/voice_tool");

  fx.procs.Add(41, "/t/voice_tool");
  fx.windows.Add(410, 41, "voice tool");
  run(ToolEvent::Disconnect, kToolAfterDisconnect);
  run(ToolEvent::Exit, kToolAtQuit);
  EXPECT_EQ(fx.windows.calls, (std::vector<std::string>{"Close 410", "Close 410"}));
  EXPECT_EQ(fx.procs.spawns.size(), 1u);

  fx.windows.calls.clear();
  fx.settings->m_PBPath = "/pb/pbsvc";
  fx.procs.Add(30, "/home/other/pbsvc").uid = ::getuid() + 1;
  fx.windows.Add(300, 30, kPunkBusterWindowTitle);
  fx.procs.Add(31, "/pb/pbsvc");
  fx.windows.Add(310, 31, kPunkBusterWindowTitle);
  EXPECT_EQ(fx.session->RunConfiguredTool(ToolEvent::AnticheatCloseOnExit, "", 0, 0, 0, 0, 2, 0, nullptr, 0), 1);
  EXPECT_EQ(fx.windows.calls, std::vector<std::string>{"Close 310"});
}

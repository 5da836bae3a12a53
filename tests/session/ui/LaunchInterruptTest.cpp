// A launch in the real window interrupted the way the desktop does it: a quit
// while one of its boxes or waits is open, Stop while the game runs, a quit
// while the game runs. Nothing nobody asked for follows, and the game's
// folder gets back to what it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDialog>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "mainwin/MainMenuTable.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/HttpClient.h"
#include "platform/ProcessList.h"
#include "session/GameSession.h"
#include "session/HttpDownloader.h"
#include "session/IngameControl.h"
#include "session/LaunchRules.h"
#include "session/WrittenGameFiles.h"
#include "session/ui/SessionUi.h"
#include "support/FakeProcessSpawner.h"
#include "support/HttpTestServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"
#include "support/ui/WindowKeys.h"

namespace {

namespace fs = std::filesystem;

// The game's own menu files, each ending in exactly one line feed.
const std::string kMenu = "\"1\" \"Mine\" \"say hi\"\n";
const std::string kKeys = "\"+attack\"\t\"Fire\"\n";

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A game installed in the data folder with its menu files, and a server of
// it that asks for a join password.
struct GameFolder {
  std::string install, folder, program;
  explicit GameFolder(const DataHome& home)
      : install(home.dir.Path() + "/hl"), folder(install + "/cstrike/"), program(install + "/hl_linux") {
    fs::create_directories(folder + "gfx/shell");
    std::ofstream(folder + "config.cfg") << "";
    std::ofstream(folder + "commandmenu.txt", std::ios::binary) << kMenu;
    std::ofstream(folder + "gfx/shell/kb_act.lst", std::ios::binary) << kKeys;
  }
  bool Has(const char* name) const { return fs::exists(folder + name); }
  // Nothing of the launch left: no script, no in-game files, the menu files as they were.
  void ExpectAsBefore() const {
    for (const char* f : {"orvam.cfg", "orv_ingame.cfg", "orv_help.cfg"}) EXPECT_FALSE(Has(f)) << f;
    EXPECT_EQ(Read(folder + "commandmenu.txt"), kMenu);
    EXPECT_EQ(Read(folder + "gfx/shell/kb_act.lst"), kKeys);
  }
};

ServerRecord* AddServer(CMainDlg& dlg, const GameFolder& game, int players) {
  CSettingsRecord& s = *dlg.Settings();
  s.m_view_game_options = 0;
  s.m_HL_enable_ingame1 = 1;
  s.m_HL_ingame_flags2 = 0;
  s.m_modLaunch[0] = {"", game.program, "cstrike"};
  s.m_modLaunchCount = 1;
  int row = -1;
  ServerRecord* r = dlg.Manager()->AddServer("127.0.0.9", 27015, PackIPv4(127, 0, 0, 9), true, &row);
  r->info.gameDir = "cstrike";
  r->info.description = "Counter-Strike";
  r->info.hostName = "Loopback";
  r->joinPassword = "secret";
  r->maxPlayers = 16;
  r->players = players;
  r->anticheatFlags = 0;
  dlg.ServerList()->SelectRow(row);  // picked in the list, as a click does
  return r;
}

bool GameSpawned(const FakeProcessSpawner& procs, const GameFolder& game) {
  for (const auto& s : procs.spawns)
    if (s.program == game.program) return true;
  return false;
}

// What every launch here needs: a data folder with the game installed, the
// fakes, and the window's options over them (real boxes when asked for).
struct LaunchScene {
  DataHome home{kRunBeforeIni};
  GameFolder game{home};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  FakeProcessSpawner procs;
  CMainDlg::Options o;
  explicit LaunchScene(bool realBoxes = false) : o(LoopbackOptions(realBoxes ? nullptr : &prompt, resolver)) {
    o.processes = &procs;
  }
};

// Asks the window to quit, as a logout does, once a box or dialog with this
// title is open.
void QuitWhenOpen(CMainDlg& dlg, const QString& title, bool& seen) {
  auto* timer = new QTimer(&dlg);
  QObject::connect(timer, &QTimer::timeout, &dlg, [&dlg, title, &seen, timer] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w->windowTitle() != title) return;
    seen = true;
    timer->stop();
    dlg.RequestQuit();
  });
  timer->start(10);
}

// A process of the test's own standing in for another copy of orv that runs.
struct OtherCopy {
  pid_t pid = -1;
  uint64_t start = 0;
  OtherCopy() {
    char sleep[] = "sleep", seconds[] = "60";
    char* argv[] = {sleep, seconds, nullptr};
    char* envp[] = {nullptr};
    if (posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, argv, envp) != 0) pid = -1;
    ProcessInfo p;
    if (pid > 0 && ReadProcess(pid, p)) start = p.startTime;
  }
  void End() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~OtherCopy() { End(); }
};

// orv.ini's record of what a launch wrote, whole.
std::string StoredRecord(const DataHome& home) {
  const std::string ini = Read(home.File("orv.ini"));
  std::string keys;
  std::istringstream lines(ini);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("WrittenGame", 0) == 0) keys += line + "\n";
  return keys;
}

// The game folder's files a launch touched, with their bytes.
std::string GameFiles(const GameFolder& game) {
  std::string all;
  for (const char* f : {"orvam.cfg", "orv_ingame.cfg", "orv_help.cfg", "commandmenu.txt", "gfx/shell/kb_act.lst"})
    all += std::string(f) + (game.Has(f) ? ":\n" + Read(game.folder + f) : " missing") + "\n";
  return all;
}

}  // namespace

// A copy started while another one's launch waits at a question, or while
// its game runs, finds that copy's record: a writer that still runs (the
// same id and start time) keeps its files and keys, and the new copy does
// not watch its game either. A writer that has gone, an id reused by
// another process, or a record without a writer is an earlier run's: its
// files go when no game runs.
TEST(LaunchInterrupt, AStartLeavesTheFilesOfACopyThatStillRuns) {
  enum Writer { Runs, ReusedId, Gone, Unnamed };
  struct Case {
    const char* name;
    Writer writer;
    bool gameRuns;
    bool kept;
  } cases[] = {
      {"writer runs", Runs, false, true},
      {"writer and its game run", Runs, true, true},
      {"writer's id reused", ReusedId, false, false},
      {"writer gone", Gone, false, false},
      {"no writer named", Unnamed, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchScene scene;
    auto& [home, game, prompt, resolver, procs, o] = scene;
    procs.Add(4242, game.program);
    {
      CMainDlg dlg(o);
      AddServer(dlg, game, 3);
      dlg.RunCommand(Cmd::StartGame);
      ASSERT_EQ(dlg.Manager()->GetState(), RunningGame);
      dlg.RequestQuit();
      ASSERT_TRUE(WaitUntil([&] { return dlg.ShutdownDone(); }, 3000));
    }
    OtherCopy other;
    ASSERT_GT(other.pid, 0);
    WrittenGameFiles record = ReadWrittenGameFiles();
    ASSERT_FALSE(record.Empty());
    record.writerPid = c.writer == Unnamed ? 0 : other.pid;
    record.writerStart = c.writer == ReusedId ? other.start + 1 : other.start;
    if (c.writer == Gone) other.End();
    ASSERT_TRUE(RememberWrittenGameFiles(record));
    if (!c.gameRuns) procs.processes.clear();
    const std::string files = GameFiles(game), keys = StoredRecord(home);
    ASSERT_NE(files.find("orvam.cfg:"), std::string::npos) << files;

    {
      CMainDlg second(o);
      if (!c.kept) {
        game.ExpectAsBefore();
        EXPECT_EQ(StoredRecord(home).find("WrittenGameFolder=/"), std::string::npos) << StoredRecord(home);
        continue;
      }
      EXPECT_EQ(GameFiles(game), files);
      EXPECT_EQ(StoredRecord(home), keys);
      if (c.gameRuns) {
        procs.processes.clear();  // the other copy's game ends: not this copy's to clean up
        WaitUntil([] { return false; }, 2500);  // more than two of a watch's seconds
        EXPECT_EQ(GameFiles(game), files);
      }
      second.RequestQuit();
      ASSERT_TRUE(WaitUntil([&] { return second.ShutdownDone(); }, 3000));
    }
    EXPECT_EQ(GameFiles(game), files);
    EXPECT_EQ(StoredRecord(home), keys);
  }
}

// The other way round: a copy whose record another copy's launch has since
// taken over (orv.ini holds one) takes its own files out at its game's end,
// but leaves the other copy's keys, and its files when both wrote into the
// same folder.
TEST(LaunchInterrupt, AGameEndLeavesWhatAnotherCopysLaunchTookOver) {
  for (bool sameFolder : {true, false}) {
    SCOPED_TRACE(sameFolder ? "same game folder" : "another game folder");
    LaunchScene scene;
    auto& [home, game, prompt, resolver, procs, o] = scene;
    procs.Add(4242, game.program);
    CMainDlg dlg(o);
    AddServer(dlg, game, 3);
    dlg.RunCommand(Cmd::StartGame);
    ASSERT_EQ(dlg.Manager()->GetState(), RunningGame);
    OtherCopy other;
    ASSERT_GT(other.pid, 0);
    WrittenGameFiles theirs = ReadWrittenGameFiles();
    if (!sameFolder) theirs.folder = home.dir.Path() + "/other/cstrike/";
    theirs.writerPid = other.pid;
    theirs.writerStart = other.start;
    ASSERT_TRUE(RememberWrittenGameFiles(theirs));
    const std::string files = GameFiles(game), keys = StoredRecord(home);

    procs.processes.clear();  // this copy's game ends
    ASSERT_TRUE(WaitUntil([&] { return dlg.Manager()->GetState() == Ready; }, 3000));
    if (sameFolder) EXPECT_EQ(GameFiles(game), files);
    else game.ExpectAsBefore();
    EXPECT_EQ(StoredRecord(home), keys);
  }
}

// A quit at the free-slot question, during the wait for a user tool, or at an
// optional anticheat's question: the game never starts, and what the launch
// wrote into the game's folder is gone again.
TEST(LaunchInterrupt, AQuitWhileTheLaunchWaitsStartsNothingAndLeavesNothing) {
  struct Case {
    const char* title;
    void (*setUp)(CSettingsRecord&, ServerRecord&, FakeProcessSpawner&);
  } cases[] = {
      {"Wait for free Slots", [](CSettingsRecord&, ServerRecord&, FakeProcessSpawner&) {}},
      {"Waiting",
       [](CSettingsRecord& s, ServerRecord&, FakeProcessSpawner& procs) {
         s.m_tool1_path = "/tools/wait_tool";
         s.m_run_tool = ToolSlot(0).ModeValue(kToolBeforeConnect) | ToolSlot(0).wait;
         procs.Add(4242, "/elsewhere/other");  // the tool's id runs until the quit
       }},
      {"Do you want to start PunkBuster?",
       [](CSettingsRecord& s, ServerRecord& r, FakeProcessSpawner&) {
         s.m_PBenable = 0;
         s.m_PBaskBeforeStart = 1;
         s.m_PBPath = "/ac/pbsetup";
         r.anticheatFlags = AnticheatFlag::kPunkBusterOptional;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    LaunchScene scene(true);  // real boxes
    auto& [home, game, prompt, resolver, procs, o] = scene;
    CMainDlg dlg(o);
    ServerRecord* r = AddServer(dlg, game, 16);  // full
    c.setUp(*dlg.Settings(), *r, procs);
    bool seen = false;
    QuitWhenOpen(dlg, c.title, seen);
    dlg.RunCommand(Cmd::StartGame);
    EXPECT_TRUE(seen) << "never asked";
    EXPECT_FALSE(GameSpawned(procs, game));
    EXPECT_NE(dlg.Manager()->GetState(), RunningGame);
    game.ExpectAsBefore();
    ASSERT_TRUE(WaitUntil([&] { return dlg.ShutdownDone(); }, 3000));
    EXPECT_FALSE(GameSpawned(procs, game));
  }
}

// The server a launch's free-slot question is about leaves the list while
// the question is open (the tick goes on inside it): the question closes by
// itself, the game does not start, nothing of the launch stays in the game's
// folder, and the status bar says why.
TEST(LaunchInterrupt, TheFreeSlotQuestionClosesWhenItsServerLeaves) {
  LaunchScene scene(true);  // real boxes
  auto& [home, game, prompt, resolver, procs, o] = scene;
  bool removed = false, forced = false;
  CMainDlg dlg(o);
  ServerRecord* r = AddServer(dlg, game, 16);  // full
  auto* timer = new QTimer(&dlg);
  QObject::connect(timer, &QTimer::timeout, &dlg, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (removed || !w || w->windowTitle() != "Wait for free Slots") return;
    removed = true;
    dlg.Manager()->DeleteServerRow(dlg.Manager()->FindRecordRow(r));
    // A question that stays open is closed here, so the test ends.
    QTimer::singleShot(5000, &dlg, [&forced] {
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        forced = true;
        box->reject();
      }
    });
  });
  timer->start(10);
  dlg.RunCommand(Cmd::StartGame);
  timer->stop();
  ASSERT_TRUE(removed) << "never asked";
  EXPECT_FALSE(forced) << "the question stayed open";
  EXPECT_FALSE(GameSpawned(procs, game));
  EXPECT_EQ(dlg.Manager()->GetState(), Ready);
  game.ExpectAsBefore();
  EXPECT_EQ(dlg.statusBar()->currentMessage().toStdString(), kLaunchServerLeftNotice);
}

// Stop (Esc) leaves the game running; once it ends, what its launch wrote
// goes, without anything sent or shown. A new launch into the same folder
// ends that watch: its own files stay while its game runs.
TEST(LaunchInterrupt, StopThenTheGameEndsTakesItsFilesOut) {
  for (bool joinAgain : {false, true}) {
    SCOPED_TRACE(joinAgain ? "joined again after Stop" : "Stop only");
    LaunchScene scene;
    auto& [home, game, prompt, resolver, procs, o] = scene;
    CMainDlg dlg(o);
    AddServer(dlg, game, 3);
    procs.Add(4242, game.program);
    dlg.RunCommand(Cmd::StartGame);
    ASSERT_EQ(dlg.Manager()->GetState(), RunningGame);
    ASSERT_TRUE(game.Has("orvam.cfg"));
    ASSERT_NE(Read(game.folder + "commandmenu.txt"), kMenu);

    ASSERT_TRUE(windowkeys::Focus(dlg.ServerList()));
    windowkeys::Key(&dlg, Qt::Key_Escape);
    ASSERT_EQ(dlg.Manager()->GetState(), Ready);
    QApplication::processEvents();
    EXPECT_TRUE(game.Has("orvam.cfg")) << "the game still runs";

    if (joinAgain) {
      procs.spawnResult = {4243, 0};
      procs.Add(4243, game.program);
      dlg.RunCommand(Cmd::StartGame);
      ASSERT_EQ(dlg.Manager()->GetState(), RunningGame);
    }
    const size_t spawns = procs.spawns.size();
    const size_t shown = prompt.shown.size();
    std::erase_if(procs.processes, [](const ProcessInfo& p) { return p.pid == 4242; });  // the first game ends
    if (joinAgain) {
      WaitUntil([] { return false; }, 2500);  // more than two of the watch's seconds
      EXPECT_TRUE(game.Has("orvam.cfg")) << "the second launch's script was taken out";
      EXPECT_EQ(dlg.Manager()->GetState(), RunningGame);
    } else {
      ASSERT_TRUE(WaitUntil([&] { return !game.Has("orvam.cfg"); }, 2000));
      game.ExpectAsBefore();
      EXPECT_EQ(procs.spawns.size(), spawns) << "no tool runs after Stop";
    }
    EXPECT_EQ(prompt.shown.size(), shown);
  }
}

// A quit while the game runs, by hand or by the quit mode ("OnRunGame" 2):
// the next start, with the game gone, takes its files out.
TEST(LaunchInterrupt, QuitWhileTheGameRunsIsCleanedUpAtTheNextStart) {
  for (bool quitMode : {false, true}) {
    SCOPED_TRACE(quitMode ? "quit mode" : "quit by hand");
    LaunchScene scene;
    auto& [home, game, prompt, resolver, procs, o] = scene;
    procs.Add(4242, game.program);
    {
      CMainDlg dlg(o);
      AddServer(dlg, game, 3);
      dlg.Settings()->m_OnRunGame = quitMode ? 2 : 0;
      dlg.RunCommand(Cmd::StartGame);
      ASSERT_TRUE(game.Has("orvam.cfg"));
      if (!quitMode) dlg.RequestQuit();
      ASSERT_TRUE(WaitUntil([&] { return dlg.ShutdownDone(); }, 3000));
      EXPECT_TRUE(game.Has("orvam.cfg")) << "taken out while the game runs";
    }
    {
      CMainDlg again(o);  // the game still runs: its files stay
      EXPECT_TRUE(game.Has("orvam.cfg"));
    }
    procs.processes.clear();
    CMainDlg later(o);
    game.ExpectAsBefore();
  }
}

// Stop during an online cheater lookup (the reply trickles in): the lookup
// ends with its partial reply, a new one right after is not refused, and the
// next poll answers nothing about the old one.
TEST(LaunchInterrupt, StopEndsARunningLookup) {
  LaunchScene scene;
  auto& [home, game, prompt, resolver, procs, o] = scene;
  HttpTestServer http(home.dir.Path());
  ASSERT_TRUE(http.Running());
  HttpTestServer::Reply trickle;
  trickle.streamPiece = 4;
  trickle.streamPauseMs = 100;
  http.Set("/dbrequest.php", trickle);
  CMainDlg dlg(o);
  AddServer(dlg, game, 3);
  procs.Add(4242, game.program);
  dlg.RunCommand(Cmd::StartGame);
  ASSERT_EQ(dlg.Manager()->GetState(), RunningGame);
  CIngameControl& ingame = *dlg.SessionUi()->Ingame();
  const std::string reply = game.folder + "orv_blacklist_querry.tmp";
  auto lookup = std::make_unique<CHttpDownloader>(CurlHttpClient::Instance());
  lookup->url = http.Url("/dbrequest.php");
  lookup->localFile = reply;
  lookup->Start();
  ingame.downloader = std::move(lookup);
  ingame.blacklistQueryKind = 6;
  ASSERT_TRUE(WaitUntil([&] { return http.Log().find("/dbrequest.php") != std::string::npos; }, 3000));

  ASSERT_TRUE(windowkeys::Focus(dlg.ServerList()));
  windowkeys::Key(&dlg, Qt::Key_Escape);
  ASSERT_EQ(dlg.Manager()->GetState(), Ready);
  EXPECT_EQ(ingame.downloader, nullptr);
  EXPECT_EQ(ingame.blacklistQueryKind, -1);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(reply); }, 2000)) << "a partial reply is left";

  // The next game's first poll: nothing about the old lookup.
  ingame.PollIngameControl();
  EXPECT_FALSE(fs::exists(game.folder + kIngameAnswerFile)) << Read(game.folder + kIngameAnswerFile);
  // A new lookup is taken, not refused as "already active".
  CSettingsRecord& s = *dlg.Settings();
  s.m_PV_looigu_kucp = "me";
  s.m_XC_zvqgci_xx = "pw";
  s.m_blacklistHost = "127.0.0.1";
  std::ofstream(game.folder + "condump000.txt")
      << "ORV_INGAME_CTRL_DB_ONLINE\n#      name userid uniqueid frag time ping loss adr\n"
         "# 1 \"Alpha\" 12 12345 3 10:00 50 0 127.0.0.1:27005\n1 users\nORV_INGAME_CTRL_DB_ONLINE2\n";
  ingame.PollIngameControl();
  const std::string answer = Read(game.folder + kIngameAnswerFile);
  EXPECT_NE(answer.find("lookup running"), std::string::npos) << answer;
  EXPECT_EQ(answer.find("already active"), std::string::npos) << answer;
}

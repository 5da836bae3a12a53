// The launch with real processes: the fake game records what it was given
// and what it found in its folder; fake tools record their arguments.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ProcessSpawner.h"
#include "session/LaunchRules.h"
#include "session/SessionFixture.h"
#include "support/ProcessTestUtil.h"

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct EnvVar {
  std::string name;
  EnvVar(const std::string& n, const std::string& v) : name(n) { setenv(n.c_str(), v.c_str(), 1); }
  ~EnvVar() { unsetenv(name.c_str()); }
};
}  // namespace

TEST(GameProcess, FakeGameSeesItsArgumentsFolderAndScriptAndTheEndCleansUp) {
  LinuxProcessSpawner& real = LinuxProcessSpawner::Instance();
  SessionFixture fx(&real);
  const std::string exe = fx.gameDir + "/" + UniqueExeName();
  ASSERT_TRUE(CopyProgram(exe, ORV_FAKE_GAME));
  const std::string tools = fx.dir.Path() + "/tools";
  std::filesystem::create_directories(tools);
  ASSERT_TRUE(CopyProgram(tools + "/join_tool", ORV_FAKE_GAME));
  ASSERT_TRUE(CopyProgram(tools + "/after_tool", ORV_FAKE_GAME));
  const std::string report = fx.dir.Path() + "/report.txt", stop = fx.dir.Path() + "/stop",
                    toolLog = fx.dir.Path() + "/tools.log";
  EnvVar e1("ORV_FAKE_GAME_REPORT", report), e2("ORV_FAKE_GAME_STOP", stop), e3("ORV_FAKE_TOOL_LOG", toolLog);

  fx.settings->m_modLaunch[0] = {fx.gameDir, exe, "cstrike"};
  fx.settings->m_tool1_path = tools + "/join_tool %NAME %IPPORT";
  fx.settings->m_tool2_path = tools + "/after_tool %NAME";
  fx.settings->m_run_tool = ToolSlot(0).ModeValue(kToolBeforeConnect) | ToolSlot(1).ModeValue(kToolAfterDisconnect);
  fx.server->info.hostName = "x\"; rm -rf ~ %PASSWORD\r\n";
  fx.server->joinPassword = "pw;%NAME";
  fx.session->StartGame(fx.server, 0);
  const int pid = fx.session->gamePid;
  ASSERT_GT(pid, 0);
  EXPECT_EQ(fx.manager->GetState(), RunningGame);

  ASSERT_TRUE(PollUntil([&] { return std::filesystem::exists(report); }, 10000));
  std::string expected = "cwd=" + fx.gameDir + "\n";
  for (const std::string& a : BuildGameArguments(*fx.settings, *fx.server, false, true)) expected += "arg=" + a + "\n";
  const std::string got = ReadAll(report);
  EXPECT_EQ(got.substr(0, expected.size()), expected);
  const std::string script = "password \"pw;%NAME\"\nsetinfo \"eq-tqjk\" \"\"\n";
  EXPECT_NE(got.find("file=cstrike/orvam.cfg " + std::to_string(script.size()) + "\n" + script), std::string::npos)
      << got;
  EXPECT_NE(got.find("file=cstrike/config.cfg"), std::string::npos);

  // The game ends on request; the next checks see it gone within about 2 s.
  std::ofstream(stop) << "";
  bool ended = PollUntil(
      [&] {
        fx.clock.Advance(1000);
        return fx.session->GameHasEnded();
      },
      5000);
  if (!ended) real.Terminate(pid);
  ASSERT_TRUE(ended);
  fx.session->GameEnd();
  EXPECT_EQ(fx.manager->GetState(), Ready);
  EXPECT_FALSE(fx.ScriptExists());
  ASSERT_TRUE(PollUntil([&] { return ReadAll(toolLog).find("after_tool") != std::string::npos; }, 5000));
  EXPECT_EQ(ReadAll(toolLog),
            "join_tool\tx\"; rm -rf ~ %PASSWORD\r\n\t127.0.0.5:27015\n"
            "after_tool\t%NAME\n");
}

TEST(GameProcess, ALauncherScriptThatExecsTheGameCountsAsTheGame) {
  LinuxProcessSpawner& real = LinuxProcessSpawner::Instance();
  SessionFixture fx(&real);
  const std::string game = fx.dir.Path() + "/" + UniqueExeName();
  ASSERT_TRUE(CopyProgram(game, ORV_FAKE_GAME));
  const std::string launcher = fx.gameDir + "/launch.sh";
  std::ofstream(launcher) << "#!/bin/sh\nexec \"" << game << "\" \"$@\"\n";
  std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
  const std::string report = fx.dir.Path() + "/report.txt", stop = fx.dir.Path() + "/stop";
  EnvVar e1("ORV_FAKE_GAME_REPORT", report), e2("ORV_FAKE_GAME_STOP", stop);
  fx.settings->m_modLaunch[0] = {fx.gameDir, launcher, "cstrike"};
  fx.session->StartGame(fx.server, 0);
  const int pid = fx.session->gamePid;
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(PollUntil([&] { return std::filesystem::exists(report); }, 10000));
  // The script is gone (replaced by the game), yet the game is seen running.
  fx.clock.Advance(1000);
  EXPECT_FALSE(fx.session->GameHasEnded());
  std::ofstream(stop) << "";
  bool ended = PollUntil(
      [&] {
        fx.clock.Advance(1000);
        return fx.session->GameHasEnded();
      },
      5000);
  if (!ended) real.Terminate(pid);
  EXPECT_TRUE(ended);
}

namespace {
const std::string kMenu = "\"1\" \"Mine\" \"say hi\"\n";
const std::string kKeys = "\"+attack\"\t\"Fire\"\n";

// The game folder's files a launch touches, with their bytes.
std::string LaunchFiles(const std::string& folder) {
  std::string all;
  for (const char* f : {"orvam.cfg", "orv_ingame.cfg", "orv_help.cfg", "commandmenu.txt", "gfx/shell/kb_act.lst"})
    all += std::string(f) + (std::filesystem::exists(folder + f) ? ":\n" + ReadAll(folder + f) : " missing") + "\n";
  return all;
}
}  // namespace

// Two copies of orv launch the same game into one game folder, with one data
// folder or with two. The second launch comes while the first waits at its
// free-slot question, and would end cancelled, start its own game, or meet a
// quit: it is refused before it writes or removes anything, the first
// launch's files stay byte for byte, and the first game reads its own orvam.cfg.
TEST(GameProcess, ASecondCopysLaunchLeavesTheFirstCopysFiles) {
  LinuxProcessSpawner& real = LinuxProcessSpawner::Instance();
  enum Second { Cancelled, Started, Quit };
  for (bool sameData : {true, false}) {
    for (Second second : {Cancelled, Started, Quit}) {
      SCOPED_TRACE(std::string(sameData ? "same data folder, " : "another data folder, ") +
                   (second == Cancelled ? "cancelled" : second == Started ? "started" : "quit"));
      SessionFixture other(&real);
      SessionFixture first(&real);
      KillOnExit games;
      const std::string folder = first.gameDir + "/cstrike/";
      std::filesystem::create_directories(folder + "gfx/shell");
      std::ofstream(folder + "commandmenu.txt", std::ios::binary) << kMenu;
      std::ofstream(folder + "gfx/shell/kb_act.lst", std::ios::binary) << kKeys;
      const std::string exe = first.gameDir + "/" + UniqueExeName();
      ASSERT_TRUE(CopyProgram(exe, ORV_FAKE_GAME));
      const std::string report = first.dir.Path() + "/report.txt", stop = first.dir.Path() + "/stop";
      EnvVar e1("ORV_FAKE_GAME_REPORT", report), e2("ORV_FAKE_GAME_STOP", stop);
      for (SessionFixture* fx : {&first, &other}) {
        fx->settings->m_modLaunch[0] = {first.gameDir, exe, "cstrike"};
        fx->settings->m_HL_enable_ingame1 = 1;
        fx->settings->m_HL_ingame_flags2 = 0;
        fx->window.templateSettings = fx->settings.get();
        fx->server->publicSlotsFree = 0;  // full: the free-slot question
      }
      first.server->joinPassword = "secret";
      first.prompt.answers = {PromptAnswer::No};
      other.prompt.answers = {second == Cancelled ? PromptAnswer::Cancel : PromptAnswer::No};
      other.prompt.whileOpen = [&](const ScriptedPrompt::Shown&) { other.window.quitRequested = second == Quit; };

      std::string filesBefore, filesAfter, firstScript;
      int secondGame = 0;
      first.prompt.whileOpen = [&](const ScriptedPrompt::Shown& box) {
        if (box.caption != "Wait for free Slots") return;
        filesBefore = LaunchFiles(folder);
        firstScript = ReadAll(folder + "orvam.cfg");
        setenv("ORV_HOME", (sameData ? first.dir : other.dir).Path().c_str(), 1);
        other.session->StartGame(other.server, 0);
        setenv("ORV_HOME", first.dir.Path().c_str(), 1);
        secondGame = other.session->gamePid;
        games.Add(secondGame);
        filesAfter = LaunchFiles(folder);
      };
      setenv("ORV_HOME", first.dir.Path().c_str(), 1);
      first.session->StartGame(first.server, 0);
      games.Add(first.session->gamePid);

      EXPECT_NE(firstScript.find("password \"secret\""), std::string::npos) << firstScript;
      EXPECT_EQ(filesAfter, filesBefore);
      EXPECT_EQ(other.prompt.CountShown(kGameFolderTakenMessage), 1u);
      EXPECT_EQ(secondGame, 0) << "the second copy started its game";
      ASSERT_EQ(first.manager->GetState(), RunningGame);
      ASSERT_TRUE(PollUntil([&] { return std::filesystem::exists(report); }, 10000));
      const std::string seen = ReadAll(report);
      EXPECT_NE(seen.find("file=cstrike/orvam.cfg " + std::to_string(firstScript.size()) + "\n" + firstScript),
                std::string::npos)
          << seen;

      std::ofstream(stop) << "";
      ASSERT_TRUE(PollUntil(
          [&] {
            first.clock.Advance(1000);
            return first.session->GameHasEnded();
          },
          5000));
      first.session->GameEnd();
      EXPECT_FALSE(std::filesystem::exists(folder + "orvam.cfg"));
      EXPECT_EQ(ReadAll(folder + "commandmenu.txt"), kMenu);
      EXPECT_EQ(ReadAll(folder + "gfx/shell/kb_act.lst"), kKeys);
    }
  }
}

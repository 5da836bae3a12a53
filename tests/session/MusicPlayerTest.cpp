// The music player on a private D-Bus bus: the join action, its undo and the
// in-game commands reach a fake MPRIS player as its own calls.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "platform/DesktopMessaging.h"
#include "platform/HttpClient.h"
#include "platform/MprisPlayers.h"
#include "session/IngameControl.h"
#include "session/MessengerStatus.h"
#include "session/WinampControl.h"
#include "support/FakeMprisPlayer.h"
#include "support/FakeProcessSpawner.h"
#include "support/FakeWindowSystem.h"
#include "support/TempDir.h"

namespace {

using Calls = std::vector<std::string>;

class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus.Running()) GTEST_SKIP() << "dbus-daemon not available";
    desk = MakeLinuxDesktopMessaging(MakeMprisPlayers(bus.Address()));
    s.m_ICQ_Enable = 0;
    s.m_ICQ_minimize = 0;
    s.m_IM_invisible = 0;
  }
  int Apply(int action, int starting) {
    s.m_joinWinAmpAction = action;
    CMessengerStatus status{MessengerSeams{s, *desk, processes, windows, [](int) {}, [] { return WindowId(0); }}};
    return status.ApplyMessengerStatus(starting ? &record : nullptr, starting);
  }

  TempDir dir;
  PrivateBus bus{dir.Path()};
  std::unique_ptr<DesktopMessaging> desk;
  CSettingsRecord s;
  ServerRecord record;
  FakeProcessSpawner processes;
  FakeWindowSystem windows;
};

TEST_F(MusicPlayerTest, NoPlayerMeansNotRunning) {
  EXPECT_TRUE(desk->TopLevelWindows().empty());
  ControlWinamp(*desk, 4);  // nothing to do, nothing breaks
  TempDir game;
  s.m_ingameFolder = game.Path() + "/";
  CIngameControl control{IngameSeams{s, windows, *desk, CurlHttpClient::Instance(), nullptr, [](int) {}, nullptr}};
  std::ofstream(s.m_ingameFolder + "condump000.txt") << "ORV_INGAME_CTRL_WA_PA\n";
  control.PollIngameControl();
  std::ifstream in(s.m_ingameFolder + "orv_out.cfg");
  std::stringstream answer;
  answer << in.rdbuf();
  EXPECT_EQ(answer.str(),
            "developer 1\necho [ORV] InGame control  WinAmp - Pause - failed (WinAmp is not running)\ndeveloper 0\n\n");
}

TEST_F(MusicPlayerTest, JoinPausesAndTheEndResumes) {
  FakeMprisPlayer player(bus.Address(), "fake", "Playing");
  ASSERT_TRUE(player.Ready());
  const std::vector<DesktopWindow> w = desk->TopLevelWindows();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].className, "Winamp v2.x");
  EXPECT_EQ(w[0].title, "Artist - Song - Winamp");
  Apply(4, 1);
  EXPECT_EQ(player.Status(), "Paused");
  Apply(4, 0);
  EXPECT_EQ(player.Status(), "Playing");
  EXPECT_EQ(player.Calls(), (Calls{"Pause", "Play"}));
}

// Without the bus library a running player is never found: the join action
// leaves it alone and every command fails, as with no player on the bus.
TEST_F(MusicPlayerTest, WithoutTheBusLibraryNoPlayerIsFound) {
  FakeMprisPlayer player(bus.Address(), "fake", "Playing");
  ASSERT_TRUE(player.Ready());
  std::unique_ptr<MusicPlayers> players = MakeMprisPlayers(bus.Address(), kMprisCallTimeoutMs, "liborv-missing.so.0");
  EXPECT_EQ(players->Choose(), "");
  EXPECT_FALSE(players->Exists("org.mpris.MediaPlayer2.fake"));
  EXPECT_FALSE(players->Call("org.mpris.MediaPlayer2.fake", "Pause"));
  desk = MakeLinuxDesktopMessaging(std::move(players));
  EXPECT_TRUE(desk->TopLevelWindows().empty());
  Apply(4, 1);
  EXPECT_EQ(player.Status(), "Playing");
  EXPECT_TRUE(player.Calls().empty());
}

TEST_F(MusicPlayerTest, StoppedPlayerStaysStoppedAndStopIsUndoneByPlay) {
  FakeMprisPlayer player(bus.Address(), "fake", "Stopped");
  ASSERT_TRUE(player.Ready());
  Apply(4, 1);
  Apply(4, 0);
  EXPECT_TRUE(player.Calls().empty());
  player.status = "Playing";
  Apply(3, 1);
  Apply(3, 0);
  Apply(1, 1);
  EXPECT_EQ(player.Calls(), (Calls{"Stop", "Play", "Quit"}));
}

// A join's action and its undo (a negative value: the end of a join with
// that action) against a player that answers and one that never does. The
// answering one ends at the right volume with one write of it; the silent one
// costs each action at most one call that waits for its time-out, also with
// every messenger switched on (each looks for its windows, the player's among
// them, again and again).
TEST_F(MusicPlayerTest, AnActionWaitsForASilentPlayerOnceAndSetsTheVolumeOnce) {
  constexpr int kTimeoutMs = 400;
  desk = MakeLinuxDesktopMessaging(MakeMprisPlayers(bus.Address(), kTimeoutMs));
  const struct {
    int action;
    std::string status;  // of the answering player afterwards
    double volume;       // from 0.5
    Calls calls;
  } cases[] = {
      {4, "Paused", 0.5, {"Pause"}},
      {7, "Playing", 0.2, {"Volume 0.20"}},
      {13, "Playing", 0.0, {"Volume 0.00"}},
      {-7, "Playing", 0.8, {"Volume 0.80"}},
  };
  auto run = [&](int action) { return action > 0 ? Apply(action, 1) : Apply(-action, 0); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    {
      FakeMprisPlayer player(bus.Address(), "answers", "Playing");
      ASSERT_TRUE(player.Ready());
      run(c.action);
      EXPECT_EQ(player.Status(), c.status);
      EXPECT_NEAR(player.Volume(), c.volume, 1e-6);
      EXPECT_EQ(player.Calls(), c.calls);
    }
    {
      FakeMprisPlayer silent(bus.Address(), "silent", "Playing", FakeMprisPlayer::Answers::Never);
      ASSERT_TRUE(silent.Ready());
      s.m_ICQ_Enable = 0x3F;
      s.m_ICQ_minimize = 1;
      const auto started = std::chrono::steady_clock::now();
      run(c.action);
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
      s.m_ICQ_Enable = 0;
      s.m_ICQ_minimize = 0;
      EXPECT_LE(silent.Calls().size(), 1u);
      EXPECT_LT(ms, kTimeoutMs + 500);
    }
  }
}

TEST_F(MusicPlayerTest, PlayingPlayerIsPreferredAndInGameCommandsReachIt) {
  FakeMprisPlayer idle(bus.Address(), "idle", "Paused");
  FakeMprisPlayer playing(bus.Address(), "playing", "Playing");
  ASSERT_TRUE(idle.Ready() && playing.Ready());
  playing.SetTrack("Band \"X\"", "Tune; quit");
  TempDir game;
  s.m_ingameFolder = game.Path() + "/";
  CIngameControl control{IngameSeams{s, windows, *desk, CurlHttpClient::Instance(), nullptr, [](int) {}, nullptr}};
  auto command = [&](const std::string& word) {
    std::ofstream(s.m_ingameFolder + "condump000.txt") << "ORV_INGAME_CTRL_" << word << "\n";
    control.PollIngameControl();
    std::ifstream in(s.m_ingameFolder + "orv_out.cfg");
    std::stringstream answer;
    answer << in.rdbuf();
    return answer.str();
  };
  // The first polls find the player and announce its title; commands follow.
  for (int i = 0; i < 4; ++i) control.PollIngameControl();
  EXPECT_NE(command("WA_NT").find("Next track - successful."), std::string::npos);
  command("WA_PT");
  command("WA_PA");
  command("WA_PA");
  command("WA_V-");
  EXPECT_EQ(command("WA_TI"),
            "developer 1\necho [ORV] InGame control  WinAmp - Title info - successful.\ndeveloper 0\n\n"
            "developer 1\necho [ORV] WinAmp title: Band 'X' - Tune, quit\ndeveloper 0\n");
  command("WA_CL");
  EXPECT_EQ(playing.Calls(),
            (Calls{"Next", "Previous", "Pause", "Play", "Volume 0.49", "Volume 0.48", "Volume 0.47", "Volume 0.46",
                   "Quit"}));
  EXPECT_TRUE(idle.Calls().empty());
}

}  // namespace

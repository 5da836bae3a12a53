#include "mainwin/MainCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/ServerManager.h"
#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"
#include "session/SessionHost.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

struct NoProgress : PingProgressRunner {
  void RunModal(PingProgress&) override {}
  void End() override {}
};

// Records the side steps a stop takes (tracker, messenger, banner).
struct RecordingSide : SessionSideActions {
  std::vector<std::string> steps;
  void ResetTrackerCounter() override { steps.push_back("tracker counter 0"); }
  void SendTrackerStatus(char status, const ServerRecord*) override { steps.push_back(std::string("tracker ") + status); }
  void ApplyMessengerStatus(const ServerRecord* r, int joining) override {
    steps.push_back("messenger " + std::to_string(joining) + (r ? " server" : " none"));
  }
  void SetBannerText(const std::string& text) override { steps.push_back("banner \"" + text + "\""); }
};

struct StopFixture {
  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  ServerManagerView view;
  NoProgress progress;
  CServerTable table;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerManager> manager;
  RecordingSide side;
  int filterEnables = 0;
  StopFixture() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, clock, prompt, view, progress, table, PackIPv4(127, 0, 0, 1), {}}, *settings);
  }
  ~StopFixture() {
    manager.reset();
    unsetenv("ORV_HOME");
  }
  ServerManagerState Stop(ServerManagerState from) {
    manager->SetState(from);
    RunStopCommand(*manager, *settings, side, [this] { ++filterEnables; });
    return manager->GetState();
  }
};

}  // namespace

TEST(StopCommand, EachStateEndsItsOwnWay) {
  struct Case {
    ServerManagerState from, to;
  } cases[] = {{GettingList, StoppingList}, {PingingAll, WaitingPingEnd}, {PingingShown, WaitingPingEnd},
               {Ready, Ready},              {StoppingList, StoppingList}, {WaitingPingEnd, WaitingPingEnd},
               {WaitingTool, WaitingTool}};
  for (const Case& c : cases) {
    StopFixture f;
    EXPECT_EQ(f.Stop(c.from), c.to) << c.from;
    EXPECT_TRUE(f.side.steps.empty()) << c.from;
    EXPECT_EQ(f.filterEnables, 0) << c.from;
  }
}

TEST(StopCommand, FreeSlotWaitGivesBackThePingSettingsAndTheFilters) {
  StopFixture f;
  f.settings->m_savedPingDelay = 3000;
  f.settings->m_savedAutoPing = 1;
  f.settings->m_PingDelay = 500;
  f.settings->m_AutoPing = 0;
  EXPECT_EQ(f.Stop(WaitingFreeSlot), Ready);
  EXPECT_EQ(f.settings->m_PingDelay, 3000);
  EXPECT_EQ(f.settings->m_AutoPing, 1);
  EXPECT_EQ(f.filterEnables, 1);
  EXPECT_TRUE(f.side.steps.empty());
}

TEST(StopCommand, RunningGameIsLeftWithTheTrackerMessengerAndBannerSteps) {
  StopFixture f;
  f.settings->m_PingDelay = 500;
  f.settings->m_savedPingDelay = 3000;
  EXPECT_EQ(f.Stop(RunningGame), Ready);
  const std::vector<std::string> steps{"tracker counter 0", "tracker B", "messenger 0 none", "banner \"\""};
  EXPECT_EQ(f.side.steps, steps);
  EXPECT_EQ(f.settings->m_PingDelay, 500) << "the ping settings are the free-slot wait's only";
  EXPECT_EQ(f.filterEnables, 0);
}

TEST(SetParameters, TitleAndRconChecks) {
  ServerRecord r;
  r.addressText = "127.0.0.5";
  r.port = 27016;
  EXPECT_EQ(ServerParametersTitle(r), "127.0.0.5:27016");
  r.info.hostName = "My server";
  EXPECT_EQ(ServerParametersTitle(r), "My server");

  struct Case {
    const char* peer;
    int port;
    RconSessionState state;
    bool connected;
  } cases[] = {{"127.0.0.5", 27016, RconState::Ready, true},
               {"127.0.0.5", 27016, RconState::GettingStatus, true},
               {"127.0.0.5", 27016, RconState::NoSocket, false},
               {"127.0.0.5", 27016, RconState::NotConnected, false},
               {"127.0.0.5", 27016, RconState::DetectingIp, false},
               {"127.0.0.5", 27015, RconState::Ready, false},
               {"127.0.0.6", 27016, RconState::Ready, false}};
  for (const Case& c : cases) EXPECT_EQ(RconConnectedTo(c.peer, c.port, c.state, r), c.connected) << c.peer << " " << c.state;
  r.addressText = "Game.Example";
  EXPECT_TRUE(RconConnectedTo("game.example", 27016, RconState::Ready, r)) << "host names in any case";

  EXPECT_TRUE(TakesRconPassword(false, 0x20, RconState::NotConnected));
  EXPECT_TRUE(TakesRconPassword(false, 0x02, RconState::NotConnected));
  EXPECT_FALSE(TakesRconPassword(true, 0x20, RconState::NotConnected));
  EXPECT_FALSE(TakesRconPassword(false, 0x01, RconState::NotConnected)) << "rcon section hidden";
  EXPECT_FALSE(TakesRconPassword(false, 0x20, RconState::Ready));
}

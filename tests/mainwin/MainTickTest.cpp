#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "mainwin/HandlerSafePrompt.h"
#include "mainwin/MainTick.h"
#include "mainwin/PendingCommand.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

struct Host : MainTickHost {
  int layouts = 0, startTools = 0, about = 0, fronts = 0, destroyed = 0, repaints = 0, freeSlotStarts = 0;
  std::vector<std::pair<std::string, std::string>> links;
  bool linkOk = true;
  void LayOutForView() override { ++layouts; }
  void RunStartTools() override { ++startTools; }
  void ShowAbout() override { ++about; }
  void BringToFront() override { ++fronts; }
  void DestroyMainWindow() override { ++destroyed; }
  void RepaintServerList() override { ++repaints; }
  void StartGameOnFreeSlot() override { ++freeSlotStarts; }
  bool waitedGone = false;
  int freeSlotStops = 0;
  bool WaitedServerGone() const override { return waitedGone; }
  void StopFreeSlotWait() override { ++freeSlotStops; }
  bool OpenServerLink(const std::string& a, const std::string& p) override {
    links.emplace_back(a, p);
    return linkOk;
  }
};


struct Fixture {
  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  ServerManagerView view;
  NoPingProgress progress;
  CServerTable table;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerManager> manager;
  Host host;
  std::unique_ptr<CMainTick> tick;
  Fixture() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    settings->m_AutoPing = 0;
    manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, clock, prompt, view, progress, table, PackIPv4(127, 0, 0, 1), {}}, *settings);
    tick = std::make_unique<CMainTick>(*manager, *settings, clock, prompt, host);
    g_pendingCommand.clear();
  }
  ~Fixture() {
    g_pendingCommand.clear();
    tick.reset();
    manager.reset();
    unsetenv("ORV_HOME");
  }
};

}  // namespace

TEST(MainTick, StartupStepsRunOnceEvenAfterAnEarlyLayout) {
  Fixture fx;
  fx.tick->startupState = 2;  // a resize laid the window out before the first tick
  fx.tick->versionChangeCode = 4;
  fx.prompt.answers = {PromptAnswer::No, PromptAnswer::Ok, PromptAnswer::No};
  fx.tick->Run();
  fx.tick->Run();
  EXPECT_EQ(fx.host.startTools, 1);
  EXPECT_EQ(fx.host.layouts, 1);
  EXPECT_EQ(fx.host.about, 1);
  ASSERT_EQ(fx.prompt.shown.size(), 3u);
  EXPECT_EQ(fx.prompt.shown[2].caption, "Game detection");
  EXPECT_EQ(fx.tick->versionChangeCode, 0);
}

TEST(MainTick, PendingCommandsWaitForReadyAndSplitAtTheLastAt) {
  Fixture fx;
  fx.tick->Run();
  g_pendingCommand = "a@b@127.0.0.1:27016";
  fx.manager->SetState(GettingList);
  fx.tick->Run();
  EXPECT_EQ(g_pendingCommand, "a@b@127.0.0.1:27016") << "kept while the browser is busy";
  fx.manager->SetState(Ready);
  fx.tick->Run();
  EXPECT_TRUE(g_pendingCommand.empty());
  ASSERT_EQ(fx.host.links.size(), 1u);
  EXPECT_EQ(fx.host.links[0], std::make_pair(std::string("127.0.0.1:27016"), std::string("a@b")));

  g_pendingCommand = "activate";
  fx.tick->Run();
  EXPECT_EQ(fx.host.links.size(), 1u) << "activate only brings the window up";
  EXPECT_EQ(fx.host.fronts, 2);
}

TEST(MainTick, InvalidLinksAndUnsafePasswordsAreRefused) {
  Fixture fx;
  fx.tick->Run();
  const char* bad[] = {"pw\"quote@127.0.0.1", "pw\nline@127.0.0.1", "pw\x01@127.0.0.1"};
  for (const char* link : bad) {
    g_pendingCommand = link;
    fx.tick->Run();
  }
  EXPECT_TRUE(fx.host.links.empty());
  fx.host.linkOk = false;
  g_pendingCommand = "not an address";
  fx.tick->Run();
  ASSERT_EQ(fx.prompt.shown.size(), 4u);
  for (const auto& s : fx.prompt.shown) EXPECT_EQ(s.text, kInvalidLinkMessage);
}

TEST(MainTick, QuitRequestDestroysTheWindowAndRepaintsAreSpaced) {
  Fixture fx;
  fx.tick->Run();
  const int first = fx.host.repaints;
  fx.clock.Advance(500);
  fx.tick->Run();
  EXPECT_EQ(fx.host.repaints, first) << "at most one repaint a second";
  fx.clock.Advance(600);
  fx.tick->Run();
  EXPECT_EQ(fx.host.repaints, first + 1);
  fx.tick->quitRequested = true;
  fx.tick->Run();
  EXPECT_EQ(fx.host.destroyed, 1);
}

TEST(MainTick, FreeSlotWaitNeedsASelectedServerWithRoom) {
  Fixture fx;
  fx.tick->Run();
  fx.manager->SetState(WaitingFreeSlot);
  fx.tick->Run();
  EXPECT_EQ(fx.host.freeSlotStarts, 0) << "nothing selected: nothing happens";
  ServerRecord* r = fx.manager->AddServer("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1), true);
  r->maxPlayers = 10;
  r->players = 10;
  fx.manager->SetSelectionMark(0);
  fx.tick->Run();
  EXPECT_EQ(fx.host.freeSlotStarts, 0);
  r->players = 9;
  fx.settings->m_savedAutoPing = 1;
  fx.tick->Run();
  EXPECT_EQ(fx.host.freeSlotStarts, 1);
  EXPECT_EQ(fx.manager->GetState(), Ready);
  EXPECT_EQ(fx.settings->m_AutoPing, 1);
}

// Inside a handler a plain message waits for the handler to return; a
// question cannot wait for its answer, so it is still asked, and counted.
TEST(HandlerSafePrompt, PostsMessagesAskedInsideAHandler) {
  ScriptedPrompt inner;
  bool inside = true;
  std::vector<std::function<void()>> posted;
  HandlerSafePrompt prompt(inner, [&] { return inside; }, [&](std::function<void()> fn) { posted.push_back(fn); });

  prompt.Message("late", "Error", PromptIcon::Error);
  EXPECT_TRUE(inner.shown.empty());
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_TRUE(prompt.YesNo("now?", "Question"));
  ASSERT_EQ(inner.shown.size(), 1u);
  EXPECT_EQ(prompt.QuestionsInsideHandler(), 1);

  inside = false;
  posted[0]();
  prompt.Message("direct", "Note");
  ASSERT_EQ(inner.shown.size(), 3u);
  EXPECT_EQ(inner.shown[1].text, "late");
  EXPECT_EQ(inner.shown[1].icon, PromptIcon::Error);
  EXPECT_EQ(inner.shown[2].text, "direct");
  EXPECT_EQ(posted.size(), 1u);
}

TEST(MainTick, AFreeSlotWaitWhoseServerLeftEndsWithOneNotice) {
  Fixture fx;
  fx.tick->Run();
  ServerRecord* r = fx.manager->AddServer("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1), true);
  r->maxPlayers = 10;
  r->players = 9;  // the highlight moved on to a server with room
  fx.manager->SetSelectionMark(0);
  fx.manager->SetState(WaitingFreeSlot);
  fx.host.waitedGone = true;
  fx.tick->Run();
  EXPECT_EQ(fx.host.freeSlotStarts, 0);
  EXPECT_EQ(fx.host.freeSlotStops, 1);
  EXPECT_EQ(fx.prompt.notices, std::vector<std::string>{kFreeSlotServerLeftNotice});
}

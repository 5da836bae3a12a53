// The tick and the sockets go on inside every box and dialog, and may take the
// server a flow is working on out of the list (a look-up that moves another
// server onto its address, a LAN scan, a list command). A flow holds its
// server by a claim the removal empties: nothing of the freed record is read
// or written afterwards (the sanitizer build runs this), and the flow ends
// as if cancelled, with one notice that says why. A move of the held server
// itself keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/AddressDynamic.h"
#include "core/ServerHold.h"
#include "core/ServerOptionsLogic.h"
#include "session/GameSession.h"
#include "session/LaunchRules.h"
#include "session/SessionFixture.h"
#include "support/ScriptedResolver.h"

namespace {

bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// A flow that holds the fixture's server while a box or dialog is open.
struct Flow {
  const char* name;
  const char* at;  // the box's caption or the window's dialog where the list changes
  bool startsWhenKept;
  std::function<void(SessionFixture&)> setUp;
  bool serverOptions = false;  // the server options dialog of "Set parameters", not a launch
  bool endsAnyway = false;     // the flow ends there whatever the list does: nothing to explain
};

bool GameSpawned(const SessionFixture& fx) {
  for (const auto& s : fx.procs.spawns)
    if (s.program == fx.gameDir + "/hl_linux") return true;
  return false;
}

// Runs the flow; true when it went through (the game started, OK wrote).
bool RunFlow(const Flow& flow, SessionFixture& fx, const std::function<void()>& whileOpen) {
  if (!flow.serverOptions) {
    fx.session->StartGame(fx.server, 0);
    return GameSpawned(fx);
  }
  CServerOptionsLogic logic(ServerHold(fx.table, *fx.server), true, false, &fx.prompt);
  whileOpen();
  logic.joinPassword = "typed";
  return logic.Accept();
}

const Flow kFlows[] = {
    {"password dialog", "server options", true,
     [](SessionFixture& fx) {
       fx.server->passwordMark = 'p';
       fx.window.passwordTyped = "typed";
     }},
    {"start-up dialog", "startup", true, [](SessionFixture& fx) { fx.settings->m_view_game_options = 1; }},
    {"anticheat question", "Do you want to start PunkBuster?", true,
     [](SessionFixture& fx) {
       fx.settings->m_PBenable = 0;
       fx.settings->m_PBaskBeforeStart = 1;
       fx.settings->m_PBPath = "/ac/pbsetup";
       fx.server->anticheatFlags = AnticheatFlag::kPunkBusterOptional;
       fx.prompt.answers = {PromptAnswer::No};  // optional: the launch goes on without it
     }},
    {"anticheat path question", "Do want to set the Path to PunkBuster ?", true,
     [](SessionFixture& fx) {
       fx.settings->m_PBenable = 0;
       fx.server->anticheatFlags = AnticheatFlag::kPunkBusterOptional;
     }},
    {"game path question", "Orvane", false, [](SessionFixture& fx) { fx.server->info.gameDir = "tfc"; }, false,
     true},
    {"tool question", "Run tool?", true,
     [](SessionFixture& fx) {
       fx.settings->m_tool1_path = "/tools/ask %NAME";
       fx.settings->m_run_tool = ToolSlot(0).ModeValue(kToolBeforeConnect) | ToolSlot(0).ask;
     }},
    {"tool wait", "wait", true,
     [](SessionFixture& fx) {
       fx.settings->m_tool1_path = "/tools/wait";
       fx.settings->m_tool2_path = "/tools/next %NAME %IPPORT";
       fx.settings->m_run_tool = ToolSlot(0).ModeValue(kToolBeforeConnect) | ToolSlot(0).wait |
                                 ToolSlot(1).ModeValue(kToolBeforeConnect);
     }},
    {"free-slot question", "Wait for free Slots", true,
     [](SessionFixture& fx) {
       fx.server->publicSlotsFree = 0;
       fx.prompt.answers = {PromptAnswer::No};  // connect anyway
     }},
    {"server options (Ctrl+A)", "", true, [](SessionFixture&) {}, true},
};

// What the tick or a command does meanwhile.
struct Change {
  const char* name;
  bool keepsServer;
  std::function<void(SessionFixture&)> apply;
};

const Change kChanges[] = {
    {"a look-up moves another server onto its address", false,
     [](SessionFixture& fx) {
       ServerRecord* dyn = fx.manager->AddServer("127.0.0.9", 27015, PackIPv4(127, 0, 0, 9), true);
       dyn->dynamicHost = "slow.test";
       ScriptedResolver resolver{{"slow.test", "127.0.0.5"}};
       DynamicAddressResolver dynamic(resolver);
       ASSERT_EQ(dynamic.ResolveAll(fx.table, fx.prompt), DynamicAddressResolver::Start::Started);
       dynamic.WaitForWorker();
       ASSERT_TRUE(dynamic.ApplyResults(fx.table, nullptr, [&] { fx.manager->ResetSelectedSocket(true); }));
       ASSERT_EQ(fx.table.Find(PackIPv4(127, 0, 0, 5), 27015), dyn);
     }},
    {"a LAN scan drops it", false,
     [](SessionFixture& fx) {
       fx.server->flags |= ServerFlag::kLan;
       fx.settings->m_Lan_Flags = 0x08;  // servers that stay silent go
       fx.manager->MergeLanServers();
     }},
    {"Del", false, [](SessionFixture& fx) { fx.manager->DeleteServerRow(fx.manager->FindRecordRow(fx.server)); }},
    {"Delete entire list", false, [](SessionFixture& fx) { fx.manager->ClearServerList(true); }},
    {"a new list", false, [](SessionFixture& fx) { fx.manager->ClearServerList(false); }},
    {"a look-up moves the server itself", true,
     [](SessionFixture& fx) {
       MoveServerRecord(fx.table, fx.server, PackIPv4(127, 0, 0, 7), 27015, "127.0.0.7", nullptr);
     }},
};

}  // namespace

TEST(HeldServer, AChangeOfTheListInsideAFlowEndsItOrLetsItGoOn) {
  for (const Flow& flow : kFlows) {
    for (const Change& change : kChanges) {
      SCOPED_TRACE(std::string(flow.name) + ", " + change.name);
      SessionFixture fx;
      fx.procs.Add(4242, fx.gameDir + "/hl_linux");  // the game shows up at once
      flow.setUp(fx);
      const ServerRecord* held = fx.server;
      bool changed = false;
      size_t spawnsBefore = 0;
      auto changeNow = [&] {
        if (changed) return;
        changed = true;
        spawnsBefore = fx.procs.spawns.size();
        change.apply(fx);
      };
      auto changeAt = [&](const std::string& what) {
        if (what.rfind(flow.at, 0) == 0) changeNow();
      };
      fx.prompt.whileOpen = [&](const ScriptedPrompt::Shown& box) { changeAt(box.caption); };
      fx.window.whileOpen = changeAt;

      const bool went = RunFlow(flow, fx, changeNow);
      ASSERT_TRUE(changed) << "the flow never reached " << flow.at;
      fx.prompt.whileOpen = nullptr;
      fx.window.whileOpen = nullptr;

      const std::string notice = flow.serverOptions ? kServerOptionsLeftNotice : kLaunchServerLeftNotice;
      if (!change.keepsServer) {
        EXPECT_FALSE(went);
        // Said once, and only where the flow ended because the server left.
        EXPECT_EQ(fx.prompt.notices, std::vector<std::string>(flow.endsAnyway ? 0 : 1, notice));
        // A question about the server closes once it has gone.
        EXPECT_EQ(fx.prompt.closedUnwanted, std::string(flow.at) == "Wait for free Slots" ? 1 : 0);
        // Nothing of the launch follows, and nothing it wrote stays.
        EXPECT_EQ(fx.procs.spawns.size(), spawnsBefore);
        EXPECT_EQ(fx.manager->GetState(), Ready);
        EXPECT_FALSE(fx.ScriptExists());
        EXPECT_EQ(fx.manager->FindRecordRow(held), -1);
        continue;
      }
      EXPECT_EQ(went, flow.startsWhenKept);
      EXPECT_TRUE(fx.prompt.notices.empty());
      EXPECT_EQ(fx.prompt.closedUnwanted, 0);
      if (flow.serverOptions) {
        EXPECT_EQ(fx.server->joinPassword, "typed");
      } else if (went) {
        // The launch goes on, to where the server is now.
        auto game = std::find_if(fx.procs.spawns.begin(), fx.procs.spawns.end(),
                                 [&](const auto& s) { return s.program == fx.gameDir + "/hl_linux"; });
        EXPECT_TRUE(Has(game->args, "127.0.0.7:27015"));
        EXPECT_EQ(fx.manager->GetState(), RunningGame);
      }
    }
  }
}

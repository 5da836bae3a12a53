#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "core/ServerHold.h"
#include "core/ServerListFile.h"
#include "core/ServerManager.h"
#include "core/ServerRecordRemoval.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/FakeGameServer.h"
#include "support/FakeMaster.h"
#include "support/FifoGuard.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);

struct View : ServerManagerView {
  std::map<int, std::string> status;
  int beeps = 0;
  int stops = 0;
  void SetStatusText(int part, const std::string& text) override { status[part] = text; }
  void Beep() override { ++beeps; }
  void RunStopCommand() override { ++stops; }
};

// Runs the "dialog" as the program does: a nested loop in which the tick
// keeps calling the pump, until the pass ends it or the test presses Stop.
struct Progress : PingProgressRunner {
  PollEventLoop* loop = nullptr;
  std::function<void()> tick;
  std::function<void(PingProgress&)> onStart;
  std::function<void(PingProgress&)> onTick;  // the user moving the slider, pressing Stop...
  int runs = 0;
  bool ended = false;
  bool stopPressed = false;
  std::vector<ServerManagerState> statesSeen;
  void RunModal(PingProgress& p) override {
    ++runs;
    ended = stopPressed = false;
    if (onStart) onStart(p);
    int id = loop->AddTimer(5, [&] {
      if (onTick) onTick(p);
      tick();
    });
    loop->RunUntil([&] { return ended || stopPressed; }, 10000);
    loop->RemoveTimer(id);
  }
  void End() override { ended = true; }
};

struct Fixture {
  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  View view;
  Progress progress;
  CServerTable table;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerManager> manager;
  std::vector<std::unique_ptr<FakeGameServer>> servers;

  Fixture() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    settings->m_PortAnz = 5;
    settings->m_AutoPing = 0;
    manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, clock, prompt, view, progress, table, kLoopback, {}}, *settings);
    progress.loop = &loop;
    progress.tick = [this] {
      clock.Advance(100);
      if (auto s = manager->GetState(); s == PingingAll || s == WaitingPingEnd || s == PingingShown)
        manager->PingServers(false, std::nullopt);
    };
  }
  ~Fixture() {
    manager.reset();
    unsetenv("ORV_HOME");
  }
  ServerRecord* AddFake(const std::string& name) {
    servers.push_back(std::make_unique<FakeGameServer>(loop));
    servers.back()->info.hostName = name;
    return manager->AddServer("127.0.0.1", servers.back()->Port(), kLoopback, true);
  }
  ServerRecord* AddSilent(uint16_t port) { return manager->AddServer("127.0.0.1", port, kLoopback, true); }
};

}  // namespace

TEST(ServerManager, PingAllOnEmptyListDoesNothing) {
  Fixture fx;
  EXPECT_EQ(fx.manager->PingServers(false, std::nullopt), Ready);
  EXPECT_EQ(fx.progress.runs, 0);
}

TEST(ServerManager, FewServersFillSocketsAndThePassEndsWithTheLastAnswer) {
  Fixture fx;
  for (int i = 0; i < 3; ++i) fx.AddFake("server " + std::to_string(i));
  bool checkedStart = false;
  fx.progress.onStart = [&](PingProgress& p) {
    checkedStart = true;
    // Three servers for four list sockets: every server is out, nothing left.
    EXPECT_EQ(fx.manager->GetState(), WaitingPingEnd);
    EXPECT_EQ(p.total, 3);
    int busy = 0;
    for (int i = 1; i < 5; ++i) busy += fx.manager->Socket(i)->GetPending() ? 1 : 0;
    EXPECT_EQ(busy, 3);
  };
  EXPECT_EQ(fx.manager->PingServers(false, std::nullopt), Ready);
  EXPECT_TRUE(checkedStart);
  EXPECT_TRUE(fx.progress.ended) << "the pump closes the dialog when the pass ends";
  EXPECT_EQ(fx.manager->PingsDone(), 3);
  EXPECT_EQ(fx.manager->Timeouts(), 0);
  ASSERT_EQ(fx.manager->ShownRows(), 3);
  for (ServerRecord* r : fx.manager->Rows()) {
    EXPECT_EQ(r->status, ServerStatus::kAnswered);
    EXPECT_EQ(r->info.map, "de_dust2");
    EXPECT_NE(r->ping, kNoPing);
    EXPECT_GT(r->lastAnswerTime, 0);
  }
  EXPECT_EQ(fx.view.status[0], "Ready");
  EXPECT_EQ(fx.view.status[1], "Viewing 3 of 3 Server");
}

TEST(ServerManager, SilentServersTimeOutAndManyServersAreAllAsked) {
  Fixture fx;
  fx.settings->m_PortAnz = 8;
  fx.settings->m_TimeoutAll = 1000;
  for (int i = 0; i < 20; ++i) fx.AddFake("s" + std::to_string(i));
  // Nobody listens on these ports: closed sockets of our own.
  std::vector<uint16_t> silent;
  for (int i = 0; i < 3; ++i) {
    DatagramSocket s;
    ASSERT_TRUE(s.Open(0, kLoopback));
    silent.push_back(s.LocalPort());
  }
  for (uint16_t p : silent) fx.AddSilent(p);
  fx.manager->PingServers(false, std::nullopt);
  EXPECT_EQ(fx.manager->GetState(), Ready);
  EXPECT_EQ(fx.manager->PingsDone(), 23);
  EXPECT_EQ(fx.manager->Timeouts(), 3);
  int answered = 0, timedOut = 0;
  fx.table.ForEach([&](ServerRecord& r) {
    answered += r.status == ServerStatus::kAnswered;
    timedOut += r.status == ServerStatus::kTimedOut;
  });
  EXPECT_EQ(answered, 20);
  EXPECT_EQ(timedOut, 3);
}

// A tick that comes before the window has read a waiting answer (a busy machine)
// must not count the answered server as silent.
TEST(ServerManager, AnswersWaitingInTheSocketCountBeforeTheTimeOut) {
  Fixture fx;
  fx.settings->m_TimeoutAll = 400;
  PollEventLoop serverLoop;  // the server answers while the manager's loop stands still
  FakeGameServer server(serverLoop);
  server.info.hostName = "busy";
  ServerRecord* record = fx.manager->AddServer("127.0.0.1", server.Port(), kLoopback, true);
  fx.progress.onStart = [&](PingProgress&) {
    // A list pass asks for the info and the rules.
    serverLoop.RunUntil([&] { return server.Requests().size() >= 2; }, 3000);
    ASSERT_EQ(server.Requests().size(), 2u);
    fx.clock.Advance(fx.settings->m_TimeoutAll + 1);
    fx.manager->PingServers(false, std::nullopt);
  };
  fx.manager->PingServers(false, std::nullopt);
  EXPECT_EQ(fx.manager->GetState(), Ready);
  EXPECT_EQ(fx.manager->Timeouts(), 0);
  EXPECT_EQ(record->status, ServerStatus::kAnswered);
  EXPECT_EQ(record->info.hostName, "busy");
}

TEST(ServerManager, RaisingTheSliderUsesMoreSocketsAndStopLeavesSlotsDraining) {
  Fixture fx;
  for (int i = 0; i < 12; ++i) fx.AddFake("s" + std::to_string(i));
  for (auto& s : fx.servers) s->behaviour.hold = true;  // answers wait until released
  int maxBusy = 0;
  int ticks = 0;
  fx.progress.onTick = [&](PingProgress& p) {
    int busy = 0;
    for (int i = 1; i < fx.manager->SocketCount(); ++i) busy += fx.manager->Socket(i)->GetPending() ? 1 : 0;
    maxBusy = std::max(maxBusy, busy);
    if (++ticks == 2) p.slider = 9;
    if (ticks == 4) fx.progress.stopPressed = true;
  };
  fx.manager->PingServers(false, std::nullopt);
  EXPECT_EQ(maxBusy, 8) << "slider 9 means sockets 1-8";
  EXPECT_EQ(fx.settings->m_PortAnz, 9);
  EXPECT_EQ(fx.manager->GetState(), WaitingPingEnd) << "stopped with queries in flight";
  EXPECT_EQ(fx.view.stops, 1);
  // The slots drain: answers come in, no new server is started.
  for (auto& s : fx.servers) s->Release();
  fx.loop.RunUntil([&] { return fx.manager->GetState() == Ready; }, 3000);
  EXPECT_EQ(fx.manager->GetState(), Ready);
  EXPECT_EQ(fx.manager->PingsDone(), 8);
}

TEST(ServerManager, RemovingRecordsDuringAPassNeitherSkipsNorRepeats) {
  Fixture fx;
  for (int i = 0; i < 15; ++i) fx.AddFake("s" + std::to_string(i));
  for (auto& s : fx.servers) s->behaviour.hold = true;
  bool removed = false;
  fx.progress.onTick = [&](PingProgress&) {
    if (!removed) {
      removed = true;
      // Take out one record being asked and one not reached yet.
      ServerRecord* inFlight = fx.manager->Socket(1)->Record();
      ASSERT_NE(inFlight, nullptr);
      ServerRecord* later = nullptr;
      fx.table.ForEach([&](ServerRecord& r) {
        if (r.status == ServerStatus::kNew) later = &r;
      });
      ASSERT_NE(later, nullptr);
      fx.manager->RemoveServer(inFlight);
      fx.manager->RemoveServer(later);
    }
    for (auto& s : fx.servers) s->Release();
  };
  fx.manager->PingServers(false, std::nullopt);
  EXPECT_EQ(fx.manager->GetState(), Ready);
  EXPECT_EQ(fx.table.Count(), 13);
  fx.table.ForEach([&](ServerRecord& r) { EXPECT_EQ(r.status, ServerStatus::kAnswered) << r.info.hostName; });
  EXPECT_EQ(fx.manager->ShownRows(), 13);
}

TEST(ServerManager, SelectedServerPollBeepsOnlyOnAChange) {
  Fixture fx;
  fx.settings->m_AutoPing = 1;
  fx.settings->m_PingDelay = 1000;
  fx.settings->m_beepOnEnterLeave = 1;
  ServerRecord* r = fx.AddFake("selected");
  fx.manager->SetSelectionMark(0);
  auto poll = [&] {
    fx.clock.Advance(1500);
    fx.manager->PollSelectedServer();
    fx.loop.RunUntil([&] { return fx.manager->Socket(0)->GetPending() == 0; }, 3000);
  };
  poll();
  EXPECT_EQ(r->status, ServerStatus::kAnswered);
  EXPECT_EQ(r->players, 5);
  EXPECT_EQ(fx.view.beeps, 0) << "the first poll has nothing to compare with";
  fx.servers[0]->info.players = 7;
  poll();
  EXPECT_EQ(fx.view.beeps, 1);
  poll();
  EXPECT_EQ(fx.view.beeps, 1);
}

TEST(ServerManager, RemovingTheSelectedServerAnyWayForgetsItsPollState) {
  Fixture fx;
  fx.settings->m_AutoPing = 1;
  fx.settings->m_PingDelay = 1000;
  fx.settings->m_beepOnEnterLeave = 1;
  ServerRecord* first = fx.AddFake("first");
  fx.AddFake("second");
  fx.servers[1]->info.players = 3;
  auto poll = [&] {
    fx.clock.Advance(1500);
    fx.manager->PollSelectedServer();
    fx.loop.RunUntil([&] { return fx.manager->Socket(0)->GetPending() == 0; }, 3000);
  };
  fx.manager->SetSelectionMark(0);
  poll();
  ASSERT_EQ(first->players, 5);
  // Removed through the table's one removal path, as a moved dynamic address is.
  ASSERT_TRUE(RemoveServerRecord(fx.table, first));
  ASSERT_EQ(fx.manager->ShownRows(), 1);
  fx.manager->SetSelectionMark(0);
  poll();
  EXPECT_EQ(fx.manager->SelectedRecord()->players, 3);
  EXPECT_EQ(fx.view.beeps, 0) << "the first poll of the newly selected server has nothing to compare with";
}

// A rebuild of the shown rows keeps the selection on the server that was
// picked, wherever the new order puts it, and drops it when the filters no
// longer show that server: it never passes to whatever lands on its row.
TEST(ServerManager, RebuildsKeepTheSelectionOnThePickedServer) {
  struct Case {
    const char* name;
    bool hidden;  // the filter now leaves the picked server out
    void (*rebuild)(Fixture&);
  };
  auto applyFilters = [](Fixture& fx) { fx.manager->ApplyFilters(0); };
  auto passEnds = [](Fixture& fx) {
    fx.settings->m_TimeoutAll = 300;
    EXPECT_EQ(fx.manager->PingServers(false, std::nullopt), Ready);
    EXPECT_TRUE(fx.progress.ended);
  };
  auto fetchEnds = [](Fixture& fx) { fx.manager->ParseMasterReply(nullptr, 0); };
  const Case cases[] = {
      {"filters applied", false, applyFilters}, {"filters applied", true, applyFilters},
      {"ping pass ended", false, passEnds},     {"ping pass ended", true, passEnds},
      {"master fetch ended", false, fetchEnds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.hidden ? ", picked server hidden" : ""));
    Fixture fx;
    std::vector<ServerRecord*> records;
    for (uint16_t i = 0; i < 4; ++i) records.push_back(fx.AddSilent(static_cast<uint16_t>(27015 + i)));
    ServerRecord* picked = records[1];
    ASSERT_EQ(fx.manager->FindRecordRow(picked), 1);
    fx.manager->SetSelectionMark(1);
    // The new order puts another server on the picked one's row. (No sort
    // column: the end of a fetch starts no pass of its own here.)
    fx.manager->hooks.sortRows = [](std::vector<ServerRecord*>& rows) {
      std::sort(rows.begin(), rows.end(), [](const ServerRecord* a, const ServerRecord* b) { return a->port > b->port; });
      return false;
    };
    fx.manager->hooks.filter = [&](const ServerRecord& r) { return !c.hidden || &r != picked; };

    c.rebuild(fx);
    ASSERT_EQ(fx.manager->ShownRows(), c.hidden ? 3 : 4);
    EXPECT_NE(fx.manager->Rows()[1], picked);
    EXPECT_EQ(fx.manager->SelectedRecord(), c.hidden ? nullptr : picked);
    EXPECT_EQ(fx.manager->SelectionMark(), fx.manager->FindRecordRow(picked));
  }
}

// A master's list may name addresses that are no game server; none of them
// may become a row the program would send to.
TEST(ServerManager, MasterRecordsThatAreNoServerAreSkipped) {
  Fixture fx;
  fx.manager->SetState(GettingList);  // mid-fetch: nothing is pinged here
  auto record = [](uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port) {
    return std::string{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d),
                       static_cast<char>(port >> 8), static_cast<char>(port & 0xFF)};
  };
  const std::string batch = record(0, 1, 2, 3, 27015) + record(255, 255, 255, 255, 27015) +
                            record(224, 0, 0, 1, 27015) + record(239, 1, 2, 3, 27015) +
                            record(240, 0, 0, 1, 27015) + record(127, 0, 0, 9, 0) + record(127, 0, 0, 9, 27015);
  fx.manager->ParseMasterReply(reinterpret_cast<const uint8_t*>(batch.data()), batch.size());
  ASSERT_EQ(fx.table.Count(), 1);
  fx.table.ForEach([](ServerRecord& r) {
    EXPECT_EQ(r.addressText, "127.0.0.9");
    EXPECT_EQ(r.port, 27015);
  });
}

TEST(ServerManager, FetchOnlyFromReadyAndStopWhileGetting) {
  Fixture fx;
  FakeMaster master(fx.loop, {{PackIPv4(127, 0, 0, 1), 27015}}, 10);
  master.SetMode(FakeMaster::Mode::Silent);
  fx.settings->m_MasterManual = 1;
  fx.settings->m_MasterIP = "127.0.0.1";
  fx.settings->m_MasterPort = master.Port();
  EXPECT_EQ(fx.manager->FetchServerList(), 0);
  EXPECT_EQ(fx.manager->GetState(), GettingList);
  EXPECT_EQ(fx.manager->FetchServerList(), 0);
  EXPECT_EQ(fx.manager->GetState(), StoppingList);
  EXPECT_EQ(fx.manager->FetchServerList(), StoppingList) << "other states do nothing";
}

TEST(ServerManager, FetchAddsTheListAndPingsIt) {
  Fixture fx;
  for (int i = 0; i < 4; ++i) fx.servers.push_back(std::make_unique<FakeGameServer>(fx.loop));
  std::vector<Endpoint> listed;
  for (auto& s : fx.servers) listed.push_back(s->Address());
  FakeMaster real(fx.loop, listed, 3);
  fx.settings->m_MasterManual = 1;
  fx.settings->m_MasterIP = "127.0.0.1";
  fx.settings->m_MasterPort = real.Port();
  fx.manager->FetchServerList();
  fx.loop.RunUntil([&] { return fx.progress.runs > 0 || fx.manager->GetState() == Ready; }, 5000);
  EXPECT_EQ(fx.table.Count(), 4);
  EXPECT_EQ(fx.progress.runs, 1) << "the fetch ends in a ping pass";
  EXPECT_EQ(fx.manager->GetState(), Ready);
  fx.table.ForEach([](ServerRecord& r) { EXPECT_EQ(r.status, ServerStatus::kAnswered); });
}

// "Get server list" replaces what a list or a link brought, never what the
// user made of a server: each kind of server, listed by the master or not.
TEST(ServerManager, AFetchKeepsTheUsersServersAndRefreshesThemInPlace) {
  Fixture fx;
  struct Kind {
    const char* name;
    std::function<void(ServerRecord&)> set;
    bool kept;  // when the master does not list it
  };
  const Kind kinds[] = {
      {"favourite", [](ServerRecord& r) { r.favorite = 1; }, true},
      {"rcon password", [](ServerRecord& r) { r.rconPassword = "secret"; }, true},
      {"join password", [](ServerRecord& r) { r.joinPassword = "j\xE9"; }, true},
      {"alias", [](ServerRecord& r) { r.alias = "my \xABserver\xBB"; }, true},
      {"sticky", [](ServerRecord& r) { r.flags |= ServerFlag::kSticky; }, true},
      {"plain", [](ServerRecord&) {}, false},
  };
  constexpr int kCountry = 7;
  fx.manager->hooks.countryOf = [](uint32_t) { return kCountry; };
  fx.manager->hooks.sortRows = [](std::vector<ServerRecord*>&) { return false; };  // no ping pass after it
  struct Row {
    const Kind* kind;
    bool listed;
    Endpoint at;
    std::unique_ptr<ServerHold> hold;
    ServerRecord before;
  };
  std::vector<Row> rows;
  std::vector<Endpoint> listed;
  uint16_t port = 27100;
  for (const Kind& k : kinds) {
    for (bool isListed : {true, false}) {
      const Endpoint at{PackIPv4(127, 0, 0, 5), ++port};
      ServerRecord* r = fx.manager->AddServer("127.0.0.5", at.port, at.addr, true);
      ASSERT_NE(r, nullptr);
      r->info.hostName = std::string(k.name) + (isListed ? " (listed)" : "");
      r->countryIndex = kCountryNone;
      k.set(*r);
      rows.push_back({&k, isListed, at, std::make_unique<ServerHold>(fx.table, *r), *r});
      if (isListed) listed.push_back(at);
    }
  }
  listed.push_back({PackIPv4(127, 0, 0, 6), 27015});  // one the list did not have
  FakeMaster master(fx.loop, listed, 4);
  fx.settings->m_MasterManual = 1;
  fx.settings->m_MasterIP = "127.0.0.1";
  fx.settings->m_MasterPort = master.Port();
  ASSERT_EQ(fx.manager->FetchServerList(), 0);
  ASSERT_TRUE(fx.loop.RunUntil([&] { return fx.manager->GetState() == Ready; }, 5000));
  ASSERT_EQ(fx.manager->ReceivedCount(), static_cast<int>(listed.size()));

  const std::string list = fx.dir.Path() + "/after-fetch.cfg";
  ASSERT_TRUE(fx.manager->SaveServerList(list, true));
  std::string image;
  ASSERT_TRUE(ReadWholeFile(list, image));
  CServerTable reread;
  ASSERT_EQ(ServerListFile::Decode(image, reread).status, ServerListFile::LoadResult::Status::Ok);

  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.kind->name) + (row.listed ? ", listed" : ", not listed"));
    const ServerRecord* r = fx.table.Find(row.at.addr, row.at.port);
    const bool kept = row.kind->kept;
    EXPECT_EQ(r != nullptr, kept || row.listed);
    EXPECT_EQ(row.hold->Get() != nullptr, kept) << "the record the user made is the one that stays";
    if (!r) continue;
    EXPECT_GE(fx.manager->FindRecordRow(r), 0) << "shown";
    // What the user set stays; what the master says (the country) is refreshed.
    const ServerRecord& want = kept ? row.before : ServerRecord{};
    EXPECT_EQ(r->favorite, want.favorite);
    EXPECT_EQ(r->rconPassword, want.rconPassword);
    EXPECT_EQ(r->joinPassword, want.joinPassword);
    EXPECT_EQ(r->alias, want.alias);
    EXPECT_EQ(r->flags & ServerFlag::kSticky, want.flags & ServerFlag::kSticky);
    EXPECT_EQ(r->info.hostName, want.info.hostName);
    EXPECT_EQ(r->countryIndex, row.listed ? 2 * kCountry : kCountryNone);
    // And the next save keeps it all.
    const ServerRecord* saved = reread.Find(row.at.addr, row.at.port);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->rconPassword, want.rconPassword);
    EXPECT_EQ(saved->joinPassword, want.joinPassword);
    EXPECT_EQ(saved->alias, want.alias);
    EXPECT_EQ(saved->favorite, want.favorite);
  }
  EXPECT_NE(fx.table.Find(PackIPv4(127, 0, 0, 6), 27015), nullptr);
  EXPECT_EQ(fx.table.Count(), 5 + 5 + 1 + 1);
  EXPECT_EQ(reread.Count(), fx.table.Count());
  EXPECT_EQ(fx.manager->ShownRows(), fx.table.Count());
}

TEST(ServerManager, ListFileSurvivesFailedLoadsAndRecentFilesRotate) {
  Fixture fx;
  const std::string damaged = fx.dir.Path() + "/damaged.cfg";
  const std::string bytes = std::string("ORVV\x06\x05\x00\x00\x00", 9) + "\x7F\x00";
  ASSERT_TRUE(AtomicFile::Save(damaged, bytes));
  EXPECT_FALSE(fx.manager->LoadServerList(damaged));
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, "Invalid file1");

  fx.prompt.answers.push_back(PromptAnswer::No);
  EXPECT_FALSE(fx.manager->SaveServerList(damaged, true));
  EXPECT_NE(fx.prompt.shown.back().text.find("could not be read completely"), std::string::npos)
      << fx.prompt.shown.back().text;
  EXPECT_EQ(fx.prompt.shown.back().defaultButton, PromptAnswer::No) << "Enter must not replace an unread file";
  std::string now;
  ASSERT_TRUE(ReadWholeFile(damaged, now));
  EXPECT_EQ(now, bytes) << "an unread file is never replaced without asking";

  // Nothing at all was read from a FIFO in the list's place, and the question says so.
  const std::string fifo = fx.dir.Path() + "/fifo.cfg";
  FifoGuard guard(fifo);
  ASSERT_TRUE(guard.Made());
  bool loaded = true;
  ASSERT_TRUE(guard.Finishes([&] { loaded = fx.manager->LoadServerList(fifo); })) << "the load waited for a writer";
  EXPECT_FALSE(loaded);
  EXPECT_EQ(fx.prompt.shown.back().text, "Can't open server list file");
  fx.prompt.answers.push_back(PromptAnswer::No);
  EXPECT_FALSE(fx.manager->SaveServerList(fifo, true));
  const std::string question = fx.prompt.shown.back().text;
  EXPECT_NE(question.find(fifo + " could not be read."), std::string::npos) << question;
  EXPECT_EQ(question.find("completely"), std::string::npos) << question;
  struct stat st{};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";

  // A file that does not exist yet is simply written, 0600.
  const std::string fresh = fx.dir.Path() + "/fresh.cfg";
  fx.AddSilent(27015);
  const size_t asked = fx.prompt.shown.size();
  EXPECT_TRUE(fx.manager->SaveServerList(fresh, true));
  EXPECT_EQ(fx.prompt.shown.size(), asked);

  for (int i = 0; i < 6; ++i) fx.manager->AddRecentFile(fx.dir.Path() + "/l" + std::to_string(i) + ".cfg");
  fx.manager->AddRecentFile(fx.dir.Path() + "/L3.CFG");
  EXPECT_EQ(fx.settings->m_LastFiles[0], fx.dir.Path() + "/L3.CFG");
  EXPECT_EQ(fx.settings->m_LastFiles[1], fx.dir.Path() + "/l5.cfg");
  EXPECT_EQ(fx.settings->m_LastFiles[3], fx.dir.Path() + "/l2.cfg");
  EXPECT_EQ(fx.settings->m_LastFiles[4], fx.dir.Path() + "/l1.cfg");
}

// "Save as" mylist, "Delete entire list", load mylist: the file keeps its servers.
TEST(ServerManager, LoadingAListNeverSavesOverIt) {
  Fixture fx;
  ScriptedFileChooser files;
  const std::string mine = fx.dir.Path() + "/mylist.cfg";
  fx.AddSilent(27015);
  fx.AddSilent(27016);
  files.paths = {mine};
  fx.manager->CommandSaveListAs(files);
  std::string saved, now;
  ASSERT_TRUE(ReadWholeFile(mine, saved));
  fx.manager->ClearServerList(false);
  files.paths = {mine};
  fx.manager->CommandLoadList(files);
  ASSERT_TRUE(ReadWholeFile(mine, now));
  EXPECT_EQ(now, saved);
  EXPECT_EQ(fx.table.Count(), 2);

  // An empty list asks before it replaces a file that holds servers; No keeps it.
  fx.manager->ClearServerList(false);
  const size_t asked = fx.prompt.shown.size();
  fx.prompt.answers.push_back(PromptAnswer::No);
  EXPECT_FALSE(fx.manager->SaveServerList({}, false));
  ASSERT_EQ(fx.prompt.shown.size(), asked + 1);
  EXPECT_EQ(fx.prompt.shown.back().caption, "Confirm saving");
  ASSERT_TRUE(ReadWholeFile(mine, now));
  EXPECT_EQ(now, saved);
}

TEST(ServerManager, AMissingListFileIsReportedExceptOnTheFirstStart) {
  Fixture fx;
  const std::string gone = fx.dir.Path() + "/moved-away.cfg";
  EXPECT_FALSE(fx.manager->LoadServerList(gone, true));
  EXPECT_TRUE(fx.prompt.shown.empty());
  EXPECT_FALSE(fx.manager->LoadServerList(gone));
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, "Can't open server list file");
}

TEST(ServerManager, NewerListFileRefusesSavingAndAsksToQuit) {
  Fixture fx;
  const std::string newer = fx.dir.Path() + "/newer.cfg";
  ASSERT_TRUE(AtomicFile::Save(newer, std::string("ORVV\x07\0\0\0\0", 9)));
  fx.manager->LoadServerList(newer);
  EXPECT_TRUE(fx.manager->QuitRequested());
  EXPECT_FALSE(fx.manager->SaveAllowed());
  EXPECT_FALSE(fx.manager->SaveServerList(newer, true));
}

TEST(ServerManager, FindNextServerByNameAndAddress) {
  Fixture fx;
  const char* names[] = {"alpha", "DE_DUST2 Public", "beta", "dust bowl"};
  uint16_t port = 27015;
  for (const char* n : names) fx.manager->AddServer("127.0.0.1", port++, kLoopback, true)->info.hostName = n;
  fx.manager->findPosition = 0;
  fx.manager->FindNextServer("dust", false, true);
  EXPECT_EQ(fx.manager->SelectionMark(), 1);
  fx.manager->FindNextServer("dust", false, true);
  EXPECT_EQ(fx.manager->SelectionMark(), 3);
  fx.manager->FindNextServer("dust", false, true);
  EXPECT_EQ(fx.prompt.shown.back().text, "Can't find a matching Item!");
  EXPECT_EQ(fx.manager->findPosition, 0);
  fx.manager->FindNextServer("DUST", true, true);
  EXPECT_EQ(fx.manager->SelectionMark(), 1);
  fx.manager->findPosition = 0;
  fx.manager->FindNextServer("127.0.0.1", false, false);
  EXPECT_EQ(fx.manager->SelectionMark(), 0) << "by address the text must equal the address";
}

TEST(ServerManager, CommandStatesFollowStateAndSelection) {
  Fixture fx;
  ServerRecord* r = fx.AddSilent(27015);
  r->favorite = 1;
  CommandStateTable t;
  fx.manager->UpdateMenuAndToolbar(t);
  EXPECT_FALSE(t.IsEnabled(102));
  EXPECT_TRUE(t.IsEnabled(1001));
  EXPECT_FALSE(t.IsEnabled(32788)) << "nothing selected";
  fx.manager->SetSelectionMark(0);
  CommandStateTable sel;
  fx.manager->UpdateMenuAndToolbar(sel);
  EXPECT_TRUE(sel.IsEnabled(32788));
  EXPECT_EQ(sel.Find(32783)->text, "Remove from favorites");
  EXPECT_EQ(sel.Find(32783)->image, 26);
  fx.manager->SetState(GettingList);
  CommandStateTable busy;
  fx.manager->UpdateMenuAndToolbar(busy);
  EXPECT_TRUE(busy.IsEnabled(102));
  EXPECT_FALSE(busy.IsEnabled(1001));
  fx.manager->SetState(RunningPunkBuster);
  CommandStateTable pb;
  fx.manager->UpdateMenuAndToolbar(pb);
  EXPECT_FALSE(pb.IsEnabled(102));
}

TEST(ServerManager, MasterBatchSkipsZeroAddressesAndHonoursCountrySwitches) {
  Fixture fx;
  fx.manager->SetState(GettingList);
  fx.manager->hooks.countryOf = [](uint32_t hostOrder) { return (hostOrder & 0xFF) == 9 ? 5 : -1; };
  fx.manager->hooks.countryAllowed = [](int country) { return country != 5; };
  // Data only: what no server can have is dropped, never contacted.
  const uint8_t batch[] = {0,   1,   2,   3,    0x69, 0x87, 127, 0, 0, 8, 0x69, 0x87, 224, 0,    0,    1,
                           0x69, 0x87, 255, 255, 255, 255,  0x69, 0x87, 127, 0, 0, 10, 0,   0,    127, 0,
                           0,   9,   0x69, 0x87, 127};
  fx.manager->ParseMasterReply(batch, sizeof batch);
  EXPECT_EQ(fx.table.Count(), 1)
      << "0.x, multicast, broadcast and port 0 skipped, country 5 switched off, partial record ignored";
  EXPECT_EQ(fx.manager->ReceivedCount(), 1);
  const ServerRecord* r = fx.table.Find(PackIPv4(127, 0, 0, 8), 27015);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->countryIndex, kCountryNone);
  EXPECT_EQ(fx.manager->ShownRows(), 0) << "rows come when the fetch ends";
}

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/QueryMessageLimiter.h"
#include "core/QuerySocket.h"
#include "core/ServerTable.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/FakeGameServer.h"
#include "support/GameServerReplies.h"
#include "support/RoutelessNetwork.h"
#include "support/ScriptedPrompt.h"

namespace {

struct RecordingOwner : QuerySocketOwner {
  void OnQueryFinished(ServerRecord& record, int index, bool selected) override {
    finished.push_back(&record);
    lastIndex = index;
    lastSelected = selected;
  }
  void UpdatePlayerList(int mode, const PlayerListTexts& row) override { playerCalls.emplace_back(mode, row); }
  void ShowRules(ServerRecord&, const std::vector<RulePair>& pairs) override { rules = pairs; }
  void OnTrackerReply(std::string_view d, const Endpoint&) override { tracker.emplace_back(d); }
  void OnSocketFailure() override { ++failures; }

  std::vector<ServerRecord*> finished;
  int lastIndex = -1;
  bool lastSelected = false;
  std::vector<std::pair<int, PlayerListTexts>> playerCalls;
  std::vector<RulePair> rules;
  std::vector<std::string> tracker;
  int failures = 0;
};

struct BuddyRecorder : QueryBuddyHooks {
  void MarkBuddyHitsStale(const std::string&, int32_t) override { calls.push_back("stale"); }
  bool MatchPlayerToBuddies(const std::string& name, const std::string&, int32_t, const std::string&) override {
    calls.push_back("match " + name);
    return name == buddy;
  }
  void RemoveStaleBuddyHits(const std::string&, int32_t) override { calls.push_back("remove"); }
  std::string buddy;
  std::vector<std::string> calls;
};

class QuerySocketTest : public ::testing::Test {
 protected:
  QuerySocketTest() : limiter(clock), server(loop) {}

  std::unique_ptr<CQuerySocket> MakeSocket(int index, bool lan = false) {
    QuerySocketContext ctx{loop, clock, prompt, limiter, options, &buddies, &lanTable};
    return std::make_unique<CQuerySocket>(ctx, owner, index, 0, lan, PackIPv4(127, 0, 0, 1));
  }
  ServerRecord* Record() { return table.FindOrAdd("127.0.0.1", server.Port(), PackIPv4(127, 0, 0, 1)); }
  // Runs the loop until the socket is idle or 2 s passed (bounded).
  bool RunUntilIdle(CQuerySocket& s) {
    return loop.RunUntil([&] { return s.GetPending() == 0; }, 2000);
  }
  // Gives the network a moment with nothing expected to finish.
  void RunBriefly(int ms = 100) {
    loop.RunUntil([] { return false; }, ms);
  }

  FakeClock clock;
  PollEventLoop loop;
  ScriptedPrompt prompt;
  QueryMessageLimiter limiter;
  QueryOptions options;
  BuddyRecorder buddies;
  RecordingOwner owner;
  CServerTable table;
  CServerTable lanTable;
  FakeGameServer server;
};

}  // namespace

TEST_F(QuerySocketTest, ListQueryFillsTheRecordAndMeasuresThePing) {
  auto s = MakeSocket(3);
  ServerRecord* r = Record();
  server.behaviour.hold = true;
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);
  EXPECT_EQ(s->GetPending(), 0x1Eu);
  EXPECT_EQ(r->status, ServerStatus::kQuerying);
  EXPECT_EQ(s->StartListQuery(r, false, false), 0);  // busy
  loop.RunUntil([&] { return server.Requests().size() == 3; }, 2000);
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"players", "rules", "infostring"}));
  clock.Advance(37);
  server.Release();
  ASSERT_TRUE(RunUntilIdle(*s));
  ASSERT_EQ(owner.finished.size(), 1u);
  EXPECT_EQ(owner.finished[0], r);
  EXPECT_EQ(owner.lastIndex, 3);
  EXPECT_FALSE(owner.lastSelected);
  EXPECT_EQ(r->ping, 37u);
  EXPECT_EQ(r->status, ServerStatus::kAnswered);
  EXPECT_EQ(r->info.hostName, "Loopback Test Server");
  EXPECT_EQ(r->players, 5);
  EXPECT_EQ(r->timeLeft, "02:05");
  EXPECT_EQ(r->friendlyFire, 0);
  EXPECT_EQ(r->queryKind, 1);
  EXPECT_TRUE(owner.playerCalls.empty());  // only the detail query fills the players list
  EXPECT_TRUE(owner.rules.empty());
  EXPECT_EQ(buddies.calls, (std::vector<std::string>{"stale", "match Alice", "match Bob", "remove"}));
}

TEST_F(QuerySocketTest, PendingBitsFollowTheSkipFlagsAndSearch) {
  struct Case {
    bool skipRules, skipPlayers;
    std::optional<std::string> search;
    uint32_t pending;
    std::vector<std::string> sent;
  } cases[] = {
      {false, false, std::nullopt, 0x1E, {"players", "rules", "infostring"}},
      {true, false, std::nullopt, 0x16, {"players", "infostring"}},
      {false, true, std::nullopt, 0x1A, {"rules", "infostring"}},
      {true, true, std::nullopt, 0x12, {"infostring"}},
      {true, true, std::string("Bob"), 0x14, {"players"}},
  };
  for (const Case& c : cases) {
    FakeGameServer srv(loop);
    auto s = MakeSocket(1);
    ServerRecord* r = table.FindOrAdd("127.0.0.1", srv.Port(), PackIPv4(127, 0, 0, 1));
    owner.finished.clear();
    ASSERT_EQ(s->StartListQuery(r, c.skipRules, c.skipPlayers, c.search), 1);
    EXPECT_EQ(s->GetPending(), c.pending);
    ASSERT_TRUE(RunUntilIdle(*s)) << c.pending;
    EXPECT_EQ(srv.Requests(), c.sent);
    EXPECT_EQ(owner.finished.size(), 1u);
  }
}

TEST_F(QuerySocketTest, SplitRulesInAnyPartCountAndOrder) {
  for (bool textInfo : {false, true})
    for (int parts : {2, 3, 7})
      for (bool reverse : {false, true}) {
        SCOPED_TRACE(std::to_string(parts) + (reverse ? " reversed" : "") + (textInfo ? " text" : ""));
        FakeGameServer srv(loop);
        srv.behaviour = {};
        srv.behaviour.textInfo = textInfo;
        srv.behaviour.rulesParts = parts;
        srv.behaviour.reverse = reverse;
        for (int i = 0; i < 60; ++i) srv.rules.emplace_back("filler_" + std::to_string(i), "x");
        srv.rules.emplace_back("public_slots_free", "3");
        auto s = MakeSocket(0);
        s->SetSelectedServerSocket(true);
        ServerRecord* r = table.FindOrAdd("127.0.0.1", srv.Port(), PackIPv4(127, 0, 0, 1));
        owner.finished.clear();
        ASSERT_TRUE(s->StartDetailQuery(r, 4));
        ASSERT_TRUE(RunUntilIdle(*s));
        EXPECT_EQ(owner.finished.size(), 1u);
        EXPECT_EQ(owner.rules.size(), 63u);
        EXPECT_EQ(r->publicSlotsFree, 3);
        EXPECT_EQ(r->timeLeft, "02:05");
        EXPECT_EQ(r->info.map, "de_dust2");
      }
}

TEST_F(QuerySocketTest, DetailQueryFeedsThePlayersList) {
  auto s = MakeSocket(0);
  s->SetSelectedServerSocket(true);
  ServerRecord* r = Record();
  server.behaviour.playersParts = 2;
  ASSERT_TRUE(s->StartDetailQuery(r, 2));
  EXPECT_EQ(s->GetPending(), 0x1Fu);
  EXPECT_EQ(s->ListRow(), 2);
  ASSERT_TRUE(RunUntilIdle(*s));
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"ping", "rules", "infostring", "players"}));
  ASSERT_EQ(owner.playerCalls.size(), 3u);
  EXPECT_EQ(owner.playerCalls[0].first, 1);
  EXPECT_EQ(owner.playerCalls[1].first, 2);
  EXPECT_EQ(owner.playerCalls[1].second.name, "Alice");
  EXPECT_EQ(owner.playerCalls[1].second.frags, "12");
  EXPECT_EQ(owner.playerCalls[1].second.time, "01:02:05");
  EXPECT_EQ(owner.playerCalls[2].second.frags, "-1");
  EXPECT_TRUE(owner.lastSelected);
  EXPECT_EQ(owner.lastIndex, 0);
}

TEST_F(QuerySocketTest, FriendsPluginIsAskedOnlyWhenItCanAnswer) {
  options.getWonIds = true;
  server.behaviour.friends = true;
  auto s = MakeSocket(0);
  ServerRecord* r = Record();
  ASSERT_TRUE(s->StartDetailQuery(r, 0));
  EXPECT_EQ(s->GetPending(), 0x1Fu);  // info not answered yet: no friends request
  ASSERT_TRUE(RunUntilIdle(*s));
  s->Reset(false);
  owner.playerCalls.clear();
  r->flags &= ~ServerFlag::kSecureKnown;
  ASSERT_TRUE(s->StartDetailQuery(r, 0));
  EXPECT_EQ(s->GetPending(), 0x3Fu);
  ASSERT_TRUE(RunUntilIdle(*s));
  int identities = 0;
  for (const auto& [mode, row] : owner.playerCalls)
    if (mode == 3) {
      ++identities;
      if (row.name == "Alice") {
        EXPECT_EQ(row.wonId, "123456");
        EXPECT_EQ(row.userId, "17");
      }
    }
  EXPECT_EQ(identities, 2);
  EXPECT_EQ(owner.playerCalls.front().first, 1);
  s->Reset(false);
  r->serverType = 'p';  // a relay has no plug-ins
  ASSERT_TRUE(s->StartDetailQuery(r, 0));
  EXPECT_EQ(s->GetPending(), 0x1Fu);
}

TEST_F(QuerySocketTest, PelluxStatusRequestAndAnswer) {
  options.getPelluxWonIds = true;
  for (bool second : {false, true}) {
    SCOPED_TRACE(second);
    server.behaviour.pelluxSecondFormat = second;
    auto s = MakeSocket(0);
    ServerRecord* r = Record();
    r->pelluxPort = server.PelluxPort();
    r->flags = second ? ServerFlag::kPelluxSecond : ServerFlag::kPelluxFirst;
    owner.playerCalls.clear();
    ASSERT_TRUE(s->StartDetailQuery(r, 0));
    EXPECT_EQ(s->GetPending(), 0x5Fu);
    ASSERT_TRUE(RunUntilIdle(*s));
    EXPECT_EQ(server.LastPelluxRequest(), BuildPelluxStatusRequest(server.Port(), second));
    int identities = 0;
    for (const auto& [mode, row] : owner.playerCalls)
      if (mode == 3) {
        ++identities;
        EXPECT_EQ(row.valueA, "7");
        EXPECT_EQ(row.valueB, second ? "0" : "9");
      }
    EXPECT_EQ(identities, 2);
  }
}

TEST_F(QuerySocketTest, AnswersFromAnotherPortDoNotCount) {
  server.behaviour.wrongPort = true;
  auto s = MakeSocket(1);
  ServerRecord* r = Record();
  ASSERT_EQ(s->StartListQuery(r, true, true), 1);
  RunBriefly();
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(s->GetPending(), 0x12u);
  EXPECT_EQ(r->ping, kNoPing);
  EXPECT_TRUE(r->info.hostName.empty());
  EXPECT_FALSE(s->IsTimedOut(clock.MonotonicMs(), 1000, false, 100));
  clock.Advance(1001);
  EXPECT_TRUE(s->IsTimedOut(clock.MonotonicMs(), 1000, false, 100));
  // Same check without the network: right port, wrong address.
  s->HandleDatagram(fake::InfoAnswerM(server.info), Endpoint{PackIPv4(127, 0, 0, 2), server.Port()});
  EXPECT_EQ(s->GetPending(), 0x12u);
}

TEST_F(QuerySocketTest, TruncatedDroppedAndHeldAnswers) {
  auto s = MakeSocket(1);
  ServerRecord* r = Record();
  // Every answer cut short, the info answer inside the map name: the server
  // answered, so it is not timed out, and what was read stays.
  server.behaviour.truncateTo = 45;
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);
  ASSERT_TRUE(RunUntilIdle(*s));
  ASSERT_EQ(owner.finished.size(), 1u);
  EXPECT_EQ(r->status, ServerStatus::kAnswered);
  EXPECT_EQ(r->info.reportedAddress, "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(r->info.hostName, "Loopback Test Server");
  EXPECT_EQ(r->info.map, "");
  owner.finished.clear();

  // An answer longer than 4 KiB is read whole (and reported), not dropped.
  server.behaviour = {};
  server.rules.push_back({"sv_motd", std::string(5000, 'x')});
  server.rules.push_back({"mp_friendlyfire", "1"});
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);
  ASSERT_TRUE(RunUntilIdle(*s));
  ASSERT_EQ(owner.finished.size(), 1u);
  EXPECT_EQ(r->friendlyFire, 1) << "the rule after the long one was read";
  EXPECT_EQ(prompt.notices.size(), 1u);
  if (!prompt.notices.empty()) {
    EXPECT_EQ(prompt.notices[0], "len big!!!");
  }
  owner.finished.clear();
  r->status = ServerStatus::kNew;

  server.behaviour = {};
  server.behaviour.drop = {"rules"};
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);
  RunBriefly();
  EXPECT_EQ(s->GetPending(), 0x08u);
  s->Reset(true);
  EXPECT_EQ(r->status, ServerStatus::kNew);  // restored
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);
  RunBriefly();
  EXPECT_EQ(s->GetPending(), 0x08u);
  s->Reset(false);
  EXPECT_EQ(r->status, ServerStatus::kQuerying);

  server.behaviour = {};
  server.behaviour.hold = true;
  server.behaviour.reverse = true;
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);
  RunBriefly(50);
  EXPECT_TRUE(owner.finished.empty());
  server.Release();
  ASSERT_TRUE(RunUntilIdle(*s));
  EXPECT_EQ(owner.finished.size(), 1u);
}

// The kernel turns arrival stamps on a moment after the first socket asks for
// them (deferred work, slow on a loaded machine); until then a datagram is
// stamped when it is read. True once a datagram held 30 ms shows its arrival.
bool KernelStampsArrivals() {
  DatagramSocket a;
  if (!a.Open(0, PackIPv4(127, 0, 0, 1)) || !a.EnableArrivalTimes()) return false;
  const Endpoint self{PackIPv4(127, 0, 0, 1), a.LocalPort()};
  for (int attempt = 0; attempt < 60; ++attempt) {
    char byte = 'x';
    if (a.SendTo(&byte, 1, self) != 1) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t stamp = 0;
    Endpoint from;
    const int64_t nowNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (a.RecvFrom(&byte, 1, from, &stamp) == 1 && stamp != 0 && nowNs - stamp >= 20000000) return true;
  }
  return false;
}

// The window may be busy (a fetch just filled the list) when an answer comes:
// the ping is the kernel's arrival time, not the moment the loop reads it.
TEST_F(QuerySocketTest, PingIsTheArrivalTimeNotWhenTheLoopGetsToIt) {
  QuerySocketContext ctx{loop, SystemClock::Instance(), prompt, limiter, options, &buddies, &lanTable};
  CQuerySocket s(ctx, owner, 1, 0, false, PackIPv4(127, 0, 0, 1));
  ASSERT_TRUE(KernelStampsArrivals());
  DatagramSocket peer;  // a server that answers at once, outside the loop
  ASSERT_TRUE(peer.Open(0, PackIPv4(127, 0, 0, 1)));
  ServerRecord* r = table.FindOrAdd("127.0.0.1", peer.LocalPort(), PackIPv4(127, 0, 0, 1));
  ASSERT_EQ(s.StartListQuery(r, true, true), 1);  // "infostring" only
  pollfd p{peer.Fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  char request[256];
  Endpoint from;
  ASSERT_GT(peer.RecvFrom(request, sizeof request, from), 0);
  const std::string answer = fake::InfoAnswerM(fake::ServerInfo{});
  ASSERT_EQ(peer.SendTo(answer.data(), answer.size(), from), static_cast<long>(answer.size()));
  // Not a wait for anything: the loop is kept from reading, as a busy window would.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(RunUntilIdle(s));
  EXPECT_LT(r->ping, 100u) << "the time the answer waited to be read is not the server's";
}

TEST_F(QuerySocketTest, FastModeTimesOutSilentServersEarly) {
  auto s = MakeSocket(1);
  ServerRecord* r = Record();
  EXPECT_FALSE(s->IsTimedOut(clock.MonotonicMs(), 0, true, 0));  // idle
  ASSERT_EQ(s->StartListQuery(r, true, true), 1);
  const int64_t t0 = clock.MonotonicMs();
  EXPECT_FALSE(s->IsTimedOut(t0 + 150, 1000, true, 150));
  EXPECT_TRUE(s->IsTimedOut(t0 + 151, 1000, true, 150));
  EXPECT_FALSE(s->IsTimedOut(t0 + 151, 1000, false, 150));
  s->HandleDatagram(fake::PingAnswer(), server.Address());  // a first answer: the fast limit no longer applies
  EXPECT_FALSE(s->IsTimedOut(t0 + 999, 1000, true, 150));
  EXPECT_TRUE(s->IsTimedOut(t0 + 1001, 1000, true, 150));
}

TEST_F(QuerySocketTest, ForgetLetsGoOfARemovedRecord) {
  auto s = MakeSocket(2);
  ServerRecord* r = Record();
  int id = table.AddRemovalListener([&](ServerRecord& gone) { s->Forget(&gone); });
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);
  table.Remove(r, true);
  EXPECT_EQ(s->Record(), nullptr);
  EXPECT_EQ(s->GetPending(), 0u);
  RunBriefly();  // the answers arrive for nobody
  EXPECT_TRUE(owner.finished.empty());
  table.RemoveRemovalListener(id);
}

TEST_F(QuerySocketTest, NetworkMessagesAreNoticesAtMostEveryFiveSeconds) {
  auto s = MakeSocket(1);
  ServerRecord* r = Record();
  ASSERT_EQ(s->StartListQuery(r, true, true), 1);
  const std::string big = fake::InfoAnswerM(server.info) + std::string(4000, 'x');
  s->HandleDatagram(big, server.Address());
  EXPECT_EQ(owner.finished.size(), 1u);  // still processed
  s->HandleDatagram(big, server.Address());
  EXPECT_EQ(prompt.notices, (std::vector<std::string>{"len big!!!"}));
  clock.Advance(5000);
  s->HandleDatagram(big, server.Address());
  EXPECT_EQ(prompt.notices.size(), 1u);
  clock.Advance(1);
  s->HandleDatagram(big, server.Address());
  EXPECT_EQ(prompt.notices.size(), 2u);
  EXPECT_TRUE(prompt.shown.empty());  // never a modal box

  // Longer than 4 KiB: read whole, reported, and still an answer.
  s->Reset(false);
  ASSERT_EQ(s->StartListQuery(r, true, true), 1);
  clock.Advance(5001);
  s->HandleDatagram(fake::InfoAnswerM(server.info) + std::string(4100, 'x'), server.Address());
  EXPECT_EQ(prompt.notices.size(), 3u);
  EXPECT_EQ(s->GetPending(), 0u);
  DatagramSocket sender;
  ASSERT_TRUE(sender.Open(0, PackIPv4(127, 0, 0, 1)));
  const std::string huge(5000, 'y');
  sender.SendTo(huge.data(), huge.size(), Endpoint{PackIPv4(127, 0, 0, 1), s->LocalPort()});
  clock.Advance(5001);
  loop.RunUntil([&] { return prompt.notices.size() == 4; }, 2000);
  EXPECT_EQ(prompt.notices.size(), 4u);
}

// Without a route every request fails: the message says why in words, and
// comes at most once every 5 seconds however many requests fail.
TEST_F(QuerySocketTest, FailedSendsSayWhyAtMostEveryFiveSeconds) {
  std::unique_ptr<CQuerySocket> s;
  {
    RoutelessNetwork routeless;
    if (!routeless.Entered()) GTEST_SKIP() << "no network namespace here";
    s = MakeSocket(1);
  }
  ServerRecord* r = Record();
  const std::string why = "Error sending serverinfo request: 101 (Network is unreachable)";
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);  // players, rules, info: three failures
  EXPECT_EQ(prompt.notices, std::vector<std::string>{why});
  s->Reset(true);
  clock.Advance(5000);
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);
  EXPECT_EQ(prompt.notices.size(), 1u);
  s->Reset(true);
  clock.Advance(1);
  ASSERT_EQ(s->StartListQuery(r, false, false), 1);
  EXPECT_EQ(prompt.notices, (std::vector<std::string>{why, why}));
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(QuerySocketTest, TrackerRepliesGoToTheOwnerOnlyOnTheSelectedSocket) {
  const Endpoint tracker{PackIPv4(127, 0, 0, 9), 28125};
  options.tracker = tracker;
  auto s = MakeSocket(0);
  const std::string reply = "orvbuddyA\x01payload";
  s->HandleDatagram(reply, tracker);
  EXPECT_TRUE(owner.tracker.empty());
  s->SetSelectedServerSocket(true);
  s->HandleDatagram(reply, Endpoint{tracker.addr, 28126});
  s->HandleDatagram("orvbuddy1", tracker);  // too short
  EXPECT_TRUE(owner.tracker.empty());
  s->HandleDatagram(reply, tracker);
  EXPECT_EQ(owner.tracker, (std::vector<std::string>{reply}));
}

TEST_F(QuerySocketTest, BuddyHitsSetAndClearTheRecordFlag) {
  auto s = MakeSocket(1);
  ServerRecord* r = Record();
  buddies.buddy = "Bob";
  ASSERT_EQ(s->StartListQuery(r, true, false), 1);
  s->HandleDatagram(fake::PlayersAnswer(server.players), server.Address());
  EXPECT_TRUE(r->flags & ServerFlag::kBuddyOnServer);
  s->Reset(false);
  buddies.buddy = "Carol";
  ASSERT_EQ(s->StartListQuery(r, true, false), 1);
  s->HandleDatagram(fake::PlayersAnswer(server.players), server.Address());
  EXPECT_FALSE(r->flags & ServerFlag::kBuddyOnServer);
}

TEST_F(QuerySocketTest, LanModeCollectsWellFormedAnswersDuringAScan) {
  auto lan = MakeSocket(0, true);
  const Endpoint sender = server.Address();
  lan->HandleDatagram(fake::InfoAnswerM(server.info), sender);
  EXPECT_EQ(lanTable.Count(), 0);  // no scan running
  lan->BeginLanScan();
  lan->HandleDatagram(std::string("\xFF\xFF\xFF\xFFmjunk", 9), sender);
  lan->HandleDatagram(fake::RulesAnswer({}), sender);
  EXPECT_EQ(lanTable.Count(), 0);  // only a complete info answer opens a record
  clock.Advance(12);
  lan->HandleDatagram(fake::InfoAnswerM(server.info), sender);
  ASSERT_EQ(lanTable.Count(), 1);
  ServerRecord* r = lanTable.Find(sender.addr, sender.port);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ping, 12u);
  EXPECT_TRUE(r->flags & ServerFlag::kLan);
  EXPECT_EQ(r->favorite, 0x0Cu);  // rules and players still to come
  EXPECT_EQ(lan->GetPending(), 0u);
  ASSERT_TRUE(loop.RunUntil([&] { return owner.finished.size() == 1; }, 2000));
  EXPECT_EQ(owner.finished[0], r);
  EXPECT_EQ(r->status, ServerStatus::kAnswered);
  EXPECT_EQ(r->timeLeft, "02:05");
  EXPECT_EQ(r->favorite, 0u);
  lan->EndLanScan();
  lan->HandleDatagram(fake::InfoAnswerM(server.info), Endpoint{sender.addr, 1});
  EXPECT_EQ(lanTable.Count(), 1);
}

TEST_F(QuerySocketTest, SocketCreationFailureAsksToQuit) {
  auto first = MakeSocket(1);
  QuerySocketContext ctx{loop, clock, prompt, limiter, options, nullptr, nullptr};
  CQuerySocket second(ctx, owner, 2, first->LocalPort(), false, PackIPv4(127, 0, 0, 1));
  EXPECT_FALSE(second.IsOpen());
  EXPECT_EQ(owner.failures, 1);
  ASSERT_EQ(prompt.shown.size(), 2u);
  EXPECT_EQ(prompt.shown[0].text, "2WSAEADDRINUSE");
  EXPECT_EQ(prompt.shown[1].text, "Error: CSocket::Create: " + std::to_string(EADDRINUSE) + "\n");
  EXPECT_EQ(second.StartListQuery(Record(), true, true), 1);  // sends fail quietly
}

// Callouts may end the query (the owner resets the socket, or the record is
// removed and destroyed): the socket must not touch it afterwards.
TEST_F(QuerySocketTest, CalloutsMayAbandonTheQuery) {
  struct AbandoningOwner : RecordingOwner {
    std::function<void()> onPlayer;
    void UpdatePlayerList(int mode, const PlayerListTexts& row) override {
      RecordingOwner::UpdatePlayerList(mode, row);
      if (mode == 2 && onPlayer) onPlayer();
    }
  } abandoning;
  QuerySocketContext ctx{loop, clock, prompt, limiter, options, &buddies, nullptr};
  CQuerySocket s(ctx, abandoning, 0, 0, false, PackIPv4(127, 0, 0, 1));
  const int listener = table.AddRemovalListener([&](ServerRecord& r) { s.Forget(&r); });
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy);
    ServerRecord* r = Record();
    abandoning.playerCalls.clear();
    abandoning.onPlayer = [&] {
      if (destroy)
        table.Remove(r, true);
      else
        s.Reset(false);
    };
    ASSERT_TRUE(s.StartDetailQuery(r, 0));
    s.HandleDatagram(fake::PlayersAnswer(server.players), server.Address());
    EXPECT_EQ(abandoning.playerCalls.size(), 2u);  // begin, then the first player only
    EXPECT_EQ(s.GetPending(), 0u);
    EXPECT_EQ(s.Record(), nullptr);
    EXPECT_TRUE(abandoning.finished.empty());
  }
  table.RemoveRemovalListener(listener);
}

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <set>

#include "core/MasterSocket.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/FakeMaster.h"
#include "support/RoutelessNetwork.h"
#include "support/ScriptedPrompt.h"

namespace {

template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

std::vector<Endpoint> LoopbackServers(size_t n) {
  std::vector<Endpoint> v;
  for (size_t i = 0; i < n; ++i)
    v.push_back(Endpoint{PackIPv4(127, 0, static_cast<uint8_t>(1 + i / 250), static_cast<uint8_t>(1 + i % 250)),
                         static_cast<uint16_t>(27015 + i % 7)});
  return v;
}

struct Owner : MasterSocketOwner {
  ServerManagerState state = GettingList;
  std::vector<Endpoint> got;
  int finishes = 0;
  ServerManagerState GetState() const override { return state; }
  void SetState(ServerManagerState s) override { state = s; }
  void ParseMasterReply(const uint8_t* p, size_t n) override {
    if (n == 0) ++finishes;
    for (size_t i = 0; i + 6 <= n; i += 6) {
      Endpoint e;
      std::memcpy(&e.addr, p + i, 4);
      e.port = static_cast<uint16_t>((p[i + 4] << 8) | p[i + 5]);
      got.push_back(e);
    }
  }
  int ReceivedCount() const override { return static_cast<int>(got.size()); }
};

struct Fixture {
  PollEventLoop loop;
  SystemClock& clock = SystemClock::Instance();
  ScriptedPrompt prompt;
  Owner owner;
  CMasterSocket socket{owner, loop, clock, prompt};

  void Start(const FakeMaster& master, MasterFilters filters = {}) {
    socket.Open(0, PackIPv4(127, 0, 0, 1));
    socket.SetFilters(filters);
    socket.SetMasterAddress(master.Port(), "127.0.0.1");
    socket.StartFetch();
  }
  // Runs the loop with the tick's time-out checks until the fetch ends.
  bool RunFetch(int64_t maxMs = 5000) {
    int tick = loop.AddTimer(20, [&] {
      if (owner.state == GettingList || owner.state == StoppingList) socket.CheckTimeouts();
    });
    bool done = loop.RunUntil([&] { return socket.IsIdle(); }, maxMs);
    loop.RemoveTimer(tick);
    return done;
  }
};

}  // namespace

TEST(MasterRequest, FilterTextInOrder) {
  struct Case {
    MasterFilters f;
    uint32_t key;
    std::string bytes;
  };
  MasterFilters none;
  none.notFull = false;
  none.gameDir.clear();
  MasterFilters full = none;
  full.notFull = true;
  MasterFilters all{true, true, true, true, "cstrike", "de_dust"};
  MasterFilters dir = none;
  dir.gameDir = "cstrike";
  const Case cases[] = {
      {none, 0, std::string("e\0\0\0\0", 5)},
      {none, 0x01020304, std::string("e\x04\x03\x02\x01", 5)},
      {full, 0, Bytes("1\0\0\0\0\\full\\1\0")},
      {dir, 7, Bytes("1\x07\0\0\0\\gamedir\\cstrike\0")},
      {all, 0, Bytes("1\0\0\0\0\\secure\\1\\gamedir\\cstrike\\map\\de_dust\\linux\\1\\empty\\1\\full\\1\0")},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildMasterRequest(c.key, c.f), c.bytes);
}

TEST(MasterSocket, FetchesEveryBatchWithTheNextKey) {
  Fixture fx;
  const auto servers = LoopbackServers(1000);
  FakeMaster master(fx.loop, servers, 231);
  fx.Start(master);
  ASSERT_TRUE(fx.RunFetch());
  EXPECT_EQ(fx.owner.state, Ready);
  EXPECT_EQ(fx.owner.finishes, 1);
  ASSERT_EQ(fx.owner.got.size(), servers.size());
  EXPECT_EQ(fx.owner.got.front(), servers.front());
  EXPECT_EQ(fx.owner.got.back(), servers.back());
  ASSERT_EQ(master.Requests().size(), master.BatchCount());
  for (size_t i = 0; i < master.Requests().size(); ++i) {
    const std::string& r = master.Requests()[i];
    ASSERT_GE(r.size(), 5u);
    EXPECT_EQ(static_cast<uint8_t>(r[1]), i) << "batch " << i << " asked with the previous batch's key";
  }
  EXPECT_TRUE(fx.prompt.shown.empty());
}

TEST(MasterSocket, RepeatedKeyAddsAndWaits) {
  Fixture fx;
  FakeMaster master(fx.loop, LoopbackServers(50), 20);
  master.SetMode(FakeMaster::Mode::RepeatKey);
  fx.Start(master);
  ASSERT_TRUE(fx.RunFetch());
  // Batch 1 (of 0..2) arrives twice; every copy is handed over.
  EXPECT_EQ(fx.owner.got.size(), 50u + 20u);
  std::set<uint32_t> distinct;
  for (auto& e : fx.owner.got) distinct.insert(e.addr);
  EXPECT_EQ(distinct.size(), 50u);
}

TEST(MasterSocket, SilentMasterResendsFiveTimesThenGivesUp) {
  Fixture fx;
  MasterFetchLimits limits;
  limits.timeoutListfetchMs = 30;
  fx.socket.SetLimits(limits);
  FakeMaster master(fx.loop, LoopbackServers(5));
  master.SetMode(FakeMaster::Mode::Silent);
  fx.Start(master);
  ASSERT_TRUE(fx.RunFetch());
  EXPECT_EQ(master.Requests().size(), 6u) << "first request plus five resends";
  EXPECT_EQ(fx.owner.state, Ready);
  ASSERT_EQ(fx.prompt.shown.size(), 1u);
  EXPECT_EQ(fx.prompt.shown[0].text, CMasterSocket::kTimeoutMessage);
  EXPECT_EQ(fx.prompt.shown[0].caption, "Error");
}

// A fetch whose every send fails (no route, a master host that was not
// found) says why once, in words, and then that the fetch timed out; the
// resends and a second fetch go on without a box each.
TEST(MasterSocket, AFetchThatCannotSendSaysWhyOnce) {
  struct Case {
    const char* name;
    const char* host;
    bool routeless;
    const char* message;
  } cases[] = {
      {"unknown host", "master.invalid", false,
       "Error: CSocket: SendTo 11001 (the host name master.invalid was not found)\n"},
      {"no route", "127.0.0.1", true, "Error: CSocket: SendTo 101 (Network is unreachable)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PollEventLoop loop;
    SystemClock& clock = SystemClock::Instance();
    ScriptedPrompt prompt;
    Owner owner;
    std::unique_ptr<CMasterSocket> socket;
    {
      std::optional<RoutelessNetwork> routeless;
      if (c.routeless && !routeless.emplace().Entered()) GTEST_SKIP() << "no network namespace here";
      socket = std::make_unique<CMasterSocket>(owner, loop, clock, prompt, [](const std::string&) {
        return std::optional<uint32_t>();  // nothing resolved
      });
      socket->Open(0, c.routeless ? 0 : PackIPv4(127, 0, 0, 1));
    }
    MasterFetchLimits limits;
    limits.timeoutListfetchMs = 20;
    socket->SetLimits(limits);
    socket->SetMasterAddress(27010, c.host);
    for (int fetch = 0; fetch < 2; ++fetch) {
      owner.state = GettingList;
      socket->StartFetch();
      int tick = loop.AddTimer(10, [&] { socket->CheckTimeouts(); });
      ASSERT_TRUE(loop.RunUntil([&] { return socket->IsIdle(); }, 5000));
      loop.RemoveTimer(tick);
    }
    ASSERT_EQ(prompt.shown.size(), 4u) << "each fetch: its first failure, then the time-out";
    for (int fetch = 0; fetch < 2; ++fetch) {
      EXPECT_EQ(prompt.shown[2 * fetch].text, c.message);
      EXPECT_EQ(prompt.shown[2 * fetch].icon, PromptIcon::Error);
      EXPECT_EQ(prompt.shown[2 * fetch + 1].text, CMasterSocket::kTimeoutMessage);
    }
  }
}

TEST(MasterSocket, AnswerFromAnotherPortIsIgnored) {
  Fixture fx;
  MasterFetchLimits limits;
  limits.timeoutListfetchMs = 20;
  fx.socket.SetLimits(limits);
  FakeMaster master(fx.loop, LoopbackServers(5));
  master.SetMode(FakeMaster::Mode::WrongPort);
  fx.Start(master);
  ASSERT_TRUE(fx.RunFetch());
  EXPECT_TRUE(fx.owner.got.empty());
  EXPECT_EQ(fx.prompt.shown.size(), 1u);
}

TEST(MasterSocket, BatchCutKeepsWhatArrived) {
  Fixture fx;
  MasterFetchLimits limits;
  limits.batchTimeoutMs = 50;
  limits.timeoutListfetchMs = 20;
  fx.socket.SetLimits(limits);
  FakeMaster master(fx.loop, LoopbackServers(100), 40);
  master.SetMode(FakeMaster::Mode::StopAfterFirstBatch);
  fx.Start(master);
  ASSERT_TRUE(fx.RunFetch());
  EXPECT_EQ(fx.owner.got.size(), 40u);
  EXPECT_EQ(master.Requests().size(), 1u + 1u + 5u) << "the unanswered second batch is asked again five times";
  EXPECT_EQ(fx.owner.finishes, 1) << "the list is finished with what arrived";
  EXPECT_TRUE(fx.prompt.shown.empty());
}

// Masters that drop a request or send keys in a circle.
TEST(MasterSocket, UnansweredBatchesAreAskedAgainAndKeyLoopsEnd) {
  {
    SCOPED_TRACE("a batch request lost on the way is asked again, not cut at the batch time-out");
    Fixture fx;
    MasterFetchLimits limits;
    limits.timeoutListfetchMs = 30;
    limits.batchTimeoutMs = 100000;
    fx.socket.SetLimits(limits);
    const auto servers = LoopbackServers(100);
    FakeMaster master(fx.loop, servers, 40);
    master.SetMode(FakeMaster::Mode::IgnoreFirstAsk);
    fx.Start(master);
    ASSERT_TRUE(fx.RunFetch());
    EXPECT_EQ(fx.owner.got.size(), servers.size());
    EXPECT_EQ(master.Requests().size(), 1u + 2u * 2u);
    EXPECT_TRUE(fx.prompt.shown.empty());
  }
  {
    SCOPED_TRACE("keys 1, 2, 1: the key asked before ends the fetch with what arrived");
    Fixture fx;
    FakeMaster master(fx.loop, LoopbackServers(100), 20);
    master.SetMode(FakeMaster::Mode::LoopKeys);
    fx.Start(master);
    ASSERT_TRUE(fx.RunFetch(3000));
    EXPECT_EQ(master.Requests().size(), 3u) << "keys 0, 1 and 2, each once";
    EXPECT_EQ(fx.owner.finishes, 1);
    EXPECT_EQ(fx.owner.got.size(), 60u);
  }
}

TEST(MasterSocket, LimitEndsAfterTheBatchThatCrossesIt) {
  Fixture fx;
  MasterFetchLimits limits;
  limits.limitListFetch = true;
  limits.limitListFetchCount = 50;
  fx.socket.SetLimits(limits);
  FakeMaster master(fx.loop, LoopbackServers(200), 30);
  fx.Start(master);
  ASSERT_TRUE(fx.RunFetch());
  EXPECT_EQ(fx.owner.got.size(), 60u);
  EXPECT_EQ(master.Requests().size(), 2u);
}

TEST(MasterSocket, StopWhileGettingEndsAtNextBatch) {
  Fixture fx;
  FakeMaster master(fx.loop, LoopbackServers(100), 30);
  fx.Start(master);
  fx.owner.state = StoppingList;  // the user pressed Stop before the first answer
  ASSERT_TRUE(fx.RunFetch());
  EXPECT_EQ(fx.owner.got.size(), 30u);
  EXPECT_EQ(master.Requests().size(), 1u);
  EXPECT_EQ(fx.owner.state, Ready);
}

TEST(MasterSocket, ShortOrForeignDatagramsAreDropped) {
  Fixture fx;
  FakeMaster master(fx.loop, LoopbackServers(3));
  master.SetMode(FakeMaster::Mode::Silent);
  fx.Start(master);
  DatagramSocket stranger;
  ASSERT_TRUE(stranger.Open(0, PackIPv4(127, 0, 0, 1)));
  const Endpoint client{PackIPv4(127, 0, 0, 1), fx.socket.LocalPort()};
  const std::string fake = master.BuildBatch(0);
  stranger.SendTo(fake.data(), fake.size(), client);  // right bytes, wrong sender
  fx.loop.RunUntil([] { return false; }, 50);
  EXPECT_TRUE(fx.owner.got.empty());
  EXPECT_FALSE(fx.socket.IsIdle());
}

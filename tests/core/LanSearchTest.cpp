#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/LanSearch.h"
#include "core/QueryReplies.h"
#include "core/LanSearchState.h"
#include "core/ServerListFile.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "support/FakeGameServer.h"
#include "support/ListFileBuilder.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

const uint32_t kLocal = PackIPv4(127, 0, 0, 1);
const uint32_t kLan = PackIPv4(127, 0, 0, 2);  // stands in for the broadcast address

struct View : ServerManagerView {
  const CLanSearch* lan = nullptr;
  bool LanScanRunning() const override { return lan && lan->Running(); }
};

struct Fixture {
  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  View view;
  NoPingProgress progress;
  CServerTable table;
  CServerTable lanTable;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerManager> manager;
  std::unique_ptr<CLanSearch> lan;
  std::vector<Endpoint> sent;  // with the counting socket

  Fixture() {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    settings->m_AutoPing = 0;
    settings->m_Lan_enable = 1;
    settings->m_Lan_Flags = 0;
    CServerManager::Services s{loop, clock, prompt, view, progress, table, kLocal, {}};
    s.lanTable = &lanTable;
    manager = std::make_unique<CServerManager>(s, *settings);
    manager->lanBroadcastAddr = kLan;
    lan = std::make_unique<CLanSearch>(*manager, *settings, clock);
    view.lan = lan.get();
  }
  ~Fixture() {
    lan.reset();
    manager.reset();
    unsetenv("ORV_HOME");
  }
  void CountSends() {
    manager->hooks.lanSend = [this](const std::string& bytes, const Endpoint& to) {
      EXPECT_EQ(bytes, std::string("\xFF\xFF\xFF\xFFinfostring\0", 15));
      sent.push_back(to);
      return true;
    };
  }
  void Manual(int from, int to) {
    settings->m_Lan_manual = 1;
    settings->m_Lan_HL_mPortFrom = from;
    settings->m_Lan_HL_mPortTo = to;
  }
  ServerRecord* LanRecord(const char* addr, uint32_t ip, int port, uint32_t favorite) {
    ServerRecord* r = manager->AddServer(addr, port, ip, true);
    r->flags |= ServerFlag::kLan;
    r->favorite = favorite;
    return r;
  }
};

// A fake game server on `addr` inside a small port window around a free port.
struct LanFakes {
  std::unique_ptr<FakeGameServer> lan, local;
  uint16_t first = 0, last = 0;
  explicit LanFakes(PollEventLoop& loop, bool withLocal) {
    for (int attempt = 0; attempt < 20 && !local; ++attempt) {
      lan = std::make_unique<FakeGameServer>(loop, kLan, 0);
      if (!lan->IsOpen()) continue;
      first = static_cast<uint16_t>(lan->Port() - 1);
      last = static_cast<uint16_t>(lan->Port() + 2);
      if (!withLocal) return;
      local = std::make_unique<FakeGameServer>(loop, kLocal, static_cast<uint16_t>(lan->Port() + 1));
      if (!local->IsOpen()) local.reset();
    }
  }
};

}  // namespace

TEST(LanSearch, ScanSendsOneDatagramPerPortAndTarget) {
  const struct {
    const char* what;
    bool manual;
    int from, to;
    int flags;
    size_t sent;
  } cases[] = {
      {"default range", false, 0, 0, 0, 111},
      {"and the local computer", false, 0, 0, 0x20, 222},
      {"empty manual range", true, 27020, 27010, 0x20, 0},
      {"manual range", true, 27010, 27012, 0, 3},
      {"manual range beyond the port numbers", true, 65530, 70000, 0, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fx;
    fx.CountSends();
    if (c.manual) fx.Manual(c.from, c.to);
    fx.settings->m_Lan_Flags = c.flags;
    ASSERT_TRUE(fx.manager->CreateLanSocket());
    fx.manager->StartLanScan();
    ASSERT_EQ(fx.sent.size(), c.sent);
    EXPECT_EQ(fx.settings->m_lanScanStarted, fx.clock.MonotonicMs());
    if (c.sent == 0) continue;
    const int first = c.manual ? c.from : 27005;
    EXPECT_EQ(fx.sent.front(), (Endpoint{kLan, static_cast<uint16_t>(first)}));
    if (c.flags & 0x20) {
      EXPECT_EQ(fx.sent[c.sent / 2], (Endpoint{kLocal, 27005}));
      EXPECT_EQ(fx.sent.back(), (Endpoint{kLocal, 27115}));
    }
  }
}

// Each scan also goes to the broadcast address of every local network that is
// up and can broadcast: on a LAN without a gateway the limited broadcast
// cannot leave at all. The interfaces stand in for the machine's (loopback
// addresses play the networks' broadcast addresses).
TEST(LanSearch, ScanAlsoGoesToEachLocalNetworksBroadcast) {
  const uint32_t netA = PackIPv4(127, 0, 9, 255), netB = PackIPv4(127, 0, 10, 255);
  const NetInterface lo{"lo", kLocal, 0, true, false, false};
  const NetInterface a{"eth0", PackIPv4(127, 0, 9, 1), netA, true, true, false};
  const NetInterface b{"eth1", PackIPv4(127, 0, 10, 1), netB, true, true, false};
  const NetInterface down{"eth2", PackIPv4(127, 0, 11, 1), PackIPv4(127, 0, 11, 255), false, true, false};
  const NetInterface ptp{"ppp0", PackIPv4(127, 0, 12, 1), 0, true, false, true};
  // Addresses set without a broadcast (`ip addr add A/24`): none reported,
  // or the interface's own address; the network's broadcast is taken.
  const uint32_t mask24 = PackIPv4(255, 255, 255, 0), mask31 = PackIPv4(255, 255, 255, 254);
  const uint32_t own = PackIPv4(127, 0, 14, 1);
  const NetInterface unset{"eth3", PackIPv4(127, 0, 13, 1), 0, true, true, false, mask24};
  const NetInterface itself{"eth4", own, own, true, true, false, mask24};
  const NetInterface pair{"eth5", PackIPv4(127, 0, 15, 0), PackIPv4(127, 0, 15, 0), true, true, false, mask31};
  const NetInterface ptpOwn{"tun0", PackIPv4(127, 0, 16, 1), PackIPv4(127, 0, 16, 1), true, true, true, mask24};
  const struct {
    const char* what;
    std::vector<NetInterface> interfaces;
    bool limitedFails;  // no default route: the limited broadcast cannot be sent
    std::vector<uint32_t> targets;
  } cases[] = {
      {"no default route", {lo, a}, true, {kLan, netA}},
      {"two interfaces, one down, a second address on one", {lo, a, down, b, a}, false, {kLan, netA, netB}},
      {"a point-to-point interface only", {lo, ptp}, false, {kLan}},
      {"the broadcast address itself", {lo, NetInterface{"eth0", PackIPv4(127, 0, 0, 3), kLan, true, true, false}},
       false, {kLan}},
      {"no broadcast set, or the own address", {lo, unset, itself},
       false, {kLan, PackIPv4(127, 0, 13, 255), PackIPv4(127, 0, 14, 255)}},
      {"a /31 and a point-to-point link with their own address", {lo, pair, ptpOwn}, false, {kLan}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture fx;
    fx.Manual(27010, 27012);
    fx.manager->hooks.lanInterfaces = [&] { return c.interfaces; };
    fx.manager->hooks.lanSend = [&](const std::string&, const Endpoint& to) {
      fx.sent.push_back(to);
      return !(c.limitedFails && to.addr == kLan);
    };
    ASSERT_TRUE(fx.manager->CreateLanSocket());
    for (int scan = 0; scan < 2; ++scan) {
      fx.sent.clear();
      EXPECT_EQ(fx.manager->StartLanScan(), 1);
      std::vector<Endpoint> expected;
      for (uint32_t ip : c.targets)
        for (uint16_t port = 27010; port <= 27012; ++port) expected.push_back(Endpoint{ip, port});
      EXPECT_EQ(fx.sent, expected);
    }
  }
}

TEST(LanSearch, NothingWithoutSocketOrWhenOff) {
  Fixture fx;
  fx.CountSends();
  EXPECT_EQ(fx.manager->StartLanScan(), 0);
  EXPECT_EQ(fx.settings->m_lanScanStarted, 0);
  fx.settings->m_Lan_enable = 0;
  ASSERT_TRUE(fx.manager->CreateLanSocket());
  fx.manager->StartLanScan();
  EXPECT_TRUE(fx.sent.empty());
  EXPECT_NE(fx.settings->m_lanScanStarted, 0) << "the start time is set before the switch is read";
}

// The whole road over loopback: the dialog's OK scans, the fakes answer, the
// tick merges after four seconds and repeats every ten.
TEST(LanSearch, FindsLoopbackServersMergesAfterFourSecondsAndRepeats) {
  Fixture fx;
  LanFakes fakes(fx.loop, true);
  ASSERT_TRUE(fakes.local) << "no free port pair on loopback";
  fakes.lan->info.hostName = "LAN server";
  fakes.local->info.hostName = "This computer";
  fx.Manual(fakes.first, fakes.last);
  fx.settings->m_Lan_Flags = LanSearchState::kFlagAutoSearch | LanSearchState::kFlagScanLocal;

  fx.lan->ApplySettings();
  ASSERT_NE(fx.manager->LanSocket(), nullptr);
  EXPECT_TRUE(fx.lan->Running());
  fx.manager->SetState(Ready);
  EXPECT_EQ(fx.view.LanScanRunning(), true);
  auto answered = [&] {
    int n = 0;
    fx.lanTable.ForEach([&](ServerRecord& r) { n += r.status == ServerStatus::kAnswered; });
    return n;
  };
  ASSERT_TRUE(fx.loop.RunUntil([&] { return answered() == 2; }, 5000));
  EXPECT_EQ(fx.manager->PingsDone(), 0) << "LAN answers are no pass's";
  EXPECT_EQ(fx.manager->WorkingSlots(), 0);
  EXPECT_EQ(fx.table.Count(), 0);

  fx.clock.Advance(4000);
  EXPECT_FALSE(fx.lan->Tick());
  fx.clock.Advance(1);
  EXPECT_TRUE(fx.lan->Tick());
  EXPECT_FALSE(fx.lan->Running());
  EXPECT_EQ(fx.lanTable.Count(), 0);
  ASSERT_EQ(fx.manager->ShownRows(), 2);
  const ServerRecord* r = fx.table.Find(kLan, fakes.lan->Port());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->info.hostName, "LAN server");
  EXPECT_TRUE(r->flags & ServerFlag::kLan);
  EXPECT_FALSE(r->flags & ServerFlag::kLanRefresh);
  EXPECT_EQ(r->status, ServerStatus::kAnswered);
  EXPECT_EQ(r->lastAnswerTime, fx.clock.WallSeconds());
  ASSERT_NE(fx.table.Find(kLocal, fakes.local->Port()), nullptr);
  EXPECT_EQ(fx.table.Find(kLocal, fakes.local->Port())->info.hostName, "This computer");

  // Automatic search: ten seconds after the previous start, only when idle.
  const int64_t started = fx.settings->m_lanScanStarted;
  fx.clock.Advance(10000 - 4001);
  EXPECT_FALSE(fx.lan->Tick());
  EXPECT_FALSE(fx.lan->Running());
  fx.clock.Advance(1);
  fx.manager->SetState(RunningGame);
  fx.settings->m_Lan_Flags |= LanSearchState::kFlagNotWhilePlaying;
  fx.lan->Tick();
  EXPECT_FALSE(fx.lan->Running()) << "not while a game runs";
  fx.settings->m_Lan_Flags &= ~LanSearchState::kFlagNotWhilePlaying;
  fx.lan->Tick();
  EXPECT_TRUE(fx.lan->Running());
  EXPECT_EQ(fx.settings->m_lanScanStarted, started + 10001);
}

TEST(LanSearch, TurningOffDeletesTheSocketAndOnScansAgain) {
  Fixture fx;
  fx.CountSends();
  fx.Manual(27010, 27011);
  fx.lan->ApplySettings();
  ASSERT_NE(fx.manager->LanSocket(), nullptr);
  EXPECT_EQ(fx.sent.size(), 2u);

  fx.settings->m_Lan_enable = 0;
  fx.lan->ApplySettings();
  EXPECT_EQ(fx.manager->LanSocket(), nullptr);
  EXPECT_EQ(fx.settings->m_lanScanStarted, 0);
  EXPECT_FALSE(fx.lan->Running());
  fx.clock.Advance(5000);
  EXPECT_FALSE(fx.lan->Tick()) << "an abandoned scan is not merged";

  fx.settings->m_Lan_enable = 1;
  fx.lan->ApplySettings();
  EXPECT_NE(fx.manager->LanSocket(), nullptr);
  EXPECT_TRUE(fx.lan->Running());
  EXPECT_EQ(fx.sent.size(), 4u);
}

// Only answers to the running scan, from a scanned port, make LAN servers.
TEST(LanSearch, DatagramsOutsideTheScanAreDropped) {
  Fixture fx;
  LanFakes fakes(fx.loop, false);
  ASSERT_TRUE(fakes.lan && fakes.lan->IsOpen());
  DatagramSocket stranger;
  for (int i = 0; i < 5 && (!stranger.IsOpen() || (stranger.LocalPort() >= fakes.first && stranger.LocalPort() <= fakes.last)); ++i)
    ASSERT_TRUE(stranger.Open(0, kLan));
  fx.Manual(fakes.first, fakes.last);
  ASSERT_TRUE(fx.manager->CreateLanSocket());
  CQuerySocket& socket = *fx.manager->LanSocket();
  const Endpoint lanSocket{kLocal, socket.LocalPort()};
  const std::string answer = fake::InfoAnswerM(fake::ServerInfo{});
  auto deliver = [&] { fx.loop.RunUntil([] { return false; }, 50); };
  fakes.lan->behaviour.drop = {"rules", "players"};

  // An answer before any scan.
  socket.SendRequestBytes(BuildQueryRequest("infostring"), fakes.lan->Address());
  deliver();
  EXPECT_EQ(fx.lanTable.Count(), 0);

  fakes.lan->behaviour.hold = true;
  fx.manager->StartLanScan();
  deliver();
  // During the scan, from a port outside the range.
  stranger.SendTo(answer.data(), answer.size(), lanSocket);
  deliver();
  EXPECT_EQ(fx.lanTable.Count(), 0);
  // From the scanned server: taken, and asked for its rules and players.
  fakes.lan->Release();
  fx.loop.RunUntil([&] { return fx.lanTable.Count() == 1 && fakes.lan->Requests().size() >= 4; }, 2000);
  ASSERT_EQ(fx.lanTable.Count(), 1);
  EXPECT_NE(fx.lanTable.Find(kLan, fakes.lan->Port()), nullptr);
  EXPECT_EQ(fakes.lan->Requests(), (std::vector<std::string>{"infostring", "infostring", "rules", "players"}));

  fx.manager->MergeLanServers();
  EXPECT_EQ(fx.table.Count(), 0) << "an unanswered LAN record is not merged";
  fakes.lan->behaviour.hold = false;
  socket.SendRequestBytes(BuildQueryRequest("infostring"), fakes.lan->Address());
  deliver();
  EXPECT_EQ(fx.lanTable.Count(), 0) << "after the merge";
  EXPECT_EQ(fakes.lan->Requests().size(), 5u) << "no rules or players request";
}

TEST(LanSearch, MergeRemovesSilentServersAsTheFlagsSay) {
  const struct {
    int flags;
    bool favoriteKept, otherKept;
  } cases[] = {
      {0x00, true, true},
      {0x08, false, false},
      {0x08 | 0x10, true, false},
      {0x10, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    Fixture fx;
    fx.settings->m_Lan_Flags = c.flags;
    fx.LanRecord("127.0.0.2", kLan, 27015, 1);
    fx.LanRecord("127.0.0.2", kLan, 27016, 0);
    ServerRecord* internet = fx.manager->AddServer("127.0.0.3", 27015, PackIPv4(127, 0, 0, 3), true);
    // One LAN server answered this scan.
    ServerRecord* answered = fx.LanRecord("127.0.0.2", kLan, 27017, 0);
    ServerRecord* lanAnswer = fx.lanTable.FindOrAdd("127.0.0.2", 27017, kLan);
    lanAnswer->status = ServerStatus::kAnswered;
    lanAnswer->info.hostName = "still here";
    lanAnswer->flags = ServerFlag::kSecure | ServerFlag::kSecureKnown | ServerFlag::kLan;
    answered->flags |= ServerFlag::kSticky;

    fx.manager->MergeLanServers();
    EXPECT_EQ(fx.table.Find(kLan, 27015) != nullptr, c.favoriteKept);
    EXPECT_EQ(fx.table.Find(kLan, 27016) != nullptr, c.otherKept);
    EXPECT_EQ(fx.table.Find(PackIPv4(127, 0, 0, 3), 27015), internet);
    ASSERT_EQ(fx.table.Find(kLan, 27017), answered);
    EXPECT_EQ(answered->info.hostName, "still here");
    EXPECT_EQ(answered->flags, ServerFlag::kSticky | ServerFlag::kSecure | ServerFlag::kSecureKnown | ServerFlag::kLan);
    EXPECT_EQ(fx.manager->ShownRows(), fx.table.Count()) << "rows follow the removals";
    fx.table.ForEach([](ServerRecord& r) { EXPECT_FALSE(r.flags & ServerFlag::kLanRefresh); });
  }
}

TEST(LanSearch, OnlyDoNotSaveKeepsLanFindsOutOfTheList) {
  for (int flags : {0x00, 0x04, 0x02}) {
    SCOPED_TRACE(flags);
    Fixture fx;
    fx.settings->m_Lan_Flags = flags;
    fx.LanRecord("127.0.0.2", kLan, 27015, 0);
    fx.LanRecord("127.0.0.2", kLan, 27016, 1);
    const std::string path = fx.dir.Path() + "/list.cfg";
    ASSERT_TRUE(fx.manager->SaveServerList(path, true));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    CServerTable read;
    ServerListFile::Decode(bytes, read);
    EXPECT_EQ(read.Find(kLan, 27015) != nullptr, flags != 0x02);
    EXPECT_NE(read.Find(kLan, 27016), nullptr) << "favourites are always saved";
  }
}

TEST(LanSearchState, EnablingRulesAndStore) {
  LanSearchState s;
  using S = LanSearchState;
  for (int id : {S::kDefaultRange, S::kManualRange, S::kPortFrom, S::kToLabel, S::kPortTo, S::kAutoSearch,
                 S::kNotWhilePlaying, S::kDeleteDown, S::kKeepFavorites})
    EXPECT_FALSE(s.IsEnabled(id)) << id;
  for (int id : {S::kSearch, S::kDontSave, S::kScanLocal}) EXPECT_TRUE(s.IsEnabled(id)) << id;
  s.search = true;
  EXPECT_TRUE(s.IsEnabled(S::kManualRange));
  EXPECT_FALSE(s.IsEnabled(S::kPortFrom));
  EXPECT_FALSE(s.IsEnabled(S::kDeleteDown));
  s.manual = true;
  s.SetFlag(S::kFlagAutoSearch, true);
  EXPECT_TRUE(s.IsEnabled(S::kPortTo));
  EXPECT_TRUE(s.IsEnabled(S::kDeleteDown));
  EXPECT_TRUE(s.IsEnabled(S::kNotWhilePlaying));
  EXPECT_FALSE(s.IsEnabled(S::kKeepFavorites));
  s.SetFlag(S::kFlagDeleteDown, true);
  EXPECT_TRUE(s.IsEnabled(S::kKeepFavorites));

  CSettingsRecord settings;
  settings.m_Lan_Flags = 0x40 | 0x3F;
  s.flags = S::kFlagDontSave;
  s.portFrom = 0;
  s.portTo = 70000;
  s.ApplyTo(settings);
  EXPECT_EQ(settings.m_Lan_Flags, 0x40 | S::kFlagDontSave) << "other bits are kept";
  EXPECT_EQ(settings.m_Lan_enable, 1);
  EXPECT_EQ(settings.m_Lan_manual, 1);
  EXPECT_EQ(settings.m_Lan_HL_mPortFrom, 1);
  EXPECT_EQ(settings.m_Lan_HL_mPortTo, 65535);
  const S back = S::FromSettings(settings);
  EXPECT_EQ(back.flags, S::kFlagDontSave);
  EXPECT_TRUE(back.search && back.manual);
}

// A merge while a pass runs: the silent LAN server that a list socket is
// asking leaves through the one removal path, and the pass still ends.
TEST(LanSearch, MergeDuringAPassRemovesThroughTheRemovalPath) {
  Fixture fx;
  fx.settings->m_PortAnz = 5;
  fx.settings->m_TimeoutAll = 1000;
  fx.settings->m_Lan_Flags = LanSearchState::kFlagDeleteDown;
  FakeGameServer answering(fx.loop);
  fx.manager->AddServer("127.0.0.1", answering.Port(), kLocal, true);
  DatagramSocket silentPort;
  ASSERT_TRUE(silentPort.Open(0, kLan));
  ServerRecord* silent = fx.LanRecord("127.0.0.2", kLan, silentPort.LocalPort(), 0);

  fx.manager->PingServers(false, std::nullopt);  // no dialog: the pass goes on in the tick
  ASSERT_EQ(fx.manager->GetState(), WaitingPingEnd);
  bool held = false;
  for (int i = 1; i < 5; ++i) held = held || fx.manager->Socket(i)->Record() == silent;
  ASSERT_TRUE(held);

  fx.manager->MergeLanServers();
  EXPECT_EQ(fx.table.Find(kLan, silentPort.LocalPort()), nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fx.manager->Socket(i)->Record() == silent, false);
  ASSERT_TRUE(fx.loop.RunUntil(
      [&] {
        if (fx.manager->GetState() == Ready) return true;
        fx.clock.Advance(10);
        fx.manager->PingServers(false, std::nullopt);  // the tick's pump
        return fx.manager->GetState() == Ready;
      },
      5000));
  EXPECT_EQ(fx.manager->WorkingSlots(), 0);
  EXPECT_EQ(fx.manager->PingsDone(), 2);
  EXPECT_EQ(fx.manager->ShownRows(), 1);
}

// A finished LAN server that speaks again is held by the socket only until
// the LAN table is emptied.
TEST(LanSearch, EmptyingTheLanTableDetachesTheSocket) {
  Fixture fx;
  LanFakes fakes(fx.loop, false);
  ASSERT_TRUE(fakes.lan && fakes.lan->IsOpen());
  fx.Manual(fakes.first, fakes.last);
  fx.lan->ApplySettings();
  ASSERT_TRUE(fx.loop.RunUntil(
      [&] {
        const ServerRecord* r = fx.lanTable.Find(kLan, fakes.lan->Port());
        return r && r->status == ServerStatus::kAnswered;
      },
      3000));
  CQuerySocket& socket = *fx.manager->LanSocket();
  socket.SendRequestBytes(BuildQueryRequest("ping"), fakes.lan->Address());
  fx.loop.RunUntil([&] { return socket.Record() != nullptr; }, 1000);
  ASSERT_NE(socket.Record(), nullptr);
  fx.manager->StartLanScan();
  EXPECT_EQ(socket.Record(), nullptr);
  EXPECT_EQ(fx.lanTable.Count(), 0);
}

// A scan's answer for a server the user listed refreshes its values and
// leaves it the user's: saved whatever "Do not save found servers" says, with
// its passwords and its row, and never removed as a silent LAN find. Only
// what a scan added itself carries the LAN mark, and a mark stored on a
// server with a password (an earlier version's answer set it) goes on reading.
TEST(LanSearch, ListedServersStayTheUsersThroughScans) {
  enum class Kind { Listed, ListedFavorite, ListedNoRow, Found, FoundThenPassword, StoredMarked };
  const struct {
    const char* name;
    Kind kind;
    bool userKeeps;  // saved and never removed
  } kinds[] = {
      {"listed", Kind::Listed, true},
      {"listed favourite", Kind::ListedFavorite, true},
      {"listed, filtered out of the view", Kind::ListedNoRow, true},
      {"added by the scan", Kind::Found, false},
      {"added by the scan, then given a password", Kind::FoundThenPassword, true},
      {"stored with the mark and a password", Kind::StoredMarked, true},
  };
  constexpr int kPort = 27016;
  for (const auto& k : kinds) {
    for (bool doNotSave : {true, false}) {
      for (bool answersAgain : {true, false}) {
        SCOPED_TRACE(std::string(k.name) + (doNotSave ? ", do not save found" : ", save found") +
                     (answersAgain ? ", answers again" : ", falls silent"));
        Fixture fx;
        const std::string list = fx.dir.Path() + "/list.cfg";
        ServerRecord* other = fx.manager->AddServer("127.0.0.3", 27015, PackIPv4(127, 0, 0, 3), true);
        other->info.hostName = "other";
        ServerRecord* subject = nullptr;
        switch (k.kind) {
          case Kind::Listed:
          case Kind::ListedFavorite:
          case Kind::ListedNoRow:
            subject = fx.manager->AddServer("127.0.0.2", kPort, kLan, k.kind != Kind::ListedNoRow);
            subject->info.hostName = "mine";
            subject->rconPassword = "secret";
            subject->favorite = k.kind == Kind::ListedFavorite;
            break;
          case Kind::StoredMarked: {
            ListFileBuilder f;
            f.bytes = "ORVV";
            f.U8(6).U32(1).Record6(2, kPort, 0, ServerFlag::kListMark | ServerFlag::kLan, "mine", "secret");
            std::ofstream(list, std::ios::binary) << f.bytes;
            ASSERT_TRUE(fx.manager->LoadServerList(list));
            subject = fx.table.Find(kLan, kPort);
            ASSERT_NE(subject, nullptr);
            EXPECT_FALSE(subject->flags & ServerFlag::kLan) << "the mark goes on reading";
            break;
          }
          default: break;
        }
        const int rowBefore = subject ? fx.manager->FindRecordRow(subject) : -1;
        const uint32_t favoriteBefore = subject ? subject->favorite : 0;

        // "Delete down servers automatically", favourites included: only a
        // server the scan found may go.
        fx.settings->m_Lan_Flags = 0x08 | (doNotSave ? 0x02 : 0);
        auto scan = [&](bool answers) {
          if (answers) {
            ServerRecord* a = fx.lanTable.FindOrAdd("127.0.0.2", kPort, kLan);
            a->status = ServerStatus::kAnswered;
            a->flags = ServerFlag::kLan | ServerFlag::kSecure;
            a->info.hostName = "answer";
            a->info.map = "de_dust";
            a->players = 5;
          }
          fx.manager->MergeLanServers();
        };
        scan(true);
        ServerRecord* r = fx.table.Find(kLan, kPort);
        ASSERT_NE(r, nullptr);
        if (subject) {
          ASSERT_EQ(r, subject);
          EXPECT_FALSE(r->flags & ServerFlag::kLan) << "a listed server carries no LAN mark";
          EXPECT_EQ(fx.manager->FindRecordRow(r), rowBefore) << "its row stays where it was";
          EXPECT_EQ(r->favorite, favoriteBefore);
        } else {
          EXPECT_TRUE(r->flags & ServerFlag::kLan);
          EXPECT_GE(fx.manager->FindRecordRow(r), 0) << "a find gets a row";
        }
        EXPECT_EQ(r->info.hostName, "answer");
        EXPECT_EQ(r->info.map, "de_dust");
        EXPECT_EQ(r->players, 5);
        EXPECT_EQ(r->status, ServerStatus::kAnswered);
        if (k.kind == Kind::FoundThenPassword) r->rconPassword = "secret";

        scan(answersAgain);
        const bool kept = k.userKeeps || answersAgain;
        EXPECT_EQ(fx.table.Find(kLan, kPort) != nullptr, kept);
        EXPECT_EQ(fx.table.Find(PackIPv4(127, 0, 0, 3), 27015), other);

        ASSERT_TRUE(fx.manager->SaveServerList(list, true));
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(list, bytes));
        CServerTable saved;
        ASSERT_EQ(ServerListFile::Decode(bytes, saved).status, ServerListFile::LoadResult::Status::Ok);
        EXPECT_NE(saved.Find(PackIPv4(127, 0, 0, 3), 27015), nullptr);
        const ServerRecord* s = saved.Find(kLan, kPort);
        const bool savedExpected = k.userKeeps || (answersAgain && !doNotSave);
        ASSERT_EQ(s != nullptr, savedExpected);
        if (s && k.userKeeps) {
          EXPECT_EQ(s->rconPassword, "secret");
        }
      }
    }
  }
}

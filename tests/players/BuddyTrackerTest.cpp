// The tracker client on a fake clock against the loopback fake tracker.
#include "players/BuddyTrackerClient.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerCodec.h"
#include "support/FakeTracker.h"

namespace {

constexpr auto U32 = &FakeTracker::U32;

std::string TrackerRecord(uint32_t id, int8_t online, const std::string& nick) {
  return FakeTracker::BuddyEntry(id, online, 0, 0, "Srv", "", nick);
}

// One part of the buddy-list reply.
std::string ListPart(uint32_t sequence, uint32_t total, const std::vector<std::string>& records,
                     uint32_t intervalMs = 60000) {
  std::string p = U32(sequence) + U32(total) + static_cast<char>(records.size()) + '\0' + U32(intervalMs);
  for (const std::string& r : records) p += r;
  return FakeTracker::EncodeReply('a', 1, p);
}

struct RecordingUi : TrackerUi {
  std::vector<std::string> messages;
  int titles = 0;
  std::vector<uint32_t> dropped;
  void Message(const std::string& text, const std::string&, PromptIcon) override { messages.push_back(text); }
  void RefreshTitle() override { ++titles; }
  void DropTreeItem(const BuddyRecord& r) override { dropped.push_back(static_cast<uint32_t>(r.trackerUserId)); }
};

struct Harness {
  PollEventLoop loop;
  FakeClock clock;
  FakeTracker fake{loop};
  DatagramSocket socket;  // query socket 0's stand-in
  CBuddyList list;
  int id = 0;
  std::string password;
  int flags = 0;
  RecordingUi ui;
  std::vector<std::function<void()>> posted;
  std::unique_ptr<CBuddyTrackerClient> client;

  Harness() {
    EXPECT_TRUE(socket.Open(0, PackIPv4(127, 0, 0, 1)));
    TrackerSeams seams{clock,
                       [this](const std::string& b, const Endpoint& to) {
                         return socket.SendTo(b.data(), b.size(), to) >= 0;
                       },
                       {},
                       [this](std::function<void()> fn) { posted.push_back(std::move(fn)); }};
    client = std::make_unique<CBuddyTrackerClient>(seams, TrackerUser{id, password, flags}, list, nullptr);
    client->SetEndpoint(fake.Address());
    client->SetUi(&ui);
    loop.Watch(socket.Fd(), [this] {
      for (int i = 0; i < 64; ++i) {
        char buf[4096];
        Endpoint from;
        const long n = socket.RecvFrom(buf, sizeof buf, from);
        if (n < 0) return;
        client->OnTrackerReply(std::string_view(buf, static_cast<size_t>(n)), from, gameRunning);
      }
    });
  }
  ~Harness() { loop.Unwatch(socket.Fd()); }
  bool gameRunning = false;

  // Lets the paced pings go out and waits (bounded) for the fake to see them.
  void Flush() {
    for (int i = 0; i < 200 && client->QueuedDatagrams() > 0; ++i) {
      clock.Advance(tracker::kPingPauseMs);
      client->Pump();
    }
  }
  void Settle(size_t requests) {
    Flush();
    loop.RunUntil([&] { return fake.requests.size() >= requests; }, 3000);
    loop.RunOnce(20);  // replies
  }
  void RunPosted() {
    auto items = std::move(posted);
    posted.clear();
    for (auto& fn : items) fn();
  }
  // The tick every 100 ms for `ms`.
  void TickFor(int64_t ms, bool ready = true) {
    for (int64_t t = 0; t < ms; t += 100) {
      clock.Advance(100);
      client->Tick(ready, false);
      Flush();
      loop.RunOnce(0);
    }
  }
  std::vector<char> Letters() const {
    std::vector<char> l;
    for (const auto& r : fake.requests) l.push_back(r.letter);
    return l;
  }
};

}  // namespace

TEST(TrackerCodec, EverySeedAndLengthRoundTrips) {
  for (size_t len : {1, 2, 5, 16, 17, 23, 100, 127, 128, 200, 255, 256, 300, 1990}) {
    std::string payload(len, '\0');
    for (size_t i = 0; i < len; ++i) payload[i] = static_cast<char>((i * 37 + len) & 0xFF);
    payload[0] = 'l';
    for (int seed = 0; seed < 256; ++seed) {
      std::optional<std::string> d = tracker::EncodeRequest(payload, 0, static_cast<uint8_t>(seed));
      ASSERT_TRUE(d);
      ASSERT_EQ(d->size(), len + 15);
      std::optional<FakeTracker::Request> r = FakeTracker::DecodeRequest(*d);
      ASSERT_TRUE(r);
      ASSERT_EQ(r->payload, payload) << "seed " << seed << " length " << len;
      ASSERT_TRUE(r->checksumOk);
      std::optional<tracker::Reply> back =
          tracker::DecodeReply(FakeTracker::EncodeReply('x', 7, payload, static_cast<uint8_t>(seed)));
      ASSERT_TRUE(back);
      ASSERT_EQ(back->Payload(), payload);
      ASSERT_EQ(back->status, 7);
    }
  }
  // A start over 16 in the seed's low bits reads as XOR index 0.
  std::string a = "abcdef", b = a;
  tracker::Scramble(a, 0, tracker::MakeSeed(3, 0));
  tracker::Scramble(b, 0, tracker::MakeSeed(3, 29));
  EXPECT_EQ(a, b);
  EXPECT_FALSE(tracker::EncodeRequest(std::string(1991, 'q'), 0, 0)) << "a packet over 2 000 bytes";
  EXPECT_TRUE(tracker::EncodeRequest(std::string(1990, 'q'), 0, 0));
}

TEST(TrackerCodec, ChecksumSumsTheSignedLowByteOfTheLength) {
  auto sumOf = [](std::string_view p, size_t n) {
    uint32_t s = tracker::kChecksumStart;
    for (size_t k = 0; k < n; ++k) s += uint32_t(k) * uint8_t(p[k]) + tracker::kChecksumAddend;
    return s ^ tracker::kChecksumMask;
  };
  std::string p(300, '\0');
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<char>(i * 7 + 1);
  EXPECT_EQ(tracker::Checksum(p.substr(0, 5)), sumOf(p, 5));
  EXPECT_EQ(tracker::Checksum(p.substr(0, 200)), sumOf(p, 0));
  EXPECT_EQ(tracker::Checksum(p), sumOf(p, 44));
  EXPECT_EQ(tracker::Checksum(p), FakeTracker::Checksum(p));
}

TEST(TrackerClient, RequestsGoOutWhole) {
  Harness h;
  h.id = 42;
  h.password = "secret";
  h.client->SendDetailsRequest(7);
  h.client->SendRemoveBuddy(9);
  EXPECT_EQ(h.fake.pings, 0) << "the pings are paced by the clock";
  h.Settle(2);
  ASSERT_EQ(h.fake.requests.size(), 2u);
  // ping ping ping 'l' ping ping ping 'j': the two requests never interleave.
  ASSERT_EQ(h.fake.datagrams.size(), 8u);
  for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(h.fake.datagrams[i], "ping");
  const FakeTracker::Request& l = h.fake.requests[0];
  EXPECT_TRUE(l.pingsBefore && l.checksumOk);
  EXPECT_EQ(l.payload, "l" + U32(7));
  EXPECT_EQ(l.length, 5u + 15);
  EXPECT_EQ(h.fake.requests[1].payload, "j" + U32(42) + U32(9) + "secret" + '\0');
  EXPECT_TRUE(h.fake.requests[1].pingsBefore);
  EXPECT_EQ(h.client->pendingOp, TrackerOp::kRemove);
}

TEST(TrackerClient, NothingIsSentWhileOff) {
  Harness h;
  h.client->SetEndpoint(Endpoint{});
  h.id = 42;
  h.password = "secret";
  EXPECT_EQ(h.client->SendDetailsRequest(7), -1);
  h.TickFor(5000);
  EXPECT_EQ(h.client->State(), -1);
  h.loop.RunOnce(50);
  EXPECT_TRUE(h.fake.datagrams.empty());
}

TEST(TrackerClient, FourLoginsTwoSecondsApartThenAPause) {
  Harness h;
  h.id = 42;
  h.password = "secret";
  std::vector<int64_t> at;
  const int64_t start = h.clock.MonotonicMs();
  for (int64_t t = 0; t < 190000; t += 100) {
    const size_t before = h.client->loginSequence;
    h.clock.Advance(100);
    h.client->Tick(true, false);
    if (h.client->loginSequence != before) at.push_back(h.clock.MonotonicMs() - start);
  }
  h.Flush();
  ASSERT_GE(at.size(), 5u);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(at[i] - at[i - 1], 2100) << i;
  EXPECT_GT(at[4] - at[3], 180000) << "after four tries the series pauses";
  h.loop.RunUntil([&] { return h.fake.requests.size() >= 5; }, 3000);
  EXPECT_EQ(h.fake.requests[0].payload, "b" + U32(42) + U32(1) + "secret" + '\0');
  EXPECT_EQ(h.fake.requests[0].flag, 1);
}

TEST(TrackerClient, BuddyListPartsMergeThenDropOnce) {
  Harness h;
  h.id = 42;
  h.password = "secret";
  ASSERT_TRUE(h.list.ParseBuddyList({"0\"\\\"Nick"}));
  h.list.MergeTrackerBuddyList(std::string(24, '\0') + TrackerRecord(99, 1, "Old"), true, nullptr);
  h.fake.script = [](const FakeTracker::Request& r) -> std::vector<std::string> {
    if (r.letter != 'b') return {};
    const uint32_t seq = static_cast<uint32_t>(r.payload[5]);
    return {ListPart(seq, 5, {TrackerRecord(1, 1, "A"), TrackerRecord(0, 1, "skipped"), TrackerRecord(2, 0, "B")})};
  };
  h.TickFor(100);
  h.Settle(1);
  h.loop.RunUntil([&] { return h.client->received == 3; }, 3000);
  EXPECT_EQ(h.client->received, 3u) << "the id-0 record counts, though skipped";
  EXPECT_TRUE(h.ui.dropped.empty());
  ASSERT_NE(h.list.FindTrackerBuddy(99), nullptr) << "not dropped before the list is complete";
  h.fake.Send(ListPart(1, 5, {TrackerRecord(3, 2, "C"), TrackerRecord(4, 0, "D")}, 5000),
              Endpoint{PackIPv4(127, 0, 0, 1), h.socket.LocalPort()});
  h.loop.RunUntil([&] { return !h.ui.dropped.empty(); }, 3000);
  EXPECT_EQ(h.ui.dropped, (std::vector<uint32_t>{99}));
  EXPECT_EQ(h.list.FindTrackerBuddy(99), nullptr);
  EXPECT_EQ(h.list.head.size(), 5u);
  EXPECT_EQ(h.client->loginTries, 0);
  EXPECT_EQ(h.client->loginIntervalMs, 5000);
  // A part for an older login changes nothing.
  h.fake.Send(ListPart(0, 1, {TrackerRecord(7, 1, "Stale")}), Endpoint{PackIPv4(127, 0, 0, 1), h.socket.LocalPort()});
  h.loop.RunOnce(100);
  EXPECT_EQ(h.list.FindTrackerBuddy(7), nullptr);
}

TEST(TrackerClient, StatusReportsAndKeepAlives) {
  Harness h;
  h.id = 42;
  h.password = "secret";
  tracker::StatusServer server{PackIPv4(127, 0, 0, 9), 27015, "Srv", "de_dust", ""};
  h.client->ReportGameStart(server, false, false);
  h.Settle(1);
  const std::string first = h.fake.requests[0].payload;
  EXPECT_EQ(first, "s" + U32(42) + "secret" + '\0' + U32(PackIPv4(127, 0, 0, 9)) + "\x87\x69\x01" + "Srv" + '\0' +
                       "de_dust" + '\0' + '\0');
  // The keep-alive after 60 s sends the same report again.
  h.TickFor(60100, false);
  h.Settle(2);
  ASSERT_EQ(h.fake.requests.size(), 2u);
  EXPECT_EQ(h.fake.requests[1].payload, first);
  EXPECT_EQ(h.client->keepAliveCount, 1);
  h.client->ReportGameStart(server, true, false);
  h.Settle(5);
  EXPECT_EQ(h.Letters(), (std::vector<char>{'s', 's', 'w', 'w', 'w'}));
  h.client->ReportGameEnd(false);
  h.Settle(6);
  EXPECT_EQ(h.fake.requests.back().payload, "B" + U32(42) + "secret" + '\0');
  EXPECT_EQ(h.client->keepAliveInterval, 300);
  h.client->ReportGameEnd(true);  // invisible: nothing
  h.fake.Send(FakeTracker::EncodeReply('A', 0, ""), Endpoint{PackIPv4(127, 0, 0, 1), h.socket.LocalPort()});
  h.loop.RunUntil([&] { return h.client->statusStamp == 0; }, 3000);
  EXPECT_EQ(h.client->keepAliveInterval, 65535);
}

TEST(TrackerClient, AnswersResentEveryFourSecondsUntilAcknowledged) {
  Harness h;
  h.id = 42;
  h.password = "secret";
  struct Ui : RecordingUi {
    AuthChoice AskAuthorization(const tracker::AuthRequest& r, bool) override {
      return r.requesterId == 5 ? AuthChoice::Authorize : AuthChoice::Decline;
    }
  } ui;
  h.client->SetUi(&ui);
  const std::string requests = U32(42) + U32(5) + U32(0) + "hi" + '\0' + "Five" + '\0' + U32(6) + U32(0) + "yo" +
                               '\0' + "Six" + '\0';
  const Endpoint me{PackIPv4(127, 0, 0, 1), h.socket.LocalPort()};
  h.fake.Send(FakeTracker::EncodeReply('C', 1, requests), me);
  h.loop.RunUntil([&] { return !h.posted.empty(); }, 3000);
  EXPECT_EQ(h.client->answersStamp, -1) << "collecting; the dialogs wait for the tick";
  h.RunPosted();
  h.Settle(1);
  ASSERT_EQ(h.Letters(), (std::vector<char>{'D'}));
  EXPECT_EQ(h.fake.requests[0].payload, "D" + U32(42) + U32(5) + '\1' + U32(6) + '\0');
  h.TickFor(4100, false);
  h.Settle(2);
  h.TickFor(4100, false);
  h.Settle(3);
  EXPECT_EQ(h.Letters(), (std::vector<char>{'D', 'D', 'D'}));
  EXPECT_EQ(h.fake.requests[2].payload, h.fake.requests[0].payload);
  h.fake.Send(FakeTracker::EncodeReply('E', 1, ""), me);
  h.loop.RunUntil([&] { return h.client->answersStamp == 0; }, 3000);
  h.TickFor(8200, false);
  h.Flush();
  h.loop.RunOnce(50);
  EXPECT_EQ(h.fake.requests.size(), 3u);
}

TEST(TrackerClient, PendingOperationTimesOutAndBadRepliesAreIgnored) {
  Harness h;
  h.id = 42;
  h.password = "secret";
  h.client->RequestDetails(7);
  EXPECT_EQ(h.client->pendingOp, TrackerOp::kBuddyDetails);
  h.Settle(1);
  const Endpoint me{PackIPv4(127, 0, 0, 1), h.socket.LocalPort()};
  const std::string details = U32(7) + U32(1) + "e@x" + '\0' + "Nick" + '\0' + "F" + '\0' + "L" + '\0' + "DE" +
                              "tag" + '\0' + "clan" + '\0' + "1980-05-00" + '\0' + U32(30);
  std::string badSum = FakeTracker::EncodeReply('k', 1, details);
  badSum.back() ^= 0x55;
  std::string wrongTag = FakeTracker::EncodeReply('k', 1, details);
  wrongTag[2] = 'X';
  h.fake.Send(badSum, me);
  h.fake.Send(wrongTag, me);
  h.fake.Send(FakeTracker::EncodeReply('k', 1, details).substr(0, 14), me);
  h.fake.Send(FakeTracker::EncodeReply('k', 1, details), me, true);  // foreign port
  h.fake.Send(FakeTracker::EncodeReply('k', 1, details.substr(0, 20)), me);  // cut record
  h.loop.RunOnce(100);
  h.loop.RunOnce(50);
  EXPECT_EQ(h.client->pendingOp, TrackerOp::kBuddyDetails) << "none of them answered";
  EXPECT_TRUE(h.posted.empty());
  h.clock.Advance(h.client->pendingStamp + 2000 - h.clock.MonotonicMs());
  h.client->Tick(false, false);
  EXPECT_EQ(h.client->pendingOp, TrackerOp::kBuddyDetails) << "2 000 ms is not yet more than 2 000";
  h.clock.Advance(1);
  h.client->Tick(false, false);
  EXPECT_EQ(h.client->pendingOp, TrackerOp::kNone);
  EXPECT_TRUE(h.ui.messages.empty()) << "the box waits for the tick's queue";
  h.RunPosted();
  EXPECT_EQ(h.ui.messages, (std::vector<std::string>{kTrackerNoAnswer}));

  // The well-formed answer to a new request opens the details.
  struct Ui : RecordingUi {
    std::vector<tracker::UserDetails> opened;
    void OpenBuddyDetails(const tracker::UserDetails& d) override { opened.push_back(d); }
  } ui;
  h.client->SetUi(&ui);
  h.client->RequestDetails(7);
  h.Settle(2);
  h.fake.Send(FakeTracker::EncodeReply('k', 1, details), me);
  h.loop.RunUntil([&] { return h.client->pendingOp == TrackerOp::kNone; }, 3000);
  h.RunPosted();
  ASSERT_EQ(ui.opened.size(), 1u);
  EXPECT_EQ(ui.opened[0].nickname, "Nick");
  EXPECT_EQ(ui.opened[0].country, "DE");
  EXPECT_EQ(ui.opened[0].age, 30u);
}

// Details of the own user (the tracker may send them at any time) answer
// neither a login as another user nor an add: those stay pending until their
// own reply, so the login still takes the new user.
TEST(TrackerClient, OwnDetailsLeaveOtherOperationsPending) {
  Harness h;
  h.id = 42;
  h.password = "secret";
  const std::string ownDetails = U32(42) + U32(1) + "e@x" + '\0' + "Me" + '\0' + "F" + '\0' + "L" + '\0' + "DE" +
                                 "tag" + '\0' + "clan" + '\0' + "1980-05-00" + '\0' + U32(30);
  h.client->StartLoginAs(8, "other");
  ASSERT_EQ(h.client->pendingOp, TrackerOp::kLogin);
  h.client->OnTrackerReply(FakeTracker::EncodeReply('k', 1, ownDetails), h.fake.Address(), false);
  EXPECT_EQ(h.client->pendingOp, TrackerOp::kLogin);
  EXPECT_TRUE(h.posted.empty());
  h.client->OnTrackerReply(ListPart(h.client->loginSequence, 1, {TrackerRecord(5, 1, "Bob")}), h.fake.Address(),
                           false);
  EXPECT_EQ(h.id, 8);
  EXPECT_EQ(h.password, "other");
  EXPECT_EQ(h.client->pendingOp, TrackerOp::kNone);

  // The own details still open while they were asked for.
  struct Ui : RecordingUi {
    int opened = 0;
    void OpenOwnDetails(const tracker::UserDetails&) override { ++opened; }
  } ui;
  h.client->SetUi(&ui);
  h.id = 42;
  h.client->StartOwnDetails();
  h.client->OnTrackerReply(FakeTracker::EncodeReply('k', 1, ownDetails), h.fake.Address(), false);
  EXPECT_EQ(h.client->pendingOp, TrackerOp::kNone);
  h.RunPosted();
  EXPECT_EQ(ui.opened, 1);
}

TEST(TrackerClient, WrongPasswordStopsTheSeriesAndRegistrationTakesTheId) {
  Harness h;
  h.id = 42;
  h.password = "secret";
  h.client->webBase = "http://127.0.0.1:8";
  h.fake.script = [](const FakeTracker::Request& r) -> std::vector<std::string> {
    if (r.letter == 'b') return {FakeTracker::EncodeReply('a', 0, std::string(1, '\1'))};
    if (r.letter == 'm') return {FakeTracker::EncodeReply('n', 1, U32(777))};
    return {};
  };
  h.TickFor(100);
  h.Settle(1);
  h.loop.RunUntil([&] { return h.password.empty(); }, 3000);
  EXPECT_TRUE(h.password.empty());
  h.RunPosted();
  EXPECT_EQ(h.ui.messages, (std::vector<std::string>{"Invalid password or user doesn't exist!"}));
  h.TickFor(10000);
  EXPECT_EQ(h.fake.requests.size(), 1u) << "no password: no more logins";

  tracker::UserFields user;
  user.nickname = "Me";
  user.password = "newpass";
  h.client->StartRegistration(user, false);
  h.Settle(2);
  h.loop.RunUntil([&] { return h.id == 777; }, 3000);
  EXPECT_EQ(h.password, "newpass");
  h.RunPosted();
  ASSERT_EQ(h.ui.messages.size(), 2u);
  EXPECT_NE(h.ui.messages[1].find("Your buddy ID is 777."), std::string::npos);
  EXPECT_NE(h.ui.messages[1].find("http://127.0.0.1:8/player.php?use=view&id=777"), std::string::npos);
}

TEST(TrackerClient, WelcomeWithoutAWebAddressLeavesTheSentenceOut) {
  Harness h;
  h.fake.script = [](const FakeTracker::Request& r) -> std::vector<std::string> {
    if (r.letter == 'm') return {FakeTracker::EncodeReply('n', 1, U32(5))};
    if (r.letter == 'o') return {FakeTracker::EncodeReply('p', 1, U32(5))};
    return {};
  };
  tracker::UserFields user;
  user.nickname = "Me";
  user.password = "pass1";
  h.client->StartRegistration(user, false);
  h.Settle(1);
  h.loop.RunUntil([&] { return h.id == 5; }, 3000);
  user.password = "pass2";
  h.client->StartRegistration(user, true);
  h.Settle(2);
  h.loop.RunUntil([&] { return h.password == "pass2"; }, 3000);
  h.RunPosted();
  ASSERT_EQ(h.ui.messages.size(), 2u);
  EXPECT_EQ(h.ui.messages[0].find("Your online state"), std::string::npos);
  EXPECT_NE(h.ui.messages[0].find("using the search function."), std::string::npos);
  EXPECT_EQ(h.ui.messages[1], "Your details where changed successful!");
  EXPECT_EQ(h.fake.requests[1].payload.substr(0, 5), "o" + U32(5)) << "the change carries the own id";
  EXPECT_EQ(h.ui.titles, 2);
}

// orv-probe tracker: the datagrams it encodes and decodes, and a session
// against the loopback fake tracker with the password from standard input.
#include <gtest/gtest.h>

#include "platform/EventLoop.h"
#include "support/FakeTracker.h"
#include "support/RunTool.h"

namespace {

constexpr auto U32 = &FakeTracker::U32;

}  // namespace

TEST(TrackerProbe, SessionListsBuddiesSearchesAndNeverPrintsThePassword) {
  PollEventLoop loop;
  FakeTracker fake(loop);
  fake.script = [](const FakeTracker::Request& r) -> std::vector<std::string> {
    if (r.letter == 'b') {
      std::string part = r.payload.substr(5, 4) + U32(1) + '\1' + '\0' + U32(60000);
      part += FakeTracker::BuddyEntry(77, 1, 0, 0, "Srv", "", "Tom");
      return {FakeTracker::EncodeReply('a', 1, part)};
    }
    if (r.letter == 'q')
      return {FakeTracker::EncodeReply('r', 1, U32(1) + U32(9) + '\1' + "Bob" + '\0' + '\0' + "  " + '\0' + '\0' +
                                                   '\0' + '\0' + U32(0))};
    return {};
  };
  const ToolRun run = RunTool(BuildProgram("orv-probe"),
                              {"tracker", "run", "--tracker", "127.0.0.1:" + std::to_string(fake.Port()), "--id", "42",
                               "--search", "bo", "--status", "B"},
                              &loop, "hunter22\n", 15000);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("\"event\":\"buddy\",\"id\":77,\"nick\":\"Tom\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"event\":\"found\",\"id\":9,\"nick\":\"Bob\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("hunter22"), std::string::npos);
  std::vector<char> letters;
  for (const auto& r : fake.requests) letters.push_back(r.letter);
  EXPECT_EQ(letters, (std::vector<char>{'b', 'q', 'B'}));
  ASSERT_FALSE(fake.requests.empty());
  EXPECT_NE(fake.requests[0].payload.find("hunter22"), std::string::npos) << "the password goes to the tracker only";
  EXPECT_EQ(fake.pings, 9);
}

TEST(TrackerProbe, EncodeDecodeAndRefusals) {
  const ToolRun enc = RunTool(BuildProgram("orv-probe"), {"tracker", "encode", "6c07000000", "--seed", "37"});
  ASSERT_EQ(enc.exitCode, 0) << enc.err;
  const std::string line = enc.out;
  const size_t at = line.find("\"datagram\":\"");
  ASSERT_NE(at, std::string::npos);
  const std::string hex = line.substr(at + 12, 40);
  const ToolRun dec = RunTool(BuildProgram("orv-probe"), {"tracker", "decode", hex});
  EXPECT_NE(dec.out.find("\"letter\":\"l\",\"flag\":0,\"seed\":37,\"checksum_ok\":true"), std::string::npos) << dec.out;
  const ToolRun tooLong = RunTool(BuildProgram("orv-probe"), {"tracker", "encode", std::string(1991 * 2, 'a')});
  EXPECT_EQ(tooLong.exitCode, 1);
  EXPECT_NE(tooLong.out.find("packet over 2000 bytes"), std::string::npos);
  const ToolRun outside = RunTool(BuildProgram("orv-probe"), {"tracker", "run", "--tracker", "10.1.2.3:28125", "--id", "1"});
  EXPECT_EQ(outside.exitCode, 2) << "only trackers on this machine";
}

// Seed and flag are bytes: anything but 0 to 255 in decimal is refused with a
// message, never taken modulo 256 or left to crash the probe.
TEST(TrackerProbe, EncodeRefusesBadNumbers) {
  struct Case {
    std::vector<std::string> options;
    int exitCode;
    const char* out;
  };
  const Case cases[] = {
      {{"--seed", "x"}, 2, "\"error\":\"--seed takes a number from 0 to 255\",\"value\":\"x\""},
      {{"--seed", "999"}, 2, "\"error\":\"--seed takes a number from 0 to 255\",\"value\":\"999\""},
      {{"--seed", "-1"}, 2, "--seed takes a number"},
      {{"--seed", "256"}, 2, "--seed takes a number"},
      {{"--seed", "12x"}, 2, "--seed takes a number"},
      {{"--flag", "abc"}, 2, "\"error\":\"--flag takes a number from 0 to 255\",\"value\":\"abc\""},
      {{"--flag", "99999999999999999999"}, 2, "--flag takes a number"},
      {{"--seed", "255", "--flag", "0"}, 0, "\"datagram\":\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"tracker", "encode", "6c07000000"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = RunTool(BuildProgram("orv-probe"), args);
    SCOPED_TRACE(c.options.back());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
  }
}


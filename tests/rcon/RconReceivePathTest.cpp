#include <gtest/gtest.h>

#include "rcon/RconReceivePath.h"

namespace {
const Endpoint kServer{PackIPv4(127, 0, 0, 1), 27015};
const Endpoint kOther{PackIPv4(127, 0, 0, 2), 27015};
const std::string kFF("\xFF\xFF\xFF\xFF", 4);

std::string Bytes(const char* s, size_t n) { return std::string(s, n); }

std::string Part(uint32_t id, uint8_t partByte, const std::string& payload) {
  std::string s("\xFE\xFF\xFF\xFF", 4);
  for (int i = 0; i < 4; ++i) s += static_cast<char>((id >> (8 * i)) & 0xFF);
  s += static_cast<char>(partByte);
  return s + payload;
}

CRconReceivePath::Context Ctx(int32_t state = 2) {
  CRconReceivePath::Context c;
  c.state = state;
  c.peer = kServer;
  c.strictSource = true;
  c.nowSeconds = 1000;
  return c;
}
}  // namespace

TEST(RconReceivePathTest, SingleDatagrams) {
  struct Case {
    std::string datagram;
    std::vector<std::string> texts;
  } cases[] = {
      {kFF + "lhello", {"hello"}},                              // print type dropped
      {kFF + "log L 12/14/2026: x\n", {"log L 12/14/2026: x\n"}},  // log word kept
      {kFF + "challenge rcon 123\n", {"challenge rcon 123\n"}},
      {kFF + "l", {""}},
      {"\xFF\xFF\xFF", {}},                                     // too short for the prefix
      {"XXXXhello", {}},                                        // no prefix
      {Part(1, 0x02, kFF + "l"), {}},                           // split part under 14 bytes
      {"LOGFWD -:27015" + std::string(1, '\0') + kFF + "log L x", {"log L x"}},
      {"LOGFWD -:27015" + std::string(1, '\0') + "\xFF\xFF", {}},  // under 4 bytes after the prefix
      {"LOGFWD -:27016" + std::string(1, '\0') + kFF + "log L x", {}},  // another port's prefix
  };
  for (const Case& c : cases) {
    CRconReceivePath path;
    EXPECT_EQ(path.Take(c.datagram, kServer, Ctx()).texts, c.texts) << c.datagram;
  }
}

TEST(RconReceivePathTest, SplitRepliesJoinOnceInAnyOrder) {
  const std::string reply = kFF + "l" + std::string(40, 'a') + std::string(40, 'b') + std::string(40, 'c');
  const std::string a = reply.substr(0, 45), b = reply.substr(45, 40), c = reply.substr(85);
  const std::vector<std::vector<std::string>> orders{
      {Part(5, 0x03, a), Part(5, 0x13, b), Part(5, 0x23, c)},
      {Part(5, 0x23, c), Part(5, 0x03, a), Part(5, 0x13, b)},
      {Part(5, 0x13, b), Part(5, 0x23, c), Part(5, 0x03, a)},
  };
  for (const auto& order : orders) {
    CRconReceivePath path;
    std::vector<std::string> delivered;
    for (const std::string& d : order)
      for (std::string& t : path.Take(d, kServer, Ctx()).texts) delivered.push_back(t);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], reply.substr(5));
    // A repeated part after completion starts a new reply, never a second copy.
    EXPECT_TRUE(path.Take(order[0], kServer, Ctx()).texts.empty());
  }
}

TEST(RconReceivePathTest, HalvesWithoutAPartByteJoinByContent) {
  const std::string reply = kFF + "l" + std::string(30, 'x') + std::string(30, 'y');
  const std::string first = Part(9, 0, reply.substr(0, 35)), second = Part(9, 0, reply.substr(35));
  CRconReceivePath path;
  EXPECT_TRUE(path.Take(second, kServer, Ctx()).texts.empty());
  const auto out = path.Take(first, kServer, Ctx());
  ASSERT_EQ(out.texts.size(), 1u);
  EXPECT_EQ(out.texts[0], reply.substr(5));
}

TEST(RconReceivePathTest, SourceChecks) {
  CRconReceivePath path;
  // The main socket drops other senders and names one at most every 10 s.
  auto out = path.Take(kFF + "lBad rcon_password.", kOther, Ctx());
  EXPECT_TRUE(out.texts.empty());
  ASSERT_TRUE(out.ignored);
  EXPECT_EQ(*out.ignored, kOther);
  EXPECT_FALSE(path.Take(kFF + "lx", Endpoint{kServer.addr, 27016}, Ctx()).ignored);
  auto later = Ctx();
  later.nowSeconds += 11;
  EXPECT_TRUE(path.Take(kFF + "lx", kOther, later).ignored);

  // State 17 takes only the address service, with the answer's real length.
  auto ctx17 = Ctx(17);
  ctx17.service = kOther;
  EXPECT_TRUE(path.Take(Bytes("\x7F\x00\x00\x01", 4), kServer, ctx17).texts.empty());
  out = path.Take(Bytes("\x7F\x00\x00\x01", 4), kOther, ctx17);
  ASSERT_EQ(out.texts.size(), 1u);
  EXPECT_EQ(out.texts[0], Bytes("\x7F\x00\x00\x01", 4));

  // The log socket's option: one warning in place of the datagram per 10 s.
  CRconReceivePath log;
  auto logCtx = Ctx();
  logCtx.strictSource = false;
  logCtx.checkSource = true;
  out = log.Take(kFF + "log L x", kOther, logCtx);
  ASSERT_EQ(out.texts.size(), 1u);
  EXPECT_EQ(out.texts[0].rfind("Receiving something from a unvalidated IP (127.0.0.2:27015).", 0), 0u);
  EXPECT_TRUE(log.Take(kFF + "log L x", kOther, logCtx).texts.empty());
  EXPECT_EQ(log.Take(kFF + "log L y", kServer, logCtx).texts, std::vector<std::string>{"log L y"});
}

TEST(RconReceivePathTest, OversizeIsFlaggedAndStillDelivered) {
  CRconReceivePath path;
  const auto out = path.Take(kFF + "l" + std::string(4100, 'z'), kServer, Ctx());
  EXPECT_TRUE(out.tooBig);
  ASSERT_EQ(out.texts.size(), 1u);
  EXPECT_EQ(out.texts[0].size(), 4100u);
}

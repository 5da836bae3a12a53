#include <gtest/gtest.h>

#include "core/Address.h"
#include "support/ScriptedResolver.h"

namespace {

uint32_t Packed(int a, int b, int c, int d) {
  return uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24;
}

struct DottedCase {
  const char* text;
  int ok;
  const char* normalized;
  int port;
};

TEST(ParseAddressPort, FollowsTheDottedRules) {
  const DottedCase cases[] = {
      {"10.0.0.1", 1, "10.0.0.1", 27015},
      {"1.2.3.4", 0, "", 0},  // seven characters are too short
      {"1.2.3.45", 1, "1.2.3.45", 27015},
      {"1.2.3.45:0", 0, "", 0},
      {"1.2.3.45:", 0, "", 0},
      {"1.2.3.45:27016", 1, "1.2.3.45", 27016},
      {"1.2.3.45:65535", 1, "1.2.3.45", 65535},
      {"1.2.3.45:65536", 0, "", 0},
      {"01.2.3.45", 1, "1.2.3.45", 27015},
      {"0.1.2.34", 1, "0.1.2.34", 27015},
      {"00.1.2.34", 0, "", 0},  // a zero octet is a single "0"
      {"1.2.30.0", 1, "1.2.30.0", 27015},
      {"1.2.30.0:27020", 1, "1.2.30.0", 27020},
      {"1.2.3.256", 0, "", 0},
      {"1.2.3.45.6", 1, "1.2.3.45", 27015},
      {"1..2.345", 0, "", 0},
      {"1.2.345678", 0, "", 0},  // too few dots
      {"12345678", 0, "", 0},
      {"1.2.3.45a", 0, "", 0},
      {" 1.2.3.45", 0, "", 0},
      {"1.2.3.45:99999999999999", 0, "", 0},
  };
  for (const DottedCase& c : cases) {
    uint32_t ip = 0xDEADBEEF;
    int port = -1;
    std::string text = "unchanged";
    EXPECT_EQ(ParseAddressPort(c.text, &ip, &port, &text), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(text, c.normalized) << c.text;
    EXPECT_EQ(port, c.port) << c.text;
  }
  uint32_t ip = 0;
  ASSERT_EQ(ParseAddressPort("1.2.3.45", &ip, nullptr, nullptr), 1);
  EXPECT_EQ(ip, Packed(1, 2, 3, 45));
  EXPECT_EQ(ParseAddressPort(nullptr, nullptr, nullptr, nullptr), 0);
}

struct NormalizeCase {
  const char* text;
  PortMode mode;
  const char* normalized;  // "" = invalid
  int port;
};

TEST(NormalizeAddress, BlanksPortsAndGroups) {
  const NormalizeCase cases[] = {
      {" 1.2.3.4", PortMode::Optional, "1.2.3.4", 0},  // leading blank is a leading zero
      {"1.2.3.4:27015   ", PortMode::Optional, "1.2.3.4", 27015},
      {"1.2.3.4:27 015", PortMode::Optional, "", 0},
      {"1.2.3.4: 27015", PortMode::Optional, "", 0},
      {"1.2.3.4:27015x", PortMode::Optional, "", 0},
      {"0.1.2.3", PortMode::Optional, "", 0},
      {"1.2.3.4:65535", PortMode::Optional, "", 0},
      {"1.2.3.4:65534", PortMode::Optional, "1.2.3.4", 65534},
      {"1.2.3.4:", PortMode::Optional, "", 0},
      // Blanks after a group's digits are padding, not digits.
      {"1.2 .3.4", PortMode::Optional, "1.2.3.4", 0},
      {"1.2.3.4 ", PortMode::Optional, "1.2.3.4", 0},
      {"1.2.3.4  :27016", PortMode::Optional, "1.2.3.4", 27016},
      {"1.2 5.3.4", PortMode::Optional, "", 0},
      {"1.2.3.4 x", PortMode::Optional, "", 0},
      {"1. .3.4", PortMode::Optional, "1.0.3.4", 0},
      {"   1.2.3.4", PortMode::Optional, "", 0},  // four characters in the first group
      {"010.020.030.040", PortMode::Optional, "10.20.30.40", 0},
      {"1.2.3", PortMode::Optional, "", 0},
      {"1.2.3.4.5", PortMode::Optional, "", 0},
      {"1..3.4", PortMode::Optional, "", 0},
      {"1.2.3.1234", PortMode::Optional, "", 0},
      {"1.2.256.4", PortMode::Optional, "", 0},
      {"256.2.3.4", PortMode::Optional, "", 0},
      {"1.2.3.4a", PortMode::Optional, "", 0},
      {"1.2.3.4", PortMode::Required, "", 0},
      {"1.2.3.4:5", PortMode::Required, "1.2.3.4", 5},
      {"1.2.3.4:5", PortMode::Forbidden, "", 0},
      {"1.2.3.4", PortMode::Forbidden, "1.2.3.4", 0},
  };
  for (const NormalizeCase& c : cases) {
    std::string text = c.text;
    uint32_t ip = 0;
    int port = -1;
    std::string result = NormalizeAddress(text, text.size(), &ip, &port, c.mode);
    EXPECT_EQ(result, c.normalized) << '"' << c.text << '"';
    if (!result.empty()) {
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
}

TEST(NormalizeAddress, ExaminesOnlyTheGivenLengthAndPacks) {
  uint32_t ip = 0;
  EXPECT_EQ(NormalizeAddress("10.20.30.40 Some player name", 11, &ip, nullptr, PortMode::Forbidden), "10.20.30.40");
  EXPECT_EQ(ip, Packed(10, 20, 30, 40));
  EXPECT_EQ(NormalizeAddress("10.20.30.40", 100, nullptr, nullptr, PortMode::Optional), "10.20.30.40");
  EXPECT_EQ(NormalizeAddress("10.20.30.40", 0, nullptr, nullptr, PortMode::Optional), "");
}

TEST(FormatPackedAddress, WritesEachOctetInDecimalWithoutPadding) {
  struct Case {
    uint8_t a, b, c, d;
    const char* text;
  } cases[] = {{0, 0, 0, 0, "0.0.0.0"},
               {255, 255, 255, 255, "255.255.255.255"},
               {127, 0, 10, 1, "127.0.10.1"},
               {9, 99, 100, 200, "9.99.100.200"}};
  for (const Case& c : cases) EXPECT_EQ(FormatPackedAddress(Packed(c.a, c.b, c.c, c.d)), c.text);
}

TEST(ResolveHostPort, SplitsThePortAndUsesTheFirstAddress) {
  ScriptedResolver resolver({{"master.test", "127.0.0.5"}});
  struct Case {
    const char* text;
    int ok;
    int port;
  } cases[] = {
      {"master.test", 1, 27015},      {"master.test:27020", 1, 27020}, {"master.test:0", 0, 0},
      {"master.test:65536", 0, 0},    {"master.test:27a", 0, 0},       {"master.test:", 0, 0},
      {"unknown.test", 0, 0},         {":27015", 0, 0},                {"", 0, 0},
  };
  for (const Case& c : cases) {
    int port = -1;
    uint8_t octets[4] = {};
    EXPECT_EQ(ResolveHostPort(c.text, &port, octets, 27015, &resolver), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(PackAddress(octets), Packed(127, 0, 0, 5));
  }
  int before = resolver.Lookups();
  EXPECT_EQ(ResolveHostPort("master.test:x1", nullptr, nullptr, 27015, &resolver), 0);
  EXPECT_EQ(resolver.Lookups(), before);  // a bad port never reaches the resolver
  uint8_t octets[4];
  EXPECT_EQ(ResolveHostPort("master.test", nullptr, octets, 27015, nullptr), 0);
}

struct ServerCase {
  const char* text;
  bool ok;
  const char* normalized;
  int port;
  bool hostName;
};

TEST(ParseServerAddress, TidiesDottedEntriesAndResolvesHostNames) {
  ScriptedResolver resolver({{"game.test", "127.0.0.7"}, {"1.2.3.4", "1.2.3.4"}, {"0.1.2.34", "0.1.2.34"}});
  const ServerCase cases[] = {
      {"1.2.3.45:27016 My Server", true, "1.2.3.45", 27016, false},
      {"  1.2.3.45  ", true, "1.2.3.45", 27015, false},
      {"1.2.3.45 : 27017", true, "1.2.3.45", 27017, false},
      {"game.test:27020 word", true, "127.0.0.7", 27020, true},
      {"game.test", true, "127.0.0.7", 27015, true},
      {"", false, "", 0, true},
      {"   ", false, "", 0, true},
      {"1.2.3.4", true, "1.2.3.4", 27015, true},     // too short for the dotted rules
      {"0.1.2.34", false, "", 0, true},  // not dotted (first octet 0), and no server has a 0.x address
      {"1.2.3.45:0", false, "", 0, true},
      {"nowhere.test", false, "", 0, true},
  };
  for (const ServerCase& c : cases) {
    std::string text;
    uint32_t ip = 0;
    int port = 0;
    bool host = !c.hostName;
    EXPECT_EQ(ParseServerAddress(c.text, &text, &ip, &port, &host, 27015, true, &resolver), c.ok) << c.text;
    EXPECT_EQ(host, c.hostName) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(text, c.normalized) << c.text;
    EXPECT_EQ(port, c.port) << c.text;
  }
}

// Data only: these addresses are judged, never contacted.
TEST(IsServerAddress, RefusesWhatNoGameServerCanHave) {
  const struct {
    int a, b, c, d, port;
    bool ok;
  } cases[] = {
      {127, 0, 0, 1, 27015, true},     {127, 0, 0, 1, 1, true},           {127, 0, 0, 1, 65535, true},
      {223, 255, 255, 255, 27015, true}, {0, 0, 0, 0, 27015, false},       {0, 1, 2, 3, 27015, false},
      {224, 0, 0, 1, 27015, false},    {239, 255, 255, 250, 27015, false}, {240, 0, 0, 1, 27015, false},
      {255, 255, 255, 255, 27015, false}, {127, 0, 0, 1, 0, false},       {127, 0, 0, 1, 65536, false},
      {127, 0, 0, 1, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsServerAddress(Packed(c.a, c.b, c.c, c.d), c.port), c.ok)
        << c.a << "." << c.b << "." << c.c << "." << c.d << ":" << c.port;
}

// The user's entry and links go through the rule, dotted or resolved; the
// lenient parsers keep what they accept for their other callers.
TEST(ParseServerAddress, RefusesAddressesNoServerCanHave) {
  ScriptedResolver resolver({{"multicast.test", "239.1.2.3"}, {"zero.test", "0.0.0.0"}, {"game.test", "127.0.0.7"}});
  for (const char* text : {"255.255.255.255", "224.0.0.1:27015", "240.1.2.3:27015", "multicast.test", "zero.test:27015"}) {
    std::string normalized;
    uint32_t ip = 0;
    int port = 0;
    bool host = false;
    EXPECT_FALSE(ParseServerAddress(text, &normalized, &ip, &port, &host, 27015, true, &resolver)) << text;
  }
  uint32_t ip = 0;
  int port = 0;
  EXPECT_EQ(ParseAddressPort("255.255.255.255", &ip, &port, nullptr), 1);
  EXPECT_EQ(ParseAddressPort("224.0.0.1:27015", &ip, &port, nullptr), 1);
  EXPECT_EQ(NormalizeAddress("239.1.2.3:27015", 15, &ip, &port, PortMode::Optional), "239.1.2.3");
  EXPECT_EQ(NormalizeAddress("255.255.255.255", 15, &ip, &port, PortMode::Optional), "255.255.255.255");
}

TEST(DynamicHostText, KeepsTheTidiedHostAndThePort) {
  const struct {
    const char* entered;
    int port;
    const char* stored;
  } cases[] = {
      {"game.example:27020 clan server", 27020, "game.example:27020"},
      {"  game.example  ", 27015, "game.example:27015"},
      {"game.example", 27016, "game.example:27016"},  // the port it was added with
      {"", 27015, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DynamicHostText(c.entered, c.port), c.stored) << c.entered;
}

TEST(ParseServerAddress, DefaultPortTidyFlagAndNoResolver) {
  std::string text;
  uint32_t ip = 0;
  int port = 0;
  bool host = true;
  ASSERT_TRUE(ParseServerAddress("127.0.0.1", &text, &ip, &port, &host, 27016, true, nullptr));
  EXPECT_EQ(port, 27016);
  EXPECT_FALSE(host);
  EXPECT_EQ(ip, Packed(127, 0, 0, 1));
  // Without tidying the name is glued to the address and the entry fails.
  EXPECT_FALSE(ParseServerAddress("1.2.3.45:27016 Name", &text, &ip, &port, &host, 27015, false, nullptr));
  EXPECT_TRUE(host);
  // Without a resolver host names fail, but the entry is still marked as one.
  EXPECT_FALSE(ParseServerAddress("game.test", &text, &ip, &port, &host, 27015, true, nullptr));
  EXPECT_TRUE(host);
}

}  // namespace

#include <gtest/gtest.h>

#include "core/QueryReplies.h"
#include "support/GameServerReplies.h"

namespace {

ServerRecord Parsed(const std::vector<std::pair<std::string, std::string>>& rules) {
  ServerRecord r;
  ParseRulesText(RulesTextOf(fake::RulesAnswer(rules)), r, nullptr);
  return r;
}

}  // namespace

TEST(QueryRequestTest, PlainRequestsCarryPrefixAndNul) {
  EXPECT_EQ(BuildQueryRequest("ping"), std::string("\xFF\xFF\xFF\xFFping\0", 9));
  EXPECT_EQ(PendingWords(0x1F), "Ping Info Player Rules MPing ");
  EXPECT_EQ(PendingWords(0x60), "Friends PelluxStat ");
}

TEST(QueryRequestTest, PelluxLengthByteFollowsTheDigitCount) {
  struct Case {
    uint32_t port;
    bool second;
    size_t size;
    uint8_t lengthByte;
  } cases[] = {
      {27015, false, 45, 0x0F}, {2000, false, 44, 0x0E}, {9999, false, 44, 0x0E},
      {999, false, 43, 0x0D},   {10000, false, 45, 0x0F}, {27015, true, 46, 0x0F},
      {80, true, 43, 0x0C},
  };
  for (const Case& c : cases) {
    const std::string req = BuildPelluxStatusRequest(c.port, c.second);
    SCOPED_TRACE(c.port);
    EXPECT_EQ(req.size(), c.size);
    const size_t lenAt = c.second ? 27 : 26;
    EXPECT_EQ(static_cast<uint8_t>(req[lenAt]), c.lengthByte);
    // The length byte covers exactly the rest up to and including the NUL.
    EXPECT_EQ(req.substr(lenAt + 1, c.lengthByte),
              "LOGFWD -:" + std::to_string(c.port) + std::string(1, '\0'));
    EXPECT_EQ(req.substr(4, 18), std::string("Pellux: GetStatus\0", 18));
    EXPECT_EQ(req.substr(req.size() - 3), std::string("\xFF\x07\x00", 3));
    if (c.second) {
      EXPECT_EQ(req[22], '\x01');
    }
    EXPECT_EQ(req.substr(c.second ? 23 : 22, 4), std::string("\xF5\x00\x00\x00", 4));
  }
}

TEST(QueryRepliesTest, BinaryAndTextInfoAnswersGiveTheSameFields) {
  fake::ServerInfo info;
  info.password = true;
  info.players = 7;
  ServerRecord m, t;
  ASSERT_TRUE(ParseServerInfoAnswer(fake::InfoAnswerM(info), m));
  ASSERT_TRUE(ParseInfoStringResponse(fake::InfoAnswerText(info), t));
  for (const ServerRecord* r : {&m, &t}) {
    EXPECT_EQ(r->info.reportedAddress, info.address);
    EXPECT_EQ(r->info.hostName, info.hostName);
    EXPECT_EQ(r->info.map, info.map);
    EXPECT_EQ(r->info.gameDir, info.gameDir);
    EXPECT_EQ(r->info.description, info.description);
    EXPECT_EQ(r->players, 7);
    EXPECT_EQ(r->maxPlayers, 16);
    EXPECT_EQ(r->protocolVersion, 47);
    EXPECT_EQ(r->serverType, 'd');
    EXPECT_EQ(r->os, 'l');
    EXPECT_EQ(r->passwordMark, 'p');
    EXPECT_EQ(r->infoAnswered, 1u);
  }
  // Only the text answer knows the secure state.
  EXPECT_EQ(t.flags & (ServerFlag::kSecure | ServerFlag::kSecureKnown), ServerFlag::kSecure | ServerFlag::kSecureKnown);
  info.secure = false;
  ASSERT_TRUE(ParseInfoStringResponse(fake::InfoAnswerText(info), t));
  EXPECT_EQ(t.flags & (ServerFlag::kSecure | ServerFlag::kSecureKnown), ServerFlag::kSecureKnown);
}

TEST(QueryRepliesTest, TruncatedInfoAnswersKeepOnlyWhatWasReadWhole) {
  const fake::ServerInfo info;
  const std::string m = fake::InfoAnswerM(info);
  for (size_t len = 0; len + 1 < m.size(); ++len) {  // the last byte is not read
    ServerRecord r;
    EXPECT_FALSE(ParseServerInfoAnswer(m.substr(0, len), r)) << len;
    EXPECT_EQ(r.infoAnswered, 0u);
    // A string is kept whole or not at all.
    EXPECT_TRUE(r.info.hostName.empty() || r.info.hostName == info.hostName) << len;
    EXPECT_TRUE(r.info.map.empty() || r.info.map == info.map) << len;
  }
  const std::string t = fake::InfoAnswerText(fake::ServerInfo{});
  for (size_t len = 0; len <= t.size(); ++len) {
    ServerRecord r;
    ParseInfoStringResponse(t.substr(0, len), r);  // a cut list keeps what it holds
  }
  ServerRecord r;
  EXPECT_FALSE(ParseInfoStringResponse(std::string("\xFF\xFF\xFF\xFFinfostringrespons", 21), r));
}

TEST(QueryRepliesTest, RulesInterpretation) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> rules;
    std::string timeLeft;
    uint32_t anticheat;
    std::string summary;
  } cases[] = {
      {"mp seconds", {{"mp_timeleft", "125"}}, "02:05", 0, ""},
      {"mp one", {{"mp_timeleft", "1"}}, "", 0, ""},
      {"mp text", {{"mp_timeleft", "5 min"}}, "5 min", 0, ""},
      {"cm wins before", {{"cm_timeleft", "12:30"}, {"mp_timeleft", "125"}}, "12:30", 0, ""},
      {"cm wins after", {{"mp_timeleft", "125"}, {"cm_timeleft", "12:30"}}, "12:30", 0, ""},
      {"cm zero", {{"cm_timeleft", "0:00"}}, "", 0, ""},
      {"C-D over Paladin", {{"sv_contact", "PALADIN"}, {"cdrequired", "0"}, {"cdversion", "4.3"}}, "", 0x40,
       "C-D optional v4.3"},
      {"C-D over Paladin, server order", {{"cdrequired", "0"}, {"sv_contact", "PALADIN REQ"}}, "", 0x40,
       "C-D optional v"},
      {"C-D required with PB", {{"cdrequired", "1"}, {"cdversion", "4"}, {"sv_contact", "x PB REQ"}}, "", 0x22,
       "C-D required v4, PB required"},
      {"C-D off", {{"cdrequired", "-1"}}, "", 0, ""},
      {"PB optional", {{"sv_contact", "PB OPT"}}, "", 1, "PB optional"},
      {"HL Guard", {{"sv_contact", "PB OPT"}, {"hlguard_version", "1.2"}, {"hlguard_cfgversion", "7"}}, "", 0x181,
       "PB optional, HL Guard 1.2 7"},
      {"CS Guard", {{"csguard_version", "2"}, {"csguard_cfgversion", "3"}}, "", 0x80, "CS Guard 2 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerRecord r = Parsed(c.rules);
    EXPECT_EQ(r.timeLeft, c.timeLeft);
    EXPECT_EQ(r.anticheatFlags, c.anticheat);
    EXPECT_EQ(r.addonSummary, c.summary);
  }
}

TEST(QueryRepliesTest, RulesSetCountsVersionsAndPellux) {
  ServerRecord r = Parsed({{"public_slots_free", "0"},
                           {"mp_friendlyfire", "1"},
                           {"admin_mod_version", "2.50"},
                           {"clanmod_version", "1.8"},
                           {"pellux_version", "0.4c (MM)"},
                           {"plx_status", "1"},
                           {"plx_port", "27500"}});
  EXPECT_EQ(r.publicSlotsFree, 0);
  EXPECT_TRUE(r.flags & ServerFlag::kFull);
  EXPECT_EQ(r.friendlyFire, 1);
  EXPECT_EQ(r.adminModVersion, "2.50");
  EXPECT_EQ(r.clanModVersion, "1.8");
  EXPECT_EQ(r.pelluxPort, 27500);
  EXPECT_EQ(r.flags & (ServerFlag::kPelluxFirst | ServerFlag::kPelluxSecond), ServerFlag::kPelluxSecond);

  r = Parsed({{"pellux_version", "0.4b (MM)"}, {"plx_status", "1"}, {"plx_port", "27500"}});
  EXPECT_EQ(r.flags & (ServerFlag::kPelluxFirst | ServerFlag::kPelluxSecond), ServerFlag::kPelluxFirst);
  r.flags |= ServerFlag::kPelluxSecond;
  ParseRulesText(RulesTextOf(fake::RulesAnswer({{"pellux_version", "0.4c (MM)"}, {"plx_status", "0"},
                                                {"plx_port", "27500"}})),
                 r, nullptr);
  EXPECT_EQ(r.flags & (ServerFlag::kPelluxFirst | ServerFlag::kPelluxSecond), 0u);
  EXPECT_EQ(r.pelluxPort, 27500);
  // A second rules answer resets what the first one said.
  ParseRulesText(RulesTextOf(fake::RulesAnswer({})), r, nullptr);
  EXPECT_EQ(r.pelluxPort, 0);
  EXPECT_EQ(r.publicSlotsFree, -1);
}

TEST(QueryRepliesTest, RulesListGetsCompletePairsUpToTwoHundred) {
  std::vector<std::pair<std::string, std::string>> many;
  for (int i = 0; i < 230; ++i) many.emplace_back("r" + std::to_string(i), std::to_string(i));
  many.emplace_back("mp_friendlyfire", "1");  // past the 200th: interpreted, not shown
  ServerRecord r;
  std::vector<RulePair> shown;
  ParseRulesText(RulesTextOf(fake::RulesAnswer(many)), r, &shown);
  ASSERT_EQ(shown.size(), kRulesTableSize);
  EXPECT_EQ(shown[199].name, "r199");
  EXPECT_EQ(r.friendlyFire, 1);

  std::string cut = fake::RulesAnswer({{"mp_friendlyfire", "1"}, {"mp_timeleft", "125"}});
  cut.pop_back();  // the last value lacks its NUL: that pair is incomplete
  shown.clear();
  ParseRulesText(RulesTextOf(cut), r, &shown);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(r.timeLeft.empty());
}

TEST(QueryRepliesTest, PlayersStopAtABrokenIndexOrACutRecord) {
  std::string d = fake::PlayersAnswer({{"A", 1, 3725.5f}, {"B", -2, 59.9f}, {"C", 3, 1}});
  const std::vector<PlayerAnswerRow> all = ParsePlayersAnswer(d);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].time, "01:02:05");
  EXPECT_EQ(all[1].frags, -2);
  EXPECT_EQ(all[1].time, "00:00:59");
  // Index bytes 1, 2, 4: stop after the second player.
  d[d.rfind('C') - 1] = 4;
  EXPECT_EQ(ParsePlayersAnswer(d).size(), 2u);
  const std::string whole = fake::PlayersAnswer({{"A", 1, 3}, {"B", 2, 4}});
  EXPECT_EQ(ParsePlayersAnswer(whole.substr(0, whole.size() - 1)).size(), 1u);
  EXPECT_EQ(FormatConnectTime(-5), "00:00:00");
  EXPECT_EQ(FormatConnectTime(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
  EXPECT_EQ(FormatConnectTime(std::numeric_limits<float>::infinity()), "99999:59:59");
}

TEST(QueryRepliesTest, FriendsText) {
  const std::string d = fake::FriendsAnswer({{"Alice", 12, 40, 123456, 17, 1}, {"Bob", -1, 80, 654321, 18, 2}});
  std::string_view text;
  ASSERT_EQ(ExamineFriendsDatagram(d, text), FriendsText::Players);
  const std::vector<IdentityRow> rows = ParseFriendsText(text);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Alice");
  EXPECT_EQ(rows[0].wonId, "123456");
  EXPECT_EQ(rows[0].userId, "17");
  EXPECT_EQ(rows[0].ping, "40");
  EXPECT_EQ(rows[0].team, "1");
  EXPECT_EQ(rows[1].frags, "-1");

  EXPECT_EQ(ExamineFriendsDatagram(fake::FriendsAnswer({}), text), FriendsText::End);
  EXPECT_EQ(ExamineFriendsDatagram("hello", text), FriendsText::Ignored);
  // "class frags " wins; a record with fewer than seven fields ends the list.
  const std::string custom =
      "plr\nname X\nwid 5\nsvr_uid 6\nping 7\nteam 1\nclass frags 9\nfrags 3\n"
      "plr\nname Y\nwid 5\nsvr_uid 6\nping 7\nteam 1\nfrags 3\naddr 1\n"
      "plr\nname Z\nwid 5\nend\n";
  const std::vector<IdentityRow> two = ParseFriendsText(custom);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].frags, "9");
  // A record without a "team " line ends the list.
  EXPECT_TRUE(ParseFriendsText("plr\nname X\nwid 5\nsvr_uid 6\nping 7\nxx 1\nfrags 3\nyy 2\n").empty());
}

TEST(QueryRepliesTest, PelluxStatusBothFormats) {
  std::vector<fake::Identity> ids{{"Alice", 12, 40, 123456, 17, 1},
                                  {"NoId", 1, 1, 0, 5, 2},
                                  {"Bob", -1, 80, 654321, 18, 2},
                                  {"Spec", 0, 10, 42, 19, 0},
                                  {"Odd", 0, 10, 43, 20, 7}};
  for (bool second : {false, true}) {
    SCOPED_TRACE(second);
    const std::string d = fake::PelluxAnswer(27015, second, ids);
    auto rows = ParsePelluxStatus(d, 27015, second);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 4u);  // the one without a WonID is not handed on
    EXPECT_EQ((*rows)[0].name, "Alice");
    EXPECT_EQ((*rows)[0].team, "2");  // 1 and 2 swap
    EXPECT_EQ((*rows)[1].frags, "-1");
    EXPECT_EQ((*rows)[1].team, "1");
    EXPECT_EQ((*rows)[2].team, "0");
    EXPECT_EQ((*rows)[3].team, "3");  // low two bits only
    EXPECT_EQ((*rows)[0].wonId, "123456");
    EXPECT_EQ((*rows)[0].userId, "17");
    EXPECT_EQ((*rows)[0].extraA, "7");
    EXPECT_EQ((*rows)[0].extraB, second ? "0" : "9");
    EXPECT_FALSE(ParsePelluxStatus(d, 27016, second));
    EXPECT_FALSE(ParsePelluxStatus(d, 2701, second));
    for (size_t len = 0; len < d.size(); ++len) ParsePelluxStatus(d.substr(0, len), 27015, second);
  }
}

#include <gtest/gtest.h>

#include "rcon/RconConsole.h"
#include "rcon/RconControls.h"
#include "rcon/RconStatus.h"

TEST(RconReplyValueTest, ValueUpToTheLineFeed) {
  struct Case {
    const char* text;
    const char* key;
    char sep;
    const char* value;
  } cases[] = {
      {"hostname:  My Server\n", "hostname", ':', "My Server"},
      {"hostname:  My Server", "hostname", ':', ""},  // no line feed
      {"hostname:  My Server\r\n", "hostname", ':', "My Server\r"},
      {"version\nx: y\n", "version", ':', ""},  // line feed before the separator
      {"map\n", "hostname", ':', ""},
      {"a\nmodel gsg9\nrate 1\n", "\nmodel", ' ', "gsg9"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetReplyValue(c.text, c.key, c.sep), c.value) << c.text;
}

TEST(RconStatusTest, ClosingLineWithAnyNumberOfDigits) {
  struct Case {
    const char* text;
    bool closing;
    int fields;
  } cases[] = {
      {"hostname: a\nversion : 1\n", false, 2},
      {"2 users\n", true, 0},
      {"  12 users  \n", true, 0},
      {"120 users\n", true, 0},
      {"1200 users\n", true, 0},
      {"2 users", false, 0},  // not a complete line
      {"users 2\n", false, 0},
      {"hostname: a\n0 users\n", true, 1},
  };
  for (const Case& c : cases) {
    int fields = -1;
    EXPECT_EQ(IsStatusReply(c.text, &fields), c.closing) << c.text;
    EXPECT_EQ(fields, c.fields) << c.text;
  }
}

TEST(RconStatusTest, CollectorWaitsForEveryPlayerLine) {
  const std::string opening = "hostname:  S\nversion :  48\n\n#      name userid uniqueid frag time ping loss adr\n";
  const std::string p1 = "# 1 \"A\" 1 X 0 1:00 5 0 127.0.0.1:1\n", p2 = "# 2 \"B\" 2 Y 0 1:00 5 0 127.0.0.1:2\n";
  const std::string closing = "2 users\n";
  const std::vector<std::string> parts{opening, p1 + p2, closing};
  const std::vector<std::vector<int>> orders{{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}};
  for (const auto& order : orders) {
    CRconStatusCollector c;
    bool done = false;
    for (size_t i = 0; i < order.size(); ++i) {
      done = c.Add(parts[order[i]]);
      EXPECT_EQ(done, i + 1 == order.size());
    }
    EXPECT_EQ(c.Text(), opening + p1 + p2 + closing);
  }
  CRconStatusCollector missing;
  missing.Add(opening + p1);
  EXPECT_FALSE(missing.Add(closing)) << "one of two player lines";
  EXPECT_TRUE(HasStatusHeader(missing.Text()));
  CRconStatusCollector whole;
  EXPECT_TRUE(whole.Add(opening + p1 + p2 + closing));
}

TEST(RconConsoleTest, CommandsWithPrefixes) {
  struct Case {
    const char* typed;
    ConsolePrefix prefix;
    bool autodetect;
    const char* command;
  } cases[] = {
      {"hi", {0, " ", false, 0}, true, "hi"},
      {"hi", {2, "admin_say", false, 0}, true, "admin_command admin_say hi"},
      {"hi", {1, " say ", false, 0}, true, "say  hi"},
      {"hi", {20, "psay Alice ", true, 7}, true, "admin_command admin_psay 7 hi"},
      {"hi", {20, "cm_say @Alice ", true, 7}, true, "cm_say @ 7 hi"},
      {"hi", {10, "admin_command", false, 0}, true, "admin_command hi"},
      {"admin_kick Bob", {0, " ", false, 0}, true, "admin_command admin_kick Bob"},
      {"admin_kick Bob", {0, " ", false, 0}, false, "admin_kick Bob"},
      {"  status", {0, " ", false, 0}, true, "status"},
      // CR, LF and TAB go (a history entry from orv.ini can hold them); quotes and ";" stay.
      {"say \"a;b\"\r\n;quit", {0, " ", false, 0}, true, "say \"a;b\";quit"},
      {"\t\tadmin_kick\tBob\r", {0, " ", false, 0}, true, "admin_command admin_kickBob"},
      {"hi\nthere", {20, "psay Alice ", true, 7}, true, "admin_command admin_psay 7 hithere"},
      {"\r\n\t", {0, " ", false, 0}, true, ""},
      // The Log page hands its entry's text trimmed.
      {"hello", {1, "say", false, 0}, true, "say hello"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildConsoleCommand(c.typed, c.prefix, c.autodetect), c.command) << c.typed;
}

TEST(RconControlsTest, EnableRules) {
  using C = RconControl;
  RconControlInputs connected;
  connected.connected = true;
  auto with = [&](auto change) {
    RconControlInputs in = connected;
    change(in);
    return ComputeRconControls(in);
  };
  struct Case {
    const char* name;
    RconControlStates states;
    std::vector<C> on;
    std::vector<C> off;
  } cases[] = {
      {"not connected", ComputeRconControls({}), {C::LogToAddress, C::DetectLanIp}, {C::ConsoleSend, C::StartLog, C::BanBan, C::PlayersUpdate, C::VarsApply, C::LogSend}},
      {"connected", ComputeRconControls(connected), {C::ConsoleSend, C::ConsolePrefix, C::StartLog, C::BanBan, C::BanLoad, C::MapsLoad, C::PlayersUpdate, C::VarsRefresh}, {C::BanRemove, C::MapsChange, C::PlayersKick, C::AdminSaySends, C::AdminCmdSend, C::MapsStartVote, C::VarsApply, C::VarsCsSettings}},
      {"list arriving", with([](auto& i) { i.listArriving = true; }), {C::BanBan}, {C::BanLoad, C::MapsLoad}},
      {"clan mod", with([](auto& i) { i.clanMod = true; i.mapRowSelected = true; i.playerRowSelected = true; }), {C::AdminSaySends, C::MapsVote, C::PlayersVoteKick, C::MapsChange, C::PlayersKick}, {C::AdminCmdSend, C::MapsDeny, C::PlayersSlap, C::MapsStartVote}},
      {"admin mod", with([](auto& i) { i.adminMod = true; i.playerRowSelected = true; i.playerTeam = 2; }), {C::AdminCmdSend, C::AdminFunMode, C::PlayersSlap, C::PlayersChangeTeam, C::MapsStartVote}, {C::AdminDisco, C::MapsDeny}},
      {"admin mod, team 3", with([](auto& i) { i.adminMod = true; i.playerRowSelected = true; i.playerTeam = 3; i.funMode = true; }), {C::AdminDisco}, {C::PlayersChangeTeam}},
      {"log running", with([](auto& i) { i.logRunning = true; i.cstrike = true; i.varsAllRead = true; i.banRowSelected = true; }), {C::LogSend, C::LogLock, C::StartLog, C::VarsCsSettings, C::VarsApply, C::BanRemove}, {C::LogToAddress, C::DetectInternetIp, C::ParseLogfile}},
  };
  for (const Case& c : cases) {
    for (C on : c.on) EXPECT_TRUE(c.states[on]) << c.name << " " << static_cast<int>(on);
    for (C off : c.off) EXPECT_FALSE(c.states[off]) << c.name << " " << static_cast<int>(off);
  }
  EXPECT_STREQ(with([](auto& i) { i.logRunning = true; }).startLogText, "Stop log");
  EXPECT_STREQ(ComputeRconControls(connected).startLogText, "Start log");
}

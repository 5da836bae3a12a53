#include "session/BlacklistReply.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace {

const std::vector<std::string> kNames = {"Alpha", "Bravo"};
const std::vector<uint32_t> kIds = {12345, 777};

std::string Private(const std::string& reply) { return FormatBlacklistText(reply, kNames, kIds, false, "say"); }

TEST(BlacklistReply, FourFieldsOfAQueriedPlayerGiveOneBlockLine) {
  EXPECT_EQ(Private("cheatname//12345//aimbot//01.02.2003//\n"),
            "echo \"[ORV] Online blacklist cheater lookup...\"\n"
            "echo \"[ORV] ====== Alpha (12345) ======\"\n"
            "echo \"[ORV]    cheatname aimbot [01.02.2003]\"\n"
            "echo \"[ORV] 1 players in blacklist (checked 2)\"\n");
}

TEST(BlacklistReply, LinesThatAreNotWholeGroupsOrMatchNobodyGiveNothing) {
  const std::string none =
      "echo \"[ORV] Online blacklist cheater lookup...\"\n"
      "echo \"[ORV] 0 players in blacklist (checked 2)\"\n";
  EXPECT_EQ(Private("cheatname//12345//aimbot//01.02.2003\n"), none);  // no final "//"
  EXPECT_EQ(Private("x//99//y//z//\n"), none);
  EXPECT_EQ(Private(""), none);
}

TEST(BlacklistReply, SeveralGroupsAndPlayersKeepTheQueryOrder) {
  const std::string out = Private("  a//777//r1//d1//b//12345//r2//d2//  \r\nc//777//r3//d3//\n");
  EXPECT_EQ(out,
            "echo \"[ORV] Online blacklist cheater lookup...\"\n"
            "echo \"[ORV] ====== Alpha (12345) ======\"\n"
            "echo \"[ORV]    b r2 [d2]\"\n"
            "echo \"[ORV] ====== Bravo (777) ======\"\n"
            "echo \"[ORV]    a r1 [d1]\"\n"
            "echo \"[ORV]    c r3 [d3]\"\n"
            "echo \"[ORV] 2 players in blacklist (checked 2)\"\n");
}

TEST(BlacklistReply, UnregisteredUserStopsTheReading) {
  EXPECT_EQ(Private("a//12345//r//d//\nNote: Nicht registriert\n"),
            "echo \"[ORV] Invalid user/password. Pls see ORV ingame options 2!!!\"\n");
}

TEST(BlacklistReply, PublicRepliesAreSaid) {
  EXPECT_EQ(FormatBlacklistText("n//777//r//d//\n", kNames, kIds, true, "say_team"),
            "orv_say_wait;say_team [ORV] Online blacklist cheater lookup...\n"
            "orv_say_wait;say_team [ORV] ====== Bravo (777) ======\n"
            "orv_say_wait;say_team [ORV]    n r [d]\n"
            "orv_say_wait;say_team [ORV] 1 players in blacklist (checked 2)\n");
}

// What the service or a player name holds never ends the quoted text or
// starts a console command of its own.
TEST(BlacklistReply, InsertedValuesCannotFormCommands) {
  const std::vector<std::string> names = {"a\";quit;\"b"};
  const std::string out = FormatBlacklistText("x\";quit;//12345//r\x01;bind//d\"//\n", names, {12345}, false, "say");
  EXPECT_EQ(out,
            "echo \"[ORV] Online blacklist cheater lookup...\"\n"
            "echo \"[ORV] ====== a',quit,'b (12345) ======\"\n"
            "echo \"[ORV]    x',quit, r ,bind [d']\"\n"
            "echo \"[ORV] 1 players in blacklist (checked 1)\"\n");
  EXPECT_EQ(out.find(";quit"), std::string::npos);
}

TEST(BlacklistReply, MissingFileIsAFailure) {
  TempDir dir;
  EXPECT_EQ(FormatBlacklistReply(dir.Path() + "/none.tmp", kNames, kIds, false, "say"),
            "echo [ORV] Online cheater lookup failed!");
  std::ofstream(dir.Path() + "/r.tmp") << "a//777//r//d//\n";
  EXPECT_NE(FormatBlacklistReply(dir.Path() + "/r.tmp", kNames, kIds, false, "say").find("Bravo (777)"),
            std::string::npos);
}

}  // namespace

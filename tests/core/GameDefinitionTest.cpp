#include <gtest/gtest.h>

#include "core/GameDefinition.h"

TEST(GameDefinitionTable, BuiltInRecords) {
  GameDefinitionTable games;
  const char* names[] = {"Half Life", "Quake2", "Quake 3 Arena", "Quake World", "Unreal Tournament", "C&C Renegade",
                         "Medal of Honor Allied Assault", "Jedi Knight 2", "Soldier of Fortune 2 demo",
                         "Soldier of Fortune 2", "Return to Castle Wolfenstein"};
  const int types[] = {1, 2, 3, 4, 5, 6, 7, 9, 12, 10, 13};
  const int kinds[] = {1, 3, 2, 2, 4, 2, 5, 2, 2, 2, 2};
  const size_t masters[] = {3, 1, 2, 1, 1, 0, 0, 1, 1, 1, 1};
  const uint32_t flags[] = {0, 0, 0x100, 0, 0, 0x80, 0x80, 0x100, 0x100, 0x100, 0x100};
  ASSERT_EQ(games.Count(), 11);
  for (int g = 0; g < games.Count(); ++g) {
    const GameDefinition& d = games[g];
    EXPECT_EQ(d.name, names[g]);
    EXPECT_EQ(d.typeId, types[g]) << d.name;
    EXPECT_EQ(d.queryKind, kinds[g]) << d.name;
    EXPECT_EQ(d.masters.size(), masters[g]) << d.name;
    EXPECT_EQ(d.gameFlags, flags[g]) << d.name;
    EXPECT_EQ(d.secondFlag, g == 0 ? 0 : 1);
    EXPECT_EQ(games.FindByName(names[g]), g);
    for (const MasterEntry& m : d.masters) EXPECT_FALSE(m.host.empty());
  }
  const GameDefinition& hl = games[0];
  EXPECT_EQ(hl.exe, "hl.exe");
  EXPECT_EQ(hl.defaultPort, 27015);
  EXPECT_EQ(hl.paramFlags, 7u);
  ASSERT_EQ(hl.params.size(), 13u);
  EXPECT_EQ(hl.params[2], "-zone 4096");
  EXPECT_EQ(hl.params[12], "+rcon_port %PORTADDR");
  for (int m = 0; m < 3; ++m) {
    EXPECT_EQ(hl.masters[m].port, 27010u);
    EXPECT_FALSE(games.MasterAddress(0, m).empty());
  }
  EXPECT_EQ(games[2].protokoll, 67);
  ASSERT_EQ(games[2].protocols.size(), 7u);
  EXPECT_EQ(games[2].protocols[6].number, 43);
  EXPECT_EQ(games[9].protocols[0].label, "2002: Soldier of Fortune 2 MP V1.00");
  EXPECT_EQ(games[10].protokoll, 59);
  EXPECT_EQ(games[1].masters[0].port, 27900u);
}

TEST(GameDefinitionTable, FieldsAreCutToTheirWidth) {
  EXPECT_EQ(FitField(std::string(40, 'x'), 30), std::string(29, 'x'));
  EXPECT_EQ(FitField("short", 30), "short");
  GameDefinitionTable games;
  games.SetMasterAddress(0, 0, std::string(40, '1'));
  EXPECT_EQ(games.MasterAddress(0, 0).size(), 29u);
}

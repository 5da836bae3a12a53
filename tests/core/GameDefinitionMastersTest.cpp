#include <gtest/gtest.h>

#include "core/Address.h"
#include "core/GameDefinition.h"
#include "core/GameDefinitionMasters.h"
#include "support/ScriptedResolver.h"

TEST(GameDefinitionTable, BuiltInMasterAddressesAreDotted) {
  GameDefinitionTable games;
  for (int m = 0; m < 3; ++m)
    EXPECT_NE(NormalizeAddress(games.MasterAddress(0, m), 30, nullptr, nullptr, PortMode::Forbidden), "");
}

TEST(GameDefinitionTable, MasterChoiceOrder) {
  GameDefinitionTable games;
  for (int m = 0; m < 3; ++m) games.SetMasterAddress(0, m, "127.0.0." + std::to_string(10 + m));
  struct Case {
    int32_t sel;
    const char* address;
    int32_t storedSel;
  } cases[] = {{0, "127.0.0.10", 0}, {1, "127.0.0.12", 1}, {2, "127.0.0.11", 2}, {7, "127.0.0.10", 0},
               {-1, "127.0.0.10", 0}, {3, "127.0.0.10", 0}};
  for (const Case& c : cases) {
    int32_t sel = c.sel;
    MasterChoice choice = ChooseMasterServer(games, false, "127.9.9.9", 1234, sel);
    EXPECT_EQ(choice.address, c.address) << c.sel;
    EXPECT_EQ(choice.port, 27010);
    EXPECT_EQ(sel, c.storedSel);
  }
  int32_t sel = 9;
  MasterChoice manual = ChooseMasterServer(games, true, "127.9.9.9", 1234, sel);
  EXPECT_EQ(manual.address, "127.9.9.9");
  EXPECT_EQ(manual.port, 1234);
  EXPECT_EQ(sel, 9);  // the manual address leaves the choice alone
}

TEST(GameDefinitionTable, ResolverRewritesOnlyResolvedMasters) {
  GameDefinitionTable games;
  const auto& hl = games[0];
  std::string builtIn1 = games.MasterAddress(0, 1);
  ScriptedResolver resolver({{hl.masters[0].host, "127.0.0.20"}, {hl.masters[2].host, "127.0.0.22"}});
  MasterHostResolver worker(games, resolver);
  worker.Wait();
  EXPECT_TRUE(worker.Done());
  EXPECT_EQ(games.MasterAddress(0, 0), "127.0.0.20");
  EXPECT_EQ(games.MasterAddress(0, 1), builtIn1);
  EXPECT_EQ(games.MasterAddress(0, 2), "127.0.0.22");
  EXPECT_EQ(resolver.Lookups(), 3);
}

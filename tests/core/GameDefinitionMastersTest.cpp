#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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

  // A hand-edited manual master that cannot be one is passed over for the
  // chosen entry: the socket would cut the port to 16 bits or send to a
  // broadcast or "this network" address. A host name is taken as it is.
  const std::pair<const char*, int> unusable[] = {{"127.9.9.9", 65536 + 1234}, {"127.9.9.9", 0},
                                                  {"255.255.255.255", 27010}, {"0.0.0.0", 27010},
                                                  {"224.0.0.1", 27010}};
  for (const auto& [ip, port] : unusable) {
    sel = 1;
    MasterChoice passed = ChooseMasterServer(games, true, ip, port, sel);
    EXPECT_EQ(passed.address, "127.0.0.12") << ip << ":" << port;
    EXPECT_EQ(passed.port, 27010);
  }
  EXPECT_EQ(ChooseMasterServer(games, true, "master.example", 27011, sel).address, "master.example");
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

// Quitting never waits for the master-host look-ups: an abandoned one ends on
// its own and writes nothing.
TEST(GameDefinitionTable, AnAbandonedMasterLookUpNeitherBlocksNorWritesLater) {
  struct BlockingResolver : Resolver {
    std::atomic<bool> release{false};
    std::atomic<int> returned{0};
    std::optional<uint32_t> ResolveIPv4(const std::string&) override {
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++returned;
      return 0x1400007Fu;  // 127.0.0.20
    }
    std::optional<uint32_t> LocalAddress() override { return std::nullopt; }
  };
  static BlockingResolver resolver;  // outlives the abandoned worker, as the program's does
  std::thread unblock([] {
    for (int i = 0; i < 300 && !resolver.release.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    resolver.release = true;
  });
  GameDefinitionTable games;
  const std::string builtIn = games.MasterAddress(0, 0);
  int hosts = 0;
  for (const auto& m : games[0].masters) {
    if (m.host.empty()) break;
    ++hosts;
  }
  { MasterHostResolver worker(games, resolver); }
  EXPECT_FALSE(resolver.release.load()) << "the owner waited for the look-up";
  resolver.release = true;
  unblock.join();
  for (int i = 0; i < 500 && resolver.returned.load() < hosts; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(games.MasterAddress(0, 0), builtIn) << "an abandoned result is dropped";
}

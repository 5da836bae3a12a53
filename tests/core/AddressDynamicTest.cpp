#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/Address.h"
#include "core/AddressDynamic.h"
#include "core/ServerTable.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"

namespace {

uint32_t Ip(const char* text) {
  uint32_t ip = 0;
  EXPECT_NE(NormalizeAddress(text, 16, &ip, nullptr, PortMode::Forbidden), "");
  return ip;
}

// Rows of a list view that point at records.
struct FakeView : ServerRowView {
  std::vector<ServerRecord*> rows;
  int FindRow(const ServerRecord* record) override {
    auto it = std::find(rows.begin(), rows.end(), record);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
  }
  void DeleteRow(int row) override { rows.erase(rows.begin() + row); }
  void RowChanged(int row) override { changed.push_back(row); }
  std::vector<int> changed;
};

struct DynamicAddresses : ::testing::Test {
  ServerRecord* Add(const char* address, int port, const char* host = "") {
    ServerRecord* r = table.FindOrAdd(address, port, Ip(address));
    r->dynamicHost = host;
    return r;
  }
  CServerTable table;
  ScriptedResolver resolver{{"a.test", "127.0.0.2"},
                            {"e.test", "127.0.0.6"},
                            {"s.test", "127.0.0.9"},
                            {"m.test", "239.255.255.250"}};  // data only, never contacted
  ScriptedPrompt prompt;
  FakeView view;
  DynamicAddressResolver dynamic{resolver};
};

TEST_F(DynamicAddresses, ResolveAllMovesChangedRecordsInTheTick) {
  ServerRecord* a = Add("127.0.0.1", 27015, "a.test");
  ServerRecord* b = Add("127.0.0.3", 27016, "b.test");  // does not resolve
  ServerRecord* c = Add("127.0.0.5", 27015);
  ServerRecord* d = Add("127.0.0.2", 27015);  // already at a's new address
  ServerRecord* e = Add("127.0.0.6", 27015, "e.test:27020");
  view.rows = {d, a, c};
  std::vector<std::string> removed;
  table.AddRemovalListener([&](ServerRecord& r) { removed.push_back(r.addressText + ":" + std::to_string(r.port)); });

  EXPECT_FALSE(dynamic.ApplyResults(table, &view));  // nothing pending
  ASSERT_EQ(dynamic.ResolveAll(table, prompt), DynamicAddressResolver::Start::Started);
  EXPECT_EQ(dynamic.ResolveAll(table, prompt), DynamicAddressResolver::Start::Busy);
  dynamic.WaitForWorker();
  ASSERT_TRUE(dynamic.Ready());
  int resets = 0;
  EXPECT_TRUE(dynamic.ApplyResults(table, &view, [&] { ++resets; }));
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(dynamic.Pending());
  EXPECT_TRUE(prompt.shown.empty());

  EXPECT_EQ(table.Find(Ip("127.0.0.2"), 27015), a);
  EXPECT_EQ(a->addressText, "127.0.0.2");
  EXPECT_EQ(a->dynamicHost, "a.test");
  EXPECT_EQ(table.Find(Ip("127.0.0.3"), 27016), b);
  EXPECT_EQ(table.Find(Ip("127.0.0.5"), 27015), c);
  EXPECT_EQ(table.Find(Ip("127.0.0.6"), 27020), e);  // same address, new port
  EXPECT_EQ(table.Find(Ip("127.0.0.6"), 27015), nullptr);
  EXPECT_EQ(table.Count(), 4);
  EXPECT_EQ(view.rows, (std::vector<ServerRecord*>{a, c}));
  // The displaced record went through the removal path (its holders were told).
  EXPECT_NE(std::find(removed.begin(), removed.end(), "127.0.0.2:27015"), removed.end());

  // Nothing changes the second time round.
  ASSERT_EQ(dynamic.ResolveAll(table, prompt), DynamicAddressResolver::Start::Started);
  dynamic.WaitForWorker();
  removed.clear();
  EXPECT_TRUE(dynamic.ApplyResults(table, &view));
  EXPECT_TRUE(removed.empty());
}

// A name that now resolves to an address no server can have leaves its
// server where it was, as a name that does not resolve does.
TEST_F(DynamicAddresses, AMulticastAnswerMovesNothing) {
  ServerRecord* m = Add("127.0.0.4", 27015, "m.test");
  view.rows = {m};
  ASSERT_EQ(dynamic.ResolveAll(table, prompt), DynamicAddressResolver::Start::Started);
  dynamic.WaitForWorker();
  EXPECT_TRUE(dynamic.ApplyResults(table, &view));
  EXPECT_EQ(table.Find(Ip("127.0.0.4"), 27015), m);
  EXPECT_EQ(m->addressText, "127.0.0.4");
  EXPECT_EQ(table.Count(), 1);
}

TEST_F(DynamicAddresses, NoHostNamesTellsTheUser) {
  Add("127.0.0.1", 27015);
  EXPECT_EQ(dynamic.ResolveAll(table, prompt), DynamicAddressResolver::Start::NoneFound);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "There are no servers with dynamic server addresses in your list!");
  EXPECT_EQ(prompt.shown[0].caption, "No dynamic address found");
  EXPECT_FALSE(dynamic.Pending());
  EXPECT_EQ(resolver.Lookups(), 0);
}

TEST_F(DynamicAddresses, SingleServerComparesTheAddressOnly) {
  ServerRecord* same = Add("127.0.0.6", 27030, "e.test:27020");
  ASSERT_EQ(dynamic.ResolveOne(*same), DynamicAddressResolver::Start::Started);
  dynamic.WaitForWorker();
  EXPECT_TRUE(dynamic.ApplyResults(table, &view));
  EXPECT_EQ(table.Find(Ip("127.0.0.6"), 27030), same);  // port differs, address does not: unchanged

  ServerRecord* moved = Add("127.0.0.8", 27015, "s.test");
  view.rows = {same, moved};
  ASSERT_EQ(dynamic.ResolveOne(*moved), DynamicAddressResolver::Start::Started);
  dynamic.WaitForWorker();
  EXPECT_TRUE(dynamic.ApplyResults(table, &view));
  EXPECT_EQ(table.Find(Ip("127.0.0.9"), 27015), moved);
  EXPECT_EQ(view.rows, (std::vector<ServerRecord*>{same, moved}));
  EXPECT_EQ(dynamic.ResolveOne(*Add("127.0.0.10", 27015)), DynamicAddressResolver::Start::NoneFound);
}

}  // namespace

// Quitting while "Resolve all dynamic server addresses" still looks up never
// waits for the name server; the results are dropped.
TEST(DynamicAddressResolverLifetime, QuittingNeverWaitsForTheLookUps) {
  struct BlockingResolver : Resolver {
    std::atomic<bool> release{false};
    std::atomic<int> returned{0};
    std::optional<uint32_t> ResolveIPv4(const std::string&) override {
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++returned;
      return std::nullopt;
    }
    std::optional<uint32_t> LocalAddress() override { return std::nullopt; }
  };
  static BlockingResolver resolver;  // outlives the abandoned worker, as the program's does
  std::thread unblock([] {
    for (int i = 0; i < 300 && !resolver.release.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    resolver.release = true;
  });
  CServerTable table;
  ScriptedPrompt prompt;
  table.FindOrAdd("127.0.0.1", 27015, Ip("127.0.0.1"))->dynamicHost = "slow.test";
  {
    DynamicAddressResolver dynamic(resolver);
    ASSERT_EQ(dynamic.ResolveAll(table, prompt), DynamicAddressResolver::Start::Started);
  }
  EXPECT_FALSE(resolver.release.load()) << "the owner waited for the look-up";
  resolver.release = true;
  unblock.join();
  for (int i = 0; i < 500 && resolver.returned.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(resolver.returned.load(), 1);
}

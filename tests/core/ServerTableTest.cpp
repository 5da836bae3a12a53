#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "core/ServerHold.h"
#include "core/ServerTable.h"
#include "platform/DatagramSocket.h"

namespace {

// Height of a subtree; checks balances, key order and the link structure.
int CheckSubtree(const ServerRecord* n, int& count) {
  if (!n) return 0;
  ++count;
  const int hl = CheckSubtree(n->left, count);
  const int hr = CheckSubtree(n->right, count);
  EXPECT_EQ(n->balance, hr - hl) << n->addressText << ":" << n->port;
  EXPECT_LE(std::abs(hr - hl), 1);
  return 1 + std::max(hl, hr);
}

void CheckTree(const CServerTable& t) {
  int count = 0;
  CheckSubtree(t.Root(), count);
  EXPECT_EQ(count, t.Count());
  std::vector<std::pair<uint32_t, uint32_t>> keys;
  t.ForEach([&](ServerRecord& r) { keys.emplace_back(r.ip, static_cast<uint32_t>(r.port)); });
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

std::vector<std::string> Walk(CServerTable& t) {
  std::vector<std::string> out;
  auto cur = t.OpenCursor();
  EXPECT_TRUE(cur);
  while (ServerRecord* r = cur.Next()) out.push_back(r->addressText + ":" + std::to_string(r->port));
  return out;
}

}  // namespace

TEST(ServerRecordTest, NewRecordHasTheDefaults) {
  ServerRecord* r = CreateServerRecord("1.2.3.4", 27015, PackIPv4(1, 2, 3, 4));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->status, 2);
  EXPECT_EQ(r->ping, 0xFFFFFFFFu);
  EXPECT_EQ(r->countryIndex, 0xFFFF);
  EXPECT_EQ(r->queryKind, 0);
  EXPECT_EQ(r->publicSlotsFree, -1);
  EXPECT_EQ(r->anticheatFlags, 0xFFFFFFFFu);
  EXPECT_EQ(r->friendlyFire, -1);
  EXPECT_EQ(r->os, ' ');
  EXPECT_EQ(r->serverType, 0);
  EXPECT_EQ(r->passwordMark, 0);
  EXPECT_EQ(r->flags, 0u);
  EXPECT_EQ(r->addressText, "1.2.3.4");
  EXPECT_TRUE(r->info.hostName.empty());
  DestroyServerRecord(r);
}

TEST(ServerRecordTest, FullFlagRule) {
  struct Case {
    int8_t slotOverride;
    int32_t publicSlotsFree, players, maxPlayers;
    bool full;
  } cases[] = {
      {10, -1, 10, 16, true},   // override counts instead of the maximum
      {10, 5, 9, 16, false},    // override wins over free slots
      {0, 0, 3, 16, true},      // no free public slot
      {0, 2, 16, 16, false},    // free public slots win over the counts
      {0, -1, 16, 16, true},
      {0, -1, 15, 16, false},
      {-3, -1, 20, 16, true},   // negative override is ignored
  };
  for (const Case& c : cases) {
    ServerRecord r;
    r.slotOverride = c.slotOverride;
    r.publicSlotsFree = c.publicSlotsFree;
    r.players = c.players;
    r.maxPlayers = c.maxPlayers;
    r.flags = c.full ? 0 : ServerFlag::kFull;  // must be overwritten either way
    UpdateFullFlag(r);
    EXPECT_EQ((r.flags & ServerFlag::kFull) != 0, c.full) << int(c.slotOverride) << " " << c.publicSlotsFree;
  }
}

TEST(ServerTableTest, KeysAndAddedFlag) {
  CServerTable t;
  ServerRecord* a = t.FindOrAdd("1.2.3.4", 27015, PackIPv4(1, 2, 3, 4));
  EXPECT_TRUE(t.Added());
  ServerRecord* b = t.FindOrAdd("1.2.3.4", 27016, PackIPv4(1, 2, 3, 4));
  EXPECT_TRUE(t.Added());
  EXPECT_NE(a, b);
  EXPECT_EQ(t.FindOrAdd("1.2.3.4", 27015, PackIPv4(1, 2, 3, 4)), a);
  EXPECT_FALSE(t.Added());
  EXPECT_EQ(t.Count(), 2);
  EXPECT_EQ(t.Find(PackIPv4(1, 2, 3, 4), 27016), b);
  EXPECT_EQ(t.Find(PackIPv4(1, 2, 3, 5), 27016), nullptr);

  ServerRecord* dup = CreateServerRecord("1.2.3.4", 27015, PackIPv4(1, 2, 3, 4));
  EXPECT_EQ(t.Insert(dup), a);
  EXPECT_FALSE(t.Added());
  DestroyServerRecord(dup);
  EXPECT_EQ(t.Remove(b, false), b);
  EXPECT_EQ(t.Remove(b, false), nullptr);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Insert(b), b);
  EXPECT_TRUE(t.Added());
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.Root(), nullptr);
  EXPECT_EQ(t.ChangeCounter(), 0u);
}

TEST(ServerTableTest, WalkOrderIsLastAddressByteFirst) {
  CServerTable t;
  EXPECT_TRUE(Walk(t).empty());
  t.FindOrAdd("1.1.1.2", 1, PackIPv4(1, 1, 1, 2));
  EXPECT_EQ(Walk(t), (std::vector<std::string>{"1.1.1.2:1"}));
  t.FindOrAdd("2.1.1.1", 1, PackIPv4(2, 1, 1, 1));
  t.FindOrAdd("2.1.1.1", 0x80000000, PackIPv4(2, 1, 1, 1));  // ports compare unsigned
  t.FindOrAdd("2.1.1.1", 5, PackIPv4(2, 1, 1, 1));
  EXPECT_EQ(Walk(t), (std::vector<std::string>{"2.1.1.1:1", "2.1.1.1:5", "2.1.1.1:-2147483648", "1.1.1.2:1"}));
}

TEST(ServerTableTest, CursorPoolAndInvalidCursors) {
  CServerTable t;
  t.FindOrAdd("1.1.1.1", 1, PackIPv4(1, 1, 1, 1));
  std::vector<int> ids;
  for (int i = 0; i < 10; ++i) ids.push_back(t.BeginIteration());
  EXPECT_EQ(ids.back(), 9);
  EXPECT_EQ(t.BeginIteration(), -1);
  EXPECT_EQ(t.Next(-1), nullptr);
  EXPECT_EQ(t.Next(10), nullptr);
  {
    auto none = t.OpenCursor();
    EXPECT_FALSE(none);  // exhaustion is visible, not an empty walk
  }
  t.EndIteration(3);
  t.EndIteration(42);  // ignored
  EXPECT_EQ(t.Next(3), nullptr);  // not busy
  {
    auto c = t.OpenCursor();
    ASSERT_TRUE(c);
    EXPECT_EQ(c.Id(), 3);
  }
  EXPECT_EQ(t.BeginIteration(), 3);  // the scoped cursor gave it back
  // An exhausted cursor stays busy and keeps returning null.
  EXPECT_NE(t.Next(0), nullptr);
  EXPECT_EQ(t.Next(0), nullptr);
  EXPECT_EQ(t.Next(0), nullptr);
}

TEST(ServerTableTest, CursorsContinueAcrossInsertAndRemove) {
  CServerTable t;
  for (int i = 1; i <= 50; ++i) t.FindOrAdd("127.0.0." + std::to_string(i), 27015, PackIPv4(127, 0, 0, i));
  int c1 = t.BeginIteration();
  int c2 = t.BeginIteration();
  std::set<ServerRecord*> seen1, seen2;
  std::set<int> removedKeys;
  int step = 0;
  std::mt19937 rng(7);
  for (;;) {
    ServerRecord* r = t.Next(c1);
    if (!r) break;
    EXPECT_TRUE(seen1.insert(r).second) << "repeated";
    if (ServerRecord* r2 = t.Next(c2)) {
      EXPECT_TRUE(seen2.insert(r2).second);
    }
    // Remove the record just returned every third step, and some other one.
    if (++step % 3 == 0) {
      seen1.erase(r);
      seen2.erase(r);
      t.Remove(r, true);
    }
    if (step % 5 == 0) {
      int k = 1 + static_cast<int>(rng() % 50);
      if (ServerRecord* other = t.Find(PackIPv4(127, 0, 0, k), 27015)) {
        seen1.erase(other);
        seen2.erase(other);
        t.Remove(other, true);
      }
    }
    if (step % 7 == 0) t.FindOrAdd("x", 27015, PackIPv4(127, 0, 0, 100 + step));  // after every key so far
    CheckTree(t);
  }
  while (ServerRecord* r2 = t.Next(c2)) EXPECT_TRUE(seen2.insert(r2).second);
  // Every record still in the table was visited exactly once by both cursors.
  std::set<ServerRecord*> all;
  t.ForEach([&](ServerRecord& r) { all.insert(&r); });
  EXPECT_EQ(seen1, all);
  EXPECT_EQ(seen2, all);
  t.EndIteration(c1);
  t.EndIteration(c2);
}

TEST(ServerTableTest, RandomInsertRemoveKeepsAvlInvariants) {
  CServerTable t;
  std::mt19937 rng(12345);
  std::set<std::pair<uint32_t, int>> model;
  for (int i = 0; i < 4000; ++i) {
    const uint32_t ip = PackIPv4(127, 0, rng() % 4, rng() % 32);
    const int port = static_cast<int>(rng() % 8);
    if (rng() % 3) {
      t.FindOrAdd("a", port, ip);
      EXPECT_EQ(t.Added(), model.insert({ip, port}).second);
    } else {
      ServerRecord probe;
      probe.ip = ip;
      probe.port = port;
      EXPECT_EQ(t.Remove(&probe, true) != nullptr, model.erase({ip, port}) == 1);
    }
    if (i % 200 == 0) CheckTree(t);
  }
  CheckTree(t);
  EXPECT_EQ(t.Count(), static_cast<int>(model.size()));
}

TEST(ServerTableTest, RemovalListenersSeeEveryLeavingRecord) {
  CServerTable t;
  ServerRecord* a = t.FindOrAdd("127.0.0.1", 1, PackIPv4(127, 0, 0, 1));
  t.FindOrAdd("127.0.0.2", 1, PackIPv4(127, 0, 0, 2));
  t.FindOrAdd("127.0.0.3", 1, PackIPv4(127, 0, 0, 3));
  std::vector<std::string> gone;
  int id = t.AddRemovalListener([&](ServerRecord& r) { gone.push_back(r.addressText); });
  t.Remove(a, true);
  EXPECT_EQ(gone, (std::vector<std::string>{"127.0.0.1"}));
  t.Clear();
  EXPECT_EQ(gone.size(), 3u);
  t.RemoveRemovalListener(id);
  t.FindOrAdd("127.0.0.4", 1, PackIPv4(127, 0, 0, 4));
  t.Clear();
  EXPECT_EQ(gone.size(), 3u);
}

// A new key in place: the record keeps its identity and is never reported
// as leaving; its holds empty only when it is destroyed (by Remove, Clear or
// the table's end), and before any removal listener runs.
TEST(ServerTableTest, RekeyKeepsTheRecordAndHoldsEmptyOnlyWhenItIsDestroyed) {
  auto table = std::make_unique<CServerTable>();
  CServerTable& t = *table;
  ServerRecord* a = t.FindOrAdd("127.0.0.1", 1, PackIPv4(127, 0, 0, 1));
  ServerRecord* b = t.FindOrAdd("127.0.0.2", 1, PackIPv4(127, 0, 0, 2));
  for (int i = 3; i < 40; ++i) t.FindOrAdd("127.0.0.x", i, PackIPv4(127, 0, 0, 3));
  std::vector<std::string> gone;
  const ServerHold holdA(t, *a);
  const ServerHold holdB(t, *b);
  const ServerRecord* bHeldWhenTold = b;
  t.AddRemovalListener([&](ServerRecord& r) {
    gone.push_back(r.addressText);
    if (&r == b) bHeldWhenTold = holdB.Get();
  });

  EXPECT_TRUE(t.Rekey(a, PackIPv4(127, 0, 0, 9), 7));
  EXPECT_EQ(t.Find(PackIPv4(127, 0, 0, 9), 7), a);
  EXPECT_EQ(t.Find(PackIPv4(127, 0, 0, 1), 1), nullptr);
  EXPECT_EQ(t.Count(), 39);
  CheckTree(t);
  EXPECT_FALSE(t.Rekey(a, PackIPv4(127, 0, 0, 2), 1)) << "b's key";
  EXPECT_EQ(a->ip, PackIPv4(127, 0, 0, 9));
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(holdA.Get(), a);

  // Taken out and put back, as a move once did: still the same record, still held.
  t.Remove(a, false);
  t.Insert(a);
  EXPECT_EQ(holdA.Get(), a);

  const ServerHold copyB(holdB);
  EXPECT_EQ(copyB.Get(), b);
  t.Remove(b, true);
  EXPECT_TRUE(holdB.Gone());
  EXPECT_EQ(bHeldWhenTold, nullptr) << "emptied before the listeners run";
  EXPECT_TRUE(copyB.Gone());
  EXPECT_EQ(holdA.Get(), a);
  {
    const ServerHold shortLived(t, *a);
  }  // lets go of the table on its own
  t.Clear();
  EXPECT_TRUE(holdA.Gone());

  ServerRecord* c = t.FindOrAdd("127.0.0.3", 1, PackIPv4(127, 0, 0, 3));
  const ServerHold holdC(t, *c);
  table.reset();
  EXPECT_TRUE(holdC.Gone()) << "the table went first";
}

TEST(ServerTableTest, ProgramTablesLiveForTheScope) {
  EXPECT_EQ(g_serverTable, nullptr);
  {
    ProgramServerTables tables;
    ASSERT_NE(g_serverTable, nullptr);
    ASSERT_NE(g_lanServerTable, nullptr);
    EXPECT_NE(g_serverTable, g_lanServerTable);
    g_serverTable->FindOrAdd("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1));  // freed with the table
  }
  EXPECT_EQ(g_serverTable, nullptr);
  EXPECT_EQ(g_lanServerTable, nullptr);
}

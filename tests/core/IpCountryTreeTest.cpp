#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <vector>

#include "core/CountryData.h"
#include "core/IpCountryTree.h"

namespace {

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

// Checks order, balance factors and heights; returns the subtree's height.
int CheckAvl(const CIpCountryTree& tree, const CountryNode* n, uint32_t lo, uint32_t hi, int& nodes) {
  if (!n) return 0;
  ++nodes;
  EXPECT_LE(n->low, n->high);
  EXPECT_GE(n->low, lo);
  EXPECT_LE(n->high, hi);
  const CountryNode* left = tree.Left(n);
  const CountryNode* right = tree.Right(n);
  int l = left ? CheckAvl(tree, left, lo, n->low - 1, nodes) : 0;
  int r = right ? CheckAvl(tree, right, n->high + 1, hi, nodes) : 0;
  EXPECT_EQ(n->balance, r - l);
  return 1 + std::max(l, r);
}

void ExpectValidAvl(const CIpCountryTree& tree) {
  int nodes = 0;
  int h = CheckAvl(tree, tree.Root(), 0, 0xFFFFFFFFu, nodes);
  EXPECT_EQ(nodes, tree.Count());
  EXPECT_EQ(h, tree.Height());
}

const char kFixture[] =
    "# small fixture\n"
    "67108864,83886079,US\n"      // 4.0.0.0 - 4.255.255.255
    "3244294144,3244359679,DE\n"  // 193.96.0.0/16
    "16777216,16777471,AU\n"      // 1.0.0.0/24 (out of order on purpose)
    "100,50,DE\n"                 // high < low
    "200,300,??\n"                // no country
    "400,500,RS\n"                // mapped to YU
    "garbage\n"
    "1,2\n"
    "5,6,USA\r\n"
    "700,800,U \n"               // one letter and a blank
    "900,1000, DE\n"             // blanks around fields are trimmed
    "99999999999,1,US\n";

TEST(IpCountryTree, FindsFixtureRangesAndNothingElse) {
  CountryDataStats st;
  auto records = ParseCountryData(kFixture, &st);
  EXPECT_EQ(st.accepted, 5u);
  EXPECT_EQ(st.noCountry, 1u);
  EXPECT_EQ(st.malformed, 6u);
  CIpCountryTree tree;
  tree.Build(records);
  EXPECT_EQ(tree.Count(), 5);
  struct { uint32_t ip; int country; } cases[] = {
      {Ip(4, 1, 2, 3), 222}, {Ip(4, 0, 0, 0), 222}, {Ip(4, 255, 255, 255), 222}, {Ip(193, 96, 1, 1), 53},
      {Ip(1, 0, 0, 7), 13}, {450, 236}, {950, 53}, {750, -1}, {Ip(5, 0, 0, 0), -1}, {Ip(3, 255, 255, 255), -1},
      {250, -1}, {0, -1},
      {0xFFFFFFFFu, -1}};
  for (const auto& c : cases) {
    const CountryNode* n = tree.Find(c.ip);
    EXPECT_EQ(n ? n->country : -1, c.country) << std::hex << c.ip;
  }
}

TEST(IpCountryTree, AddressZeroIsNeverFoundEvenInsideARange) {
  CIpCountryTree tree;
  ASSERT_NE(tree.Insert(10, 0, 5), nullptr);
  EXPECT_EQ(tree.Find(0), nullptr);
  ASSERT_NE(tree.Find(1), nullptr);
  EXPECT_EQ(tree.Find(1)->country, 5);
  CIpCountryTree empty;
  EXPECT_EQ(empty.Find(12345), nullptr);
}

TEST(IpCountryTree, InsertRefusesReversedAndOverlappingRanges) {
  CIpCountryTree tree;
  CountryNode* a = tree.Insert(200, 100, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(tree.LastInsertAdded());
  EXPECT_EQ(tree.Insert(99, 100, 2), nullptr);
  EXPECT_FALSE(tree.LastInsertAdded());
  for (auto [low, high] : {std::pair{150u, 160u}, {50u, 100u}, {200u, 300u}, {0u, 1000u}}) {
    EXPECT_EQ(tree.Insert(high, low, 3), a) << low << "-" << high;
    EXPECT_FALSE(tree.LastInsertAdded());
  }
  EXPECT_EQ(tree.Count(), 1);
  EXPECT_NE(tree.Insert(99, 50, 4), nullptr);
  EXPECT_TRUE(tree.LastInsertAdded());
  EXPECT_EQ(tree.Count(), 2);
}

TEST(IpCountryTree, SortedInsertsStayWithinTheAvlBound) {
  for (int n : {1, 2, 3, 7, 100, 4348, 20000}) {
    std::vector<IpCountryRecord> records;
    for (int i = 0; i < n; ++i) records.push_back({uint32_t(i) * 16 + 1, uint32_t(i) * 16 + 10, uint16_t(i % 241)});
    CIpCountryTree tree;
    tree.Build(records);
    ASSERT_EQ(tree.Count(), n);
    ExpectValidAvl(tree);
    EXPECT_LE(tree.Height(), 1.44 * std::log2(n + 2)) << n;
    if (n == 4348) {
      EXPECT_LE(tree.Height(), 17);
    }
    for (int i = 0; i < n; i += std::max(1, n / 97)) {
      const CountryNode* node = tree.Find(uint32_t(i) * 16 + 5);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(node->country, i % 241);
      EXPECT_EQ(tree.Find(uint32_t(i) * 16 + 12), nullptr);
    }
  }
}

// The tree as the ranges inserted one at a time leave it, with AVL rotations.
void InsertOneByOne(CIpCountryTree& tree, std::span<const IpCountryRecord> records) {
  tree.Clear();
  for (const auto& r : records) tree.Insert(r.high, r.low, r.country);
}

// Both trees give the same country, or none, at the edges of every range and
// just outside them.
void ExpectSameAnswersAtEdges(const CIpCountryTree& built, const CIpCountryTree& reference,
                              std::span<const IpCountryRecord> records) {
  ASSERT_EQ(built.Count(), reference.Count());
  size_t differing = 0;
  uint32_t first = 0;
  for (const auto& r : records) {
    for (uint32_t ip : {r.low, r.high, r.low - 1, r.high + 1}) {
      const CountryNode* a = built.Find(ip);
      const CountryNode* b = reference.Find(ip);
      const bool same = a && b ? a->country == b->country && a->low == b->low && a->high == b->high : a == b;
      if (!same && differing++ == 0) first = ip;
    }
  }
  EXPECT_EQ(differing, 0u) << "first at " << std::hex << first;
}

TEST(IpCountryTree, SortedBuildAnswersAsInsertingOneByOneAndTakesLaterInserts) {
  // Neighbours, gaps, single addresses and both ends of the address space.
  const std::vector<std::vector<IpCountryRecord>> sets = {
      {{5, 5, 1}},
      {{0, 9, 1}, {10, 19, 2}},
      {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {7, 9, 4}, {11, 11, 5}},
      {{0, 100, 1}, {200, 300, 2}, {301, 302, 3}, {0xFFFFFF00u, 0xFFFFFFFFu, 4}},
  };
  std::vector<IpCountryRecord> many;
  for (uint32_t i = 0; i < 3000; ++i) many.push_back({i * 10 + 1, i * 10 + (i % 3 ? 10 : 7), uint16_t(i % 241)});
  for (auto records : {sets[0], sets[1], sets[2], sets[3], many}) {
    CIpCountryTree built, reference;
    built.Build(records);
    InsertOneByOne(reference, records);
    ExpectValidAvl(built);
    ExpectSameAnswersAtEdges(built, reference, records);
  }
  // Inserts after a sorted build keep the AVL rules and the earlier nodes.
  CIpCountryTree tree;
  tree.Build(many);
  const CountryNode* before = tree.Find(15);
  EXPECT_EQ(tree.Insert(25, 21, 0), tree.Find(25));  // overlaps the range 21-30
  EXPECT_FALSE(tree.LastInsertAdded());
  for (uint32_t i = 0; i < 3000; i += 3) {
    ASSERT_NE(tree.Insert(i * 10 + 9, i * 10 + 8, 240), nullptr) << i;
    EXPECT_TRUE(tree.LastInsertAdded());
  }
  EXPECT_EQ(tree.Count(), 4000);
  ExpectValidAvl(tree);
  EXPECT_EQ(tree.Find(15), before);
  EXPECT_EQ(tree.Find(9)->country, 240);
  EXPECT_EQ(tree.Find(5)->country, 0);
}

// The shipped table (made at set-up) gives the same look-ups as the same
// records inserted one by one.
TEST(IpCountryTree, ShippedTableAnswersAsInsertingOneByOne) {
  const std::vector<IpCountryRecord> records = ReadCountryData();
  if (records.empty()) GTEST_SKIP() << "no country data at " << CountryDataPath();
  CIpCountryTree built, reference;
  built.Build();
  InsertOneByOne(reference, records);
  EXPECT_EQ(built.Count(), int(records.size()));
  ExpectSameAnswersAtEdges(built, reference, records);
  ExpectValidAvl(built);
}

// Random order exercises both single and double rotations on both sides.
TEST(IpCountryTree, RandomInsertsKeepBalanceFactorsExact) {
  std::mt19937 rng(7);
  std::vector<uint32_t> keys(5000);
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = uint32_t(i) * 8 + 1;
  std::shuffle(keys.begin(), keys.end(), rng);
  CIpCountryTree tree;
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_NE(tree.Insert(keys[i] + 3, keys[i], int(i % 241)), nullptr);
    if (i % 500 == 0) ExpectValidAvl(tree);
  }
  ExpectValidAvl(tree);
  EXPECT_GT(tree.Rotations(), 0);
  EXPECT_LE(tree.Height(), 1.44 * std::log2(keys.size() + 2));
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(tree.Find(keys[i] + 2)->country, int(i % 241));
  tree.Clear();
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_EQ(tree.Find(keys[0]), nullptr);
}

}  // namespace

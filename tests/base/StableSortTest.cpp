#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/StableSort.h"

namespace {

struct Item {
  int key;
  int origin;  // position before sorting, to check stability
};

std::vector<Item> RandomItems(std::size_t n, int keyRange, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Item> items(n);
  for (std::size_t i = 0; i < n; ++i) items[i] = {static_cast<int>(rng() % keyRange), static_cast<int>(i)};
  return items;
}

TEST(SafeStableSort, MatchesStdStableSortWithAConsistentComparator) {
  auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
  // Sizes around the insertion-run length and the merge widths.
  for (std::size_t n : {0u, 1u, 2u, 15u, 16u, 17u, 31u, 33u, 100u, 1000u, 4097u}) {
    for (int keyRange : {1, 3, 1000000}) {
      std::vector<Item> items = RandomItems(n, keyRange, static_cast<unsigned>(n * 31 + keyRange));
      std::vector<Item> expected = items;
      std::stable_sort(expected.begin(), expected.end(), byKey);
      SafeStableSort(items, byKey);
      ASSERT_EQ(items.size(), expected.size());
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(items[i].key, expected[i].key) << "n=" << n << " range=" << keyRange << " i=" << i;
        ASSERT_EQ(items[i].origin, expected[i].origin) << "n=" << n << " range=" << keyRange << " i=" << i;
      }
    }
  }
}

TEST(SafeStableSort, ThreeWayFormKeepsTheOrderOfEqualsAndSortsDescending) {
  std::vector<Item> items = RandomItems(500, 4, 7);
  SafeStableSortThreeWay(items, [](const Item& a, const Item& b) { return b.key - a.key; });
  for (std::size_t i = 1; i < items.size(); ++i) {
    ASSERT_GE(items[i - 1].key, items[i].key);
    if (items[i - 1].key == items[i].key) {
      ASSERT_LT(items[i - 1].origin, items[i].origin);
    }
  }
}

TEST(SafeStableSort, AlwaysEqualKeyLeavesTheOrderAlone) {
  std::vector<Item> items = RandomItems(3000, 1000, 3);
  std::vector<Item> before = items;
  SafeStableSortThreeWay(items, [](const Item&, const Item&) { return 0; });
  for (std::size_t i = 0; i < items.size(); ++i) ASSERT_EQ(items[i].origin, before[i].origin);
}

// A record as the server list sees it: named rows compare by name, a pair
// with an unnamed row by address. Not transitive across the two groups.
struct Row {
  std::string name;
  unsigned address;
};

int CompareNamedUnnamed(const Row& a, const Row& b) {
  if (!a.name.empty() && !b.name.empty()) return a.name.compare(b.name);
  if (a.address != b.address) return a.address < b.address ? -1 : 1;
  return 0;
}

// Comparators that break the strict weak order in different ways. Each gets
// the rows by pointer and checks that both lie inside the table.
struct BadComparator {
  const char* name;
  std::function<int(const Row&, const Row&, std::mt19937&)> cmp;
};

const BadComparator kBadComparators[] = {
    {"random", [](const Row&, const Row&, std::mt19937& rng) { return static_cast<int>(rng() % 3) - 1; }},
    {"always less", [](const Row&, const Row&, std::mt19937&) { return -1; }},
    {"always greater", [](const Row&, const Row&, std::mt19937&) { return 1; }},
    {"rock paper scissors",
     [](const Row& a, const Row& b, std::mt19937&) {
       int d = static_cast<int>((b.address + 3 - a.address % 3) % 3);
       return d == 1 ? -1 : d == 2 ? 1 : 0;
     }},
    {"named vs unnamed", [](const Row& a, const Row& b, std::mt19937&) { return CompareNamedUnnamed(a, b); }},
};

std::vector<Row> MixedRows(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Row> rows(n);
  for (std::size_t i = 0; i < n; ++i) {
    rows[i].address = rng() % 5000;
    if (rng() % 3) rows[i].name = "srv" + std::to_string(rng() % 10000);
  }
  return rows;
}

TEST(SafeStableSort, BrokenComparatorsStayInBoundsAndGiveAPermutation) {
  for (const BadComparator& bad : kBadComparators) {
    for (std::size_t n : {2u, 17u, 64u, 1000u, 30000u}) {
      std::vector<Row> rows = MixedRows(n, static_cast<unsigned>(n));
      const Row* begin = rows.data();
      const Row* end = begin + rows.size();
      std::vector<const Row*> order;
      for (const Row& r : rows) order.push_back(&r);

      std::mt19937 rng(99);
      std::size_t calls = 0;
      bool outside = false;
      SafeStableSortThreeWay(order, [&](const Row* a, const Row* b) {
        ++calls;
        if (a < begin || a >= end || b < begin || b >= end) {
          outside = true;
          return 0;
        }
        return bad.cmp(*a, *b, rng);
      });

      ASSERT_FALSE(outside) << bad.name << " n=" << n;
      std::vector<const Row*> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(sorted[i], begin + i) << bad.name << " n=" << n;
      // Bounded work whatever the answers: runs of 16 by insertion, then log2 merges.
      double bound = n * 16.0 + n * std::ceil(std::log2(static_cast<double>(n)));
      EXPECT_LE(static_cast<double>(calls), bound) << bad.name << " n=" << n;
    }
  }
}

TEST(SafeStableSort, ConsistentPartsOfAMixedComparatorAreHonoured) {
  // Only named rows: the mixed comparator is a proper order there.
  std::vector<Row> rows = MixedRows(5000, 11);
  std::erase_if(rows, [](const Row& r) { return r.name.empty(); });
  SafeStableSortThreeWay(rows, CompareNamedUnnamed);
  for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_LE(rows[i - 1].name, rows[i].name);

  // A list already in order pair by pair is left as it is, even though the
  // comparator is not transitive over the whole list (a resort after a repaint).
  std::vector<Row> chain = {{"b", 9}, {"", 10}, {"a", 11}, {"", 12}, {"0", 13}};
  for (int i = 0; i < 40; ++i) chain.push_back({"", static_cast<unsigned>(100 + i)});
  std::vector<Row> before = chain;
  SafeStableSortThreeWay(chain, CompareNamedUnnamed);
  for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i].address, before[i].address) << i;
}

}  // namespace

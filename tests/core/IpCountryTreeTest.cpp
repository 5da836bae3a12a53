#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "core/CountryData.h"
#include "core/CountryTable.h"
#include "core/IpCountryTree.h"
#include "platform/AtomicFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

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

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) { ASSERT_TRUE(AtomicFile::Save(path, bytes)); }

// Writes the binary table of `data` next to it with set-up's writer.
void WriteTable(const std::string& data) {
  const ToolRun run = RunTool(ORV_SOURCE_DIR "/scripts/country-table", {data});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(fs::exists(CountryTablePathFor(data)));
}

// Set-up data in the plain form with every kind of line it holds: comments,
// neighbouring ranges and gaps, every code of two letters (upper and lower
// case, with and without a country), "??", single addresses and both ends of
// the address space.
std::string FixtureData(int ranges) {
  std::string text = "# fixture\n# Format: low,high,CC\n0,0,US\n";
  uint32_t low = 1;
  for (int i = 0; i < ranges; ++i) {
    const int pair = i % (kCountryCodePairs + 1);
    std::string code = pair == kCountryCodePairs ? "??" : std::string{char('A' + pair / 26), char('A' + pair % 26)};
    if (i % 5 == 0) code[1] = char(code[1] | 0x20);
    const uint32_t high = low + uint32_t(i % 3 == 0 ? 0 : i % 1000 * 37);
    text += std::to_string(low) + "," + std::to_string(high) + "," + code + "\n";
    low = high + 1 + uint32_t(i % 4 == 0 ? i % 5000 : 0);
  }
  text += std::to_string(0xFFFFFF00u) + ",4294967295,DE";  // no line end
  return text;
}

// The shipped table (made at set-up) gives the same look-ups as the same
// records inserted one by one, built from the text and from its binary
// table: the one set-up wrote when there is one, and one written afresh.
// Without country data on this machine, a generated table stands in.
TEST(IpCountryTree, ShippedTableAnswersAsInsertingOneByOneParsedAndMapped) {
  TempDir dir;
  const std::string data = dir.Path() + "/ip-country.csv";
  std::string text = ReadBytes(CountryDataPath());
  if (text.empty()) text = FixtureData(60000);
  WriteBytes(data, text);
  const std::vector<IpCountryRecord> records = ParseCountryData(text);
  ASSERT_GT(records.size(), 1000u);
  CIpCountryTree reference;
  InsertOneByOne(reference, records);

  CIpCountryTree parsed;
  parsed.Build(data);
  EXPECT_FALSE(parsed.Mapped());
  ExpectSameAnswersAtEdges(parsed, reference, records);
  ExpectValidAvl(parsed);

  WriteTable(data);
  CIpCountryTree mapped;
  mapped.Build(data);
  EXPECT_TRUE(mapped.Mapped());
  EXPECT_EQ(mapped.MemoryBytes(), 0u);
  ExpectSameAnswersAtEdges(mapped, reference, records);
  ExpectValidAvl(mapped);

  if (fs::exists(CountryTablePathFor(CountryDataPath()))) {
    CIpCountryTree shipped;
    shipped.Build();
    EXPECT_TRUE(shipped.Mapped()) << "set-up's table does not belong to " << CountryDataPath();
    ExpectSameAnswersAtEdges(shipped, reference, records);
  }
}

// A table that does not belong to the text as it is, or fails a check of
// its header, is left alone: the text is parsed instead.
TEST(IpCountryTree, TableNotBelongingToTheTextIsNotUsed) {
  TempDir dir;
  const std::string data = dir.Path() + "/ip-country.csv";
  const std::string table = CountryTablePathFor(data);
  const std::string text = FixtureData(3000);
  WriteBytes(data, text);
  WriteTable(data);
  const std::string good = ReadBytes(table);
  const auto time = fs::last_write_time(data);
  auto field = [](size_t offset, auto value) {
    return [=](std::string& bin, std::string&) { std::memcpy(bin.data() + offset, &value, sizeof value); };
  };
  const uint32_t count = uint32_t((good.size() - sizeof(CountryTableHeader)) / sizeof(CountryNode));
  const size_t us = offsetof(CountryTableHeader, codeIndex) + sizeof(int16_t) * (('U' - 'A') * 26 + ('S' - 'A'));
  struct Case {
    const char* what;
    std::function<void(std::string& bin, std::string& text)> change;
    bool changeTime;  // the text's modification time differs from the one the table names
    bool used;
  } cases[] = {
      {"as written", [](std::string&, std::string&) {}, false, true},
      {"text copied to another time", [](std::string&, std::string&) {}, true, true},
      {"a code changed in the text", [](std::string&, std::string& t) { t.replace(t.size() - 2, 2, "FR"); }, true,
       false},
      {"text grown", [](std::string&, std::string& t) { t += "\n# more"; }, false, false},
      {"table cut short", [](std::string& b, std::string&) { b.resize(b.size() - 5); }, false, false},
      {"table shorter than its header", [](std::string& b, std::string&) { b.resize(100); }, false, false},
      {"empty table", [](std::string& b, std::string&) { b.clear(); }, false, false},
      {"wrong magic", [](std::string& b, std::string&) { b[0] = 'X'; }, false, false},
      {"other version", field(offsetof(CountryTableHeader, version), 2), false, false},
      {"other byte order", field(offsetof(CountryTableHeader, byteOrder), 0x04030201), false, false},
      {"other node size", field(offsetof(CountryTableHeader, nodeSize), 16), false, false},
      {"one node more than the file holds", field(offsetof(CountryTableHeader, count), count + 1), false, false},
      {"no nodes", field(offsetof(CountryTableHeader, count), 0), false, false},
      {"a code with another index", field(us, int16_t(7)), false, false},
  };
  CIpCountryTree reference;
  InsertOneByOne(reference, ParseCountryData(text));
  for (const auto& c : cases) {
    std::string bin = good, changed = text;
    c.change(bin, changed);
    WriteBytes(table, bin);
    WriteBytes(data, changed);
    fs::last_write_time(data, c.changeTime ? time - std::chrono::hours(30) : time);
    CIpCountryTree tree;
    tree.Build(data);
    EXPECT_EQ(tree.Mapped(), c.used) << c.what;
    const std::vector<IpCountryRecord> records = ParseCountryData(changed);
    CIpCountryTree expected;
    InsertOneByOne(expected, records);
    ExpectSameAnswersAtEdges(tree, expected, records);
  }
  // Text not in the plain form set-up writes makes no table.
  WriteBytes(data, "1,5,US\r\n");
  fs::remove(table);
  EXPECT_NE(RunTool(ORV_SOURCE_DIR "/scripts/country-table", {data}).exitCode, 0);
  EXPECT_FALSE(fs::exists(table));
  EXPECT_FALSE(fs::exists(table + ".tmp"));
}

void ExpectOnlyCountryIndices(const CIpCountryTree& tree, const std::vector<uint32_t>& probes) {
  size_t bad = 0;
  for (uint32_t ip : probes) {
    const CountryNode* n = tree.Find(ip);
    bad += n && !IsCountryIndex(n->country);
  }
  EXPECT_EQ(bad, 0u);
}

// A mapped table with a valid header but hostile nodes (countries outside
// the table, reversed ranges, no order) gives wrong answers at worst: look-ups
// never find a country index outside the table and never read outside the
// nodes, and inserts afterwards keep the AVL rules.
TEST(IpCountryTree, HostileMappedNodesStaySafe) {
  TempDir dir;
  const std::string data = dir.Path() + "/ip-country.csv";
  const std::string table = CountryTablePathFor(data);
  WriteBytes(data, FixtureData(3000));
  WriteTable(data);
  std::string bin = ReadBytes(table);
  const size_t count = (bin.size() - sizeof(CountryTableHeader)) / sizeof(CountryNode);
  std::vector<CountryNode> nodes(count);
  std::memcpy(nodes.data(), bin.data() + sizeof(CountryTableHeader), count * sizeof(CountryNode));
  std::vector<uint32_t> probes;
  for (const auto& n : nodes) probes.insert(probes.end(), {n.low, n.high, n.low - 1, n.high + 1});
  for (int16_t bad : {int16_t(kCountryCount), int16_t(-1), int16_t(30000), int16_t(-32768)})
    for (size_t i = 0; i < count; i += 7) nodes[i].country = bad;
  // Sorted with bad countries, then with reversed ranges too, then out of order.
  for (int i = 0; i < 4; ++i) {
    CIpCountryTree tree;
    std::memcpy(bin.data() + sizeof(CountryTableHeader), nodes.data(), count * sizeof(CountryNode));
    WriteBytes(table, bin);
    tree.Build(data);
    ASSERT_TRUE(tree.Mapped());
    ExpectOnlyCountryIndices(tree, probes);
    ASSERT_NE(tree.Insert(0xFFFFFEFFu, 0xFFFFFEF0u, 3), nullptr);
    EXPECT_FALSE(tree.Mapped());
    ExpectValidAvl(tree);
    ExpectOnlyCountryIndices(tree, probes);
    if (i == 0)
      for (size_t k = 3; k < count; k += 11) std::swap(nodes[k].low, nodes[k].high);
    else
      std::shuffle(nodes.begin(), nodes.end(), std::mt19937(i));
  }
}

// Inserts after a mapped build go into the tree's own memory, keep the AVL
// rules and the earlier answers.
TEST(IpCountryTree, InsertAfterMappedBuildKeepsTheAvlRules) {
  TempDir dir;
  const std::string data = dir.Path() + "/ip-country.csv";
  std::string text;
  for (uint32_t i = 0; i < 3000; ++i)
    text += std::to_string(i * 10 + 1) + "," + std::to_string(i * 10 + 7) + "," + CountryCode(int(i % 240)) + "\n";
  WriteBytes(data, text);
  WriteTable(data);
  CIpCountryTree tree;
  tree.Build(data);
  ASSERT_TRUE(tree.Mapped());
  const CountryNode* overlapped = tree.Insert(25, 21, 0);  // overlaps the range 21-27: nothing changes
  EXPECT_EQ(overlapped, tree.Find(25));
  EXPECT_FALSE(tree.LastInsertAdded());
  for (uint32_t i = 0; i < 3000; i += 3) {
    ASSERT_NE(tree.Insert(i * 10 + 9, i * 10 + 8, 240), nullptr) << i;
    EXPECT_TRUE(tree.LastInsertAdded());
  }
  EXPECT_FALSE(tree.Mapped());
  EXPECT_EQ(tree.Count(), 4000);
  ExpectValidAvl(tree);
  EXPECT_EQ(tree.Find(15)->country, 1);
  EXPECT_EQ(tree.Find(9)->country, 240);
  EXPECT_EQ(tree.Find(10), nullptr);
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

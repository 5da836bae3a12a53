#pragma once
// Balanced (AVL) search tree of IPv4 ranges, each mapped to a country index.
// Nodes come from a pool: building the tree does one allocation per block,
// and Find never allocates.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct IpCountryRecord {
  uint32_t low;   // host byte order, first octet most significant
  uint32_t high;
  uint16_t country;  // index into CountryTable
};

struct CountryNode {
  CountryNode* left;
  CountryNode* right;
  uint32_t high;
  uint32_t low;
  int16_t country;
  int8_t balance;  // -1 left higher, 0 even, +1 right higher
};

class CIpCountryTree {
 public:
  CIpCountryTree() = default;
  CIpCountryTree(const CIpCountryTree&) = delete;
  CIpCountryTree& operator=(const CIpCountryTree&) = delete;
  virtual ~CIpCountryTree();

  // Empties the tree and inserts the program's range table (IpCountryTable()).
  void Build();
  // Empties the tree and inserts `records` in order.
  void Build(std::span<const IpCountryRecord> records);
  void Clear();

  // Null when high < low; the overlapping node when the range overlaps one
  // already present (nothing inserted); else the new node.
  CountryNode* Insert(uint32_t high, uint32_t low, int country);
  // The node whose range holds `address` (host byte order), or null; 0 is never found.
  const CountryNode* Find(uint32_t address) const;

  int Count() const { return m_count; }
  int Rotations() const { return m_rotations; }
  bool LastInsertAdded() const { return m_lastInsert != 0; }
  const CountryNode* Root() const { return m_root; }
  int Height() const;
  size_t MemoryBytes() const;  // node pool, including unused slots

 private:
  CountryNode* NewNode();
  void Reserve(size_t nodes);

  int32_t m_lastInsert = 0;
  int32_t m_count = 0;
  CountryNode* m_root = nullptr;
  int32_t m_rotations = 0;

  std::vector<std::unique_ptr<CountryNode[]>> m_blocks;
  std::vector<size_t> m_blockSizes;
  size_t m_used = 0;  // nodes handed out from the last block
};

// The program-wide tree.
extern CIpCountryTree g_ipCountryTree;

#pragma once
// Balanced (AVL) search tree of IPv4 ranges, each mapped to a country index.
//
// Nodes live in a pool and are linked by 32-bit indices into it. A tree built
// from sorted, disjoint ranges (the set-up data) is laid out in one pass as an
// array in address order whose links are implied: the middle node of each
// span is the span's root, so it needs no link storage at all; the first
// Insert after such a build writes the links out. Build() maps that array
// straight from the binary table set-up writes beside the data, when there is
// a valid one: no parsing and no memory of its own, and only the pages
// look-ups touch are read in. Node addresses stay valid until Clear, the next
// Build, or the first Insert after a mapped build (which moves the nodes into
// the tree's own memory); Find never allocates.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/MappedFile.h"

struct IpCountryRecord {
  uint32_t low;   // host byte order, first octet most significant
  uint32_t high;
  uint16_t country;  // index into CountryTable
};

struct CountryNode {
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

  // Empties the tree and builds it from the set-up data (CountryDataPath()):
  // maps the data's binary table when it belongs to the data, else parses
  // the text; nothing of the text or its records is kept once the tree stands.
  void Build();
  void Build(const std::string& dataPath);
  // Empties the tree and inserts `records` in order (one pass when they are
  // sorted and disjoint, with the same look-ups as inserting them one by one).
  void Build(std::span<const IpCountryRecord> records);
  void Clear();

  // Null when high < low; the overlapping node when the range overlaps one
  // already present (nothing inserted); else the new node.
  CountryNode* Insert(uint32_t high, uint32_t low, int country);
  // The node whose range holds `address` (host byte order), or null; 0 is
  // never found, nor a range whose country is no country index.
  const CountryNode* Find(uint32_t address) const;

  int Count() const { return m_count; }
  int Rotations() const { return m_rotations; }
  bool LastInsertAdded() const { return m_lastInsert != 0; }
  const CountryNode* Root() const;
  const CountryNode* Left(const CountryNode* node) const { return Child(node, 0); }
  const CountryNode* Right(const CountryNode* node) const { return Child(node, 1); }
  int Height() const;
  size_t MemoryBytes() const;  // node pool and links, including unused slots (not a mapped table)
  bool Mapped() const { return m_mapped; }  // the nodes are the binary table's pages

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint32_t kBlockShift = 12;  // nodes after the first block come in blocks of 4096

  CountryNode& At(uint32_t index) const;
  uint32_t IndexOf(const CountryNode* node) const;
  const CountryNode* Child(const CountryNode* node, int side) const;
  uint32_t NewNode();
  void Reserve(size_t nodes);
  void WriteLinks();
  void TakeNodes(uint32_t count);
  void TakeSortedNodes(uint32_t count);
  void OwnMappedNodes();

  int32_t m_lastInsert = 0;
  int32_t m_count = 0;
  uint32_t m_root = kNone;
  int32_t m_rotations = 0;

  // Nodes 0 .. m_firstSize-1 sit in the first block (a build's exact size),
  // later ones in blocks of 1 << kBlockShift.
  std::unique_ptr<CountryNode[]> m_first;
  uint32_t m_firstSize = 0;
  std::vector<std::unique_ptr<CountryNode[]>> m_blocks;
  // Left and right child of each node; empty while the links are implied.
  std::vector<uint32_t> m_links;
  bool m_implied = false;  // laid out by the one-pass build, links not written yet
  // The nodes of an implied tree: the first block, or the mapped table.
  const CountryNode* m_sorted = nullptr;
  MappedFile m_table;
  bool m_mapped = false;
};

// The program-wide tree.
extern CIpCountryTree g_ipCountryTree;

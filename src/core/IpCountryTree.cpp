#include "core/IpCountryTree.h"

#include <bit>
#include <cstring>

#include "core/CountryData.h"
#include "core/CountryTable.h"

CIpCountryTree g_ipCountryTree;

CIpCountryTree::~CIpCountryTree() = default;

namespace {
// -1 when the range lies left of `node`, +1 when right, 0 when it overlaps.
inline int Side(const CountryNode& node, uint32_t high, uint32_t low) {
  if (high < node.low) return -1;
  if (low > node.high) return 1;
  return 0;
}

// The root of the span [lo, hi) of a tree whose links are implied.
inline uint32_t Middle(uint32_t lo, uint32_t hi) { return lo + (hi - lo) / 2; }

// Balance factors of the implied tree: a span of s nodes has s/2 on the left
// and the rest but its root on the right, so the left side is never lower.
void SetImpliedBalances(CountryNode* nodes, uint32_t lo, uint32_t hi) {
  if (lo >= hi) return;
  const uint32_t mid = Middle(lo, hi);
  nodes[mid].balance = static_cast<int8_t>(std::bit_width(hi - mid - 1) - std::bit_width(mid - lo));
  SetImpliedBalances(nodes, lo, mid);
  SetImpliedBalances(nodes, mid + 1, hi);
}

// Each range after the one before it, none reversed.
bool SortedAndDisjoint(const CountryNode* nodes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (nodes[i].low > nodes[i].high || (i > 0 && nodes[i].low <= nodes[i - 1].high)) return false;
  return true;
}

// Line ends in `text`, eight bytes at a time.
size_t CountLineEnds(std::string_view text) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kNewlines = 0x0A0A0A0A0A0A0A0Aull;
  size_t n = 0, i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    w ^= kNewlines;  // a zero byte where a line end was
    const uint64_t zeros = ~(((w & kLow7) + kLow7) | w | kLow7) >> 7;  // 1 in each such byte
    n += size_t((zeros * 0x0101010101010101ull) >> 56);
  }
  for (; i < text.size(); ++i) n += text[i] == '\n';
  return n;
}
}  // namespace

void CIpCountryTree::Clear() {
  m_table.Close();
  m_mapped = false;
  m_sorted = nullptr;
  m_first.reset();
  m_firstSize = 0;
  m_blocks.clear();
  m_links.clear();
  m_implied = false;
  m_root = kNone;
  m_count = 0;
  m_rotations = 0;
  m_lastInsert = 0;
}

void CIpCountryTree::Reserve(size_t nodes) {
  m_first = std::make_unique_for_overwrite<CountryNode[]>(nodes);
  m_firstSize = static_cast<uint32_t>(nodes);
}

CountryNode& CIpCountryTree::At(uint32_t index) const {
  if (index < m_firstSize) return m_first[index];
  const uint32_t i = index - m_firstSize;
  return m_blocks[i >> kBlockShift][i & ((1u << kBlockShift) - 1)];
}

uint32_t CIpCountryTree::IndexOf(const CountryNode* node) const {
  if (m_implied)
    return node >= m_sorted && node < m_sorted + m_count ? static_cast<uint32_t>(node - m_sorted) : kNone;
  if (node >= m_first.get() && node < m_first.get() + m_firstSize) return static_cast<uint32_t>(node - m_first.get());
  for (size_t b = 0; b < m_blocks.size(); ++b) {
    const CountryNode* start = m_blocks[b].get();
    if (node >= start && node < start + (1u << kBlockShift))
      return m_firstSize + static_cast<uint32_t>((b << kBlockShift) + (node - start));
  }
  return kNone;
}

uint32_t CIpCountryTree::NewNode() {
  const uint32_t index = static_cast<uint32_t>(m_count);
  if (index >= m_firstSize + (m_blocks.size() << kBlockShift))
    m_blocks.push_back(std::make_unique_for_overwrite<CountryNode[]>(1u << kBlockShift));
  m_links.push_back(kNone);
  m_links.push_back(kNone);
  return index;
}

// Gives every node of an implied tree its written links (same shape).
void CIpCountryTree::WriteLinks() {
  m_links.assign(2 * static_cast<size_t>(m_count), kNone);
  struct Span {
    uint32_t lo, hi;
  };
  auto link = [](Span s) { return s.lo < s.hi ? Middle(s.lo, s.hi) : kNone; };
  std::vector<Span> todo{{0, static_cast<uint32_t>(m_count)}};
  while (!todo.empty()) {
    const Span s = todo.back();
    todo.pop_back();
    if (s.lo >= s.hi) continue;
    const uint32_t mid = Middle(s.lo, s.hi);
    const Span left{s.lo, mid}, right{mid + 1, s.hi};
    m_links[2 * mid] = link(left);
    m_links[2 * mid + 1] = link(right);
    todo.push_back(left);
    todo.push_back(right);
  }
  m_implied = false;
}

void CIpCountryTree::Build() { Build(CountryDataPath()); }

// The binary table is the implied tree's array as it stands. Without one the
// text is parsed straight into the nodes, from the file's pages: no copy of
// the text and no list of records is made on the way.
void CIpCountryTree::Build(const std::string& dataPath) {
  Clear();
  const std::span<const CountryNode> table = MapCountryTable(dataPath, m_table);
  if (!table.empty()) {
    m_sorted = table.data();
    m_count = static_cast<int32_t>(table.size());
    m_root = Middle(0, static_cast<uint32_t>(table.size()));
    m_implied = true;
    m_mapped = true;
    m_lastInsert = 1;
    return;
  }
  MappedFile file;
  if (!file.Open(dataPath)) return;
  const std::string_view text = file.Text();
  Reserve(CountLineEnds(text) + 1);  // a node a line at most
  uint32_t n = 0;
  ForEachCountryRecord(text, [&](const IpCountryRecord& r) {
    m_first[n++] = CountryNode{r.high, r.low, static_cast<int16_t>(r.country), 0};
  });
  TakeNodes(n);
}

// The first `count` nodes become the tree: the implied one when they are
// sorted and disjoint, else they go in one by one, in order.
void CIpCountryTree::TakeNodes(uint32_t count) {
  if (SortedAndDisjoint(m_first.get(), count)) {
    TakeSortedNodes(count);
    return;
  }
  std::vector<IpCountryRecord> records(count);
  for (uint32_t i = 0; i < count; ++i)
    records[i] = {m_first[i].low, m_first[i].high, static_cast<uint16_t>(m_first[i].country)};
  Build(records);
}

// A mapped table's nodes move into the tree's own memory, for Insert to
// change; its balance factors are worked out afresh rather than trusted.
void CIpCountryTree::OwnMappedNodes() {
  const uint32_t count = static_cast<uint32_t>(m_count);
  auto nodes = std::make_unique_for_overwrite<CountryNode[]>(count);
  std::memcpy(nodes.get(), m_sorted, count * sizeof(CountryNode));
  Clear();
  m_first = std::move(nodes);
  m_firstSize = count;
  TakeNodes(count);
}

void CIpCountryTree::Build(std::span<const IpCountryRecord> records) {
  Clear();
  if (records.empty()) return;
  Reserve(records.size());
  bool sorted = records[0].low <= records[0].high;
  for (size_t i = 1; sorted && i < records.size(); ++i)
    sorted = records[i].low > records[i - 1].high && records[i].low <= records[i].high;
  if (!sorted) {
    m_links.reserve(2 * records.size());
    for (const auto& r : records) Insert(r.high, r.low, r.country);
    return;
  }
  for (size_t i = 0; i < records.size(); ++i)
    m_first[i] = CountryNode{records[i].high, records[i].low, static_cast<int16_t>(records[i].country), 0};
  TakeSortedNodes(static_cast<uint32_t>(records.size()));
}

// Sorted and disjoint ranges in the first `count` nodes: inserting them one
// by one would have added every one, so they are the tree's nodes, and the
// tree over them is the implied one.
void CIpCountryTree::TakeSortedNodes(uint32_t count) {
  m_count = static_cast<int32_t>(count);
  if (count == 0) return;
  SetImpliedBalances(m_first.get(), 0, count);
  m_sorted = m_first.get();
  m_root = Middle(0, count);
  m_implied = true;
  m_lastInsert = 1;
}

CountryNode* CIpCountryTree::Insert(uint32_t high, uint32_t low, int country) {
  if (high < low) {
    m_lastInsert = 0;
    return nullptr;
  }
  if (m_mapped) OwnMappedNodes();
  m_lastInsert = 0;
  if (m_implied) WriteLinks();
  auto link = [this](uint32_t node, int dir) -> uint32_t& { return m_links[2 * size_t(node) + (dir > 0)]; };

  // Walk down; remember the deepest unbalanced node (where a rotation may be
  // needed) by the link that points at it (m_root: none above it).
  constexpr size_t kRootLink = ~size_t(0);
  size_t balanceLink = kRootLink;
  uint32_t parent = kNone;
  int dir = 0;
  for (uint32_t p = m_root; p != kNone;) {
    dir = Side(At(p), high, low);
    if (dir == 0) return &At(p);
    const size_t slot = 2 * size_t(p) + (dir > 0);
    const uint32_t next = m_links[slot];
    if (next != kNone && At(next).balance != 0) balanceLink = slot;
    parent = p;
    p = next;
  }

  const uint32_t q = NewNode();
  At(q) = CountryNode{high, low, static_cast<int16_t>(country), 0};
  if (parent != kNone) link(parent, dir) = q; else m_root = q;
  m_lastInsert = 1;
  ++m_count;
  if (parent == kNone) return &At(q);

  uint32_t& sLink = balanceLink == kRootLink ? m_root : m_links[balanceLink];
  const uint32_t s = sLink;
  CountryNode& sNode = At(s);
  const int a = Side(sNode, high, low);
  const uint32_t r = link(s, a);
  CountryNode& rNode = At(r);
  // Every node strictly between s and q was even; it now leans towards q.
  for (uint32_t p = r; p != q;) {
    const int d = Side(At(p), high, low);
    At(p).balance = static_cast<int8_t>(d);
    p = link(p, d);
  }

  if (sNode.balance == 0) {
    sNode.balance = static_cast<int8_t>(a);  // only at the root: the tree grew
  } else if (sNode.balance == -a) {
    sNode.balance = 0;  // the shorter side caught up
  } else {
    uint32_t top;
    if (rNode.balance == a) {  // single rotation
      link(s, a) = link(r, -a);
      link(r, -a) = s;
      sNode.balance = 0;
      rNode.balance = 0;
      top = r;
    } else {  // double rotation
      const uint32_t p = link(r, -a);
      CountryNode& pNode = At(p);
      link(r, -a) = link(p, a);
      link(p, a) = r;
      link(s, a) = link(p, -a);
      link(p, -a) = s;
      if (pNode.balance == a) {
        sNode.balance = static_cast<int8_t>(-a);
        rNode.balance = 0;
      } else if (pNode.balance == 0) {
        sNode.balance = 0;
        rNode.balance = 0;
      } else {
        sNode.balance = 0;
        rNode.balance = static_cast<int8_t>(a);
      }
      pNode.balance = 0;
      top = p;
    }
    sLink = top;
    ++m_rotations;
  }
  return &At(q);
}

const CountryNode* CIpCountryTree::Find(uint32_t address) const {
  if (address == 0) return nullptr;
  if (m_implied) {
    // The same descent over the implied links: a binary search of the array.
    uint32_t lo = 0, hi = static_cast<uint32_t>(m_count);
    while (lo < hi) {
      const uint32_t mid = Middle(lo, hi);
      const CountryNode& n = m_sorted[mid];
      if (address < n.low) {
        hi = mid;
      } else if (address <= n.high) {
        return IsCountryIndex(n.country) ? &n : nullptr;
      } else {
        lo = mid + 1;
      }
    }
    return nullptr;
  }
  for (uint32_t p = m_root; p != kNone;) {
    const CountryNode& n = At(p);
    if (address < n.low) {
      p = m_links[2 * size_t(p)];
    } else if (address <= n.high) {
      return IsCountryIndex(n.country) ? &n : nullptr;
    } else {
      p = m_links[2 * size_t(p) + 1];
    }
  }
  return nullptr;
}

const CountryNode* CIpCountryTree::Root() const {
  if (m_root == kNone) return nullptr;
  return m_implied ? &m_sorted[m_root] : &At(m_root);
}

const CountryNode* CIpCountryTree::Child(const CountryNode* node, int side) const {
  const uint32_t index = node ? IndexOf(node) : kNone;
  if (index == kNone) return nullptr;
  if (!m_implied) {
    const uint32_t child = m_links[2 * size_t(index) + side];
    return child == kNone ? nullptr : &At(child);
  }
  // Find the node's span from the root down, then the middle of its side.
  uint32_t lo = 0, hi = static_cast<uint32_t>(m_count);
  for (uint32_t mid = Middle(lo, hi); mid != index; mid = Middle(lo, hi)) {
    if (index < mid) hi = mid; else lo = mid + 1;
  }
  const uint32_t mid = Middle(lo, hi);
  if (side == 0) hi = mid; else lo = mid + 1;
  return lo < hi ? &m_sorted[Middle(lo, hi)] : nullptr;
}

int CIpCountryTree::Height() const {
  if (m_implied) return std::bit_width(static_cast<uint32_t>(m_count));
  // AVL: follow the higher side at each node.
  int h = 0;
  for (uint32_t p = m_root; p != kNone; p = m_links[2 * size_t(p) + (At(p).balance >= 0)]) ++h;
  return h;
}

size_t CIpCountryTree::MemoryBytes() const {
  return (m_firstSize + (m_blocks.size() << kBlockShift)) * sizeof(CountryNode) +
         m_blocks.capacity() * sizeof(m_blocks[0]) + m_links.capacity() * sizeof(uint32_t);
}

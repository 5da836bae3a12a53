#include "core/IpCountryTree.h"

#include <algorithm>

#include "core/CountryData.h"

CIpCountryTree g_ipCountryTree;

CIpCountryTree::~CIpCountryTree() = default;

void CIpCountryTree::Clear() {
  m_blocks.clear();
  m_blockSizes.clear();
  m_used = 0;
  m_root = nullptr;
  m_count = 0;
  m_rotations = 0;
  m_lastInsert = 0;
}

void CIpCountryTree::Reserve(size_t nodes) {
  m_blocks.push_back(std::make_unique_for_overwrite<CountryNode[]>(nodes));
  m_blockSizes.push_back(nodes);
  m_used = 0;
}

CountryNode* CIpCountryTree::NewNode() {
  if (m_blocks.empty() || m_used == m_blockSizes.back())
    Reserve(std::max<size_t>(1024, m_blockSizes.empty() ? 0 : m_blockSizes.back()));
  return &m_blocks.back()[m_used++];
}

void CIpCountryTree::Build() { Build(IpCountryTable()); }

void CIpCountryTree::Build(std::span<const IpCountryRecord> records) {
  Clear();
  if (!records.empty()) Reserve(records.size());
  for (const auto& r : records) Insert(r.high, r.low, r.country);
}

namespace {
// -1 when the range lies left of `node`, +1 when right, 0 when it overlaps.
inline int Side(const CountryNode* node, uint32_t high, uint32_t low) {
  if (high < node->low) return -1;
  if (low > node->high) return 1;
  return 0;
}
inline CountryNode*& Child(CountryNode* node, int dir) { return dir < 0 ? node->left : node->right; }
}  // namespace

CountryNode* CIpCountryTree::Insert(uint32_t high, uint32_t low, int country) {
  m_lastInsert = 0;
  if (high < low) return nullptr;

  // Walk down; remember the deepest unbalanced node (where a rotation may be
  // needed) and the link that points at it.
  CountryNode** balanceLink = &m_root;
  CountryNode* parent = nullptr;
  int dir = 0;
  for (CountryNode* p = m_root; p;) {
    dir = Side(p, high, low);
    if (dir == 0) return p;
    CountryNode*& next = Child(p, dir);
    if (next && next->balance != 0) balanceLink = &next;
    parent = p;
    p = next;
  }

  CountryNode* q = NewNode();
  *q = CountryNode{nullptr, nullptr, high, low, static_cast<int16_t>(country), 0};
  if (parent) Child(parent, dir) = q; else m_root = q;
  m_lastInsert = 1;
  ++m_count;
  if (!parent) return q;

  CountryNode* s = *balanceLink;
  int a = Side(s, high, low);
  CountryNode* r = Child(s, a);
  // Every node strictly between s and q was even; it now leans towards q.
  for (CountryNode* p = r; p != q;) {
    int d = Side(p, high, low);
    p->balance = static_cast<int8_t>(d);
    p = Child(p, d);
  }

  if (s->balance == 0) {
    s->balance = static_cast<int8_t>(a);  // only at the root: the tree grew
  } else if (s->balance == -a) {
    s->balance = 0;  // the shorter side caught up
  } else {
    CountryNode* top;
    if (r->balance == a) {  // single rotation
      Child(s, a) = Child(r, -a);
      Child(r, -a) = s;
      s->balance = 0;
      r->balance = 0;
      top = r;
    } else {  // double rotation
      CountryNode* p = Child(r, -a);
      Child(r, -a) = Child(p, a);
      Child(p, a) = r;
      Child(s, a) = Child(p, -a);
      Child(p, -a) = s;
      if (p->balance == a) {
        s->balance = static_cast<int8_t>(-a);
        r->balance = 0;
      } else if (p->balance == 0) {
        s->balance = 0;
        r->balance = 0;
      } else {
        s->balance = 0;
        r->balance = static_cast<int8_t>(a);
      }
      p->balance = 0;
      top = p;
    }
    *balanceLink = top;
    ++m_rotations;
  }
  return q;
}

const CountryNode* CIpCountryTree::Find(uint32_t address) const {
  if (address == 0) return nullptr;
  const CountryNode* p = m_root;
  while (p) {
    if (address < p->low) {
      p = p->left;
    } else if (address <= p->high) {
      return p;
    } else {
      p = p->right;
    }
  }
  return nullptr;
}

int CIpCountryTree::Height() const {
  // AVL: follow the higher side at each node.
  int h = 0;
  for (const CountryNode* p = m_root; p; p = p->balance < 0 ? p->left : p->right) ++h;
  return h;
}

size_t CIpCountryTree::MemoryBytes() const {
  size_t n = 0;
  for (size_t s : m_blockSizes) n += s;
  return n * sizeof(CountryNode) + m_blocks.capacity() * sizeof(m_blocks[0]) +
         m_blockSizes.capacity() * sizeof(size_t);
}

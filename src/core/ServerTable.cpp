#include "core/ServerTable.h"

#include <algorithm>
#include <bit>

#include "core/ServerHold.h"

CServerTable* g_serverTable = nullptr;
CServerTable* g_lanServerTable = nullptr;

ProgramServerTables::ProgramServerTables() {
  g_serverTable = new CServerTable;
  g_lanServerTable = new CServerTable;
}

ProgramServerTables::~ProgramServerTables() {
  delete g_lanServerTable;
  delete g_serverTable;
  g_lanServerTable = nullptr;
  g_serverTable = nullptr;
}

namespace {

// The packed address as the word its network-order bytes form on a
// little-endian machine (the order every walk and file relies on).
uint32_t AddressKey(uint32_t ip) {
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap32(ip);
  return ip;
}

int CompareKey(uint32_t ipA, int32_t portA, uint32_t ipB, int32_t portB) {
  const uint32_t a = AddressKey(ipA), b = AddressKey(ipB);
  if (a != b) return a < b ? -1 : 1;
  const uint32_t pa = static_cast<uint32_t>(portA), pb = static_cast<uint32_t>(portB);
  if (pa != pb) return pa < pb ? -1 : 1;
  return 0;
}

int Compare(const ServerRecord& a, const ServerRecord& b) { return CompareKey(a.ip, a.port, b.ip, b.port); }

// Repairs a node whose balance reached -2 or +2. Returns true when the
// subtree ends one level lower than while it was unbalanced; only a single
// rotation over an evenly balanced child (possible in removal) keeps the height.
bool Rotate(ServerRecord*& p) {
  if (p->balance < 0) {
    ServerRecord* l = p->left;
    if (l->balance <= 0) {
      const bool evenChild = l->balance == 0;
      p->left = l->right;
      l->right = p;
      p->balance = evenChild ? -1 : 0;
      l->balance = evenChild ? 1 : 0;
      p = l;
      return !evenChild;
    }
    ServerRecord* lr = l->right;
    l->right = lr->left;
    p->left = lr->right;
    lr->left = l;
    lr->right = p;
    p->balance = lr->balance == -1 ? 1 : 0;
    l->balance = lr->balance == 1 ? -1 : 0;
    lr->balance = 0;
    p = lr;
    return true;
  }
  ServerRecord* r = p->right;
  if (r->balance >= 0) {
    const bool evenChild = r->balance == 0;
    p->right = r->left;
    r->left = p;
    p->balance = evenChild ? 1 : 0;
    r->balance = evenChild ? -1 : 0;
    p = r;
    return !evenChild;
  }
  ServerRecord* rl = r->left;
  r->left = rl->right;
  p->right = rl->left;
  rl->right = r;
  rl->left = p;
  p->balance = rl->balance == 1 ? -1 : 0;
  r->balance = rl->balance == -1 ? 1 : 0;
  rl->balance = 0;
  p = rl;
  return true;
}

// Insertion: returns true when the subtree grew.
bool InsertAt(ServerRecord*& p, ServerRecord* node, ServerRecord*& existing, bool& rotated) {
  if (!p) {
    node->left = node->right = nullptr;
    node->balance = 0;
    p = node;
    return true;
  }
  const int c = Compare(*node, *p);
  if (c == 0) {
    existing = p;
    return false;
  }
  const bool grew = c < 0 ? InsertAt(p->left, node, existing, rotated) : InsertAt(p->right, node, existing, rotated);
  if (!grew) return false;
  p->balance = static_cast<int8_t>(p->balance + (c < 0 ? -1 : 1));
  if (p->balance == 0) return false;
  if (p->balance == -1 || p->balance == 1) return true;
  Rotate(p);
  rotated = true;
  return false;
}

// After the subtree on `side` (-1 left, +1 right) of p got lower: returns true
// when p's subtree got lower too.
bool AfterShrink(ServerRecord*& p, int side) {
  p->balance = static_cast<int8_t>(p->balance - side);
  if (p->balance == 0) return true;
  if (p->balance == -1 || p->balance == 1) return false;
  return Rotate(p);
}

bool RemoveMin(ServerRecord*& p, ServerRecord*& min) {
  if (!p->left) {
    min = p;
    p = p->right;
    return true;
  }
  return RemoveMin(p->left, min) && AfterShrink(p, -1);
}

// Removal by key: returns true when the subtree got lower; `removed` is the unlinked node.
bool RemoveAt(ServerRecord*& p, uint32_t ip, int32_t port, ServerRecord*& removed) {
  if (!p) return false;
  const int c = CompareKey(ip, port, p->ip, p->port);
  if (c < 0) return RemoveAt(p->left, ip, port, removed) && AfterShrink(p, -1);
  if (c > 0) return RemoveAt(p->right, ip, port, removed) && AfterShrink(p, 1);
  removed = p;
  if (!p->left) {
    p = p->right;
    return true;
  }
  if (!p->right) {
    p = p->left;
    return true;
  }
  ServerRecord* successor = nullptr;
  const bool shrank = RemoveMin(p->right, successor);
  successor->left = p->left;
  successor->right = p->right;
  successor->balance = p->balance;
  p = successor;
  return shrank && AfterShrink(p, 1);
}

}  // namespace

CServerTable::~CServerTable() {
  ReleaseHolds(nullptr);
  DestroyTree(m_root);
}

void CServerTable::DestroyTree(ServerRecord* node) {
  // Iterative so a degenerate input can never exhaust the stack.
  std::vector<ServerRecord*> stack;
  if (node) stack.push_back(node);
  while (!stack.empty()) {
    ServerRecord* n = stack.back();
    stack.pop_back();
    if (n->left) stack.push_back(n->left);
    if (n->right) stack.push_back(n->right);
    DestroyServerRecord(n);
  }
}

ServerRecord* CServerTable::Find(uint32_t ip, int32_t port) const {
  ServerRecord* p = m_root;
  while (p) {
    const int c = CompareKey(ip, port, p->ip, p->port);
    if (c == 0) return p;
    p = c < 0 ? p->left : p->right;
  }
  return nullptr;
}

bool CServerTable::LinkNode(ServerRecord* record, ServerRecord*& existing) {
  existing = nullptr;
  bool rotated = false;
  InsertAt(m_root, record, existing, rotated);
  if (existing) return false;
  ++m_count;
  ++m_changes;
  return true;
}

ServerRecord* CServerTable::FindOrAdd(const std::string& addressText, int32_t port, uint32_t ip) {
  m_added = 0;
  if (ServerRecord* r = Find(ip, port)) return r;
  ServerRecord* r = CreateServerRecord(addressText, port, ip);
  if (!r) return nullptr;
  ServerRecord* existing = nullptr;
  LinkNode(r, existing);
  m_added = 1;
  return r;
}

ServerRecord* CServerTable::Insert(ServerRecord* record) {
  m_added = 0;
  if (!record) return nullptr;
  ServerRecord* existing = nullptr;
  if (!LinkNode(record, existing)) return existing;
  m_added = 1;
  return record;
}

ServerRecord* CServerTable::Unlink(ServerRecord* record) {
  ServerRecord* removed = nullptr;
  RemoveAt(m_root, record->ip, record->port, removed);
  --m_count;
  ++m_changes;
  removed->left = removed->right = nullptr;
  removed->balance = 0;
  for (CursorState& c : m_cursors)
    if (c.current == removed) c.current = nullptr;  // the key stays, the node may go
  return removed;
}

ServerRecord* CServerTable::Remove(ServerRecord* record, bool destroy) {
  if (!record) return nullptr;
  if (!Find(record->ip, record->port)) return nullptr;
  ServerRecord* removed = Unlink(record);
  // A flow holding the record learns of it before anything else can run.
  if (destroy) ReleaseHolds(removed);
  NotifyRemoval(*removed);
  if (destroy) DestroyServerRecord(removed);
  return removed;
}

bool CServerTable::Rekey(ServerRecord* record, uint32_t ip, int32_t port) {
  if (!record || Find(record->ip, record->port) != record) return false;
  if (ServerRecord* present = Find(ip, port)) return present == record;
  Unlink(record);
  record->ip = ip;
  record->port = port;
  ServerRecord* existing = nullptr;
  LinkNode(record, existing);
  return true;
}

void CServerTable::Clear() {
  ReleaseHolds(nullptr);
  if (!m_listeners.empty()) ForEach([this](ServerRecord& r) { NotifyRemoval(r); });
  DestroyTree(m_root);
  m_root = nullptr;
  m_count = 0;
  m_changes = 0;
  for (CursorState& c : m_cursors) c.current = nullptr;
}

int CServerTable::BeginIteration() {
  for (int i = 0; i < kCursorCount; ++i) {
    CursorState& c = m_cursors[i];
    if (c.busy) continue;
    c = CursorState{};
    c.busy = true;
    c.fresh = true;
    return i;
  }
  return -1;
}

ServerRecord* CServerTable::Next(int cursor) {
  if (cursor < 0 || cursor >= kCursorCount || !m_cursors[cursor].busy) return nullptr;
  CursorState& c = m_cursors[cursor];
  ServerRecord* best = nullptr;
  ServerRecord* p = m_root;
  if (c.fresh) {
    while (p) {
      best = p;
      p = p->left;
    }
  } else {
    // Smallest key above the last one returned.
    while (p) {
      if (CompareKey(p->ip, p->port, c.lastIp, c.lastPort) > 0) {
        best = p;
        p = p->left;
      } else {
        p = p->right;
      }
    }
  }
  if (!best) {
    if (!c.fresh) c.current = nullptr;
    return nullptr;  // stays busy until EndIteration
  }
  c.fresh = false;
  c.current = best;
  c.lastIp = best->ip;
  c.lastPort = best->port;
  return best;
}

void CServerTable::EndIteration(int cursor) {
  if (cursor < 0 || cursor >= kCursorCount) return;
  m_cursors[cursor] = CursorState{};
}

void CServerTable::ForEach(const std::function<void(ServerRecord&)>& visit) const {
  std::vector<ServerRecord*> stack;
  ServerRecord* p = m_root;
  while (p || !stack.empty()) {
    while (p) {
      stack.push_back(p);
      p = p->left;
    }
    p = stack.back();
    stack.pop_back();
    ServerRecord* right = p->right;
    visit(*p);
    p = right;
  }
}

int CServerTable::AddRemovalListener(RemovalListener listener) {
  m_listeners.emplace_back(m_nextListener, std::move(listener));
  return m_nextListener++;
}

void CServerTable::RemoveRemovalListener(int id) {
  std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void CServerTable::NotifyRemoval(ServerRecord& record) {
  for (auto& [id, fn] : m_listeners) fn(record);
}

void CServerTable::ReleaseHolds(const ServerRecord* record) {
  std::erase_if(m_holds, [record](ServerHold* h) {
    if (record && h->m_record != record) return false;
    h->m_record = nullptr;
    h->m_table = nullptr;
    return true;
  });
}

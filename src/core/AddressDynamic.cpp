#include "core/AddressDynamic.h"

#include <algorithm>

#include "core/Address.h"
#include "core/ServerRecordRemoval.h"
#include "core/ServerTable.h"
#include "platform/Prompt.h"

void MoveServerRecord(CServerTable& table, ServerRecord* record, uint32_t ip, int32_t port,
                      const std::string& addressText, ServerRowView* view) {
  ServerRecord* other = table.Find(ip, port);
  if (other && other != record) {
    if (view)
      if (int row = view->FindRow(other); row >= 0) view->DeleteRow(row);
    RemoveServerRecord(table, other);
  }
  int row = view ? view->FindRow(record) : -1;
  if (row >= 0) view->DeleteRow(row);
  table.Remove(record, false);
  record->ip = ip;
  record->port = port;
  record->addressText = addressText;
  ServerRecord* placed = table.Insert(record);
  if (placed != record) DestroyServerRecord(record);  // cannot happen: the key was freed above
  if (row >= 0) view->InsertRow(row, placed);
}

DynamicAddressResolver::~DynamicAddressResolver() {
  if (m_worker.joinable()) m_worker.join();
}

DynamicAddressResolver::Start DynamicAddressResolver::ResolveAll(CServerTable& table, Prompt& prompt) {
  if (m_pending) return Start::Busy;
  m_ready.store(false, std::memory_order_relaxed);
  m_nodes.clear();
  table.ForEach([this](ServerRecord& r) {
    if (!r.dynamicHost.empty()) m_nodes.push_back({r.ip, r.port, r.ip, r.port, r.dynamicHost, r.addressText});
  });
  std::reverse(m_nodes.begin(), m_nodes.end());  // the list was built by pushing at its front
  if (m_nodes.empty()) {
    prompt.Ask("There are no servers with dynamic server addresses in your list!", "No dynamic address found",
               PromptButtons::Ok, PromptIcon::None);
    return Start::NoneFound;
  }
  m_ignorePort = false;
  StartWorker();
  return Start::Started;
}

DynamicAddressResolver::Start DynamicAddressResolver::ResolveOne(const ServerRecord& record) {
  if (m_pending) return Start::Busy;
  if (record.dynamicHost.empty()) return Start::NoneFound;
  m_ready.store(false, std::memory_order_relaxed);
  m_nodes.assign(1, {record.ip, record.port, record.ip, record.port, record.dynamicHost, record.addressText});
  m_ignorePort = true;
  StartWorker();
  return Start::Started;
}

void DynamicAddressResolver::StartWorker() {
  if (m_worker.joinable()) m_worker.join();
  m_pending = true;
  m_worker = std::thread([this] {
    for (PendingAddress& node : m_nodes) {
      int port = 0;
      uint8_t octets[4];
      uint32_t ip = 0;
      if (ResolveHostPort(node.host, &port, octets, kDefaultGamePort, &m_resolver)) ip = PackAddress(octets);
      bool unchanged = ip == node.newIp && (m_ignorePort || port == node.newPort);
      if (ip == 0 || unchanged) {
        node.newIp = 0;
        continue;
      }
      node.newIp = ip;
      node.newPort = port;
      node.newAddressText = FormatPackedAddress(ip);
    }
    m_ready.store(true, std::memory_order_release);  // hands the list back to the UI thread
  });
}

void DynamicAddressResolver::ApplyTaken(CServerTable& table, ServerRowView* view) {
  if (m_worker.joinable()) m_worker.join();
  m_ready.store(false, std::memory_order_relaxed);
  for (const PendingAddress& node : m_nodes) {
    if (node.newIp == 0) continue;
    if (ServerRecord* record = table.Find(node.oldIp, node.oldPort))
      MoveServerRecord(table, record, node.newIp, node.newPort, node.newAddressText, view);
  }
  m_nodes.clear();
  m_pending = false;
}

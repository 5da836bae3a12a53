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
  // The record keeps its identity, its row and its selection: only its key
  // changes, so a flow that holds it goes on with it.
  if (!table.Rekey(record, ip, port)) return;
  record->addressText = addressText;
  if (view)
    if (int row = view->FindRow(record); row >= 0) view->RowChanged(row);
}

DynamicAddressResolver::~DynamicAddressResolver() {
  if (!m_worker.joinable()) return;
  if (Ready())
    m_worker.join();
  else
    m_worker.detach();
}

DynamicAddressResolver::Start DynamicAddressResolver::ResolveAll(CServerTable& table, Prompt& prompt) {
  if (m_pending) return Start::Busy;
  auto job = std::make_shared<Job>();
  table.ForEach([&job](ServerRecord& r) {
    if (!r.dynamicHost.empty()) job->nodes.push_back({r.ip, r.port, r.ip, r.port, r.dynamicHost, r.addressText});
  });
  std::reverse(job->nodes.begin(), job->nodes.end());  // the list was built by pushing at its front
  if (job->nodes.empty()) {
    prompt.Ask("There are no servers with dynamic server addresses in your list!", "No dynamic address found",
               PromptButtons::Ok, PromptIcon::None);
    return Start::NoneFound;
  }
  StartWorker(std::move(job));
  return Start::Started;
}

DynamicAddressResolver::Start DynamicAddressResolver::ResolveOne(const ServerRecord& record) {
  if (m_pending) return Start::Busy;
  if (record.dynamicHost.empty()) return Start::NoneFound;
  auto job = std::make_shared<Job>();
  job->nodes.assign(1, {record.ip, record.port, record.ip, record.port, record.dynamicHost, record.addressText});
  job->ignorePort = true;
  StartWorker(std::move(job));
  return Start::Started;
}

void DynamicAddressResolver::StartWorker(std::shared_ptr<Job> job) {
  if (m_worker.joinable()) m_worker.join();  // a finished worker: its results were taken
  m_pending = true;
  m_job = job;
  m_worker = std::thread([job = std::move(job), &resolver = m_resolver] {
    for (PendingAddress& node : job->nodes) {
      int port = 0;
      uint8_t octets[4];
      uint32_t ip = 0;
      if (ResolveHostPort(node.host, &port, octets, kDefaultGamePort, &resolver)) ip = PackAddress(octets);
      if (!IsServerAddress(ip, port)) ip = 0;  // a name now pointing at a broadcast or multicast address
      bool unchanged = ip == node.newIp && (job->ignorePort || port == node.newPort);
      if (ip == 0 || unchanged) {
        node.newIp = 0;
        continue;
      }
      node.newIp = ip;
      node.newPort = port;
      node.newAddressText = FormatPackedAddress(ip);
    }
    job->ready.store(true, std::memory_order_release);  // hands the list back to the UI thread
  });
}

void DynamicAddressResolver::ApplyTaken(CServerTable& table, ServerRowView* view) {
  if (m_worker.joinable()) m_worker.join();
  std::shared_ptr<Job> job = std::move(m_job);
  for (const PendingAddress& node : job->nodes) {
    if (node.newIp == 0) continue;
    if (ServerRecord* record = table.Find(node.oldIp, node.oldPort))
      MoveServerRecord(table, record, node.newIp, node.newPort, node.newAddressText, view);
  }
  m_pending = false;
}

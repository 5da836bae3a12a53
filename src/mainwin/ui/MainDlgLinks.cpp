// The main window's server links: a link's address is added and selected
// at once, a host name is looked up on a worker (one at a time, others wait
// in line) and the tick adds the server when the answer is there.
#include <atomic>
#include <thread>

#include "controls/SortListCtrl.h"
#include "core/Address.h"
#include "core/AddressDynamic.h"
#include "core/ServerManager.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Prompt.h"

// A link's host name is looked up on a worker; the tick adds the server
// when the answer is there, so the window never waits for the network.
struct CMainDlg::LinkLookup {
  std::string text, password;
  std::string normalized;
  uint32_t ip = 0;
  int port = 0;
  bool ok = false;
  std::atomic<bool> done{false};
};


void CMainDlg::BringToFront() {
  OnTrayLButtonDblClk(0, 0);  // out of the tray first
  // Back from minimised to the state it had; a maximised window stays so.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

bool CMainDlg::OpenServerLink(const std::string& address, const std::string& password) {
  std::string normalized;
  uint32_t ip = 0;
  int port = 0;
  bool isHost = false;
  if (ParseServerAddress(address, &normalized, &ip, &port, &isHost, 27015, true, nullptr)) {
    AddLinkedServer(normalized, ip, port, password, std::string());
    return true;
  }
  if (!isHost) return false;
  // One look-up at a time; a link arriving meanwhile waits in line.
  if (m_linkLookup) {
    if (m_waitingLinks.size() < kMaxWaitingLinks) m_waitingLinks.emplace_back(address, password);
    return true;
  }
  StartLinkLookup(address, password);
  return true;
}

void CMainDlg::StartLinkLookup(const std::string& address, const std::string& password) {
  m_linkLookup = std::make_shared<LinkLookup>();
  std::shared_ptr<LinkLookup> lookup = m_linkLookup;
  lookup->text = address;
  lookup->password = password;
  Resolver* resolver = m_resolver;
  std::thread([lookup, resolver] {
    bool host = false;
    lookup->ok = ParseServerAddress(lookup->text, &lookup->normalized, &lookup->ip, &lookup->port, &host, 27015, true,
                                    resolver);
    lookup->done.store(true, std::memory_order_release);
  }).detach();
}

void CMainDlg::FinishLinkLookup() {
  if (!m_linkLookup || !m_linkLookup->done.load(std::memory_order_acquire)) return;
  std::shared_ptr<LinkLookup> lookup = std::move(m_linkLookup);
  if (!m_waitingLinks.empty()) {
    StartLinkLookup(m_waitingLinks.front().first, m_waitingLinks.front().second);
    m_waitingLinks.pop_front();
  }
  if (!lookup->ok) {
    m_prompt->Message(kInvalidLinkMessage, "Error", PromptIcon::Error);
    return;
  }
  AddLinkedServer(lookup->normalized, lookup->ip, lookup->port, lookup->password,
                  DynamicHostText(lookup->text, lookup->port));
}

void CMainDlg::AddLinkedServer(const std::string& address, uint32_t ip, int port, const std::string& password,
                               const std::string& hostText) {
  m_manager->SetSelectionMark(-1);
  m_manager->ResetSelectedSocket(true);
  ServerRecord* r = m_manager->AddServer(address, port, ip, true);
  if (!r) return;
  if (!password.empty()) r->joinPassword = password;
  if (!hostText.empty()) r->dynamicHost = hostText;
  SelectRecordRow(r);
}

void CMainDlg::SelectRecordRow(ServerRecord* record) {
  const int row = m_manager->FindRecordRow(record);
  if (row < 0) return;
  m_serverList->EnsureVisible(m_serverList->GetItemCount() - 1);
  m_serverList->EnsureVisible(row);
  m_manager->SetSelectionMark(row);
  m_serverList->SetSelectionMark(row);
  m_serverList->SelectRow(row, true);
}

void CMainDlg::WaitForLinkLookup() {
  if (m_linkLookup)
    while (!m_linkLookup->done.load(std::memory_order_acquire)) std::this_thread::yield();
}

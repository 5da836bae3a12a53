// The main window's part of the buddy tracker: the client on query socket 0,
// its endpoint (a host name looked up on a worker), its tick step, the four
// tracker commands and the status reports of the game session.
#include <QTimer>
#include <atomic>
#include <thread>

#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/Resolver.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerClient.h"
#include "players/ui/BuddyListDlg.h"
#include "players/ui/TrackerWindows.h"
#include "session/ui/SessionUi.h"

struct CMainDlg::TrackerLookup {
  std::atomic<bool> done{false};
  std::atomic<uint32_t> addr{0};
  uint16_t port = 0;
};

namespace {

// Kept for a window whose program made no buddy list (tests of other parts).
CBuddyList& SpareBuddyList() {
  static CBuddyList spare;
  return spare;
}

}  // namespace

void CMainDlg::CreateTracker() {
  TrackerSeams seams{SystemClock::Instance(),
                     [this](const std::string& bytes, const Endpoint& to) {
                       CQuerySocket* socket = m_manager ? m_manager->Socket(0) : nullptr;
                       return socket && socket->SendRequestBytes(bytes, to);
                     },
                     [this](int ms) {
                       QTimer::singleShot(ms, this, [this] {
                         if (m_tracker) m_tracker->Pump();
                       });
                     },
                     [this](std::function<void()> fn) { PostModal(std::move(fn)); }};
  CBuddyList& buddies = g_buddyList ? *g_buddyList : SpareBuddyList();
  m_tracker = std::make_unique<CBuddyTrackerClient>(
      seams, TrackerUser{m_manager->trackerUserId, m_manager->trackerPassword, m_settings->m_buddyt_flags}, buddies,
      g_serverTable);
  m_tracker->webBase = m_settings->m_websiteUrl;
  m_trackerWindows = std::make_unique<CTrackerWindows>(this, *m_prompt, Urls(), *m_tracker, buddies,
                                                       [this] { return BuddyWindow(); });
  m_trackerWindows->m_password = [this] { return m_manager->trackerPassword; };
  // "Don't save my password": the stored password goes at once, not only at exit.
  m_trackerWindows->m_passwordNotSaved = [](bool notSaved) {
    if (notSaved) WriteSettingString("buddyt_pw", "");
  };
  m_tracker->SetUi(m_trackerWindows.get());
  m_manager->hooks.trackerReplies = [this](std::string_view datagram, const Endpoint& from) {
    if (m_tracker) m_tracker->OnTrackerReply(datagram, from, m_manager->GetState() == RunningGame);
  };
  if (m_sessionUi) {
    m_sessionUi->trackerIdentitySet = [this] {
      return m_manager->trackerUserId != 0 && !m_manager->trackerPassword.empty();
    };
    m_sessionUi->resetTrackerCounter = [this] { m_tracker->keepAliveCount = 0; };
    m_sessionUi->sendTrackerStatus = [this](char letter, const ServerRecord* record) {
      if (!record) {
        m_tracker->SendStatus(letter, nullptr);
        return;
      }
      tracker::StatusServer server;
      server.ip = record->ip;
      server.port = static_cast<uint16_t>(record->port);
      server.name = record->info.hostName;
      server.map = record->info.map;
      if ((record->flags & 1) && !record->joinPassword.empty()) server.joinPassword = record->joinPassword;
      m_tracker->SendStatus(letter, &server);
    };
  }
  ApplyTrackerEndpoint();
}

void CMainDlg::ApplyTrackerEndpoint() {
  const std::string host = m_settings->m_ORV_MasterS_IP;
  const int port = m_settings->m_ORV_MasterS_Port;
  Endpoint endpoint{};
  m_trackerLookup.reset();
  if (!host.empty() && port > 0 && port <= 65535) {
    uint32_t addr = host == "localhost" ? PackIPv4(127, 0, 0, 1) : BuddyAddressFromText(host);
    if (addr != 0) {
      endpoint = Endpoint{addr, static_cast<uint16_t>(port)};
    } else if (m_resolver) {
      // A host name: looked up on a worker; the tick takes the answer.
      auto lookup = std::make_shared<TrackerLookup>();
      lookup->port = static_cast<uint16_t>(port);
      m_trackerLookup = lookup;
      Resolver* resolver = m_resolver;
      auto work = [lookup, resolver, host] {
        lookup->addr = resolver->ResolveIPv4(host).value_or(0);
        lookup->done = true;
      };
      if (MayAbandonLookups())
        std::thread(work).detach();
      else
        work();  // a resolver that goes with the window answers at once
    }
  }
  m_tracker->SetEndpoint(endpoint);
  m_manager->Options().tracker = endpoint;
}

void CMainDlg::BuddyTrackerTick() {
  if (!m_tracker || !m_manager) return;
  if (m_trackerLookup && m_trackerLookup->done) {
    const Endpoint endpoint{m_trackerLookup->addr.load(), m_trackerLookup->port};
    m_trackerLookup.reset();
    if (endpoint.addr != 0) {
      m_tracker->SetEndpoint(endpoint);
      m_manager->Options().tracker = endpoint;
    }
  }
  m_tracker->Tick(m_manager->GetState() == Ready, m_settings->m_IM_invisible != 0);
}

int CMainDlg::TrackerState() const { return m_tracker ? m_tracker->State() : -1; }

bool CMainDlg::TrackerEnabled() const { return m_tracker && (m_tracker->Enabled() || m_trackerLookup); }

void CMainDlg::OpenTrackerUserDialog() { RunCommand(35024); }

void CMainDlg::CreateTrackerUser() { RunCommand(35023); }

void CMainDlg::RequestBuddyDetails(int32_t userId) {
  if (m_tracker) m_tracker->RequestDetails(userId);
}

bool CMainDlg::RunTrackerCommand(int id) {
  if (!m_tracker || !m_trackerWindows || TrackerState() != 0) return false;
  switch (id) {
    case 35023: m_trackerWindows->CreateUser(); break;
    case 35024:
      m_trackerWindows->ChangeUser(m_manager->trackerUserId, m_manager->trackerPassword, m_settings->m_buddyt_flags);
      break;
    case 35021: m_trackerWindows->EditMyDetails(); break;
    case 35022: m_trackerWindows->AddTrackerBuddies(SystemClock::Instance()); break;
    default: return false;
  }
  return true;
}

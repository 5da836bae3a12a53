#include "mainwin/StartupNotice.h"

#include <arpa/inet.h>

#include <atomic>
#include <optional>
#include <thread>

#include "core/Address.h"
#include "mainwin/VersionCheck.h"
#include "platform/Resolver.h"

struct CStartupNotice::Lookup {
  std::string host;
  std::optional<uint32_t> addr;
  std::atomic<bool> done{false};
};

CStartupNotice::CStartupNotice(Resolver& resolver, SendTo sendTo) : m_resolver(resolver), m_sendTo(std::move(sendTo)) {}

CStartupNotice::~CStartupNotice() { Abandon(false); }

void CStartupNotice::Start(const std::string& host, int port, const std::string& versionText) {
  if (host.empty() || port <= 0 || port > 65535) return;
  m_bytes = StartupNotice(versionText);
  m_port = static_cast<uint16_t>(port);
  in_addr a{};
  if (inet_pton(AF_INET, host.c_str(), &a) == 1) {
    if (IsServerAddress(a.s_addr, m_port)) m_sendTo(m_bytes, Endpoint{a.s_addr, m_port});
    return;
  }
  auto lookup = std::make_shared<Lookup>();
  lookup->host = host;
  m_lookup = lookup;
  Resolver* resolver = &m_resolver;
  std::thread([lookup, resolver] {
    lookup->addr = resolver->ResolveIPv4(lookup->host);
    lookup->done.store(true, std::memory_order_release);
  }).detach();
}

void CStartupNotice::Poll() {
  if (!m_lookup || !m_lookup->done.load(std::memory_order_acquire)) return;
  std::shared_ptr<Lookup> lookup = std::move(m_lookup);
  // Never to a broadcast, multicast or "this network" address, typed or looked up.
  if (lookup->addr && IsServerAddress(*lookup->addr, m_port)) m_sendTo(m_bytes, Endpoint{*lookup->addr, m_port});
}

void CStartupNotice::Abandon(bool wait) {
  if (m_lookup && wait)
    while (!m_lookup->done.load(std::memory_order_acquire)) std::this_thread::yield();
  m_lookup.reset();
}

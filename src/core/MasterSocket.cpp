#include "core/MasterSocket.h"

#include <algorithm>

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "core/ShowLastError.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"

std::string BuildMasterRequest(uint32_t batchKey, const MasterFilters& f) {
  std::string filter;
  if (f.secure) filter += "\\secure\\1";
  if (!f.gameDir.empty()) filter += "\\gamedir\\" + f.gameDir;
  if (!f.map.empty()) filter += "\\map\\" + f.map;
  if (f.linuxOnly) filter += "\\linux\\1";
  if (f.notEmpty) filter += "\\empty\\1";
  if (f.notFull) filter += "\\full\\1";

  std::string req;
  req.push_back(filter.empty() ? 'e' : '1');
  for (int i = 0; i < 4; ++i) req.push_back(static_cast<char>((batchKey >> (8 * i)) & 0xFF));
  if (!filter.empty()) {
    req += filter;
    req.push_back('\0');
  }
  return req;
}

namespace {
std::string Format(const char* fmt, int value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}
}  // namespace

CMasterSocket::CMasterSocket(MasterSocketOwner& owner, EventLoop& loop, const Clock& clock, Prompt& prompt,
                             std::function<std::optional<uint32_t>(const std::string&)> resolve)
    : m_owner(owner), m_loop(loop), m_clock(clock), m_prompt(prompt), m_resolve(std::move(resolve)) {}

CMasterSocket::~CMasterSocket() {
  if (m_socket.IsOpen()) m_loop.Unwatch(m_socket.Fd());
}

void CMasterSocket::Open(uint16_t localPort, uint32_t localAddr) {
  if (m_state != NotCreated) return;
  if (m_socket.Open(localPort, localAddr)) {
    m_loop.Watch(m_socket.Fd(), [this] { OnReceive(); });
  } else {
    m_prompt.Message(Format("Error: CSocket::Create: %d\n", m_socket.LastErrno()), "Error", PromptIcon::Error);
  }
  m_state = Idle;
}

void CMasterSocket::SetFilters(const MasterFilters& filters) {
  if (m_state == Fetching) return;
  m_filters = filters;
}

void CMasterSocket::SetMasterAddress(uint16_t port, const std::string& host) {
  if (m_state == Fetching) return;
  m_masterPort = port;
  m_masterHost = host;
}

bool CMasterSocket::Send() {
  std::optional<uint32_t> addr;
  in_addr numeric{};
  if (inet_pton(AF_INET, m_masterHost.c_str(), &numeric) == 1) {
    addr = numeric.s_addr;
  } else if (m_masterHost == "localhost") {
    addr = PackIPv4(127, 0, 0, 1);
  } else if (m_resolve) {
    addr = m_resolve(m_masterHost);
  }
  const std::string req = BuildMasterRequest(m_batchKey, m_filters);
  if (!addr) {
    // The host is not resolved (yet): report like a failed send; the
    // time-out resends.
    ReportSendFailure(kHostNotFound, "the host name " + m_masterHost + " was not found");
    return false;
  }
  m_target = Endpoint{*addr, m_masterPort};
  if (m_socket.SendTo(req.data(), req.size(), m_target) < 0) {
    ReportSendFailure(m_socket.LastErrno(), SystemErrorText(m_socket.LastErrno()));
    return false;
  }
  return true;
}

// Every resend of a fetch fails the same way, and a box asked for from the
// tick would open inside the one before it: a fetch reports its first failure
// only (marked before the box, which the tick goes on inside).
void CMasterSocket::ReportSendFailure(int code, const std::string& words) {
  if (m_sendFailureShown) return;
  m_sendFailureShown = true;
  m_prompt.Message(Format("Error: CSocket: SendTo %d", code) + " (" + words + ")\n", "Error", PromptIcon::Error);
}

void CMasterSocket::StartFetch() {
  if (m_state != Idle) return;
  m_gotReply = false;
  m_batchGotPacket = false;
  m_state = Fetching;
  m_batchKey = 0;
  m_resends = 0;
  m_askedKeys.assign(1, 0);
  m_sendFailureShown = false;
  // Timed from before the send: a failure's box may keep it a while.
  m_startTime = m_clock.MonotonicMs();
  Send();
}

int CMasterSocket::RequestBatch() {
  if (m_state != Fetching || m_owner.GetState() != GettingList) return 0;
  m_startTime = m_clock.MonotonicMs();
  Send();
  return 1;
}

void CMasterSocket::StopFetch() {
  m_startTime = 0;
  m_state = Idle;
  m_resends = 0;
  m_owner.SetState(Ready);
}

void CMasterSocket::EndFetch() {
  m_state = Idle;
  m_owner.SetState(Ready);
  m_owner.ParseMasterReply(nullptr, 0);
}

void CMasterSocket::OnReceive() {
  uint8_t buf[kMaxReply + 1];
  // Bounded: at most a few hundred datagrams per readiness event.
  for (int guard = 0; guard < 256; ++guard) {
    Endpoint from;
    long n = m_socket.RecvFrom(buf, kMaxReply, from);
    if (n < 0) return;  // nothing more waiting, or an error the time-out covers
    buf[n] = 0;
    // Only a fetch's answer from the master the request went to, with at
    // least the header and the next key, is read.
    if (m_state != Fetching || n < 10 || !(from == m_target)) continue;

    const uint32_t oldKey = m_batchKey;
    m_batchKey = static_cast<uint32_t>(buf[6]) | (static_cast<uint32_t>(buf[7]) << 8) |
                 (static_cast<uint32_t>(buf[8]) << 16) | (static_cast<uint32_t>(buf[9]) << 24);
    m_gotReply = true;
    m_owner.ParseMasterReply(buf + 10, static_cast<size_t>(n - 10));

    const bool limitReached = m_limits.limitListFetch && m_owner.ReceivedCount() > m_limits.limitListFetchCount;
    // A master that names a batch it was already asked for would go round for ever.
    const bool askedBefore = m_batchKey != oldKey &&
                             std::find(m_askedKeys.begin(), m_askedKeys.end(), m_batchKey) != m_askedKeys.end();
    if (!limitReached && !askedBefore) {
      if (m_batchKey != 0 && m_batchKey != oldKey) {
        m_askedKeys.push_back(m_batchKey);
        m_batchGotPacket = false;
        m_resends = 0;
        if (RequestBatch() == 1) continue;
      }
      if (m_batchKey != 0 && m_batchKey == oldKey) {
        m_batchGotPacket = true;  // more of the batch that is arriving
        continue;
      }
    }
    EndFetch();
  }
}

void CMasterSocket::CheckTimeouts() {
  if (IsIdle()) {
    m_owner.SetState(Ready);
    return;
  }
  if (m_state != Fetching) return;
  const int64_t elapsed = m_clock.MonotonicMs() - m_startTime;
  if (m_owner.GetState() == StoppingList) {
    // The user asked to stop: the next time-out ends the fetch quietly.
    if (elapsed > (m_gotReply ? m_limits.batchTimeoutMs : m_limits.timeoutListfetchMs)) {
      m_resends = 0;
      EndFetch();
    }
    return;
  }
  if (!m_batchGotPacket) {
    // Nothing came for the batch asked last (the first or a later one): ask
    // again, up to five times.
    if (elapsed <= m_limits.timeoutListfetchMs) return;
    if (m_resends < kMaxResends) {
      ++m_resends;
      RequestBatch();
      return;
    }
    if (m_gotReply) {
      // The master answered before and then fell silent: keep what arrived.
      m_resends = 0;
      EndFetch();
      return;
    }
    StopFetch();
    m_prompt.Message(kTimeoutMessage, "Error", PromptIcon::Error);
  } else if (elapsed > m_limits.batchTimeoutMs) {
    // The master stopped part way: keep what arrived and show it.
    m_resends = 0;
    EndFetch();
  }
}

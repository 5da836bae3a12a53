#include "rcon/RconSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"

namespace {
constexpr std::string_view kPrefix("\xFF\xFF\xFF\xFF", 4);
constexpr int64_t kNoticeIntervalMs = 5000;

bool ParseDotted(const std::string& text, uint32_t& packed) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  packed = a.s_addr;
  return true;
}

std::string StripLineFeeds(std::string_view text) {
  std::string t(text);
  while (!t.empty() && t.back() == '\0') t.pop_back();
  for (int i = 0; i < 2 && !t.empty() && t.back() == '\n'; ++i) t.pop_back();
  return t;
}
}  // namespace

std::string RconSocketErrorText(int err) {
  switch (err) {
    case EFAULT: return "WSAEFAULT";
    case EINVAL: return "WSAEINVAL";
    case EINPROGRESS: return "WSAEINPROGRESS";
    case ENOTSOCK: return "WSAENOTSOCK";
    case EAFNOSUPPORT: return "WSAEAFNOSUPPORT";
    case EADDRINUSE: return "WSAE ADDRINUSE (Address already in use. Please close other tools or choose a other Port!)";
    case ENETDOWN: return "WSAE NETDOWN!!";
    case ENOBUFS: return "WSAENOBUFS";
    default: return "An error occured while initializing Sockets!";
  }
}

CRconSocket::CRconSocket(RconSocketServices services, uint16_t localPort) : m_services(std::move(services)) {
  if (!m_socket.Open(localPort, m_services.localAddr)) {
    state = RconState::SocketFailed;
    m_services.prompt.Ask(RconSocketErrorText(m_socket.LastErrno()), "", PromptButtons::Ok, PromptIcon::None);
    return;
  }
  state = RconState::NotConnected;
  m_localPort = m_socket.LocalPort();
  // Bursts of reply and log datagrams must not be lost between notifications.
  const int size = 32768;
  ::setsockopt(m_socket.Fd(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  m_services.loop.Watch(m_socket.Fd(), [this] { OnReadable(); });
}

CRconSocket::~CRconSocket() {
  if (m_socket.IsOpen()) m_services.loop.Unwatch(m_socket.Fd());
  state = RconState::NoSocket;
}

Endpoint CRconSocket::Peer() const {
  Endpoint e;
  uint32_t packed = 0;
  if (ParseDotted(peerAddress, packed)) e.addr = packed;
  e.port = peerPort;
  return e;
}

bool CRconSocket::StartSession(std::string address, uint16_t port, std::string pw) {
  if (state != RconState::NotConnected) return false;
  if (!IsSafeRconPassword(pw)) return false;
  state = RconState::Connecting;
  reason = RconReason::None;
  peerAddress = std::move(address);
  peerPort = port;
  password = std::move(pw);
  challenge.clear();
  m_renewal.Clear();
  SendCommand(std::string_view("ping\n", 6), true);
  SendCommand(std::string_view("ping\n", 6), true);
  SendCommand(std::string_view("challenge rcon\n", 16), true);
  m_path.ClearSplits();
  return true;
}

void CRconSocket::EndSession() {
  if (state == RconState::NoSocket || state == RconState::NotConnected) return;
  state = RconState::NotConnected;
  m_path.ClearSplits();
  m_renewal.Clear();
}

std::string CRconSocket::RconText(std::string_view command) const {
  std::string t = "rcon " + challenge + " \"" + password + "\" ";
  t += command;
  return t;
}

CRconSocket::SendResult CRconSocket::SendCommand(std::string_view bytes, bool withEcho) {
  if (!FitsDatagram(bytes)) return SendResult::TooLong;
  // Commands with the current challenge are kept, so that a refusal can be
  // answered with the same command and a new challenge.
  const std::string prefix = RconText("");
  if (!challenge.empty() && bytes.substr(0, prefix.size()) == prefix) {
    CRconChallengeRenewal::Command command{std::string(bytes.substr(prefix.size())), withEcho, false};
    if (m_renewal.Pending()) {
      m_renewal.Hold(std::move(command));
      return SendResult::Sent;
    }
    const SendResult result = SendDatagram(bytes, withEcho);
    if (result == SendResult::Sent) m_renewal.Sent(std::move(command));
    return result;
  }
  return SendDatagram(bytes, withEcho);
}

bool CRconSocket::FitsDatagram(std::string_view bytes) {
  // Text and its zero must fit the 1024-byte datagram: refuse, never cut.
  const size_t textLength = bytes.size() - (!bytes.empty() && bytes.back() == '\0' ? 1 : 0);
  if (textLength <= kRconMaxCommand) return true;
  Notice("Rcon command not sent: it is longer than 1019 characters.");
  if (echo) echo->AppendText("--> (not sent: longer than 1019 characters)");
  return false;
}

void CRconSocket::OnBadChallenge() {
  if (!m_renewal.Refused(m_services.clock.MonotonicMs())) return;
  SendDatagram(std::string_view("challenge rcon\n", 16), true);
}

bool CRconSocket::TakeNewChallenge(const std::string& digits) {
  challenge = digits;
  CRconChallengeRenewal::Outcome out = m_renewal.ChallengeArrived();
  if (out.refusedAgain) return false;
  // A length that fitted with the old challenge may not fit with this one:
  // SendDatagram refuses it then, as any other.
  for (const CRconChallengeRenewal::Command& c : out.send) SendDatagram(RconText(c.body), c.echo);
  return true;
}

CRconSocket::SendResult CRconSocket::SendDatagram(std::string_view bytes, bool withEcho) {
  if (!FitsDatagram(bytes)) return SendResult::TooLong;
  std::string datagram(kPrefix);
  datagram += bytes;
  long sent = -1;
  // No peer (0.0.0.0 would reach this machine): a failed send.
  const Endpoint peer = Peer();
  if (m_socket.IsOpen() && peer.addr != 0) sent = m_socket.SendTo(datagram.data(), datagram.size(), peer);
  if (sent <= 0) {
    ReportSendFailure();
    return SendResult::Failed;
  }
  if (echo && withEcho) {
    const std::string text = StripLineFeeds(bytes);
    const std::string known = RconText("");
    if (text.compare(0, known.size(), known) == 0) {
      echo->AppendText("--> " + text.substr(known.size()));
    } else if (text.size() > 5 && text.compare(0, 5, "rcon ") == 0) {
      // Built with an older challenge: cut after the end of the quoted password.
      const size_t at = text.find("\" ", 6);
      echo->AppendText(at != std::string::npos && at >= 9 ? "--> " + text.substr(at + 2) : "--> rcon ...");
    } else {
      echo->AppendText("--> " + text);
    }
  }
  lastSendMs = m_services.clock.MonotonicMs();
  return SendResult::Sent;
}

bool CRconSocket::SendTo(std::string_view bytes, const Endpoint& to) {
  m_service = to;
  if (!m_socket.IsOpen() || to.addr == 0) return false;
  return m_socket.SendTo(bytes.data(), bytes.size(), to) > 0;
}

void CRconSocket::ReportSendFailure() {
  const char* text = "Error sending rcon command! Maybe your Internet is down?";
  if (m_handlingReply > 0) {
    Notice(text);
    return;
  }
  const int64_t now = m_services.clock.WallSeconds();
  if (m_errorBoxOpen || m_lastSendErrorSeconds + 5 >= now) return;
  m_lastSendErrorSeconds = now;
  lastSendMs = m_services.clock.MonotonicMs();
  m_errorBoxOpen = true;
  auto show = [this, text] {
    m_services.prompt.Ask(text, "Error", PromptButtons::Ok, PromptIcon::Error);
    m_lastSendErrorSeconds = m_services.clock.WallSeconds();
    m_errorBoxOpen = false;
  };
  if (m_services.post) {
    m_services.post(show);
  } else {
    show();
  }
}

void CRconSocket::Notice(const std::string& text) {
  const int64_t now = m_services.clock.MonotonicMs();
  auto it = m_lastNotice.find(text);
  if (it != m_lastNotice.end() && now - it->second < kNoticeIntervalMs) return;
  m_lastNotice[text] = now;
  m_services.prompt.Notice(text, "Error");
}

void CRconSocket::OnReadable() {
  char buffer[CRconReceivePath::kMaxDatagram + 1];
  Endpoint from;
  const long n = m_socket.RecvFrom(buffer, CRconReceivePath::kMaxDatagram, from);
  if (n <= 0) return;
  HandleDatagram(std::string_view(buffer, static_cast<size_t>(n)), from);
}

void CRconSocket::HandleDatagram(std::string_view bytes, const Endpoint& from) {
  CRconReceivePath::Context ctx;
  ctx.state = state;
  ctx.peer = Peer();
  ctx.service = m_service;
  ctx.strictSource = strictSource;
  ctx.checkSource = checkSource && *checkSource != 0;
  ctx.alsoAccept = alsoAccept;
  ctx.nowSeconds = m_services.clock.WallSeconds();
  CRconReceivePath::Outcome out = m_path.Take(bytes, from, ctx);
  if (out.ignored && echo)
    echo->AppendText("(ignored a datagram from " + EndpointText(*out.ignored) + ": not the rcon server)");
  if (out.tooBig) Notice("len big!!!");
  ++m_handlingReply;
  for (std::string& text : out.texts)
    if (callback) callback(text);
  --m_handlingReply;
}

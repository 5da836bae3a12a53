#include "core/QuerySocket.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/Address.h"
#include "core/QueryMessageLimiter.h"
#include "core/ServerTable.h"
#include "core/ShowLastError.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"

namespace {

constexpr std::string_view kGamePrefix("\xFF\xFF\xFF\xFF", 4);

std::string AddressText(uint32_t packed) {
  const std::string t = EndpointText(Endpoint{packed, 0});
  return t.substr(0, t.rfind(':'));
}

// A datagram that may open a record of the LAN table: a complete info answer.
bool IsWellFormedInfoAnswer(std::string_view d) {
  ServerRecord scratch;
  return ParseServerInfoAnswer(d, scratch) || ParseInfoStringResponse(d, scratch);
}

}  // namespace

CQuerySocket::CQuerySocket(const QuerySocketContext& context, QuerySocketOwner& owner, int index, uint16_t localPort,
                           bool lanMode, uint32_t localAddr)
    : m_ctx(context), m_owner(owner), m_lanMode(lanMode), m_index(index) {
  Open(localPort, localAddr);
}

CQuerySocket::~CQuerySocket() {
  if (m_socket.IsOpen()) m_ctx.loop.Unwatch(m_socket.Fd());
}

bool CQuerySocket::Open(uint16_t localPort, uint32_t localAddr) {
  if (m_socket.IsOpen()) m_ctx.loop.Unwatch(m_socket.Fd());
  m_split.Clear();
  if (!m_socket.Open(localPort, localAddr)) {
    ReportCreateFailure(m_socket.LastErrno());
    return false;
  }
  m_socket.EnableArrivalTimes();  // pings then do not grow while the window is busy
  m_ctx.loop.Watch(m_socket.Fd(), [this] { OnReceive(); });
  return true;
}

void CQuerySocket::ReportCreateFailure(int err) {
  static const struct {
    int err;
    const char* text;
  } kNames[] = {{EFAULT, "2WSAEFAULT"},           {EINVAL, "2WSAEINVAL"},
                {EINPROGRESS, "2WSAEINPROGRESS"}, {ENOTSOCK, "2WSAENOTSOCK"},
                {EAFNOSUPPORT, "2WSAEAFNOSUPPORT"}, {EADDRINUSE, "2WSAEADDRINUSE"},
                {ENETDOWN, "2WSAENETDOWN "},      {ENOBUFS, "2WSAENOBUFS"},
                {ENOMEM, "2WSAENOBUFS"}};
  // Start-up path, not the receive path: the user must see why the program ends.
  for (const auto& n : kNames)
    if (n.err == err) {
      m_ctx.prompt.Message(n.text, "orv", PromptIcon::None);
      break;
    }
  char buf[64];
  std::snprintf(buf, sizeof buf, "Error: CSocket::Create: %d\n", err);
  m_ctx.prompt.Message(buf, "orv", PromptIcon::Error);
  m_owner.OnSocketFailure();
}

void CQuerySocket::Report(const std::string& text, bool modal) { m_ctx.limiter.Show(m_ctx.prompt, text, modal); }

// --- requests ------------------------------------------------------------------

bool CQuerySocket::SendRequestBytes(const std::string& bytes, const Endpoint& to, bool reportErrors) {
  if (!m_socket.IsOpen()) return false;
  if (m_socket.SendTo(bytes.data(), bytes.size(), to) >= 0) return true;
  if (reportErrors && !m_socket.WouldBlock()) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "Error sending serverinfo request: %u", static_cast<unsigned>(m_socket.LastErrno()));
    Report(std::string(buf) + " (" + SystemErrorText(m_socket.LastErrno()) + ")");
  }
  return false;
}

bool CQuerySocket::SendQuery(std::string_view payload, int32_t port) {
  if (!m_record) return false;
  const int32_t to = port ? port : m_record->port;
  if (to <= 0 || to > 65535) return false;
  return SendRequestBytes(BuildQueryRequest(payload), Endpoint{m_record->ip, static_cast<uint16_t>(to)});
}

int CQuerySocket::StartListQuery(ServerRecord* record, bool skipRules, bool skipPlayers,
                                 std::optional<std::string> searchText) {
  if (m_pending || !record) return 0;
  ++m_generation;
  m_split.Clear();
  m_record = record;
  m_searchText = std::move(searchText);
  m_playersBegun = false;
  m_detail = m_withPlayersList = m_withRulesList = false;
  m_listRow = -1;
  m_savedStatus = record->status;
  record->status = ServerStatus::kQuerying;
  record->queryKind = 1;
  using namespace QueryPending;
  if (m_searchText)
    m_pending = kPlayers | kFirstAnswer;
  else
    m_pending = skipRules ? (kInfo | kFirstAnswer) : (kInfo | kRules | kFirstAnswer);
  if (!skipPlayers) m_pending |= kPlayers;
  if (m_pending & kPlayers) SendQuery("players");
  if (m_pending & kRules) SendQuery("rules");
  if (m_pending & kInfo) SendQuery("infostring");
  m_sendTime = m_ctx.clock.MonotonicMs();
  return 1;
}

bool CQuerySocket::StartDetailQuery(ServerRecord* record, int listRow, bool withPlayersList, bool withRulesList) {
  if (m_pending || !record) return false;
  ++m_generation;
  m_split.Clear();
  m_listRow = listRow;
  m_record = record;
  m_detail = true;
  m_withPlayersList = withPlayersList;
  m_withRulesList = withRulesList;
  m_playersBegun = false;
  m_savedStatus = record->status;
  record->status = ServerStatus::kQuerying;
  using namespace QueryPending;
  m_pending = kPing | kInfo | kPlayers | kRules | kFirstAnswer;
  m_searchText.reset();
  record->queryKind = 1;
  SendQuery("ping");
  SendQuery("rules");
  SendQuery("infostring");
  SendQuery("players");

  const ServerRecord& r = *record;
  const Endpoint pellux{r.ip, static_cast<uint16_t>(r.pelluxPort)};
  const bool pelluxOn = m_ctx.options.getPelluxWonIds && r.pelluxPort > 0 && r.pelluxPort <= 65535;
  if (pelluxOn && (r.flags & ServerFlag::kPelluxFirst)) {
    SendRequestBytes(BuildPelluxStatusRequest(static_cast<uint32_t>(r.port), false), pellux);
    m_pending |= kPellux;
  } else if (pelluxOn && (r.flags & ServerFlag::kPelluxSecond)) {
    SendRequestBytes(BuildPelluxStatusRequest(static_cast<uint32_t>(r.port), true), pellux);
    m_pending |= kPellux;
  } else if (m_ctx.options.getWonIds && !(r.flags & ServerFlag::kSecureKnown) && r.infoAnswered &&
             r.serverType != 'p') {
    SendQuery("friends");
    m_pending |= kFriends;
  }
  m_sendTime = m_ctx.clock.MonotonicMs();
  return true;
}

bool CQuerySocket::IsTimedOut(int64_t nowMs, int64_t timeoutMs, bool fastMode, int64_t fastModeMaxPingMs) const {
  if (!m_pending || !m_record) return false;
  const int64_t elapsed = nowMs - m_sendTime;
  if (fastMode && (m_pending & QueryPending::kFirstAnswer) && elapsed > fastModeMaxPingMs) return true;
  return elapsed > timeoutMs;
}

void CQuerySocket::Reset(bool restoreStatus) {
  if (m_pending && m_record && restoreStatus) m_record->status = m_savedStatus;
  ++m_generation;
  m_record = nullptr;
  m_listRow = -1;
  m_pending = 0;
  m_detail = false;
  m_searchText.reset();
  m_split.Clear();
}

void CQuerySocket::Forget(const ServerRecord* record) {
  if (record && m_record == record) Reset(false);
}

void CQuerySocket::BeginLanScan(uint16_t firstPort, uint16_t lastPort) {
  m_lanScanning = true;
  m_lanFirstPort = firstPort;
  m_lanLastPort = lastPort;
  m_sendTime = m_ctx.clock.MonotonicMs();
  m_split.Clear();
}

// --- answers -------------------------------------------------------------------

void CQuerySocket::OnReceive() { ReceiveOne(); }

void CQuerySocket::ReadWaitingAnswers(int limit) {
  for (int i = 0; i < limit; ++i)
    if (!ReceiveOne()) break;
}

bool CQuerySocket::ReceiveOne() {
  // Room for the largest datagram UDP can carry: nothing is ever cut here.
  char buf[kMaxDatagram];
  Endpoint from;
  int64_t stamp = 0;
  const long n = m_socket.RecvFrom(buf, sizeof buf, from, &stamp);
  if (n < 0) {
    if (!m_socket.WouldBlock()) Report("Error receiving server answer: " + m_socket.LastError());
    return false;
  }
  m_arrivalMs = m_ctx.clock.MonotonicMsAt(stamp);
  HandleDatagram(std::string_view(buf, static_cast<size_t>(n)), from);
  m_arrivalMs.reset();
  return true;
}

bool CQuerySocket::SelectLanRecord(std::string_view data, const Endpoint& from) {
  if (!m_lanScanning || !m_ctx.lanTable) return false;
  if (from.port < m_lanFirstPort || from.port > m_lanLastPort) return false;  // not an answer to this scan
  if (!IsServerAddress(from.addr, from.port)) return false;  // never queried back, never listed
  ServerRecord* r = m_ctx.lanTable->Find(from.addr, from.port);
  if (!r) {
    // Only a complete info answer makes a sender a LAN server.
    if (!IsWellFormedInfoAnswer(data)) return false;
    r = m_ctx.lanTable->FindOrAdd(AddressText(from.addr), from.port, from.addr);
    if (!r) return false;
    m_record = r;
    m_pending = QueryPending::kInfo | QueryPending::kPlayers | QueryPending::kRules | QueryPending::kFirstAnswer;
    r->favorite = m_pending;
    SendQuery("rules");
    SendQuery("players");
  } else {
    m_record = r;
    m_pending = r->favorite;
  }
  m_detail = false;
  ++m_generation;
  r->flags |= ServerFlag::kLan;
  return true;
}

void CQuerySocket::HandleDatagram(std::string_view data, const Endpoint& from) {
  if (m_lanMode) {
    m_record = nullptr;
    m_pending = 0;
    if (!SelectLanRecord(data, from)) return;
  }
  if (data.empty()) return;
  if (data.size() >= kBigDatagram) Report("len big!!!");

  const QueryOptions& opt = m_ctx.options;
  if (m_isSelected && opt.tracker.addr != 0 && from == opt.tracker && data.size() > 9 && data.starts_with("orvbuddy")) {
    m_owner.OnTrackerReply(data, from);
    return;
  }
  if (!m_record || !m_pending) return;
  ServerRecord& rec = *m_record;
  const uint64_t generation = m_generation;

  const bool fromGamePort = from.addr == rec.ip && from.port == static_cast<uint32_t>(rec.port);
  if ((m_pending & QueryPending::kPellux) && rec.pelluxPort != 0 && from.addr == rec.ip &&
      from.port == static_cast<uint32_t>(rec.pelluxPort)) {
    const std::optional<bool> handled = HandlePellux(data, generation);
    if (handled && !*handled) return;
    if (handled || !fromGamePort) {
      if (handled && !m_pending) {
        rec.status = ServerStatus::kAnswered;
        UpdateFullFlag(rec);
        m_owner.OnQueryFinished(rec, m_index, m_isSelected);
      }
      return;
    }
  }
  if (!fromGamePort) return;  // only the address and port that were asked
  if (m_pending & QueryPending::kFirstAnswer) {
    // The kernel's arrival time: a busy loop that reads late does not add to the ping.
    const int64_t arrival = m_arrivalMs ? *m_arrivalMs : m_ctx.clock.MonotonicMs();
    rec.ping = static_cast<uint32_t>(std::max<int64_t>(0, arrival - m_sendTime));
    m_pending &= ~QueryPending::kFirstAnswer;
  }

  bool current = true;
  if (SplitReassembler::IsSplit(data)) {
    if (std::optional<std::string> joined = m_split.Add(data, from)) current = HandleGameAnswer(*joined, generation);
  } else if (data.starts_with(kGamePrefix)) {
    current = HandleGameAnswer(data, generation);
  } else if (opt.getWonIds) {
    current = HandleFriendsText(data, generation);
  }
  if (!current) return;

  const bool done = !m_pending;
  if (m_lanMode) {
    // The record keeps the LAN query's state between datagrams.
    rec.favorite = m_pending;
    m_record = nullptr;
    m_pending = 0;
  }
  if (done) {
    rec.status = ServerStatus::kAnswered;
    UpdateFullFlag(rec);
    m_owner.OnQueryFinished(rec, m_index, m_isSelected);  // may start the next query on this socket
  }
}

bool CQuerySocket::HandleGameAnswer(std::string_view d, uint64_t generation) {
  if (d.size() < 5 || !d.starts_with(kGamePrefix)) return true;
  using namespace QueryPending;
  ServerRecord& rec = *m_record;
  switch (d[4]) {
    case 'i':
      if ((m_pending & kInfo) && ParseInfoStringResponse(d, rec)) m_pending &= ~kInfo;
      return true;
    case 'm':
      // A cut-short answer still answers: what was read stays, the bit goes.
      if (m_pending & kInfo) {
        ParseServerInfoAnswer(d, rec);
        m_pending &= ~kInfo;
      }
      return true;
    case 'E':
      return !((m_pending & kRules) && d.size() > 7) || HandleRules(d, generation);
    case 'D':
      return !(m_pending & kPlayers) || HandlePlayers(d, generation);
    case 'j':
      m_pending &= ~kPing;
      return true;
    default:
      return true;
  }
}

bool CQuerySocket::HandleRules(std::string_view d, uint64_t generation) {
  m_pending &= ~QueryPending::kRules;
  const bool show = m_detail && m_withRulesList;
  std::vector<RulePair> pairs;
  ParseRulesText(RulesTextOf(d), *m_record, show ? &pairs : nullptr);
  m_record->queryKind = 1;
  if (show) m_owner.ShowRules(*m_record, pairs);
  return Current(generation);
}

bool CQuerySocket::BeginPlayers(uint64_t generation) {
  if (m_playersBegun) return true;
  m_playersBegun = true;
  m_owner.UpdatePlayerList(1, PlayerListTexts{});
  return Current(generation);
}

bool CQuerySocket::HandlePlayers(std::string_view d, uint64_t generation) {
  m_pending &= ~QueryPending::kPlayers;
  ServerRecord& rec = *m_record;
  const bool show = m_detail && m_withPlayersList;
  if (show && !BeginPlayers(generation)) return false;
  QueryBuddyHooks* buddies = m_ctx.buddies;
  if (buddies) buddies->MarkBuddyHitsStale(rec.addressText, rec.port);
  bool anyBuddy = false;
  for (const PlayerAnswerRow& p : ParsePlayersAnswer(d)) {
    if (buddies && buddies->MatchPlayerToBuddies(p.name, rec.addressText, rec.port, rec.info.hostName))
      anyBuddy = true;
    if (show) {
      PlayerListTexts row;
      row.name = p.name;
      row.frags = std::to_string(p.frags);
      row.time = p.time;
      m_owner.UpdatePlayerList(2, row);
      if (!Current(generation)) return false;
    }
  }
  if (anyBuddy)
    rec.flags |= ServerFlag::kBuddyOnServer;
  else
    rec.flags &= ~ServerFlag::kBuddyOnServer;
  if (buddies) buddies->RemoveStaleBuddyHits(rec.addressText, rec.port);
  rec.queryKind = 1;
  return true;
}

namespace {
// A plug-in's player as a row of the player list.
PlayerListTexts IdentityTexts(const IdentityRow& p) {
  PlayerListTexts row;
  row.name = p.name;
  row.frags = p.frags;
  row.ping = p.ping;
  row.wonId = p.wonId;
  row.userId = p.userId;
  row.team = p.team;
  return row;
}
}  // namespace

bool CQuerySocket::HandleFriendsText(std::string_view d, uint64_t generation) {
  if (!(m_pending & QueryPending::kFriends)) return true;
  std::string_view text;
  switch (ExamineFriendsDatagram(d, text)) {
    case FriendsText::Players:
      m_pending &= ~QueryPending::kFriends;
      for (const IdentityRow& p : ParseFriendsText(text)) {
        if (!BeginPlayers(generation)) return false;
        m_owner.UpdatePlayerList(3, IdentityTexts(p));
        if (!Current(generation)) return false;
      }
      return true;
    case FriendsText::End:
      m_pending &= ~QueryPending::kFriends;
      return true;
    case FriendsText::Ignored:
      return true;
  }
  return true;
}

std::optional<bool> CQuerySocket::HandlePellux(std::string_view d, uint64_t generation) {
  ServerRecord& rec = *m_record;
  const bool second = (rec.flags & ServerFlag::kPelluxSecond) && !(rec.flags & ServerFlag::kPelluxFirst);
  std::optional<std::vector<IdentityRow>> rows = ParsePelluxStatus(d, rec.port, second);
  if (!rows) return std::nullopt;
  m_pending &= ~QueryPending::kPellux;
  for (const IdentityRow& p : *rows) {
    if (!BeginPlayers(generation)) return false;
    PlayerListTexts row = IdentityTexts(p);
    row.valueA = p.extraA;
    row.valueB = p.extraB;
    m_owner.UpdatePlayerList(3, row);
    if (!Current(generation)) return false;
  }
  return true;
}

// Rcon datagrams with their sender, through the main socket's receive path
// (CRconSocket::HandleDatagram) into the session's reply routing, over a
// whole session: connect, challenge, log checks, status, the pages' list
// requests, the address detection and the renewal of the challenge after a
// server restart. Each datagram is preceded by a flag byte (bits 0-1: the
// sender: the server, a stranger, the address service or the server's
// address from another port; bits 2-5: what the program does first: a
// time-out step, a page starting its request, the address detection, connect
// or disconnect, or a console command that just fits the datagram with the
// current challenge, a few bytes short by the datagram's length) and a
// two-byte length.
// Checks: a datagram from anyone but the one sender the state accepts changes
// nothing and reaches no page; the challenge is all digits and is taken only
// while connecting, or while a renewal of a session that is up is under way;
// a refusal of the challenge ("Bad challenge." alone, or with "Bad
// rcon_password." as the only other line) starts or joins a renewal and ends
// nothing, while a refused password ends the session (in the connect's
// password test any "Bad rcon_password." line does); while a renewal waits,
// no command goes out with the password; a challenge reply ends the renewal
// whatever its digits, and it sends each refused command once more with the
// new challenge, then the commands held meanwhile, before anything else (the
// commands the server received, read from its socket: a refusal answers one
// of the latest), and a command refused a second time ends the session with
// that reason instead; no datagram longer than an rcon command may be
// reaches the server, also when a longer new challenge no longer lets a
// re-sent command fit; the detected address only in the detection state; each
// page's reader is called only in the state of its own request (variables
// also in state 2 with no list arriving, the late answers of a refresh).
#include <strings.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/EventLoop.h"
#include "platform/Prompt.h"
#include "rcon/RconAdminMod.h"
#include "rcon/RconBanList.h"
#include "rcon/RconMaps.h"
#include "rcon/RconSession.h"
#include "rcon/RconVars.h"
#include "FuzzCheck.h"
#include "FuzzLines.h"
#include "FuzzRecords.h"
#include "FuzzScratch.h"

namespace {

const uint32_t kLoopback = PackIPv4(127, 0, 0, 1);

// The pages' readers as the session has them, each call checked against the
// state it belongs to first.
class CheckedReaders final : public RconPageReaders {
 public:
  explicit CheckedReaders(CRconSession& s) : m_s(s), m_real(s.ReaderSet()) {}
  bool foreign = false;  // the datagram being handled is not from the accepted sender

  bool ReadVarReply(const std::string& t, bool logMessagesOnly) override {
    // Variables: in their request state, or in state 2 with no list arriving
    // (the answers of a refresh that ended at another game's count).
    Expect(logMessagesOnly ? m_s.State() == RconState::CheckLogMessages
                           : m_s.State() == RconState::GettingVars ||
                                 (m_s.State() == RconState::Ready && m_s.Socket().pendingKind == RconPending::None));
    return m_real.ReadVarReply(t, logMessagesOnly);
  }
  bool ReadStatusReply(const std::string& t) override {
    Expect(m_s.State() == RconState::GettingStatus);
    return m_real.ReadStatusReply(t);
  }
  bool ReadUserReply(const std::string& t) override {
    Expect(m_s.State() == RconState::GettingUser);
    return m_real.ReadUserReply(t);
  }
  bool ReadMapsReply(const std::string& t, bool checkOnly) override {
    ExpectList(RconState::GettingMaps, RconPending::Maps);
    return m_real.ReadMapsReply(t, checkOnly);
  }
  void ClearMapRows() override {
    ExpectList(RconState::GettingMaps, RconPending::Maps);
    m_real.ClearMapRows();
  }
  void AppendMapListText(const std::string& t, bool replace) override {
    ExpectList(RconState::GettingMaps, RconPending::Maps);
    m_real.AppendMapListText(t, replace);
  }
  void ClearBanRows() override {
    ExpectList(RconState::GettingBans, RconPending::Bans);
    m_real.ClearBanRows();
  }
  bool ReadBanReply(const std::string& t, bool countOnly) override {
    ExpectList(RconState::GettingBans, RconPending::Bans);
    return m_real.ReadBanReply(t, countOnly);
  }
  void SetPluginFlags(bool a, bool c) override { m_real.SetPluginFlags(a, c); }
  void ResetConnection() override { m_real.ResetConnection(); }
  void FillControlInputs(RconControlInputs& in) const override { m_real.FillControlInputs(in); }
  void ConnectedTick() override { m_real.ConnectedTick(); }

 private:
  void Expect(bool ok) const {
    if (!ok || foreign) std::abort();
  }
  // A list's first reply in its request state, further parts while it is pending.
  void ExpectList(RconSessionState state, int32_t pending) const {
    Expect(m_s.State() == state || (m_s.State() == RconState::Ready && m_s.Socket().pendingKind == pending));
  }
  CRconSession& m_s;
  RconPageReaders& m_real;
};

bool AllDigits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Whether `dotted` is "%d.%d.%d.%d" of four bytes that stand together in `datagram`.
bool DottedBytesOf(const std::string& dotted, std::string_view datagram) {
  unsigned v[4];
  char tail;
  if (std::sscanf(dotted.c_str(), "%u.%u.%u.%u%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) return false;
  std::string bytes;
  for (unsigned b : v) {
    if (b > 255) return false;
    bytes += static_cast<char>(b);
  }
  char again[20];
  std::snprintf(again, sizeof again, "%u.%u.%u.%u", v[0], v[1], v[2], v[3]);
  return dotted == again && datagram.find(bytes) != std::string_view::npos;
}

// Refusal lines as the server prints them: blanks, a carriage return and the
// full stop at the end do not count, nor does case.
bool IsLine(std::string line, const char* what) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
  if (!line.empty() && line.back() == '.') line.pop_back();
  return ::strcasecmp(line.c_str(), what) == 0;
}

// The lines of a reply text (up to its first zero) that are not blank.
std::vector<std::string> Lines(std::string_view t) {
  std::vector<std::string> out;
  for (std::string_view line : FuzzLines(t))
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) out.emplace_back(line);
  return out;
}

bool BeginsNoCase(std::string_view t, const char* what) {
  const size_t n = std::char_traits<char>::length(what);
  return t.size() >= n && ::strncasecmp(t.data(), what, n) == 0;
}

// The renewal's rules, checked against what reaches the server: the rcon
// commands it received with the current challenge (the latest kept, as many
// as the program keeps for pairing), whether each went out again after a
// refusal, and the refusals since that challenge was taken. A renewal ends
// when a challenge reply is taken, whatever its digits.
class RenewalCheck {
 public:
  RenewalCheck(CRconSocket& socket, DatagramSocket& server, std::string password)
      : m_socket(socket), m_server(server), m_password(std::move(password)) {}

  // Before a reply text is routed.
  void Before(const std::string& text) {
    m_state = m_socket.state;
    m_renewing = m_socket.RenewingChallenge();
    m_challenge = m_socket.challenge;
    m_held.clear();
    for (const CRconChallengeRenewal::Command& c : m_socket.HeldCommands()) m_held.push_back(c.body);
    m_text = std::string(text.substr(0, text.find('\0')));
    m_routed = text.size() >= 4 && m_state != RconState::DetectingIp;
    m_challengeReply = m_routed && IsChallengeReply(m_text) &&
                       (m_state == RconState::Connecting || m_state == RconState::WaitChallenge || m_renewing);
    m_refusal = m_routed && !m_challengeReply && IsRefusal(m_text, m_state);
    m_passwordRefused = m_routed && !m_challengeReply && IsPasswordRefusal(m_text, m_state);
  }
  // After it was routed.
  void After() {
    if (m_refusal) {
      ++m_refusals;
      // A refusal of the challenge never ends the session by itself: it
      // asks for a new one (or was one more of a run).
      Check(m_socket.state == m_state && m_socket.RenewingChallenge());
    }
    if (m_passwordRefused) {
      // The password refused: the session ends, nothing is held or sent again.
      Check(m_socket.state == RconState::NotConnected && m_socket.reason == RconReason::BadPassword);
      Check(!m_socket.RenewingChallenge() && m_socket.challenge == m_challenge);
    }
    const bool taken = m_socket.challenge != m_challenge;
    const bool ended = m_renewing && !m_socket.RenewingChallenge();
    if (m_state == RconState::Connecting || m_state == RconState::WaitChallenge) {
      if (taken) {
        Check(m_challengeReply);
        Reset(m_socket.challenge);
      }
    } else if (m_renewing && m_challengeReply) {
      // The renewal is over, whatever the digits.
      Check(ended);
      CheckRenewal();
    } else {
      // Outside connecting only a renewal takes a challenge.
      Check(!taken);
    }
    if (taken) {
      const std::string& c = m_socket.challenge;
      Check(c.size() >= 4 && c.size() <= 20 && AllDigits(c));
    }
    Observe();
  }
  // After anything else the program did (a time-out, connect, disconnect).
  void Observe() {
    if (m_socket.challenge != m_known) Reset(m_socket.challenge);
    for (const Command& c : Received()) {
      if (c.challenge != m_known) continue;
      // While a new challenge is awaited, commands wait for it.
      Check(!m_socket.RenewingChallenge());
      Remember(c.body, false);
    }
    if (m_socket.state == RconState::NotConnected) Reset({});
  }

 private:
  struct Command {
    std::string challenge, body;
  };
  struct Sent {
    std::string body;
    bool again;  // sent once more after a refusal
  };

  // "challenge rcon " and more than three digits, in a reply longer than 18.
  static bool IsChallengeReply(const std::string& t) {
    if (t.size() <= 18 || !BeginsNoCase(t, "challenge rcon ")) return false;
    size_t digits = 0;
    while (15 + digits < t.size() && digits < 20 && t[15 + digits] >= '0' && t[15 + digits] <= '9') ++digits;
    return digits > 3;
  }
  // A refusal of the challenge: "Bad challenge." alone (the reply begins
  // with it and no line refuses the password), or that and "Bad
  // rcon_password." as the reply's only lines; outside connecting, the
  // detection, an ended session and the connect's password test when the
  // password is refused there.
  static bool IsRefusal(const std::string& t, RconSessionState state) {
    if (state == RconState::NotConnected || state == RconState::Connecting || state == RconState::WaitChallenge)
      return false;
    bool challenge = false, password = false, other = false;
    for (const std::string& line : Lines(t)) {
      if (IsLine(line, "Bad challenge")) challenge = true;
      else if (IsLine(line, "Bad rcon_password")) password = true;
      else other = true;
    }
    if (password && state == RconState::CheckPassword) return false;
    return (challenge && password && !other) || (BeginsNoCase(t, "Bad challenge") && !password);
  }
  // The password refused: in the connect's password test any line says so;
  // elsewhere the reply begins with it and no line refuses the challenge.
  static bool IsPasswordRefusal(const std::string& t, RconSessionState state) {
    bool challenge = false, password = false;
    for (const std::string& line : Lines(t)) {
      challenge = challenge || IsLine(line, "Bad challenge");
      password = password || IsLine(line, "Bad rcon_password");
    }
    if (state == RconState::CheckPassword) return password;
    return BeginsNoCase(t, "Bad rcon_password") && !challenge;
  }

  // The server's datagrams from the session's socket that are rcon commands
  // with the password: "rcon <challenge> \"<password>\" <body>".
  std::vector<Command> Received() {
    std::vector<Command> out;
    char buffer[2048];
    Endpoint from;
    for (long n; (n = m_server.RecvFrom(buffer, sizeof buffer, from)) >= 0;) {
      const std::string_view d(buffer, static_cast<size_t>(n));
      // Refused, never cut or sent whole: the text and its zero fit the 1024-byte datagram.
      const size_t text = d.size() - 4 - (d.ends_with('\0') ? 1 : 0);
      Check(d.size() < 4 || text <= kRconMaxCommand);
      if (from.port != m_socket.LocalPort() || !d.starts_with("\xFF\xFF\xFF\xFFrcon ")) continue;
      const std::string_view rest = d.substr(9);
      const size_t blank = rest.find(' ');
      const std::string quoted = "\"" + m_password + "\" ";
      if (blank == std::string_view::npos || rest.substr(blank + 1, quoted.size()) != quoted) continue;
      out.push_back({std::string(rest.substr(0, blank)), std::string(rest.substr(blank + 1 + quoted.size()))});
    }
    return out;
  }

  bool Fits(const std::string& body) const {
    const std::string text = m_socket.RconText(body);
    return text.size() - (text.back() == '\0' ? 1 : 0) <= kRconMaxCommand;
  }

  void CheckRenewal() {
    const std::string taken = m_socket.challenge;
    const size_t refused = std::min(m_refusals, m_sent.size());
    std::vector<Sent> answered(m_sent.end() - static_cast<std::ptrdiff_t>(refused), m_sent.end());
    const std::vector<Command> received = Received();
    bool again = false;
    for (const Sent& c : answered) again = again || c.again;
    if (again) {
      // Refused a second time: the session ends, with that reason.
      Check(m_socket.state == RconState::NotConnected && m_socket.reason == RconReason::ChallengeRefused);
      Reset({});
      return;
    }
    Check(m_socket.state != RconState::NotConnected);
    // Each refused command once more, with the new challenge, then the ones
    // held meanwhile, in order, before anything else; one that no longer fits
    // the datagram with it is refused, not cut.
    std::vector<std::string> expected;
    for (const Sent& c : answered)
      if (Fits(c.body)) expected.push_back(c.body);
    for (const std::string& body : m_held)
      if (Fits(body)) expected.push_back(body);
    size_t next = 0;
    for (const std::string& body : expected) {
      Check(next < received.size() && received[next].challenge == taken && received[next].body == body);
      ++next;
    }
    Reset(taken);
    for (const Sent& c : answered) Remember(c.body, true);
    for (const std::string& body : m_held) Remember(body, false);
    for (; next < received.size(); ++next)
      if (received[next].challenge == taken) Remember(received[next].body, false);
  }

  void Remember(const std::string& body, bool again) {
    m_sent.push_back({body, again});
    if (m_sent.size() > CRconChallengeRenewal::kRemembered) m_sent.pop_front();
  }
  void Reset(const std::string& challenge) {
    m_known = challenge;
    m_sent.clear();
    m_refusals = 0;
  }

  CRconSocket& m_socket;
  DatagramSocket& m_server;
  const std::string m_password;
  std::string m_known;  // the challenge the remembered commands carry
  std::deque<Sent> m_sent;
  size_t m_refusals = 0;
  // The text being routed: the state, renewal, challenge and held commands
  // before it, and what it is.
  RconSessionState m_state = RconState::NoSocket;
  bool m_renewing = false;
  std::string m_challenge;
  std::vector<std::string> m_held;
  std::string m_text;
  bool m_routed = false;
  bool m_challengeReply = false;
  bool m_refusal = false;
  bool m_passwordRefused = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool home = ::setenv("ORV_HOME", FuzzScratchFolder().c_str(), 1) == 0;
  if (!home) std::abort();
  PollEventLoop loop;
  FakeClock clock;
  QuietPrompt prompt;
  DatagramSocket server, service;
  if (!server.Open(0, kLoopback) || !service.Open(0, kLoopback)) std::abort();
  CSettingsRecord settings;
  settings.m_ORV_MasterS_IP = "127.0.0.1";
  settings.m_ORV_MasterS_Port = service.LocalPort();
  CRconSession session({loop, clock, prompt, nullptr, kLoopback, nullptr}, settings, "1.0");
  CRconSocket& socket = session.Socket();
  CRconGeneral& general = session.General();
  // The pages' own readers in their slots, as the rcon sheet installs them.
  CRconVars vars;
  CRconMaps maps;
  CRconBanList bans;
  CRconAdminMod admin;
  session.ReaderSet().Set(RconReaderSet::Vars, &vars);
  session.ReaderSet().Set(RconReaderSet::Maps, &maps);
  session.ReaderSet().Set(RconReaderSet::Bans, &bans);
  session.ReaderSet().Set(RconReaderSet::AdminMod, &admin);
  CheckedReaders readers(session);
  session.SetReaders(&readers);
  general.sheetCreated = 1;
  general.serverAddress = "127.0.0.1";
  general.serverPort = server.LocalPort();
  general.password = "secret";
  RenewalCheck renewal(socket, server, general.password);
  const CRconSocket::ReceiveCallback route = socket.callback;
  socket.callback = [&](std::string& text) {
    renewal.Before(text);
    route(text);
    renewal.After();
  };
  general.gameDir = size > 0 && (data[0] & 0x40) ? "valve" : "cstrike";

  const Endpoint kServer{kLoopback, server.LocalPort()};
  const Endpoint kService{kLoopback, service.LocalPort()};
  const Endpoint senders[] = {kServer, Endpoint{PackIPv4(127, 0, 0, 2), server.LocalPort()}, kService,
                              Endpoint{kLoopback, static_cast<uint16_t>(server.LocalPort() + 1)}};
  // A page asks only from state 2, and the state tells the routing what it asked.
  const RconSessionState pageStates[] = {RconState::GettingVars, RconState::GettingMaps, RconState::GettingBans,
                                         RconState::GettingUser, RconState::SettingVar, RconState::GettingStatus};

  const std::string_view in(reinterpret_cast<const char*>(data), size);
  for (const FuzzRecord& record : FuzzRecords(in)) {
    const uint8_t flags = record.flags;
    const std::string_view d = record.bytes;

    const int action = (flags >> 2) & 15;
    if (action == 1) {
      clock.Advance(settings.m_TimeoutRcon + 1);
      session.TimeoutStep();
    } else if (action == 2 && socket.state == RconState::Ready) {
      // The Vars page's own request: its answers may outlast it.
      vars.Refresh();
    } else if (action >= 3 && action < 8 && socket.state == RconState::Ready) {
      socket.state = pageStates[action - 2];
      socket.pendingKind = RconPending::None;
      socket.lastSendMs = clock.MonotonicMs();
    } else if (action == 8) {
      general.OnDetectInternetIp();
    } else if (action == 9) {
      general.ToggleConnection();
    } else if (action == 10 && socket.state == RconState::Ready) {
      // A console command at the datagram's limit: a longer new challenge no longer lets it fit.
      const size_t room = kRconMaxCommand - std::min(kRconMaxCommand, socket.RconText("echo ").size());
      session.Send("echo " + std::string(room - std::min(room, d.size() % 16), 'x'));
    }
    renewal.Observe();

    const Endpoint from = senders[flags & 3];
    const RconSessionState state = socket.state;
    const bool foreign = !(from == (state == RconState::DetectingIp ? kService : kServer));
    const std::string challenge = socket.challenge, logTo = general.logToAddress;
    const RconEndReason reason = socket.reason;
    const int32_t pending = socket.pendingKind;
    readers.foreign = foreign;
    socket.HandleDatagram(d, from);
    readers.foreign = false;

    if (foreign && (socket.state != state || socket.reason != reason || socket.pendingKind != pending ||
                    socket.challenge != challenge || general.logToAddress != logTo))
      std::abort();
    renewal.Observe();
    // The detected address: the four bytes of the service's answer, dotted.
    if (general.logToAddress != logTo && (state != RconState::DetectingIp || !DottedBytesOf(general.logToAddress, d)))
      std::abort();
    if (state == RconState::DetectingIp && socket.state != state && socket.state != session.savedState) std::abort();
  }
  // The pages leave before the session, as the sheet's do.
  socket.callback = route;
  session.SetReaders(nullptr);
  session.ReaderSet().Release(RconReaderSet::Vars, &vars);
  session.ReaderSet().Release(RconReaderSet::Maps, &maps);
  session.ReaderSet().Release(RconReaderSet::Bans, &bans);
  session.ReaderSet().Release(RconReaderSet::AdminMod, &admin);
  return 0;
}

// The routing of the main socket's replies: by the session state, and in
// state 2 by the list that may still be arriving.
#include <strings.h>

#include <cctype>
#include <cstdio>

#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "rcon/RconSession.h"

namespace {
bool StartsNoCase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}
bool Contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

// What a reply says about the session's challenge and password.
struct RconRefusal {
  bool challenge = false;     // "Bad challenge." (alone, or with "Bad rcon_password." and nothing else)
  bool password = false;      // begins "Bad rcon_password" and has no "Bad challenge." line
  bool passwordLine = false;  // some line is "Bad rcon_password."
};

RconRefusal ClassifyRefusal(const std::string& text) {
  // By its lines: blanks and a carriage return at a line's end do not count,
  // nor does the full stop (older servers leave it out).
  bool challengeLine = false, passwordLine = false, otherLine = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    if (line.empty()) continue;
    if (line.back() == '.') line.pop_back();
    if (strcasecmp(line.c_str(), "Bad challenge") == 0) {
      challengeLine = true;
    } else if (strcasecmp(line.c_str(), "Bad rcon_password") == 0) {
      passwordLine = true;
    } else {
      otherLine = true;
    }
  }
  // Both refusals and nothing else: a restarted server that judges the
  // password only with a challenge it knows.
  const bool both = challengeLine && passwordLine && !otherLine;
  RconRefusal r;
  r.passwordLine = passwordLine;
  // Alone, each keeps the form it always had: the reply begins with it.
  r.challenge = both || (StartsNoCase(text, "Bad challenge") && !passwordLine);
  r.password = StartsNoCase(text, "Bad rcon_password") && !challengeLine;
  return r;
}
}  // namespace

void CRconSession::SendStatusRequest() {
  m_status.Clear();
  Send(m_settings.m_rcon_usestat ? "stat\n" : "status\n");
}

void CRconSession::OnRconReply(std::string& text) {
  if (text.size() < 4) return;
  if (!m_general.sheetCreated) return;
  CRconSocket& s = *m_socket;
  CRconGeneral& g = m_general;

  if (s.state == RconState::DetectingIp) {
    // Four raw address bytes (the answer keeps its real length).
    s.state = savedState;
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    char dotted[20];
    std::snprintf(dotted, sizeof dotted, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    g.logToAddress = dotted;
    if (g.view) g.view->ShowFields();
    g.RefreshConnectionState();
    return;
  }
  // Everything else is text: it ends at its first zero byte.
  if (const size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);

  if (!text.empty() && text[0] == 'j' && s.state == RconState::Connecting) {
    s.state = RconState::WaitChallenge;
    g.RefreshConnectionState();
    return;
  }
  const bool awaitsChallenge = s.state == RconState::Connecting || s.state == RconState::WaitChallenge;
  const bool renewing = s.RenewingChallenge() && s.state != RconState::NotConnected;
  if ((awaitsChallenge || renewing) && text.size() > 18 && StartsNoCase(text, "challenge rcon ")) {
    std::string digits;
    for (size_t i = 15; i < text.size() && digits.size() < 20 && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
      digits += text[i];
    if (digits.size() > 3 && awaitsChallenge) {
      s.challenge = digits;
      s.state = RconState::CheckPassword;
      g.RefreshConnectionState();
      AppendToConsole(text);
      Send("mp_timelimit\n\n");
      return;
    }
    if (digits.size() > 3) {
      AppendToConsole(text);
      TakeRenewedChallenge(digits);
      return;
    }
  }
  const RconRefusal refusal = ClassifyRefusal(text);
  // The connect's password test: whatever else the reply says, a refused
  // password ends it, and the password is not sent again.
  const bool passwordTest = s.state == RconState::CheckPassword;
  const bool passwordRefused = passwordTest ? refusal.passwordLine : refusal.password;
  // A restarted server refuses the old challenge; the state stays with the
  // command that was refused, which goes out again with a new one.
  if (refusal.challenge && !(passwordTest && refusal.passwordLine) && s.state != RconState::NotConnected &&
      !awaitsChallenge) {
    AppendToConsole(text);
    s.OnBadChallenge();
    return;
  }

  if (s.state != RconState::GettingStatus && s.state != RconState::GettingUser) AppendToConsole(text);

  if (passwordRefused) {
    EndSessionRefused(RconReason::BadPassword);
    return;
  }
  if (text.compare(0, 37, "You have been banned from this server") == 0) {
    EndSessionRefused(RconReason::Banned);
    return;
  }

  const int64_t now = m_services.clock.MonotonicMs();
  switch (s.state) {
    case RconState::CheckPassword:
      Send("log\n\n");
      s.state = RconState::CheckLog;
      s.reason = RconReason::None;
      break;
    case RconState::CheckLog:
      if (!Contains(text, "currently logging")) break;
      if (Contains(text, "not currently logging")) {
        connectLogState = 0;
        Send("log on\n\n");
      } else {
        connectLogState = 1;
      }
      if (strcasecmp(g.gameDir.c_str(), "cstrike") == 0) {
        Send("mp_logmessages\n\n");
        s.state = RconState::CheckLogMessages;
      } else {
        connectLogMessages = "-1";
        Send("mp_logmessages 1\n\n");
        Send("logaddress\n\n");
        s.state = RconState::CheckLogAddress;
      }
      s.reason = RconReason::None;
      break;
    case RconState::CheckLogMessages:
      if (!m_readers->ReadVarReply(text, true)) break;
      if (connectLogMessages != "1") Send("mp_logmessages 1\n\n");
      Send("logaddress\n\n");
      s.state = RconState::CheckLogAddress;
      s.reason = RconReason::None;
      break;
    case RconState::CheckLogAddress: {
      if (!Contains(text, "logaddress")) break;
      g.currentLogAddress.clear();
      g.currentLogPort = 0;
      const size_t current = text.find("current: ");
      if (current != std::string::npos && current > 0) {
        size_t start = current + 9;
        while (start < text.size() && text[start] == ' ') ++start;
        const size_t colon = text.find(':', start + 7);
        if (colon != std::string::npos) {
          g.currentLogAddress = text.substr(start, colon - start);
          uint32_t port = 0;
          for (size_t i = colon + 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && port < 100000;
               ++i)
            port = port * 10 + static_cast<uint32_t>(text[i] - '0');
          g.currentLogPort = port;
        }
      }
      SendStatusRequest();
      s.state = RconState::GettingStatus;
      s.reason = RconReason::None;
      break;
    }
    case RconState::GettingStatus:
      if (!m_status.Add(text)) return;  // waits for the rest (or the time-out)
      ReadStatusCollection();
      return;
    case RconState::SettingVar: s.state = RconState::Ready; break;
    case RconState::GettingVars: m_readers->ReadVarReply(text, false); break;
    case RconState::GettingBans:
      m_readers->ClearBanRows();
      if (m_readers->ReadBanReply(text, false)) {
        multiPacketStamp = now;
        s.state = RconState::Ready;
        s.pendingKind = RconPending::Bans;
      }
      break;
    case RconState::GettingMaps:
      if (m_readers->ReadMapsReply(text, true)) {
        m_readers->ClearMapRows();
        m_readers->ReadMapsReply(text, false);
        m_readers->AppendMapListText(text, true);
        multiPacketStamp = now;
        s.state = RconState::Ready;
        s.pendingKind = RconPending::Maps;
      }
      break;
    case RconState::GettingUser:
      if (!m_readers->ReadUserReply(text)) AppendToConsole(text);
      break;
    case RconState::Ready:
      if (s.pendingKind == RconPending::Bans) {
        if (m_readers->ReadBanReply(text, false)) multiPacketStamp = now;
      } else if (s.pendingKind == RconPending::Maps) {
        if (m_readers->ReadMapsReply(text, true)) {
          m_readers->ReadMapsReply(text, false);
          m_readers->AppendMapListText(text, false);
          multiPacketStamp = now;
        }
      } else {
        // Answers of a Vars refresh that ended at the count of another game.
        m_readers->ReadVarReply(text, false);
        return;
      }
      break;
    default: return;  // not connected, no socket: echoed only
  }
  g.RefreshConnectionState();
}

void CRconSession::TakeRenewedChallenge(const std::string& digits) {
  CRconSocket& s = *m_socket;
  if (!s.TakeNewChallenge(digits)) {
    EndSessionWith(RconReason::ChallengeRefused);
    return;
  }
  // The log socket sends with its own copy.
  if (CRconSocket* log = m_log.LogSocket()) log->challenge = s.challenge;
  m_general.challengeText = s.challenge;
  m_general.RefreshConnectionState();
}

void CRconSession::EndSessionWith(RconEndReason reason) {
  CRconSocket& s = *m_socket;
  // The disconnect's own commands go out now, not held for a challenge.
  s.ForgetRenewal();
  m_general.Disconnect();
  s.state = RconState::NotConnected;
  s.reason = reason;
  s.pendingKind = RconPending::None;
  m_general.RefreshConnectionState();
}

// Either refusal ends the session without a word more to the server: each
// rcon it refuses counts toward its ban. So no restore commands (the
// disconnect's), no late challenge taken (a renewal under way ends), and the
// log stream closes without giving the log address back. The pages keep what
// they show, for the admin to read what led to it; the next Connect empties them.
void CRconSession::EndSessionRefused(RconEndReason reason) {
  CRconSocket& s = *m_socket;
  s.ForgetRenewal();
  s.state = RconState::NotConnected;
  s.reason = reason;
  s.pendingKind = RconPending::None;
  m_log.DropStream();
  m_general.RefreshConnectionState();
}

void CRconSession::ReadStatusCollection() {
  CRconSocket& s = *m_socket;
  CRconGeneral& g = m_general;
  const std::string text = m_status.Text();
  g.hostName = GetReplyValue(text, "hostname", ':');
  g.versionText = GetReplyValue(text, "version", ':');
  const int fields = (g.hostName.empty() ? 0 : 1) + (g.versionText.empty() ? 0 : 1);
  if (g.view) g.view->ShowFields();
  if (m_readers->ReadStatusReply(text) && fields == 2) {
    s.state = RconState::Ready;
    s.reason = RconReason::None;
  } else {
    AppendToConsole(text);
  }
  m_status.Clear();
  g.RefreshConnectionState();
}

#include "rcon/RconSession.h"

#include "core/SettingsRecord.h"
#include "platform/Clock.h"

CRconSession::CRconSession(RconSessionServices services, CSettingsRecord& settings, std::string versionText)
    : m_services(std::move(services)), m_settings(settings), m_version(std::move(versionText)), m_general(*this) {
  m_defaultReaders.session = this;
  m_defaultReaders.Set(RconReaderSet::Players, &m_players);
  m_socket = std::make_unique<CRconSocket>(
      RconSocketServices{m_services.loop, m_services.clock, m_services.prompt, m_services.post, m_services.localAddr},
      0);
  // Only the server (or, in state 17, the address service) may answer.
  m_socket->strictSource = true;
  m_socket->callback = [this](std::string& text) { OnRconReply(text); };
  m_general.LoadSettings();
}

CRconSession::~CRconSession() = default;

void CRconSession::SetReaders(RconPageReaders* readers) {
  m_readers = readers ? readers : &m_defaultReaders;
  m_readers->session = this;
}

void CRconSession::SetConsole(RconEchoTarget* console) {
  m_console = console;
  m_socket->echo = console;
}

void CRconSession::AppendToConsole(const std::string& text) {
  if (m_console) m_console->AppendText(text);
}

void CRconSession::ShowLater(const std::string& text, const std::string& caption, PromptIcon icon) {
  auto show = [this, text, caption, icon] { m_services.prompt.Message(text, caption, icon); };
  if (m_services.post) {
    m_services.post(show);
  } else {
    show();
  }
}

void CRconSession::TimeoutStep() {
  CRconSocket& s = *m_socket;
  const int64_t now = m_services.clock.MonotonicMs();
  const int64_t limit = m_settings.m_TimeoutRcon;
  if (s.state == RconState::Ready && (s.pendingKind == RconPending::Maps || s.pendingKind == RconPending::Bans) &&
      now - multiPacketStamp > limit) {
    s.pendingKind = RconPending::None;
    m_general.RefreshConnectionState();
  }
  // A server that refused the old challenge and gives no new one is gone.
  if (s.RenewingChallenge() && now - s.RenewalStartedMs() > limit) {
    EndSessionWith(RconReason::Timeout);
    ShowLater("Connection timed out!", "rcon - connect timeout", PromptIcon::Error);
    return;
  }
  const RconSessionState st = s.state;
  if (st != RconState::NoSocket && st != RconState::NotConnected && st != RconState::Ready &&
      st != RconState::SocketFailed && now - s.lastSendMs > limit) {
    if (st == RconState::DetectingIp) {
      s.state = savedState;
      m_general.RefreshConnectionState();
      ShowLater("Can't detect you IP!", "Error", PromptIcon::Error);
    } else if (RconState::IsConnecting(st)) {
      EndSessionWith(RconReason::Timeout);
      ShowLater("Connection timed out!", "rcon - connect timeout", PromptIcon::Error);
    } else {
      // A status short of some player lines is read as it is.
      if (st == RconState::GettingStatus && !m_status.Empty()) {
        ReadStatusCollection();
        if (s.state == RconState::Ready) return;
      }
      s.state = RconState::Ready;
      s.reason = RconReason::None;
      s.pendingKind = RconPending::None;
      m_general.RefreshConnectionState();
      if (st != RconState::GettingUser)
        ShowLater("Rcon operation timed out! Please note that the actual operation was not performed completly!",
                  "rcon timeout", PromptIcon::Error);
    }
  }
  if (s.state == RconState::Ready) m_readers->ConnectedTick();
}

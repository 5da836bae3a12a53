#include "rcon/RconLog.h"

#include "core/SettingsRecord.h"
#include "platform/DataFolder.h"
#include "rcon/RconConsole.h"
#include "rcon/RconSession.h"
#include "rcon/RconText.h"

CRconLog::CRconLog(CRconSession& session)
    : m_session(session),
      m_store(&session.Settings().m_rcon_limitLines, &session.Settings().m_logReplayRunning),
      m_parser(m_store, session.PlayerTable(), session.GetClock(), &session.Settings().m_logReplayRunning) {
  m_parser.hooks = this;
  m_parser.relay = &m_relay;
  m_session.General().logRunning = [this] { return Running(); };
  m_session.ReaderSet().Set(RconReaderSet::Log, this);
}

CRconLog::~CRconLog() {
  StopLog();
  m_store.lists = nullptr;
  m_session.ReaderSet().Release(RconReaderSet::Log, this);
  m_session.General().logRunning = nullptr;
}

bool CRconLog::Replaying() const { return m_session.Settings().m_logReplayRunning != 0; }

void CRconLog::SetView(RconLogView* view) {
  m_view = view;
  m_store.lists = view;
}

void CRconLog::OnStartStopLog() {
  CRconGeneral& g = m_session.General();
  if (m_session.State() != RconState::Ready) return;
  g.StorePageSettings();
  if (Running()) {
    StopLog();
  } else {
    OnClear();
    pelluxPort = g.pelluxFlag ? static_cast<uint32_t>(g.pelluxWord) : 0;
    StartLog(g.logToAddress, g.logPort);
  }
  g.RefreshConnectionState();
}

void CRconLog::StartLog(const std::string& logTo, uint32_t port) {
  CRconGeneral& g = m_session.General();
  CRconSocket& rcon = m_session.Socket();
  if (rcon.state != RconState::Ready || m_socket) return;
  if (!FitsInQuotes(logTo) || logTo.find(' ') != std::string::npos) {
    m_session.GetPrompt().Message("The log-to address must not contain blanks, quotes or line breaks.", "Error",
                                  PromptIcon::Error);
    return;
  }
  m_parser.lastRoundText.clear();
  if (m_view) m_view->ShowLastRoundText({});

  const RconSessionServices& sv = m_session.Services();
  m_socket = std::make_unique<CRconSocket>(
      RconSocketServices{sv.loop, sv.clock, sv.prompt, sv.post, sv.localAddr}, static_cast<uint16_t>(port));
  if (m_socket->state == RconState::SocketFailed) {
    m_socket.reset();
    g.RefreshConnectionState();
    return;
  }
  CSettingsRecord& s = m_session.Settings();
  // Saving follows the setting at each start: a stream started with saving
  // off writes nothing, even after an earlier one did.
  logFileName.clear();
  ClearSaveStatus();
  if (s.m_rcon_savelogs) {
    logFileName = s.m_rcon_savelogsFilename.empty() ? "\\rcon.log" : s.m_rcon_savelogsFilename;
    if (!AppendToLogFile(kLogHeader)) {
      logFileName.clear();
      m_socket.reset();
      g.RefreshConnectionState();
      m_session.GetPrompt().Message("Can't open RCon log file!", "", PromptIcon::None);
      return;
    }
  }
  CRconSocket& log = *m_socket;
  log.callback = [this](std::string& text) {
    // The plug-in's datagrams are zero-terminated texts.
    const size_t zero = text.find('\0');
    ParseLogLine(std::string_view(text).substr(0, zero));
  };
  log.peerAddress = rcon.peerAddress;
  log.peerPort = rcon.peerPort;
  log.checkSource = &s.m_rcon_log_checksource;
  log.challenge = rcon.challenge;
  log.password = rcon.password;
  // The plug-in sends from its own port: accept it beside the game port.
  log.alsoAccept = pelluxPort ? Endpoint{rcon.Peer().addr, static_cast<uint16_t>(pelluxPort)} : Endpoint{};
  if (log.state != RconState::NotConnected) {
    StopLog();
    return;
  }
  std::string text = pelluxPort ? log.RconText("pellux addtmp 1 logfwd")
                                 : log.RconText("logaddress " + logTo + " " + std::to_string(log.LocalPort()));
  text += '\0';
  log.SendCommand(text, true);
  g.RefreshConnectionState();
  m_relay.LogStarted();
}

void CRconLog::StopLog() { EndStream(true); }

void CRconLog::DropStream() { EndStream(false); }

void CRconLog::EndStream(bool restoreLogAddress) {
  CRconGeneral& g = m_session.General();
  if (m_socket) {
    m_relay.LogStopped();
    if (restoreLogAddress && !g.currentLogAddress.empty() && m_session.Settings().m_restoreLogState &&
        pelluxPort == 0) {
      std::string text =
          m_socket->RconText("logaddress " + g.currentLogAddress + " " + std::to_string(g.currentLogPort));
      text += '\0';
      m_socket->SendCommand(text, true);
    }
    m_socket.reset();
  }
  g.RefreshConnectionState();
}

int CRconLog::AppendToLogFile(const std::string& line) {
  if (logFileName.empty()) return 0;
  if (line.empty()) return 1;
  return m_file.Append(ResolveDataPath(logFileName), line) ? 1 : 0;
}

void CRconLog::SaveLogLine(const std::string& line) {
  // Lines go on to the lists whatever the file does. The status changes once
  // for each run of lost lines: at its first line, and again at the next line
  // the file takes whole, which says how many were lost.
  if (logFileName.empty()) return;
  if (AppendToLogFile(line)) {
    if (m_linesLost == 0) return;
    const std::string count = std::to_string(m_linesLost);
    m_linesLost = 0;
    ShowSaveStatus("Saving the log resumed: " + count + (count == "1" ? " line was" : " lines were") + " not saved.");
    return;
  }
  if (m_linesLost++ == 0) ShowSaveStatus("Saving the log stopped: " + m_file.LastError());
}

void CRconLog::ShowSaveStatus(const std::string& text) {
  if (saveStatus == text) return;
  saveStatus = text;
  if (m_view) m_view->ShowSaveStatus(saveStatus);
}

void CRconLog::ClearSaveStatus() {
  m_linesLost = 0;
  ShowSaveStatus({});
}

void CRconLog::SendToPellux(const std::string& text) {
  if (!m_socket || pelluxPort == 0) return;
  std::string bytes("\xFF\xFF\xFF\xFF", 4);
  bytes += text;
  bytes += '\0';
  m_socket->SendTo(bytes, Endpoint{m_socket->Peer().addr, static_cast<uint16_t>(pelluxPort)});
}

void CRconLog::AnswerPelluxKey(const std::string& key) { SendToPellux("Pellux: Key " + key); }
void CRconLog::AnswerPelluxHeartbeat() { SendToPellux("Pellux: Heartbeat"); }

void CRconLog::ShowLastRoundText(const std::string& text) {
  if (m_view) m_view->ShowLastRoundText(text);
}

void CRconLog::EventAdded(LogEvent& event) {
  if (Replaying()) return;
  if (m_view) m_view->InsertEvent(event);
  m_session.Players().RefreshChangedPlayers();
}

void CRconLog::OnSend(const std::string& typed, int prefixIndex, const std::string& prefix, int64_t prefixData) {
  if (m_session.State() != RconState::Ready) return;
  ConsolePrefix p;
  p.index = prefixIndex;
  p.text = prefix;
  p.isPlayer = prefixData != 0;
  p.userId = static_cast<uint32_t>(prefixData);
  ConsoleSend(m_session, typed, p, "\n\n");
}

void CRconLog::OnClear() {
  m_store.Clear();
  if (m_view) m_view->RefillLists();
}

void CRconLog::ResetConnection() { OnClear(); }

void CRconLog::RelayPath::RelayEvent(const LogEvent& event) {
  if (target) target->RelayEvent(event);
}
void CRconLog::RelayPath::LogStarted() {
  if (target) target->LogStarted();
}
void CRconLog::RelayPath::LogStopped() {
  if (target) target->LogStopped();
}
void CRconLog::RelayPath::RelayBotMessage(const std::string& text, int format) {
  if (target) target->RelayBotMessage(text, format);
}
void CRconLog::RelayPath::CheckServerGuard(const std::string& chat, PlayerRow* player) {
  if (target) target->CheckServerGuard(chat, player);
  m_log.CheckServerGuard(chat);
}
void CRconLog::RelayPath::SendGuardCommand(const std::string& command) {
  // Commands go through the log socket, so the answer comes back with the log.
  if (m_log.m_socket) RconSocketGuardSender(*m_log.m_socket).SendGuardCommand(command);
}

namespace {
class SilentGuardSounds final : public GuardSoundPlayer {
 public:
  void PlaySound(std::string_view) override {}
};
}  // namespace

void CRconLog::CheckServerGuard(const std::string& chat) {
  SilentGuardSounds silent;
  ::CheckServerGuard(chat, &m_session.Settings(), guardSounds ? *guardSounds : silent, &m_relay);
}

#include "rcon/RconGeneral.h"

#include <strings.h>

#include <cstdio>

#include "core/Address.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/DatagramSocket.h"
#include "platform/Prompt.h"
#include "platform/Resolver.h"
#include "rcon/RconSession.h"

#include <arpa/inet.h>

namespace {
struct StateText {
  RconSessionState state;
  const char* text;
};
constexpr StateText kStateTexts[] = {
    {RconState::Ready, "Connected and Ready"},
    {RconState::Connecting, "Connecting.."},
    {RconState::WaitChallenge, "Connecting (challenge)"},
    {RconState::CheckPassword, "Connecting (check password)"},
    {RconState::CheckLog, "Connecting (check log)"},
    {RconState::GettingStatus, "Connected (Getting stat)"},
    {RconState::GettingVars, "Connected (Getting Vars)"},
    {RconState::SettingVar, "Connected (Setting Vars)"},
    {RconState::GettingBans, "Connected (Getting Banlist)"},
    {RconState::GettingUser, "Connected (Getting User info)"},
    {RconState::DetectingIp, "Detecting external IP"},
};

const char* ReasonText(RconEndReason reason) {
  switch (reason) {
    case RconReason::Timeout: return " (Timeout)";
    case RconReason::BadPassword: return " (Bad Password)";
    case RconReason::Banned: return " (Banned from this server)";
    case RconReason::ChallengeRefused: return " (Challenge refused)";
    default: return "";
  }
}
}  // namespace

void CRconGeneral::LoadSettings() {
  const CSettingsRecord& s = m_session.Settings();
  rememberPassword = s.m_rcon_savepass;
  logToAddress = s.m_rcon_LogIP;
  logPort = static_cast<uint32_t>(s.m_rcon_LogPort);
  stateCopy = reasonCopy = -1;
  statusText = "Not Connected";
  connectButtonText = m_session.State() == RconState::Ready ? "Disconnect" : "Connect";
  UpdateControls(false);
}

void CRconGeneral::StorePageSettings() {
  if (sheetCreated && view) view->ReadControls();
  CSettingsRecord& s = m_session.Settings();
  s.m_rcon_LogIP = logToAddress;
  s.m_rcon_LogPort = static_cast<int>(logPort);
  s.m_rcon_savepass = rememberPassword;
}

void CRconGeneral::ToggleConnection() {
  if (sheetCreated && view) view->ReadControls();
  if (serverAddress.empty() || serverPort == -1) return;
  CRconSocket& socket = m_session.Socket();
  if (socket.state == RconState::NotConnected) {
    Prompt& prompt = m_session.GetPrompt();
    if (password.empty()) {
      prompt.Message("Please enter a Password!", "Error", PromptIcon::Error);
      return;
    }
    if (!IsSafeRconPassword(password)) {
      prompt.Message("The rcon password must not contain double quotes or control characters!", "Error",
                     PromptIcon::Error);
      return;
    }
    m_session.connectLogState = -1;
    m_session.connectLogMessages = "-1";
    // A refused password or a ban leaves the pages as they were; nothing of
    // that server may reach this one (an Apply without a Refresh).
    ForgetSessionReadings();
    socket.StartSession(serverAddress, static_cast<uint16_t>(serverPort), password);
    connectButtonText = "Disconnect";
  } else if (socket.state != RconState::NoSocket) {
    Disconnect();
    return;
  }
  RefreshConnectionState();
}

void CRconGeneral::Disconnect() {
  CRconSocket& socket = m_session.Socket();
  if (socket.state == RconState::NoSocket) return;
  if (socket.state != RconState::SocketFailed) {
    if (LogIsRunning()) m_session.Log().StopLog();
    if (m_session.Settings().m_restoreLogState) {
      const std::string& lm = m_session.connectLogMessages;
      if (lm != "1" && lm != "-1") m_session.Send("mp_logmessages 0");
      if (m_session.connectLogState == 0) m_session.Send("log off\n\n");
    }
  }
  ResetConnectionPages();
  socket.EndSession();
  connectButtonText = "Connect";
  if (reselectServer && socket.state == RconState::NotConnected) reselectServer();
  RefreshConnectionState();
}

void CRconGeneral::RefreshConnectionState() {
  if (!sheetCreated) return;
  CRconSocket& socket = m_session.Socket();
  stateCopy = socket.state;
  reasonCopy = socket.reason;
  if (view) view->ReadControls();
  m_session.Readers().SetPluginFlags(AdminModPresent(), ClanModPresent());
  UpdateControls(socket.state == RconState::Ready);
  passwordEnabled = socket.state == RconState::NoSocket || socket.state == RconState::NotConnected;

  switch (socket.state) {
    case RconState::NotConnected:
      statusText = std::string("Not Connected") + ReasonText(socket.reason);
      connectButtonText = "Connect";
      break;
    case RconState::Ready: {
      char text[300];
      std::snprintf(text, sizeof text, "%s:%u", currentLogAddress.c_str(), currentLogPort);
      logAddressText = text;
      statusText = "Connected and Ready";
      connectButtonText = "Disconnect";
      break;
    }
    default:
      for (const StateText& t : kStateTexts)
        if (t.state == socket.state) statusText = t.text;
      break;
  }
  if (socket.state == RconState::CheckPassword || socket.state == RconState::GettingStatus)
    challengeText = socket.challenge;
  if (view) view->ShowFields();
}

void CRconGeneral::UpdateControls(bool connected) {
  RconControlInputs in;
  in.connected = connected;
  in.adminMod = AdminModPresent();
  in.clanMod = ClanModPresent();
  in.listArriving = m_session.Socket().pendingKind != RconPending::None;
  in.logRunning = LogIsRunning();
  in.cstrike = strcasecmp(gameDir.c_str(), "cstrike") == 0;
  m_session.Readers().FillControlInputs(in);
  if (view) view->ApplyControls(ComputeRconControls(in));
}

void CRconGeneral::ResetConnectionPages() {
  pelluxFlag = 0;
  pelluxWord = 0;
  adminModText.clear();
  ForgetSessionReadings();
}

void CRconGeneral::ForgetSessionReadings() {
  challengeText.clear();
  versionText.clear();
  hostName.clear();
  logAddressText.clear();
  currentLogAddress.clear();
  currentLogPort = 0;
  if (!sheetCreated) return;
  if (view) view->ShowFields();
  m_session.Status().Clear();
  m_session.Readers().ResetConnection();
}

void CRconGeneral::OnDetectInternetIp() {
  CRconSocket& socket = m_session.Socket();
  if (socket.state != RconState::NotConnected && socket.state != RconState::Ready) return;
  CSettingsRecord& s = m_session.Settings();
  std::string text = "orvgetip--" + m_session.VersionText();
  for (char& c : text)
    if (c == '.') c = '_';
  m_session.savedState = socket.state;
  socket.state = RconState::DetectingIp;
  socket.lastSendMs = m_session.GetClock().MonotonicMs();
  // The service is a numeric address; empty (the default) means none, and so
  // does one no peer can have or a port outside 1..65535 (never cut to 16 bits).
  Endpoint service;
  in_addr a{};
  if (!s.m_ORV_MasterS_IP.empty() && inet_pton(AF_INET, s.m_ORV_MasterS_IP.c_str(), &a) == 1 &&
      IsServerAddress(a.s_addr, s.m_ORV_MasterS_Port)) {
    service.addr = a.s_addr;
    service.port = static_cast<uint16_t>(s.m_ORV_MasterS_Port);
  }
  if (!socket.SendTo(text, service)) {
    socket.state = m_session.savedState;
    m_session.GetPrompt().Message("Error detecting internet IP!!", "ORV error", PromptIcon::Error);
  }
  RefreshConnectionState();
}

void CRconGeneral::OnDetectLanIp() {
  SystemResolver system;
  Resolver* r = m_session.GetResolver() ? m_session.GetResolver() : &system;
  std::optional<uint32_t> local = r->LocalAddress();
  logToAddress = FormatPackedAddress(local ? *local : 0u);
  if (view) view->ShowFields();
}

void CRconGeneral::OnPasswordChanged() {
  RefreshConnectionState();
  if (rememberPassword && storeServerPassword) storeServerPassword(serverIp, serverPort, password);
}

bool CRconGeneral::IsServer(const ServerRecord& r) const { return r.ip == serverIp && r.port == serverPort; }

void CRconGeneral::TakeServer(const ServerRecord& r, bool force) {
  const std::string oldPellux = pelluxText;
  pelluxWord = r.pelluxPort;
  pelluxFlag = r.pelluxPort != 0 ? 1 : 0;
  pelluxText = r.pelluxPort != 0 ? "Yes" : "No";
  const bool notConnected = m_session.State() == RconState::NotConnected;
  if (gameDir == r.info.gameDir && adminModText == r.adminModVersion && clanModText == r.clanModVersion &&
      oldPellux == pelluxText && (!notConnected || force))
    return;
  if (view) view->ReadControls();
  if (notConnected && !force) {
    StorePageSettings();
    serverAddress = r.addressText;
    serverPort = r.port;
    serverIp = r.ip;
    serverText = r.addressText + ":" + std::to_string(static_cast<uint32_t>(r.port));
    password = r.rconPassword;
  }
  if (IsServer(r)) {
    gameDir = r.info.gameDir;
    adminModText = r.adminModVersion;
    clanModText = r.clanModVersion;
  }
  if (view) view->ShowFields();
  RefreshConnectionState();
}

#include "rcon/ui/RconSection.h"

#include <QPointer>
#include <QTimer>

#include "core/ServerRecord.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/DataFolder.h"
#include "platform/DesktopMessaging.h"
#include "rcon/IrcBot.h"
#include "rcon/ui/IrcBotPage.h"
#include "rcon/ui/RconLogPage.h"
#include "rcon/ui/RconSheet.h"

RconPoster QueuedPoster(QObject* context) {
  QPointer<QObject> guard(context);
  return [guard](std::function<void()> fn) {
    if (guard) QTimer::singleShot(0, guard.data(), std::move(fn));
  };
}

CRconSection::CRconSection(RconSessionServices services, CSettingsRecord& settings, std::string versionText,
                           QWidget* parent, DesktopMessaging* desktop)
    : QObject(parent) {
  if (!services.post) services.post = QueuedPoster(this);
  m_session = std::make_unique<CRconSession>(std::move(services), settings, std::move(versionText));
  m_sheetParent = parent;
  CreateIrcBot(desktop);
  // "Remember Password" keeps the typed password in the server's record.
  m_session->General().storeServerPassword = [](uint32_t ip, int32_t port, const std::string& password) {
    if (!g_serverTable) return;
    if (ServerRecord* r = g_serverTable->Find(ip, port)) r->rconPassword = password;
  };
}

CRconSection::~CRconSection() {
  // The pages may go before or after this object: unhook them first.
  m_session->Log().SetRelay(nullptr);
  m_session->SetConsole(nullptr);
  m_session->General().view = nullptr;
  m_session->General().sheetCreated = 0;
  delete m_sheet.data();
}

CRconSheet* CRconSection::Sheet() {
  if (!m_sheetMade) MakeSheet();
  return m_sheet.data();
}

void CRconSection::MakeSheet() {
  m_sheetMade = true;
  m_sheet = new CRconSheet(*m_session, m_sheetParent);
  m_sheet->hide();
  if (auto* logPage = dynamic_cast<CRconLogPage*>(m_sheet->widget(CRconSheet::Log))) {
    CSettingsRecord& settings = m_session->Settings();
    logPage->SetBotPage(new CIrcBotPage(*m_bot, *m_desktop, m_session->Services().prompt, [&settings] {
      return std::make_pair(settings.m_installFolder, ResourceFolder());
    }));
  }
  if (onSheetMade) onSheetMade(*m_sheet);
}

void CRconSection::SetSheetParent(QWidget* parent) {
  m_sheetParent = parent;
  if (m_sheet) m_sheet->setParent(parent);
}

bool CRconSection::Shown() const { return m_session->General().sheetCreated != 0; }

void CRconSection::SetShown(bool shown) {
  CRconGeneral& g = m_session->General();
  if (shown == Shown()) return;
  CRconSheet* sheet = Sheet();
  if (!shown) {
    g.StorePageSettings();
    g.sheetCreated = 0;
    if (sheet) sheet->hide();
    return;
  }
  g.sheetCreated = 1;
  if (sheet) {
    sheet->ShowPage(m_session->Settings().m_lastRconPage);
    sheet->show();
  }
  g.RefreshConnectionState();
}

void CRconSection::CreateIrcBot(DesktopMessaging* desktop) {
  if (!desktop) {
    m_ownDesktop = MakeLinuxDesktopMessaging();
    desktop = m_ownDesktop.get();
  }
  m_desktop = desktop;
  CRconSession& session = *m_session;
  CSettingsRecord& settings = session.Settings();
  const RconSessionServices& services = session.Services();
  m_bot = std::make_unique<CIrcBot>(IrcBotServices{
      *desktop, services.clock, services.prompt, &settings.m_logReplayRunning,
      [&session]() -> const ServerRecord* {
        const CRconGeneral& g = session.General();
        return g_serverTable && g.serverPort >= 0 ? g_serverTable->Find(g.serverIp, g.serverPort) : nullptr;
      },
      [&session] { return session.Log().Running(); }});
  session.Log().SetRelay(m_bot.get());
}

void CRconSection::Tick() {
  if (!m_sheetMade) MakeSheet();  // its pages load settings the bot and the logic use
  if (m_bot) m_bot->Pump();  // replayed lines at their delay
  m_session->TimeoutStep();
  m_session->Players().Tick();  // fading marks: page clock and repaint every 500 ms
}

void CRconSection::SetServer(const ServerRecord& record, bool force) {
  if (!Shown()) return;
  m_session->General().TakeServer(record, force);
}

bool CRconSection::IsPeer(const ServerRecord& record) const {
  const CRconSocket& s = m_session->Socket();
  return s.peerAddress == record.addressText && s.peerPort == record.port;
}

void CRconSection::Shutdown() {
  CRconGeneral& g = m_session->General();
  g.StorePageSettings();
  const RconSessionState st = m_session->State();
  if (st != RconState::NoSocket && st != RconState::NotConnected && st != RconState::DetectingIp &&
      st != RconState::SocketFailed)
    g.Disconnect();
}

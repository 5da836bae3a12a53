#include "mainwin/ui/MainWebParts.h"

#include <QAction>

#include "controls/WebView.h"
#include "core/SettingsRecord.h"
#include "mainwin/MainTick.h"
#include "mainwin/ui/AboutDlg.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "platform/ui/TextCodec.h"

CMainWebParts::CMainWebParts(Services services, std::string versionText)
    : m_s(services), m_versionText(std::move(versionText)), m_check(services.http, services.clock) {
  // Nothing to do until an address is set: the tick never looks at the check.
  m_check.SetReplyCode(kReplyDone);
}

CMainWebParts::~CMainWebParts() { Close(false); }

void CMainWebParts::Start(CStartupNotice::SendTo sendTo) {
  m_notice = std::make_unique<CStartupNotice>(m_s.resolver, std::move(sendTo));
  m_notice->Start(m_s.settings.m_ORV_MasterS_IP, m_s.settings.m_ORV_MasterS_Port, m_versionText);
  const std::string address = VersionCheckAddress(m_s.settings.m_versionCheckUrl, m_versionText);
  if (!address.empty()) {
    m_check.SetReplyCode(kReplyUnread);
    m_check.StartVersionCheck(address);
  }
}

CWebView* CMainWebParts::CreateBannerWindow(QWidget* parent) {
  m_banner = new CWebView(m_s.settings.m_bannerAddress, m_s.urls, m_s.prompt, parent);
  m_banner->setObjectName("banner103");
  m_banner->setFixedSize(470, 62);
  m_check.RestartClock();
  return m_banner;
}

void CMainWebParts::SetBannerText(const std::string& text) {
  if (m_banner) m_banner->SetText(text);
}

void CMainWebParts::VersionCheckTick() {
  if (m_notice) m_notice->Poll();
  VersionCheckTickStep(m_check, m_s.prompt, m_s.host);
}

void CMainWebParts::BannerTick(bool ready) {
  if (m_bannerTimer.Tick(m_s.settings.m_adtimer, ready, m_s.clock.MonotonicMs()))
    SetBannerText(m_s.settings.m_bannerAddress);
}

void CMainWebParts::UpdateLinkActions(const std::function<QAction*(int)>& action) {
  // Runs after every command-state pass (which enables the help entry), so
  // only real changes touch the actions.
  for (int i = 0; i < 6; ++i) {
    QAction* a = action(kPartnerCommands[i]);
    const QString caption = ToQString(PartnerCaption(m_s.settings, i));
    if (a && a->text() != caption) a->setText(caption);
  }
  for (int id : kLinkCommands) {
    QAction* a = action(id);
    const bool enabled = !LinkAddress(m_s.settings, id).empty();
    if (a && a->isEnabled() != enabled) a->setEnabled(enabled);
  }
}

bool CMainWebParts::RunLinkCommand(int id) {
  if (!IsLinkCommand(id)) return false;
  const std::string address = LinkAddress(m_s.settings, id);
  if (address.empty()) return true;
  const int result = OpenUrl(m_s.urls, address, UrlSource::OwnSettings);
  if (result <= 32) ReportUrlOpenFailure(m_s.prompt, result);
  return true;
}

void CMainWebParts::ShowAbout(QWidget* parent) {
  CAboutDlg dlg(parent, m_versionText, m_s.urls, m_s.prompt);
  dlg.exec();
}

void CMainWebParts::Close(bool waitForLookups) {
  m_check.CloseVersionCheck();
  if (m_notice) m_notice->Abandon(waitForLookups);
}

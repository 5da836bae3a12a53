#pragma once
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "mainwin/MainWebLinks.h"
#include "mainwin/StartupNotice.h"
#include "mainwin/VersionCheck.h"

class CSettingsRecord;
class CWebView;
class Clock;
class HttpClient;
class MainTickHost;
class Prompt;
class QAction;
class QWidget;
class Resolver;
class UrlOpener;

// The main window's web pieces: the start-up notice, the version check, the
// banner view, the Help menu's links and the About window. The window keeps
// one of these and forwards its tick steps and commands.
class CMainWebParts {
 public:
  struct Services {
    CSettingsRecord& settings;
    Prompt& prompt;
    UrlOpener& urls;
    HttpClient& http;
    const Clock& clock;
    Resolver& resolver;
    MainTickHost& host;
  };
  CMainWebParts(Services services, std::string versionText);
  ~CMainWebParts();

  // Start-up: the notice through `sendTo` (the rcon socket's plain send-to)
  // and the version check, when their addresses are set.
  void Start(CStartupNotice::SendTo sendTo);
  // The banner view (window 103) with the banner address; restarts the
  // version check's clock.
  CWebView* CreateBannerWindow(QWidget* parent);
  CWebView* Banner() const { return m_banner; }
  // "" stops, "r" reloads, an address navigates.
  void SetBannerText(const std::string& text);

  // Tick steps 10 and 13.
  void VersionCheckTick();
  void BannerTick(bool ready);

  // Greys link entries without an address and names the partners.
  void UpdateLinkActions(const std::function<QAction*(int)>& action);
  // True when `id` is a link command (opened when it has an address).
  bool RunLinkCommand(int id);
  // The About window, modal.
  void ShowAbout(QWidget* parent);

  // Shutdown: the HTTP handles go; a notice look-up is abandoned (or waited
  // for when the resolver goes with the window).
  void Close(bool waitForLookups);

  CVersionCheck& VersionCheck() { return m_check; }
  CBannerTimer& BannerTimer() { return m_bannerTimer; }

 private:
  Services m_s;
  std::string m_versionText;
  CVersionCheck m_check;
  std::unique_ptr<CStartupNotice> m_notice;
  QPointer<CWebView> m_banner;
  CBannerTimer m_bannerTimer;
};

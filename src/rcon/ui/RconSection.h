#pragma once
#include <QObject>
#include <QPointer>
#include <memory>

#include "rcon/RconSession.h"

class QWidget;
class CIrcBot;
class DesktopMessaging;
struct ServerRecord;
class CRconSheet;

// The main window's rcon section: the session (socket, routing, General page
// logic) and the sheet that shows it. The main window owns one for the whole
// run, shows or hides the sheet, runs Tick() from its 100-ms tick and
// Shutdown() before it goes.
class CRconSection final : public QObject {
 public:
  // `desktop`: where the IRC bot finds its channels (null: the Linux back-end).
  CRconSection(RconSessionServices services, CSettingsRecord& settings, std::string versionText, QWidget* parent,
               DesktopMessaging* desktop = nullptr);
  ~CRconSection() override;

  CRconSession& Session() { return *m_session; }
  CRconSheet* Sheet() const { return m_sheet.data(); }
  CIrcBot& Bot() { return *m_bot; }
  bool Shown() const;
  // Shows or hides the section; the routing takes replies only while shown.
  void SetShown(bool shown);
  // The main tick's rcon step.
  void Tick();
  // The selected server goes to the General page (force: texts only).
  void SetServer(const ServerRecord& record, bool force);
  bool IsPeer(const ServerRecord& record) const;
  // Stores the page settings and ends an open session (before the window goes).
  void Shutdown();

 private:
  void CreateIrcBot(DesktopMessaging* desktop);

  std::unique_ptr<CRconSession> m_session;
  QPointer<CRconSheet> m_sheet;
  std::unique_ptr<DesktopMessaging> m_ownDesktop;
  std::unique_ptr<CIrcBot> m_bot;
};

// Posts `fn` to run once the current handler has returned (dropped when
// `context` is gone first).
RconPoster QueuedPoster(QObject* context);

#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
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
// Shutdown() before it goes. The sheet's pages are many widgets that no one
// sees at start: it is made on first use, at the latest by the first tick.
class CRconSection final : public QObject {
 public:
  // `desktop`: where the IRC bot finds its channels (null: the Linux back-end).
  CRconSection(RconSessionServices services, CSettingsRecord& settings, std::string versionText, QWidget* parent,
               DesktopMessaging* desktop = nullptr);
  ~CRconSection() override;

  CRconSession& Session() { return *m_session; }
  // Makes the sheet when it is not made yet.
  CRconSheet* Sheet();
  bool SheetMade() const { return m_sheetMade; }
  // Where the sheet lies (now, or once it is made).
  void SetSheetParent(QWidget* parent);
  // Runs once the sheet is made, before anyone else uses it.
  std::function<void(CRconSheet&)> onSheetMade;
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
  void MakeSheet();

  std::unique_ptr<CRconSession> m_session;
  QPointer<QWidget> m_sheetParent;
  QPointer<CRconSheet> m_sheet;
  bool m_sheetMade = false;
  DesktopMessaging* m_desktop = nullptr;
  std::unique_ptr<DesktopMessaging> m_ownDesktop;
  std::unique_ptr<CIrcBot> m_bot;
};

// Posts `fn` to run once the current handler has returned (dropped when
// `context` is gone first).
RconPoster QueuedPoster(QObject* context);

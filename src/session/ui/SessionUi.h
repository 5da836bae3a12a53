#pragma once
// The main window's side of a game session: its dialogs and the few window
// actions a launch needs, handed in as functions so the window stays thin.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

#include "session/SessionHost.h"

class CIngameControl;
class CMessengerStatus;
class CSettingsRecord;
class CWaitProcessDlg;
class CWonIDDatabase;
class DesktopMessaging;
class HttpClient;
class ProcessSpawner;
class WindowSystem;
class FileChooser;
class Prompt;
class QWidget;

class CSessionUi : public SessionWindow {
 public:
  CSessionUi(QWidget* parent, CSettingsRecord& settings, Prompt& prompt, FileChooser* files);
  ~CSessionUi() override;

  // The in-game control, the messengers and the music player.
  struct DesktopServices {
    ProcessSpawner& processes;
    WindowSystem& windows;
    HttpClient& http;
    std::function<CWonIDDatabase*()> database;
  };
  void SetUpDesktop(DesktopServices services);
  // The tick's step while a game runs: the in-game poll every 500 ms.
  void IngameTick(int64_t nowMs, int64_t& lastPollMs);
  CIngameControl* Ingame() const { return m_ingame.get(); }
  // The desktop's other programs (IRC clients, messengers, music players):
  // one connection for the whole program; null before SetUpDesktop.
  DesktopMessaging* Desktop() const { return m_desktop.get(); }
  std::string versionText;

  std::function<void()> readControls, readFilterControls, disableFilterControls, refillModCombo, switchPlayerColumns,
      minimise, quitAfterStart;
  std::function<bool()> quitRequested;
  std::function<bool(const ServerRecord&)> rconSessionTo;
  std::function<bool(int)> openOptions;
  std::function<bool()> rconLogReceiving;
  std::function<void()> stopRconLog;
  std::function<bool()> botStopsWhenJoining;
  std::function<void()> stopIrcBot;
  // The banner at game start ("") and end ("r"); the rcon password field before a launch.
  std::function<void(const std::string&)> setBannerText;
  std::function<void(const ServerRecord&)> copyRconPasswordField;
  // The buddy tracker's status reports at game start and end.
  std::function<bool()> trackerIdentitySet;
  std::function<void()> resetTrackerCounter;
  std::function<void(char, const ServerRecord*)> sendTrackerStatus;

  void ReadControlsIntoSettings() override { Call(readControls); }
  void ReadFilterControls() override { Call(readFilterControls); }
  void DisableFilterControls() override { Call(disableFilterControls); }
  void RefillModCombo() override { Call(refillModCombo); }
  void SwitchPlayerColumns() override { Call(switchPlayerColumns); }
  void MinimiseMainWindow() override { Call(minimise); }
  void QuitAfterStart() override { Call(quitAfterStart); }
  bool QuitRequested() const override { return quitRequested && quitRequested(); }
  bool RconSessionTo(const ServerRecord& record) const override { return rconSessionTo && rconSessionTo(record); }
  bool OpenOptionsPage(int page) override { return openOptions && openOptions(page); }
  bool RconLogReceiving() const override { return rconLogReceiving && rconLogReceiving(); }
  void StopRconLog() override { Call(stopRconLog); }
  bool BotStopsWhenJoining() const override { return botStopsWhenJoining && botStopsWhenJoining(); }
  void StopIrcBot() override { Call(stopIrcBot); }
  void SetBannerText(const std::string& text) override {
    if (setBannerText) setBannerText(text);
  }
  void CopyRconPasswordField(const ServerRecord& record) override {
    if (copyRconPasswordField) copyRconPasswordField(record);
  }
  bool TrackerIdentitySet() const override { return trackerIdentitySet && trackerIdentitySet(); }
  void ResetTrackerCounter() override { Call(resetTrackerCounter); }
  void SendTrackerStatus(char status, const ServerRecord* record) override {
    if (sendTrackerStatus) sendTrackerStatus(status, record);
  }

  bool AskGamePath(const std::string& modDir) override;
  bool EditServerOptions(const ServerHold& server, const std::string& title, bool rconEditable) override;
  std::optional<std::string> GameStartupDialog(const ServerHold& server, const std::string& configFile) override;
  void RunWaitDialog(CWaitProcess& wait) override;
  void CloseWaitDialog() override;
  void ApplyMessengerStatus(const ServerRecord* record, int joining) override;
  void DeliverIrcScript(int mode, const ServerRecord* record) override;

  // The options pages' status test through the IRC clients (`ircFlag` 1) or
  // the messengers (0), starting at a server kind.
  void RunStatusTest(QWidget* parent, int kind, int ircFlag);
  // The mIRC scripts' status mask after `command` (see MircScriptStatus).
  int MircStatus(const std::string& command);
  // The main list's selected server; null when none.
  std::function<const ServerRecord*()> selectedServer;
  void InstallIngameTemplates(const std::string& folder) override;
  void StopBlacklistQuery() override;

 private:
  static void Call(const std::function<void()>& fn) {
    if (fn) fn();
  }
  QWidget* m_parent;
  CSettingsRecord& m_settings;
  Prompt& m_prompt;
  FileChooser* m_files;
  QPointer<CWaitProcessDlg> m_waitDlg;
  std::unique_ptr<DesktopMessaging> m_desktop;
  std::unique_ptr<CMessengerStatus> m_messengers;
  // Last: its download may still run and is stopped first.
  std::unique_ptr<CIngameControl> m_ingame;
};

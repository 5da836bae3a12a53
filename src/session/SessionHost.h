#pragma once
// What a game session needs from the rest of the program. The side actions
// belong to parts that come later (IRC, messengers, tracker, banner, rcon
// log and bot, in-game templates, options): each has an empty default, so a
// session runs without them.
#include <optional>
#include <string>

struct ServerRecord;
class CWaitProcess;
class ServerHold;

class SessionSideActions {
 public:
  virtual ~SessionSideActions() = default;
  // IRC script: mode 0 joining (with the record), 1 leaving (none).
  virtual void DeliverIrcScript(int mode, const ServerRecord* record) {}
  // Messenger status: the record and 1 when joining, none and 0 when back.
  virtual void ApplyMessengerStatus(const ServerRecord* record, int joining) {}
  // Buddy tracker: whether an identity with a password is set, its report
  // counter and the status report ('s', 'w', 'B').
  virtual bool TrackerIdentitySet() const { return false; }
  virtual void ResetTrackerCounter() {}
  virtual void SendTrackerStatus(char status, const ServerRecord* record) {}
  // Banner web view: "" stops it, "r" refreshes it.
  virtual void SetBannerText(const std::string& text) {}
  // Rcon log page and the IRC bot.
  virtual bool RconLogReceiving() const { return false; }
  virtual void StopRconLog() {}
  virtual bool BotStopsWhenJoining() const { return false; }
  virtual void StopIrcBot() {}
  // The rcon General page's password field takes the record's rcon password
  // (only when the rcon section is shown and not connected).
  virtual void CopyRconPasswordField(const ServerRecord& record) {}
  // In-game control files of the config folder, installed with the console
  // script (the session takes them out again).
  virtual void InstallIngameTemplates(const std::string& configFolder) {}
  // The game has ended: an online cheater lookup still running stops.
  virtual void StopBlacklistQuery() {}
  // The options window on a start page; true when it ended with OK.
  virtual bool OpenOptionsPage(int startPage) { return false; }
  // Stop left the game running: what its launch wrote goes once it has ended.
  virtual void WatchLeftGame() {}
};

// The main window's part of a launch: reading its controls and its dialogs.
class SessionWindow : public SessionSideActions {
 public:
  // Controls into the settings (data exchange and the filter controls).
  virtual void ReadControlsIntoSettings() {}
  virtual void ReadFilterControls() {}
  virtual void DisableFilterControls() {}
  virtual void RefillModCombo() {}
  virtual void SwitchPlayerColumns() {}
  virtual void MinimiseMainWindow() {}
  // "OnRunGame" 2: clear the list's modified mark and end the program.
  virtual void QuitAfterStart() {}
  // Whether an rcon session to this very server runs.
  virtual bool RconSessionTo(const ServerRecord& record) const { return false; }
  // The server options dialog with its "needs a Password!" note; true on OK
  // (false when the server left the list while it was open).
  virtual bool EditServerOptions(const ServerHold& server, const std::string& title, bool rconEditable) {
    return false;
  }
  // Yes to "You haven't set a path for the game": where the game's program
  // is set; true when it ended with OK. The options window's game page.
  virtual bool AskGamePath(const std::string& modDir) { return OpenOptionsPage(1); }
  // The game start-up dialog: the config file it ends with, nothing on Cancel.
  virtual std::optional<std::string> GameStartupDialog(const ServerHold& server, const std::string& configFile) {
    return configFile;
  }
  // Runs the "Waiting" dialog modally until `wait` is done or cancelled.
  virtual void RunWaitDialog(CWaitProcess& wait) {}
  // Asks the open "Waiting" dialog to close (its wait ended).
  virtual void CloseWaitDialog() {}
  // A quit was asked for (close, a signal, the session's end): a launch
  // stops after the dialog or box that was open and starts nothing.
  virtual bool QuitRequested() const { return false; }
};

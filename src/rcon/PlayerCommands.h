#pragma once
// The player menu's commands: copies, kick, kick and join, join password,
// timed bans, Admin Mod and Clan Mod commands, the restrict commands and the
// player-database items. rcon commands go through the session, only in
// state 2. Outside text (names, teams, addresses, prompt answers) is checked
// before it goes into a command.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "rcon/PlayerMenu.h"
#include "rcon/RestrictMenu.h"

class CRconSession;
class CWonIDDatabase;
class Clipboard;
class CSettingsRecord;

// What the main window does for the commands; each is optional (empty: the
// command does nothing more).
struct PlayerCommandHooks {
  // "Kick && Connect": finds (or adds) the General page's server in the main
  // list and selects it; false when there is no server record.
  std::function<bool()> showServer;
  // The shown server's join password (null: no record).
  std::function<std::string*()> serverJoinPassword;
  // Joins the shown server (start the game, no flags).
  std::function<void()> joinServer;
  // The player database changed (the main window refreshes its views).
  std::function<void()> databaseChanged;
  // Repaints the list the menu came from.
  std::function<void()> repaintList;
  // Adds the name to the buddy list (showing the buddy window first).
  std::function<void(const std::string& name)> addToBuddyList;
  // "Get WonIDs, SrvIDs,..": extended player info on or off.
  std::function<void()> toggleExtendedPlayerInfo;
  // The restrict dialog (nothing when cancelled).
  std::function<std::optional<RestrictChoice>()> runRestrictDialog;
  // Blocks the thread for the given milliseconds (tests: advance the fake clock).
  std::function<void(int ms)> wait;
};

class CPlayerCommands {
 public:
  // Without a database the session's player table's is taken when a command runs.
  CPlayerCommands(CRconSession& session, Clipboard& clipboard, CWonIDDatabase* database);

  // Runs one menu command for the clicked player.
  void Run(int id, const PlayerMenuContext& ctx);

  void Kick(const PlayerMenuContext& ctx);
  void KickAndConnect(const PlayerMenuContext& ctx);
  void SetPasswordKickAndConnect(const PlayerMenuContext& ctx);
  // Ban and plug-in items (the list's command ranges).
  void RunPlayerCommand(int id, const PlayerMenuContext& ctx);
  void DatabaseCommand(int id, const PlayerMenuContext& ctx);
  void SendRestrictCommands(const RestrictChoice& choice);

  PlayerCommandHooks hooks;

 private:
  CWonIDDatabase* Database() const;
  bool Ready() const;
  void Send(const std::string& command);
  void Wait(int ms);
  // A prompt answer; nothing when cancelled or refused (with a message).
  std::optional<std::string> AskSafe(const std::string& caption, const std::string& prompt,
                                     const std::string& initial, const std::string& secondLine = {});
  void Ban(int family, int index, const PlayerMenuContext& ctx);

  CRconSession& m_session;
  Clipboard& m_clipboard;
  CWonIDDatabase* m_database;
};

// Whether the session takes player commands: ready, or only waiting for the
// selected player's user information (a right click selects the row, which
// asks for it, just before the menu is built).
bool PlayerCommandsAllowed(int32_t sessionState);

// The setting's join password, made (10 lower-case letters with one
// underscore) and stored when it is empty.
const std::string& EnsureDefaultJoinPassword(CSettingsRecord& settings);

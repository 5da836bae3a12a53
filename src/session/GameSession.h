#pragma once
// One game session of orv: the launch of a game on a server, the anticheat
// tools it needs, the user's tools around it and the end of the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ProcessSpawner.h"
#include "session/GameFolderClaim.h"
#include "session/WrittenGameFiles.h"

struct ServerRecord;
class CServerManager;
class ServerHold;
class CSettingsRecord;
class Clock;
class Prompt;
class WindowSystem;
class SessionWindow;
class CWaitProcess;

enum class ToolEvent { Start, Disconnect, Exit, AnticheatCloseOnDisconnect, AnticheatCloseOnExit };

// The seams a session uses.
struct SessionSeams {
  CServerManager& manager;
  CSettingsRecord& settings;
  Prompt& prompt;
  ProcessSpawner& processes;
  WindowSystem& windows;
  const Clock& clock;
  // The fixed pauses (PunkBuster window, game process, tool poll); tests
  // advance their fake clock here.
  std::function<void(int ms)> sleep;
  // Whether a file can be read (config search); null: the file system.
  std::function<bool(const std::string&)> readable;
};

inline constexpr const char* kPunkBusterWindowTitle = "PunkBuster Client (Half-Life Edition)";
inline constexpr const char* kCheatingDeathWindowClass = "CDeathWndClass";
inline constexpr const char* kConsoleScriptName = "orvam.cfg";
// A launch into a game folder that another copy's launch or game holds.
inline constexpr const char* kGameFolderTakenMessage = "Another copy of Orvane is starting or running this game.";
// A launch into the folder of a game an earlier run started, which this copy
// cannot tell has ended: it cannot see every process (a container).
inline constexpr const char* kEarlierGameQuestion =
    "The game started earlier may still run outside this container: remove its files and go on?";
// A launch that ended because its server left the list meanwhile.
inline constexpr const char* kLaunchServerLeftNotice =
    "The server left the list meanwhile: nothing was saved for it, and the game was not started.";

class CGameSession {
 public:
  CGameSession(SessionSeams seams, SessionWindow& window);
  ~CGameSession();

  // Joins `record`: `freeSlot` 1 when the tick restarts a join after a free
  // slot was found (no start-up dialog, no anticheat start, no list save).
  void StartGame(ServerRecord* record, int freeSlot);
  // The server a free-slot wait began for has left the list: the wait ends,
  // and no other server is joined in its place.
  bool WaitedServerGone() const;

  // Starts a program; on failure shows the start error and returns false.
  bool StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                    ChildPriority priority, int* pid, bool minimised);
  // Tool 0 PunkBuster, 1 Paladin, 2 Cheating Death; mode bit 0 required,
  // bit 1 optional, 0x10 neither. False: the launch must stop.
  bool StartAnticheatTool(int tool, int mode, bool ask, uint8_t* marker);
  // One tool slot at one moment (masks already shifted for the slot).
  int RunConfiguredTool(ToolEvent event, const std::string& commandLine, int waitMask, int askMask,
                        int closeDisconnectMask, int closeQuitMask, int runModeValue, int closeInsteadMask,
                        const ServerRecord* record, int runModeMask);
  // The three slots at one moment with the run mode of that moment.
  void RunTools(ToolEvent event, int runMode, const ServerRecord* record);

  // Tick steps.
  void RunStartTools();          // program start: tools set to run then
  void StartAnticheatClients();  // program start with "PB_close" bit 2
  bool WaitingForTool() const;
  void PollWaitedTool();
  // Once a second while the game runs: true when it has gone, and the game
  // end must run (the caller posts it out of the tick's handler).
  bool GameHasEnded();
  void GameEnd();
  // At program exit: anticheats and tools set for the exit.
  void ProgramExit();

  // Stop left the running game alone: only a quiet once-a-second look for it
  // remains, and once it has gone what its launch wrote is taken out.
  void WatchLeftGame();
  // Every tick; sends, shows and runs nothing.
  void LeftGameTick();
  // At program start: a game remembered from an earlier run that no longer
  // runs gets its files taken out; one still running is watched. A record
  // of another copy that still runs is left to that copy, and so is every
  // record where this copy cannot see every process: the next launch into
  // that folder asks (kEarlierGameQuestion).
  void CleanUpAfterEarlierRun();

  // State of the current join.
  std::string lastGameExe;    // the game's executable
  std::string gameExePath;    // its copy once the game runs
  int64_t lastGameCheck = 0;  // wall seconds
  int64_t lastIngamePoll = 0;
  int gamePid = 0;            // our child: the game or its launcher
  int anticheatPid = 0;
  uint8_t punkBusterStarted = 0;
  uint8_t paladinStarted = 0;
  // The open wait for a tool, polled by the tick.
  CWaitProcess* waitDlg = nullptr;

 private:
  bool Launch(ServerRecord& record, int freeSlot);
  bool AskPassword(ServerRecord& record);
  bool StartAnticheats(ServerRecord& record, const std::string& workDir);
  // `claim` is the launch's claim on the folder (not held when this copy
  // holds it already); null: no claim can be made there, nothing is written,
  // and the box says `unclaimedWhy` when there is more to say.
  void WriteConsoleScript(ServerRecord& record, const std::string& configFolder, GameFolderClaim* claim,
                          bool& written, const std::string& unclaimedWhy);
  // Takes out what the last launch wrote (as written, whatever the settings
  // say now) and forgets it.
  void RemoveWrittenFiles();
  // False: the user kept the files of an earlier run's game in `folder`,
  // and the launch ends.
  bool EarlierGameMayGo(const std::string& folder);
  bool GamePathQuestion(const ServerRecord& record);
  bool StartFreeSlotWait();
  bool GameRunning();
  bool Runs(int pid, const std::string& program);
  // A quit is pending: the launch goes no further.
  bool Quitting() const;
  // The same, or the server the running launch holds has left the list.
  bool Interrupted() const;
  void Error(const std::string& text, const std::string& caption);
  void Sleep(int ms);
  bool Readable(const std::string& path) const;

  SessionSeams m_s;
  SessionWindow& m_window;
  const ServerHold* m_held = nullptr;  // the running launch's server
  std::unique_ptr<ServerHold> m_waited;  // the free-slot wait's server
  WrittenGameFiles m_written;  // what the last launch wrote, until it is taken out
  GameFolderClaim m_claim;     // the game folder of m_written, while its files are ours
  bool m_launchEndsAnyway = false;  // the path question: the launch ends whatever the list does
  // The game Stop left running, watched until it has gone.
  struct LeftGame {
    bool watched = false;
    int pid = 0;
    std::string program;
    int64_t lastCheck = 0;
  } m_left;
};

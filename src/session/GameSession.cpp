#include "session/GameSession.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>

#include "base/AsciiCase.h"
#include "core/ModTable.h"
#include "core/ServerHold.h"
#include "core/ServerListView.h"
#include "core/ServerManager.h"
#include "core/ServerRecord.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/ProcessHelper.h"
#include "platform/ProcessList.h"
#include "platform/Prompt.h"
#include "platform/WindowSystem.h"
#include "session/IngameControl.h"
#include "session/IngameTemplates.h"
#include "session/LaunchRules.h"
#include "session/SessionHost.h"
#include "session/WaitProcess.h"

namespace {
constexpr const char* kAppTitle = "Orvane";
constexpr int kPunkBusterLooks = 42;
constexpr int kPunkBusterPauseMs = 300;
constexpr int kGameSearchRetries = 15;
constexpr int kGameSearchPauseMs = 500;

bool HasWindowTitled(WindowSystem& windows, const std::string& title) {
  for (const WindowInfo& w : windows.TopLevelWindows())
    if (w.title == title) return true;
  return false;
}

std::vector<WindowId> WindowsOf(WindowSystem& windows, const char* title, const char* className) {
  std::vector<WindowId> found;
  for (const WindowInfo& w : windows.TopLevelWindows())
    if ((title && w.title == title) || (className && w.className == className)) found.push_back(w.id);
  return found;
}

bool FileReadable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}
}  // namespace

CGameSession::CGameSession(SessionSeams seams, SessionWindow& window) : m_s(std::move(seams)), m_window(window) {}
CGameSession::~CGameSession() = default;

bool CGameSession::WaitedServerGone() const { return m_waited && m_waited->Gone(); }

void CGameSession::Error(const std::string& text, const std::string& caption) {
  m_s.prompt.Message(text, caption, PromptIcon::Error);
}

void CGameSession::Sleep(int ms) {
  if (m_s.sleep) m_s.sleep(ms);
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool CGameSession::Readable(const std::string& path) const {
  return m_s.readable ? m_s.readable(path) : FileReadable(path);
}

bool CGameSession::StartProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder, ChildPriority priority, int* pid, bool /*minimised*/) {
  // "Minimised" has no portable meaning for a program we start: ignored.
  ProcessSpawner::SpawnResult r = m_s.processes.SpawnWithPriority(program, args, folder, priority);
  if (pid) *pid = r.pid;
  if (r.pid) return true;
  std::string text;
  CProcessHelper::FormatSystemMessage(r.error, text);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "\n\nErrorcode: %u", static_cast<unsigned>(r.error));
  Error("Error Starting Programm: " + text + buffer, "Error");
  return false;
}

// --- the launch ------------------------------------------------------------------

void CGameSession::StartGame(ServerRecord* record, int freeSlot) {
  if (!record || m_s.manager.GetState() != Ready || Quitting()) return;
  m_waited.reset();
  // The tick and the sockets go on inside every box and dialog of the launch,
  // and may take the server out of the list meanwhile: the launch holds it by
  // a claim that its removal empties, and stops at the next step.
  ServerHold server(m_s.manager.Table(), *record);
  const ServerHold* outer = std::exchange(m_held, &server);
  m_launchEndsAnyway = false;
  const bool started = Launch(*record, freeSlot);
  m_held = outer;
  // The user saw a box or dialog end and nothing follow: say why, once.
  if (!started && server.Gone() && !m_launchEndsAnyway && !Quitting())
    m_s.prompt.Notice(kLaunchServerLeftNotice, kAppTitle);
}

bool CGameSession::Quitting() const { return m_window.QuitRequested(); }

bool CGameSession::Interrupted() const { return Quitting() || (m_held && m_held->Gone()); }

bool CGameSession::AskPassword(ServerRecord& record) {
  if (record.passwordMark != 'p' || !record.joinPassword.empty()) return true;
  const bool rconSession = m_window.RconSessionTo(record);
  if (!m_window.EditServerOptions(*m_held, ServerDialogTitle(record), !rconSession) || Interrupted()) return false;
  if (!rconSession) m_window.CopyRconPasswordField(record);
  if (record.joinPassword.empty()) {
    Error("Can't connect to the server without the password!", "Error");
    return false;
  }
  return true;
}

bool CGameSession::Launch(ServerRecord& record, int freeSlot) {
  CSettingsRecord& s = m_s.settings;
  CServerManager& mgr = m_s.manager;
  // 2-4: markers, settings saved before anything changes, the list in quit mode.
  if (!freeSlot) punkBusterStarted = paladinStarted = 0;
  m_window.ReadControlsIntoSettings();
  if (SaveResult saved = s.Save(); !saved.ok) {
    // A file the start could not read was announced then, not at every launch.
    if (!RefusedForUnreadFile(saved)) Error("The settings could not be saved.\n\n" + saved.error, "Error");
    if (Interrupted()) return false;
  }
  if (s.m_OnRunGame == 2 && !freeSlot && !mgr.CurrentListFile().empty()) {
    mgr.SaveServerList(mgr.CurrentListFile(), true);
    if (Interrupted()) return false;  // a failure's box was open
  }

  if (!AskPassword(record)) return false;
  if (record.info.gameDir.empty()) {
    mgr.SetState(Ready);
    Error("Servertype not detected until now!\n\n Please get the serverinfos (ping the server) first before you "
          "start a game",
          "Unable to start game");
    return false;
  }
  // What reaches the command line and the console script is checked first.
  if (!IsSafeServerData(record)) {
    mgr.SetState(Ready);
    Error(kInvalidServerDataMessage, "Unable to start game");
    return false;
  }
  if (std::string refused = CheckLaunchSecrets(s, record); !refused.empty()) {
    Error(refused, "Unable to start game");
    return false;
  }

  // 7-8: the game's entry. One without a program counts as none.
  std::string exePath, workDir;
  const int entry = s.FindModLaunchEntry(record.info.gameDir, exePath, workDir);
  s.m_joinWinAmpAction = s.m_WinAmpAction;
  if (entry < 0 || exePath.empty()) {
    m_launchEndsAnyway = true;  // the user starts it again once the path is set
    GamePathQuestion(record);
    return false;
  }
  lastGameExe = exePath;
  if (workDir.empty()) workDir = FolderOf(exePath);

  // 9: the player's config file.
  ConfigLocation config = FindConfigFile(workDir, record.info.gameDir, [this](const std::string& p) {
    return Readable(p);
  });
  const std::string nameKey = record.info.gameDir + "_name_cfg";
  std::string configFile;
  ReadSettingString(configFile, nameKey, config.file);

  // 10: the start-up dialog.
  if (s.m_view_game_options && !freeSlot) {
    std::optional<std::string> chosen = m_window.GameStartupDialog(*m_held, configFile);
    if (!chosen || Interrupted()) return false;
    if (!EqualsIgnoringAsciiCase(*chosen, configFile)) WriteSettingString(nameKey, *chosen);
  }

  // The game's folder may be shared with other copies of orv: the launch
  // writes there only under the folder's claim, taken before anything is
  // started, and refuses a folder another copy's launch or game holds.
  GameFolderClaim claim;
  bool claimFailed = false;
  std::string unclaimedWhy;
  if (NeedsConsoleScript(s, record) && !config.folder.empty() && !m_claim.Holds(config.folder)) {
    const GameFolderClaim::Result taken = claim.Claim(config.folder);
    if (taken == GameFolderClaim::Result::HeldByAnother) {
      Error(kGameFolderTakenMessage, "Unable to start game");
      return false;
    }
    claimFailed = taken == GameFolderClaim::Result::Failed || taken == GameFolderClaim::Result::NeedsRemoval;
    if (taken == GameFolderClaim::Result::NeedsRemoval) unclaimedWhy = GameFolderBlockedText(claim.Blocking());
    if (taken == GameFolderClaim::Result::Claimed && !EarlierGameMayGo(config.folder)) return false;
  }

  // 11-12: anticheats, and the start through Paladin.
  if (s.m_PBenable == 0 && !freeSlot && !StartAnticheats(record, workDir)) return false;
  std::string program = exePath;
  std::string programDir = workDir;
  if (paladinStarted && s.m_PBenable == 0 && !s.m_PAPath.empty()) {
    program = s.m_PAPath;
    programDir = FolderOf(s.m_PAPath);
  }

  // 13-14: the console script (the arguments come with the start).
  bool scriptWritten = false;
  if (NeedsConsoleScript(s, record)) {
    DefaultModKeys(record);
    WriteConsoleScript(record, config.folder, claimFailed ? nullptr : &claim, scriptWritten, unclaimedWhy);
  }
  if (Interrupted()) {
    if (scriptWritten) RemoveWrittenFiles();
    return false;
  }

  // From here on, a launch that ends without the game takes back what it
  // wrote into the game's folder, as the game end would.
  auto notStarted = [&] {
    if (scriptWritten) RemoveWrittenFiles();
    return false;
  };

  // 16: tools before connecting.
  RunTools(ToolEvent::Start, kToolBeforeConnect, &record);
  if (Interrupted()) return notStarted();

  // 17: free slots.
  if (FreeSlots(record) < 1) {
    // A question about "this Server" closes once that server has left the list.
    const ServerHold& asked = *m_held;
    PromptAnswer a = m_s.prompt.AskWhile(
        "There are no free slots on this Server!\r\nDo you want to wait for a free Slot?\r\n\r\n Press Yes to wait, "
        "No to connect",
        "Wait for free Slots", PromptButtons::YesNoCancel, PromptIcon::Question, [&asked] { return !asked.Gone(); });
    if (a == PromptAnswer::Cancel || Interrupted()) return notStarted();
    if (a == PromptAnswer::Yes) {
      notStarted();
      m_waited = std::make_unique<ServerHold>(*m_held);
      return StartFreeSlotWait();
    }
  }

  // 18-19: logs, the IRC bot, and the side actions of joining.
  if (ReadSettingInt("StopLogsOnConnect", 1) && m_window.RconLogReceiving()) {
    m_window.StopRconLog();
  } else if ((s.m_IRC_flags & 0x8000) || m_window.BotStopsWhenJoining()) {
    m_window.StopIrcBot();
  }
  if (Interrupted()) return notStarted();
  if (!s.m_IM_invisible) m_window.DeliverIrcScript(0, &record);
  m_window.ApplyMessengerStatus(&record, 1);

  // 20: the start, to where the server is now (a look-up may have moved it).
  const std::vector<std::string> args = BuildGameArguments(s, record, punkBusterStarted == 1, scriptWritten);
  int pid = 0;
  if (!StartProgram(program, args, programDir, GamePriority(s.m_gParaRunPriority), &pid, false)) {
    mgr.SetState(Ready);
    if (!s.m_IM_invisible) m_window.DeliverIrcScript(1, nullptr);
    m_window.ApplyMessengerStatus(nullptr, 0);
    return notStarted();
  }
  gamePid = pid;
  lastIngamePoll = 0;
  if (m_window.TrackerIdentitySet() && !s.m_IM_invisible) {
    m_window.ResetTrackerCounter();
    m_window.SendTrackerStatus(s.m_OnRunGame == 2 ? 'w' : 's', &record);
  }
  m_window.SetBannerText("");
  {
    CProcessHelper helper(m_s.processes, m_s.windows, nullptr);
    for (const char* irc : {"mirc.exe", "mirc32.exe"}) {
      if (s.m_IRC_flags & 0x8000) helper.CloseProcessByName(irc);
      else if (s.m_IRC_flags & 0x4000) helper.ShowProcessWindowByName(irc, true, 1);
    }
  }
  gameExePath = lastGameExe;
  for (int i = 0; i < kGameSearchRetries && !GameRunning(); ++i) Sleep(kGameSearchPauseMs);
  mgr.SetRunningGameName(!record.info.description.empty() ? record.info.description : record.info.gameDir);
  mgr.SetState(RunningGame);
  m_window.ReadFilterControls();
  if (s.m_OnRunGame == 2) m_window.QuitAfterStart();
  else if (s.m_OnRunGame == 1) m_window.MinimiseMainWindow();
  lastGameCheck = m_s.clock.WallSeconds();
  return true;
}

bool CGameSession::GamePathQuestion(const ServerRecord& record) {
  CSettingsRecord& s = m_s.settings;
  // Read once: the record may have gone by the time the questions below end.
  const std::string gameDir = record.info.gameDir;
  if (s.AddMod(gameDir, record.info.description) < 0) {
    m_s.prompt.Message("New Game detected, but no space for new ones", kAppTitle, PromptIcon::None);
    return false;
  }
  m_window.RefillModCombo();
  if (!m_s.prompt.YesNo("You haven't set a path for the game \"" + gameDir + "\"\n\nDo you want to set a path now?",
                        kAppTitle))
    return false;
  if (m_window.AskGamePath(gameDir)) {
    m_window.RefillModCombo();
    if (s.m_getwonids || s.m_getPelluxWonids) m_window.SwitchPlayerColumns();
  }
  return true;
}

bool CGameSession::StartAnticheats(ServerRecord& record, const std::string& workDir) {
  CSettingsRecord& s = m_s.settings;
  if (record.anticheatFlags == AnticheatFlag::kUnknown || (record.anticheatFlags & 0x80000000u)) {
    m_s.manager.SetState(Ready);
    Error("Anticheats not detected until now!\n\n Please get the serverinfos (ping the server) first before you "
          "start a game",
          "Unable to start Anticheats");
    return false;
  }
  const AnticheatModes m = AnticheatModesOf(record.anticheatFlags);
  const bool pbWindow = !WindowsOf(m_s.windows, kPunkBusterWindowTitle, nullptr).empty();
  const bool cdWindow = !WindowsOf(m_s.windows, nullptr, kCheatingDeathWindowClass).empty();
  if (m.paladin) {
    // Paladin runs alone: the other tools' windows are closed.
    for (WindowId w : WindowsOf(m_s.windows, kPunkBusterWindowTitle, kCheatingDeathWindowClass)) m_s.windows.Close(w);
  }
  const bool ask = s.m_PBaskBeforeStart != 0;
  // An optional tool refused by a quit's answer must not let the launch go on.
  if (m.punkBuster && !pbWindow && (!StartAnticheatTool(0, m.punkBuster, ask, &punkBusterStarted) || Interrupted()))
    return false;
  if (m.cheatingDeath && !cdWindow && (!StartAnticheatTool(2, m.cheatingDeath, ask, nullptr) || Interrupted()))
    return false;
  if (m.paladin) {
    if (s.m_PAPath.empty()) s.m_PAPath = workDir + "/paladin.exe";
    if (!StartAnticheatTool(1, m.paladin, ask, &paladinStarted) || Interrupted()) return false;
    if (paladinStarted) punkBusterStarted = 1;
  }
  return true;
}

void CGameSession::WriteConsoleScript(ServerRecord& record, const std::string& configFolder, GameFolderClaim* claim,
                                      bool& written, const std::string& unclaimedWhy) {
  CSettingsRecord& s = m_s.settings;
  written = false;
  if (configFolder.empty()) {
    Error("Can't detect directory to set server/AdminMod/ClanMod password or InGame control initialization",
          kAppTitle);
    return;
  }
  // A folder that cannot say who owns its files gets none: as a script that
  // cannot be created, the launch goes on without it.
  SaveResult saved;
  if (claim) {
    s.m_ingameFolder = configFolder;
    // It may hold passwords: readable by the user alone.
    saved = AtomicFile::Save(configFolder + kConsoleScriptName, BuildConsoleScript(s, record), 0600);
  }
  if (!claim || !saved.ok) {
    // Why, where there is more to say: another user's script that a sticky
    // folder keeps (their copy was killed), else what the save met.
    std::string why = unclaimedWhy;
    if (claim && why.empty()) why = GameFolderForeignFileText(configFolder + kConsoleScriptName);
    if (claim && why.empty()) why = saved.error;
    const std::string text = "Error setting server/AdminMod/ClanMod password or InGame control";
    Error(why.empty() ? text : text + "\n\n" + why, kAppTitle);
    return;
  }
  if (claim->Held()) m_claim = std::move(*claim);
  // Remembered before the in-game files are written: a game that outlives
  // the watch still gets its folder back. A new launch's record replaces an
  // older one and ends the watch of a game Stop left running.
  m_left.watched = false;
  m_written = {configFolder, lastGameExe, InstallsIngameTemplates(s),
               InstallsIngameTemplates(s) ? IngameBlocksOf(s) : 0};
  StampThisProcess(m_written);
  RememberWrittenGameFiles(m_written);
  if (m_written.scripts) {
    m_window.InstallIngameTemplates(configFolder);
    RemoveFile(configFolder + "condump000.txt");
  }
  written = true;
}

bool CGameSession::StartFreeSlotWait() {
  CSettingsRecord& s = m_s.settings;
  s.m_savedPingDelay = s.m_PingDelay;
  s.m_savedAutoPing = s.m_AutoPing;
  s.m_AutoPing = 1;
  s.m_PingDelay = std::min(s.m_PingDelay, 3000);
  m_window.DisableFilterControls();
  m_s.manager.SetState(WaitingFreeSlot);
  return false;
}

// --- anticheats ----------------------------------------------------------------------

bool CGameSession::StartAnticheatTool(int tool, int mode, bool ask, uint8_t* marker) {
  CSettingsRecord& s = m_s.settings;
  if (m_s.manager.GetState() != Ready || tool < 0 || tool > 2) return false;
  const bool required = (mode & 1) != 0;
  const std::string name = AnticheatName(tool);
  const std::string* web[] = {&s.m_PBWebAddress, &s.m_PAWebAddress, &s.m_CDWebAddress};
  std::string* path[] = {&s.m_PBPath, &s.m_PAPath, &s.m_CDPath};
  if (ask && !m_s.prompt.YesNo(AnticheatQuestion(tool, mode, *web[tool]), "Do you want to start " + name + "?"))
    return !required && !Interrupted();
  if (path[tool]->empty()) {
    PromptAnswer a = m_s.prompt.Ask(AnticheatMissingPathText(tool, mode, *web[tool]),
                                    AnticheatMissingPathCaption(tool), PromptButtons::OkCancel, PromptIcon::Warning);
    if (a == PromptAnswer::Ok && m_window.OpenOptionsPage(5 + tool)) {
      m_window.RefillModCombo();
      if (s.m_getwonids || s.m_getPelluxWonids) m_window.SwitchPlayerColumns();
    }
    if (path[tool]->empty() || Interrupted()) return !required && !Interrupted();
  }
  if (tool == 1) {
    if (marker) *marker = 1;
    return true;
  }
  m_s.manager.SetState(RunningPunkBuster);
  const std::string program = *path[tool];
  if (!StartProgram(program, {}, FolderOf(program), ChildPriority::Normal, &anticheatPid, false)) {
    m_s.manager.SetState(Ready);
    return !required;
  }
  if (marker) *marker = 1;
  if (tool == 2) {
    m_s.manager.SetState(Ready);
    return true;
  }
  for (int look = 1; look <= kPunkBusterLooks; ++look) {
    if (HasWindowTitled(m_s.windows, kPunkBusterWindowTitle)) {
      m_s.manager.SetState(Ready);
      return true;
    }
    if (look < kPunkBusterLooks) Sleep(kPunkBusterPauseMs);
  }
  Error("Starting PunkBuster Timed out!", "Error");
  m_s.manager.SetState(Ready);
  return !required && !Interrupted();
}

void CGameSession::StartAnticheatClients() {
  CSettingsRecord& s = m_s.settings;
  if (!(s.m_PB_close & 4)) return;
  if (!HasWindowTitled(m_s.windows, kPunkBusterWindowTitle) && !s.m_PBPath.empty())
    StartProgram(s.m_PBPath, {}, FolderOf(s.m_PBPath), ChildPriority::Normal, &anticheatPid, true);
  if (WindowsOf(m_s.windows, nullptr, kCheatingDeathWindowClass).empty() && !s.m_CDPath.empty())
    StartProgram(s.m_CDPath, {}, FolderOf(s.m_CDPath), ChildPriority::Normal, &anticheatPid, true);
}

// --- user tools ----------------------------------------------------------------------

int CGameSession::RunConfiguredTool(ToolEvent event, const std::string& commandLine, int waitMask, int askMask,
                                    int closeDisconnectMask, int closeQuitMask, int runModeValue,
                                    int closeInsteadMask, const ServerRecord* record, int runModeMask) {
  CProcessHelper helper(m_s.processes, m_s.windows, &m_s.prompt);
  CSettingsRecord& s = m_s.settings;
  if ((event == ToolEvent::AnticheatCloseOnDisconnect && (runModeValue & 1)) ||
      (event == ToolEvent::AnticheatCloseOnExit && (runModeValue & 2))) {
    for (const std::string* p : {&s.m_PBPath, &s.m_CDPath}) {
      if (p->empty()) continue;
      if (int pid = helper.FindOwnProcess(*p)) helper.CloseProcessWindow(pid);
    }
    return 1;
  }
  if (commandLine.empty()) return 0;
  if (event != ToolEvent::Start && event != ToolEvent::Disconnect && event != ToolEvent::Exit) return 0;

  // Split first, then fill the placeholders word by word: a server's name
  // can never add or change an argument.
  std::string folder, program;
  std::vector<std::string> args;
  const bool parsed = helper.ParseCommandLine(commandLine, folder, program, args) != 0;
  // Only our own user's copy of the tool counts: another user's of the same
  // name neither keeps ours from starting nor is the one closed below.
  const int running = parsed ? helper.FindOwnProcess(program) : 0;
  const int mode = s.m_run_tool & runModeMask;
  if (mode == runModeValue && (s.m_run_tool & closeInsteadMask)) {
    if (parsed) helper.TerminateProcessByName(program);
    return 1;
  }
  if (mode == runModeValue && running == 0) {
    folder = ExpandToolPlaceholders(folder, record);
    program = ExpandToolPlaceholders(program, record);
    for (std::string& a : args) a = ExpandToolPlaceholders(a, record);
    if ((s.m_run_tool & askMask) &&
        !m_s.prompt.YesNo("Do you want to run the tool \"" + ExpandToolPlaceholders(commandLine, record) + "\" ?",
                          "Run tool?"))
      return 1;
    // The launch that asked may have ended meanwhile (a quit, its server gone).
    if (event != ToolEvent::Exit && Interrupted()) return 1;
    if (!parsed) return 1;
    const int pid = helper.RunProgram(program, args, folder, false, false);
    if ((s.m_run_tool & waitMask) && event != ToolEvent::Exit) {
      CWaitProcess wait(m_s.processes, pid, [this](int ms) { Sleep(ms); });
      waitDlg = &wait;
      const ServerManagerState before = m_s.manager.GetState();
      m_s.manager.SetState(WaitingTool);
      m_window.RunWaitDialog(wait);
      m_s.manager.SetState(before);
      waitDlg = nullptr;
    }
    return 1;
  }
  if (running && ((event == ToolEvent::Disconnect && (s.m_run_tool & closeDisconnectMask)) ||
                  (event == ToolEvent::Exit && (s.m_run_tool & closeQuitMask))))
    helper.CloseProcessWindow(running);
  return 1;
}

void CGameSession::RunTools(ToolEvent event, int runMode, const ServerRecord* record) {
  const std::string* lines[] = {&m_s.settings.m_tool1_path, &m_s.settings.m_tool2_path,
                                &m_s.settings.m_toolleaving_path};
  for (int slot = 0; slot < 3; ++slot) {
    if (event != ToolEvent::Exit && Interrupted()) return;  // a quit ends the chain of tools
    const ToolSlotMasks m = ToolSlot(slot);
    RunConfiguredTool(event, *lines[slot], m.wait, m.ask, m.closeAfterDisconnect, m.closeAfterQuit,
                      m.ModeValue(runMode), m.closeInstead, record, m.modeMask);
  }
}

void CGameSession::RunStartTools() { RunTools(ToolEvent::Start, kToolAtStart, nullptr); }

void CGameSession::ProgramExit() {
  RunConfiguredTool(ToolEvent::AnticheatCloseOnExit, "", 0, 0, 0, 0, m_s.settings.m_PB_close, 0, nullptr, 0);
  RunTools(ToolEvent::Exit, kToolAtQuit, nullptr);
}

bool CGameSession::WaitingForTool() const { return waitDlg != nullptr; }

void CGameSession::PollWaitedTool() {
  if (waitDlg && !waitDlg->PollProcess()) m_window.CloseWaitDialog();
}

// --- the game end --------------------------------------------------------------------

bool CGameSession::GameRunning() { return Runs(gamePid, gameExePath); }

bool CGameSession::Runs(int pid, const std::string& program) {
  // Our child (a launcher script that execs the game keeps its id), or a
  // process of the game's executable of our own user: another user's
  // program of the same name says nothing about ours.
  if (pid > 0 && m_s.processes.IsRunning(pid)) return true;
  CProcessHelper helper(m_s.processes, m_s.windows, nullptr);
  return !program.empty() && helper.FindOwnProcess(program) != 0;
}

bool CGameSession::GameHasEnded() {
  if (m_s.manager.GetState() != RunningGame) return false;
  const int64_t now = m_s.clock.WallSeconds();
  if (now <= lastGameCheck) return false;
  lastGameCheck = now;
  return !GameRunning();
}

void CGameSession::GameEnd() {
  CSettingsRecord& s = m_s.settings;
  if (m_s.manager.GetState() != RunningGame) return;
  m_s.manager.RestoreNormalPriority();
  m_s.manager.SetState(Ready);
  gamePid = 0;
  m_window.ResetTrackerCounter();
  if (!s.m_IM_invisible) m_window.SendTrackerStatus('B', nullptr);
  m_window.ApplyMessengerStatus(nullptr, 0);
  RunConfiguredTool(ToolEvent::AnticheatCloseOnDisconnect, "", 0, 0, 0, 0, s.m_PB_close, 0, nullptr, 0);
  RunTools(ToolEvent::Disconnect, kToolAfterDisconnect, nullptr);
  if (!s.m_IM_invisible) m_window.DeliverIrcScript(1, nullptr);
  m_window.SetBannerText("r");
  m_window.StopBlacklistQuery();
  RemoveWrittenFiles();
  lastGameCheck = m_s.clock.WallSeconds();
}

// The console script holds the passwords; the in-game scripts and the
// blocks in the game's menu files are ours too. A launch of another copy
// that still runs may have taken the record over since: its keys stay, and
// so do the files when it wrote them into the same folder.
void CGameSession::RemoveWrittenFiles() {
  if (m_written.Empty()) return;
  const WrittenGameFiles stored = ReadWrittenGameFiles();
  const bool takenOver = WrittenByAnotherRunningProcess(stored);
  if (!takenOver || stored.folder != m_written.folder) RemoveWrittenGameFiles(m_written);
  m_written = {};
  m_claim.Release();
  if (!takenOver) ForgetWrittenGameFiles();
}

void CGameSession::WatchLeftGame() {
  if (m_written.Empty()) return;  // nothing of ours in the game's folder
  m_left = {true, gamePid, gameExePath, m_s.clock.WallSeconds()};
  gamePid = 0;
}

void CGameSession::LeftGameTick() {
  if (!m_left.watched) return;
  const int64_t now = m_s.clock.WallSeconds();
  if (now <= m_left.lastCheck) return;
  m_left.lastCheck = now;
  if (Runs(m_left.pid, m_left.program)) return;
  m_left.watched = false;
  RemoveWrittenFiles();
}

// The record of an earlier run names files in `folder` that this copy
// kept at its start, unable to tell whether their game still runs: the
// user decides before a launch writes over them, and later takes them out.
bool CGameSession::EarlierGameMayGo(const std::string& folder) {
  const WrittenGameFiles earlier = ReadWrittenGameFiles();
  if (earlier.Empty() || earlier.folder != folder || earlier.writerPid == static_cast<int>(::getpid()) ||
      WrittenByAnotherRunningProcess(earlier) || SeesEveryProcess())
    return true;
  const PromptAnswer a = m_s.prompt.AskWithDefault(kEarlierGameQuestion, kAppTitle, PromptButtons::YesNo,
                                                   PromptIcon::Question, PromptAnswer::No);
  if (a != PromptAnswer::Yes || Interrupted()) return false;
  RemoveWrittenGameFiles(earlier);
  ForgetWrittenGameFiles();
  return true;
}

void CGameSession::CleanUpAfterEarlierRun() {
  const WrittenGameFiles earlier = ReadWrittenGameFiles();
  // Another copy's launch or game in progress: its files, its record.
  if (earlier.Empty() || WrittenByAnotherRunningProcess(earlier)) return;
  // A copy that cannot see every process (in a container, a sandbox) cannot
  // tell that the game has gone, nor that the copy that wrote the record
  // has: files and record stay, and a launch into that folder asks.
  if (!SeesEveryProcess()) return;
  // A copy with another data folder may have launched into that game folder
  // since: while its launch or game holds it, or another user's lock file
  // there may still be a live copy's, the files there are not ours to take.
  // A folder without a lock file of ours (gone, read-only) is cleaned as ever.
  GameFolderClaim claim;
  const GameFolderClaim::Result taken = claim.Claim(earlier.folder);
  if (taken == GameFolderClaim::Result::HeldByAnother || taken == GameFolderClaim::Result::NeedsRemoval) return;
  m_claim = std::move(claim);
  m_written = earlier;
  if (Runs(0, m_written.program)) {
    // The game of a copy that has gone: watched from here, and the record says so.
    StampThisProcess(m_written);
    RememberWrittenGameFiles(m_written);
    m_left = {true, 0, m_written.program, m_s.clock.WallSeconds()};
    return;
  }
  RemoveWrittenFiles();
}

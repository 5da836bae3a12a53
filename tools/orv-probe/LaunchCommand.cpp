#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <type_traits>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/Address.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/EventLoop.h"
#include "platform/ProcessSpawner.h"
#include "platform/WindowSystem.h"
#include "session/GameSession.h"
#include "session/LaunchRules.h"
#include "session/SessionHost.h"

// orv-probe launch [--ini FILE] [--dry-run] [--game DIR] [--name TEXT] [--password PW] [--anticheat N] [--max-seconds S] ADDR:PORT
//   joins a server with the settings of $ORV_HOME: the game's arguments,
//   folder, the files written for it with their bytes, and the states. With
//   --dry-run nothing is started (the files are removed again).
// orv-probe tools [--ini FILE] start|quit|connect|disconnect
//   runs the user's tools of that moment: what each slot ran, closed or ended.
namespace {

std::string QuotedList(const std::vector<std::string>& words) {
  std::vector<std::string> q;
  for (const std::string& w : words) q.push_back(JsonQuote(w));
  return JsonArray(q);
}

// Reports what the session starts and ends; with `dryRun` nothing starts.
class ReportingProcesses final : public ProcessSpawner {
 public:
  ReportingProcesses(ProcessSpawner& inner, bool dryRun) : m_inner(inner), m_dryRun(dryRun) {}
  std::vector<ProcessInfo> Processes() override { return m_inner.Processes(); }
  std::optional<std::string> ResolveLink(const std::string& path) override { return m_inner.ResolveLink(path); }
  SpawnResult Spawn(const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder) override {
    return SpawnWithPriority(program, args, folder, ChildPriority::Normal);
  }
  SpawnResult SpawnWithPriority(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder, ChildPriority priority) override {
    SpawnResult r = m_dryRun ? SpawnResult{kDryRunPid, 0} : m_inner.SpawnWithPriority(program, args, folder, priority);
    JsonLine()
        .Str("ran", program)
        .Raw("args", QuotedList(args))
        .Str("folder", folder)
        .Int("priority", static_cast<int>(priority))
        .Int("pid", r.pid)
        .Int("error", r.error)
        .Print();
    return r;
  }
  int WaitForExit(int pid, int64_t maxMs) override { return m_inner.WaitForExit(pid, maxMs); }
  bool IsRunning(int pid) override { return pid != kDryRunPid && m_inner.IsRunning(pid); }
  bool Terminate(int pid) override {
    bool ok = !m_dryRun && m_inner.Terminate(pid);
    JsonLine().Int("ended", pid).Bool("ok", ok).Print();
    return ok;
  }
  static constexpr int kDryRunPid = 0x7FFFFFFF;

 private:
  ProcessSpawner& m_inner;
  bool m_dryRun;
};

class ReportingWindows final : public WindowSystem {
 public:
  explicit ReportingWindows(WindowSystem& inner) : m_inner(inner) {}
  std::vector<WindowInfo> TopLevelWindows() override { return m_inner.TopLevelWindows(); }
  bool Close(WindowId w) override {
    bool ok = m_inner.Close(w);
    JsonLine().Int("closed", static_cast<int64_t>(w)).Bool("ok", ok).Print();
    return ok;
  }
  bool Minimise(WindowId w) override { return m_inner.Minimise(w); }
  bool Restore(WindowId w) override { return m_inner.Restore(w); }
  bool Hide(WindowId w) override { return m_inner.Hide(w); }
  bool IsMinimised(WindowId w) override { return m_inner.IsMinimised(w); }

 private:
  WindowSystem& m_inner;
};

struct NoProgress : PingProgressRunner {
  void RunModal(PingProgress&) override {}
  void End() override {}
};

// The settings a session reads: a copy of `ini` (default: orv.ini of the data
// folder) in the probe's scratch folder. Every file the program writes that
// the copy names (server lists, the player database, the saved server log) is
// copied beside it and named by its copy instead, and the scratch folder is
// the data folder while the session lives: whatever the session saves lands
// there, never in the user's files.
class ScratchSettings {
 public:
  ScratchSettings(const ProbeHome& home, std::string ini) {
    if (!home.Ok()) return;
    if (ini.empty() && home.UserHome()) ini = *home.UserHome() + "/orv.ini";
    std::error_code ec;
    if (!ini.empty()) std::filesystem::copy_file(ini, SettingsFolder() + "/orv.ini", ec);
    ForgetSettingsFiles();
    int copies = 0;
    auto keepInScratch = [&](const std::string& key) {
      std::string value;
      ReadSettingString(value, key, "", kSettingsFile, kSettingsSection, kUnlimited);
      if (value.empty()) return;
      const std::string path = ResolveDataPathIn(home.UserDataFolder(), value);  // as the user's data folder has it
      if (path.rfind(home.Path() + "/", 0) == 0) return;
      const std::string copy = home.Path() + "/" + std::to_string(++copies) + "-" +
                               std::filesystem::path(path).filename().string();
      std::error_code copyError;
      std::filesystem::copy_file(path, copy, copyError);
      WriteSettingString(key, copy);
    };
    for (size_t i = 0; i < std::extent_v<decltype(CSettingsRecord::m_LastFiles)>; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "LastFiles%02zu", i);
      keepInScratch(key);
    }
    for (const char* key : {"WonID_DB_lastPath", "rcon_savelogsFilename"}) keepInScratch(key);
  }
  ScratchSettings(const ScratchSettings&) = delete;
  ScratchSettings& operator=(const ScratchSettings&) = delete;
};

// Everything a session needs, without a window.
struct ProbeSession {
  ProbeHome home;
  ScratchSettings copied;
  PollEventLoop loop;
  StderrPrompt prompt;
  ServerManagerView view;
  NoProgress progress;
  CServerTable table;
  CSettingsRecord settings;
  std::unique_ptr<CServerManager> manager;
  std::unique_ptr<WindowSystem> x11 = MakeX11WindowSystem();
  ReportingWindows windows{*x11};
  ReportingProcesses processes;
  SessionWindow window;
  std::unique_ptr<CGameSession> session;

  ProbeSession(bool dryRun, const std::string& ini) : copied(home, ini), processes(LinuxProcessSpawner::Instance(), dryRun) {
    settings.Load(&prompt);
    manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, SystemClock::Instance(), prompt, view, progress, table, PackIPv4(127, 0, 0, 1),
                                 {}},
        settings);
    std::function<void(int)> sleep;
    if (dryRun) sleep = [](int) {};
    session = std::make_unique<CGameSession>(
        SessionSeams{*manager, settings, prompt, processes, windows, SystemClock::Instance(), sleep, nullptr}, window);
  }
};

void PrintFiles(const std::string& folder) {
  std::error_code ec;
  if (folder.empty()) return;
  for (const char* name : {"orvam.cfg", "orv_ingame.cfg", "orv_help.cfg"}) {
    const std::string path = folder + name;
    if (!std::filesystem::exists(path, ec)) continue;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    JsonLine().Str("file", path).Str("bytes", bytes.str()).Print();
  }
}

void PrintState(const CServerManager& m) { JsonLine().Int("state", m.GetState()).Print(); }

int Launch(const ProbeArgs& input) {
  ProbeArgs args = input;
  const bool dryRun = TakeFlag(args, "--dry-run");
  std::string game, name, password, anticheat = "0", maxSeconds = "3600", ini;
  TakeOption(args, "--ini", ini);
  TakeOption(args, "--game", game);
  TakeOption(args, "--name", name);
  TakeOption(args, "--password", password);
  TakeOption(args, "--anticheat", anticheat);
  TakeOption(args, "--max-seconds", maxSeconds);
  if (args.size() != 1) {
    std::fprintf(stderr,
                 "usage: orv-probe launch [--dry-run] [--game DIR] [--name TEXT] [--password PW] [--anticheat N] "
                 "[--max-seconds S] ADDR:PORT\n");
    return 2;
  }
  std::string address;
  uint32_t ip = 0;
  int port = 0;
  bool isHost = false;
  // Numbers only: a probe never looks a name up.
  if (!ParseServerAddress(args[0], &address, &ip, &port, &isHost, 27015, false, nullptr)) {
    JsonLine().Str("error", "invalid address").Print();
    return 1;
  }
  ProbeSession p(dryRun, ini);
  ServerRecord* r = p.manager->AddServer(address, port, ip, true);
  if (!r) return 1;
  r->info.gameDir = game;
  r->info.hostName = name;
  r->joinPassword = password;
  r->anticheatFlags = static_cast<uint32_t>(std::stoul(anticheat));
  r->maxPlayers = 1;
  p.settings.m_view_game_options = 0;
  PrintState(*p.manager);
  p.session->StartGame(r, 0);
  PrintState(*p.manager);
  PrintFiles(p.settings.m_ingameFolder);
  if (p.manager->GetState() != RunningGame) return 1;
  if (dryRun) {
    p.session->gamePid = 0;
    p.session->gameExePath.clear();
  } else {
    // Bounded: one check a second, at most --max-seconds.
    const int64_t limit = std::max<int64_t>(1, std::atoll(maxSeconds.c_str()));
    for (int64_t i = 0; i < limit * 5 && !p.session->GameHasEnded(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  p.session->lastGameCheck = 0;
  p.session->GameEnd();
  PrintState(*p.manager);
  const std::string folder = p.settings.m_ingameFolder;
  JsonLine()
      .Str("cleanup", folder)
      .Bool("orvam.cfg", !folder.empty() && std::filesystem::exists(folder + "orvam.cfg"))
      .Print();
  return 0;
}

int Tools(const ProbeArgs& input) {
  ProbeArgs args = input;
  std::string ini;
  TakeOption(args, "--ini", ini);
  const struct {
    const char* name;
    ToolEvent event;
    int mode;
  } moments[] = {{"start", ToolEvent::Start, kToolAtStart},
                 {"quit", ToolEvent::Exit, kToolAtQuit},
                 {"connect", ToolEvent::Start, kToolBeforeConnect},
                 {"disconnect", ToolEvent::Disconnect, kToolAfterDisconnect}};
  for (const auto& m : moments) {
    if (args.size() != 1 || args[0] != m.name) continue;
    ProbeSession p(false, ini);
    const int pbClose = p.settings.m_PB_close;
    if (m.event == ToolEvent::Exit)
      p.session->RunConfiguredTool(ToolEvent::AnticheatCloseOnExit, "", 0, 0, 0, 0, pbClose, 0, nullptr, 0);
    if (m.event == ToolEvent::Disconnect)
      p.session->RunConfiguredTool(ToolEvent::AnticheatCloseOnDisconnect, "", 0, 0, 0, 0, pbClose, 0, nullptr, 0);
    p.session->RunTools(m.event, m.mode, nullptr);
    JsonLine().Str("tools", m.name).Print();
    return 0;
  }
  std::fprintf(stderr, "usage: orv-probe tools start|quit|connect|disconnect\n");
  return 2;
}

}  // namespace

static ProbeCommand launchReg("launch", "launch [--dry-run] [--game DIR] ... ADDR:PORT   join a server as orv does",
                              Launch);
static ProbeCommand toolsReg("tools", "tools start|quit|connect|disconnect   run the user's tools of that moment",
                             Tools);

#pragma once
// A game session over fakes: process table, windows, prompts, clock, and a
// main window that records what the launch asked of it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/ServerHold.h"
#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "session/GameSession.h"
#include "session/IngameTemplates.h"
#include "session/SessionHost.h"
#include "session/WaitProcess.h"
#include "support/FakeProcessSpawner.h"
#include "support/FakeWindowSystem.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

struct RecordingWindow : SessionWindow {
  std::vector<std::string> calls;
  bool optionsOk = false;
  bool serverOptionsOk = true;
  std::string passwordTyped;  // what the server options dialog stores
  std::optional<std::string> startupAnswer;  // unset: keeps the config file
  bool startupCancel = false;
  bool quitRequested = false;
  int waitPolls = 0;
  CGameSession* session = nullptr;

  // Runs inside each of the window's dialogs, with its note: the tick and
  // the sockets go on inside a real one.
  std::function<void(const std::string&)> whileOpen;

  void Note(const std::string& s) { calls.push_back(s); }
  void Open(const std::string& s) {
    Note(s);
    if (whileOpen) whileOpen(s);
  }
  void DeliverIrcScript(int mode, const ServerRecord* r) override { Note("irc " + std::to_string(mode)); }
  void ApplyMessengerStatus(const ServerRecord* r, int joining) override { Note("messenger " + std::to_string(joining)); }
  void SetBannerText(const std::string& t) override { Note("banner '" + t + "'"); }
  void SendTrackerStatus(char status, const ServerRecord*) override { Note(std::string("tracker ") + status); }
  // Set: the shipped templates are really installed (the session takes them out).
  const CSettingsRecord* templateSettings = nullptr;
  void InstallIngameTemplates(const std::string& folder) override {
    Note("install templates");
    if (templateSettings) ::InstallIngameTemplates(folder, IngameTemplateFolder(), *templateSettings, "9.9");
  }
  void StopBlacklistQuery() override { Note("stop lookup"); }
  bool OpenOptionsPage(int page) override {
    Open("options " + std::to_string(page));
    return optionsOk;
  }
  void RefillModCombo() override { Note("refill mods"); }
  void DisableFilterControls() override { Note("disable filters"); }
  void QuitAfterStart() override { Note("quit"); }
  void MinimiseMainWindow() override { Note("minimise"); }
  // As the real dialog's OK: nothing is written into a server that has gone.
  bool EditServerOptions(const ServerHold& server, const std::string& title, bool) override {
    Open("server options " + title);
    if (!serverOptionsOk || server.Gone()) return false;
    server.Get()->joinPassword = passwordTyped;
    return true;
  }
  std::optional<std::string> GameStartupDialog(const ServerHold&, const std::string& configFile) override {
    Open("startup " + configFile);
    if (startupCancel) return std::nullopt;
    return startupAnswer ? startupAnswer : configFile;
  }
  // The tick polls the open wait; here the loop stands in for it.
  void RunWaitDialog(CWaitProcess& wait) override {
    Open("wait " + std::to_string(wait.Pid()));
    while (session->WaitingForTool() && !wait.Done() && waitPolls < 100) {
      ++waitPolls;
      session->PollWaitedTool();
    }
  }
  void CloseWaitDialog() override { Note("wait closed"); }
  bool QuitRequested() const override { return quitRequested; }
};

struct NoProgress : PingProgressRunner {
  void RunModal(PingProgress&) override {}
  void End() override {}
};

struct SessionFixture {
  TempDir dir;
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  ServerManagerView view;
  NoProgress progress;
  CServerTable table;
  FakeProcessSpawner procs;
  FakeWindowSystem windows;
  RecordingWindow window;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerManager> manager;
  std::unique_ptr<CGameSession> session;
  ServerRecord* server = nullptr;
  int sleptMs = 0;
  std::string gameDir;  // the game's install folder, with cstrike/config.cfg

  explicit SessionFixture(ProcessSpawner* processes = nullptr) {
    setenv("ORV_HOME", dir.Path().c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    settings->m_view_game_options = 0;
    settings->m_AutoPing = 0;
    manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, clock, prompt, view, progress, table, PackIPv4(127, 0, 0, 1), {}}, *settings);
    NewSession(processes);
    gameDir = dir.Path() + "/hl";
    std::filesystem::create_directories(gameDir + "/cstrike");
    std::ofstream(gameDir + "/cstrike/config.cfg") << "name \"Old\"\n";
    settings->m_modLaunch[0] = {"", gameDir + "/hl_linux", "cstrike"};
    settings->m_modLaunchCount = 1;
    server = manager->AddServer("127.0.0.5", 27015, PackIPv4(127, 0, 0, 5), true);
    server->info.hostName = "Test";
    server->info.gameDir = "cstrike";
    server->info.description = "Counter-Strike";
    server->info.map = "de_dust";
    server->maxPlayers = 16;
    server->players = 3;
    server->anticheatFlags = 0;
  }
  // A session as a copy of orv that starts anew has it (the old one's ends).
  void NewSession(ProcessSpawner* processes = nullptr) {
    session.reset();
    session = std::make_unique<CGameSession>(
        SessionSeams{*manager, *settings, prompt, processes ? *processes : procs, windows, clock,
                     [this](int ms) {
                       sleptMs += ms;
                       clock.Advance(ms);
                     },
                     nullptr},
        window);
    window.session = session.get();
  }
  ~SessionFixture() {
    session.reset();
    manager.reset();
    unsetenv("ORV_HOME");
  }
  std::string Script() const {
    std::ifstream in(gameDir + "/cstrike/orvam.cfg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The server reports `dir` and the user has set a path for that game.
  void GameDirWithPath(const std::string& dir) {
    server->info.gameDir = dir;
    settings->m_modLaunch[1] = {"", gameDir + "/hl_linux", dir};
    settings->m_modLaunchCount = 2;
  }
  bool ScriptExists() const { return std::filesystem::exists(gameDir + "/cstrike/orvam.cfg"); }
  std::vector<std::string> Captions() const {
    std::vector<std::string> c;
    for (const auto& s : prompt.shown) c.push_back(s.caption);
    return c;
  }
};

// Probes of the in-game control, the downloader, the music player and the
// messengers: the program's own code paths, without a window.
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ServerProbeSupport.h"
#include "common/Probe.h"
#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/DesktopMessaging.h"
#include "platform/HttpClient.h"
#include "platform/ProcessHelper.h"
#include "platform/ProcessSpawner.h"
#include "players/WonIDDatabase.h"
#include "session/HttpDownloader.h"
#include "session/IngameControl.h"
#include "session/MessengerStatus.h"
#include "session/WinampControl.h"

namespace {

// One game window, always focused; the keys pressed in it are kept.
class ProbeGameWindow final : public WindowSystem {
 public:
  std::vector<WindowInfo> TopLevelWindows() override {
    WindowInfo w;
    w.id = 1;
    w.title = "Half-Life";
    w.className = kGameWindowClass;
    return {w};
  }
  bool Close(WindowId) override { return false; }
  bool Minimise(WindowId) override { return false; }
  bool Restore(WindowId) override { return false; }
  bool Hide(WindowId) override { return false; }
  bool IsMinimised(WindowId) override { return false; }
  bool PressFunctionKey(WindowId, int index) override {
    if (index < 0 || index > 11) return false;
    keys.push_back("F" + std::to_string(index + 1));
    return true;
  }
  std::vector<std::string> keys;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// orv-probe ingame-poll FOLDER [--db FILE]: one poll over the game folder's
// console dump; prints the answer written to orv_out.cfg and the key pressed.
// A lookup that starts is followed until its answer (at most 60 s).
int IngamePoll(const ProbeArgs& input) {
  ProbeArgs args = input;
  std::string dbPath;
  TakeOption(args, "--db", dbPath);
  if (args.size() != 1) {
    JsonLine().Str("error", "usage: ingame-poll FOLDER [--db FILE]").Print();
    return 2;
  }
  // What the database and the poll keep in the settings goes to the scratch folder's.
  ProbeHome home;
  StderrPrompt prompt;
  MemoryClipboard clipboard;
  CWonIDDatabase db(CWonIDDatabase::Services{prompt, SystemClock::Instance(), clipboard});
  if (!dbPath.empty() && !db.Load(dbPath, true, 0)) {
    JsonLine().Str("error", "the database could not be read").Str("db", dbPath).Print();
    return 1;
  }
  CSettingsRecord settings;
  settings.m_ingameFolder = args[0] + (args[0].empty() || args[0].back() != '/' ? "/" : "");
  ProbeGameWindow windows;
  std::unique_ptr<DesktopMessaging> desk = MakeLinuxDesktopMessaging();
  std::vector<std::string> notices;
  CIngameControl control{IngameSeams{settings, windows, *desk, CurlHttpClient::Instance(),
                                     [&db] { return &db; }, nullptr,
                                     [&](const std::string& t) { notices.push_back(t); }}};
  const std::string answerPath = settings.m_ingameFolder + kIngameAnswerFile;
  auto report = [&] {
    const std::string answer = ReadText(answerPath);
    JsonLine()
        .Str("answer", answer)
        .Str("key", windows.keys.empty() ? "" : windows.keys.back())
        .Bool("lookup_running", control.downloader != nullptr)
        .Print();
    windows.keys.clear();
    ::unlink(answerPath.c_str());
  };
  ::unlink(answerPath.c_str());
  control.PollIngameControl();
  report();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (control.downloader && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    control.PollIngameControl();
    if (!control.downloader) report();
  }
  for (const std::string& n : notices) JsonLine().Str("notice", n).Print();
  return 0;
}

// orv-probe http-get URL FILE: the downloader's transfer and its end state.
int HttpGet(const ProbeArgs& args) {
  if (args.size() != 2) {
    JsonLine().Str("error", "usage: http-get URL FILE").Print();
    return 2;
  }
  CHttpDownloader d(CurlHttpClient::Instance());
  d.url = args[0];
  d.localFile = args[1];
  d.Start();
  while (d.State() == CHttpDownloader::kRunning) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  JsonLine()
      .Int("state", d.State())
      .Str("error", d.ErrorText())
      .Int("bytes", d.State() == CHttpDownloader::kDone ? static_cast<int64_t>(ReadText(args[1]).size()) : -1)
      .Print();
  return d.State() == CHttpDownloader::kDone ? 0 : 1;
}

// orv-probe music ACTION: the join action (or its undo, negative) on the
// music player the session bus offers; prints the player window before and after.
int Music(const ProbeArgs& args) {
  if (args.size() != 1) {
    JsonLine().Str("error", "usage: music ACTION (-13..13)").Print();
    return 2;
  }
  std::unique_ptr<DesktopMessaging> desk = MakeLinuxDesktopMessaging();
  auto show = [&](const char* when) {
    std::vector<DesktopWindow> windows = desk->TopLevelWindows();
    JsonLine l;
    l.Str("when", when).Bool("running", !windows.empty());
    if (!windows.empty()) {
      l.Str("class", windows[0].className)
          .Str("title", windows[0].title)
          .Int("state", desk->SendWindowMessage(windows[0].id, kWmUser, 0, kWinampIpcIsPlaying));
    }
    l.Print();
  };
  show("before");
  ControlWinamp(*desk, std::atoi(args[0].c_str()));
  show("after");
  return 0;
}

// orv-probe messenger start|end: the messengers' status for a join of a
// loopback test server (or its end) with the settings of $ORV_HOME, read from
// a copy in the scratch folder (defaults when ORV_HOME is unset).
int Messenger(const ProbeArgs& args) {
  if (args.size() != 1 || (args[0] != "start" && args[0] != "end")) {
    JsonLine().Str("error", "usage: messenger start|end").Print();
    return 2;
  }
  ProbeHome home;
  home.CopyUserSettings();
  StderrPrompt prompt;
  CSettingsRecord settings;
  settings.Load(&prompt);
  ServerRecord record;
  record.info.hostName = "ORV test server";
  record.info.description = "Half-Life";
  record.info.map = "crossfire";
  record.addressText = "127.0.0.1";
  record.port = 27193;
  std::unique_ptr<WindowSystem> windows = MakeX11WindowSystem();
  std::unique_ptr<DesktopMessaging> desk = MakeLinuxDesktopMessaging();
  CMessengerStatus status{MessengerSeams{settings, *desk, LinuxProcessSpawner::Instance(), *windows, nullptr, nullptr}};
  const bool starting = args[0] == "start";
  JsonLine l;
  l.Int("result", status.ApplyMessengerStatus(starting ? &record : nullptr, starting ? 1 : 0));
  if (starting) l.Str("text", MessengerAwayText(settings, record));
  l.Print();
  return 0;
}

ProbeCommand ingameReg("ingame-poll", "ingame-poll FOLDER [--db FILE]        one in-game control poll", IngamePoll);
ProbeCommand httpReg("http-get", "http-get URL FILE                     the downloader", HttpGet);
ProbeCommand musicReg("music", "music ACTION                          the music player's join action", Music);
ProbeCommand messengerReg("messenger", "messenger start|end                   the messengers' status", Messenger);

}  // namespace

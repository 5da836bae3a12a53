#include <QApplication>
#include <QScopeGuard>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "core/ServerManager.h"
#include "core/ServerPlayerTable.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/UrlHandler.h"
#include "mainwin/InstanceChannel.h"
#include "mainwin/PendingCommand.h"
#include "mainwin/RunningCopies.h"
#include "mainwin/StartupDecision.h"
#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/QuitSignals.h"
#include "mainwin/ui/StartPictures.h"
#include "platform/Clock.h"
#include "platform/LargePages.h"
#include "platform/ProcessSpawner.h"
#include "platform/ui/QtEventLoop.h"
#include "platform/ui/QtPrompt.h"
#include "platform/ui/StartupWarmUp.h"
#include "players/BuddyList.h"

namespace {
// A list file's size, 0 when it cannot be had; at most what a list reads.
size_t SavedFileBytes(const std::string& path) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<size_t>(std::min<std::uintmax_t>(bytes, kServerListFileLimit));
}
}  // namespace

int main(int argc, char** argv) {
  // The start touches tens of megabytes for the first time (the server list
  // above all): in huge pages where the system offers them.
  UseLargePagesForHeap(size_t(32) << 20);
  // The toolkit's first-use work that no window waits for runs beside the
  // start; it ends before the application object goes.
  StartupWarmUp warmUp;
  // A reader that goes away (the saved log as a FIFO, a child's pipe) makes a
  // write fail, never ends the program.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication app(argc, argv);
  // The pictures' thread, once they are drawn, also makes the heap's next
  // huge pages ready while the window is built: the server list then fills
  // them instead of clearing each. Every start fills two pages (the one in
  // use and the next); the list's records take about eight times the bytes
  // of their file on top. Whole pages only, rounded down: a page the start
  // would not fill is not made.
  const size_t heapAhead = (size_t(4) << 20) + 8 * SavedFileBytes(StartServerListFile());
  warmUp.ApplicationMade([heapAhead] {
    DrawStartPictures();
    FaultInHeapAhead(heapAhead);
  });
  const auto endWarmUp = qScopeGuard([&warmUp] { warmUp.Join(); });
  app.setApplicationName("orv");
  std::vector<std::string> args(argv + 1, argv + argc);

  // Another copy may take over this start (a link, or only one copy allowed).
  {
    QtPrompt prompt;
    const std::string folder = CInstanceChannel::SocketFolder();
    StartupEnvironment env;
    env.ownPid = static_cast<int>(::getpid());
    // The processes are listed once, and only when another copy left its socket.
    std::optional<std::vector<int>> copies;
    env.findOrvProcess = [&](int n) {
      if (!copies) {
        copies.emplace();
        if (CInstanceChannel::HasOtherSockets(folder, env.ownPid)) {
          ProcessInfo self;
          ReadProcess(env.ownPid, self);
          copies = RunningCopies(LinuxProcessSpawner::Instance().Processes(), self);
        }
      }
      return n >= 1 && n <= static_cast<int>(copies->size()) ? (*copies)[n - 1] : 0;
    };
    env.hasHandOverSocket = [&](int pid) { return CInstanceChannel::HasSocket(folder, pid); };
    env.handOver = [&](int pid, const std::string& command) {
      return !folder.empty() && CInstanceChannel::Send(CInstanceChannel::SocketPath(folder, pid), command);
    };
    env.readSettingInt = [](const std::string& key, int def) { return ReadSettingInt(key, def); };
    env.writeSettingInt = [](const std::string& key, int value) { WriteSettingInt(key, value); };
    env.prompt = &prompt;
    if (DecideStartup(args, env) == StartupResult::HandedOver) return 0;
  }

  RegisterRunningProgram();
  ProgramServerTables tables;
  ProgramPlayerTable players;
  ProgramBuddyList buddies;
  int rc = 0;
  {
    CMainDlg dlg;
    dlg.show();
    ReadyFirstPicture(dlg);

    // Other copies hand their links over once the window is there.
    QtEventLoop loop;
    CInstanceChannel channel(loop, SystemClock::Instance());
    channel.SetReceiver([](const std::string& text) { g_pendingCommand = text; });
    channel.Listen(CInstanceChannel::SocketFolder(), static_cast<int>(::getpid()));

    // A polite kill (logout, `kill`) closes the window the normal way.
    CQuitSignals quitSignals(dlg);
    // The window may sit in the tray with no window shown: it ends the program itself.
    app.setQuitOnLastWindowClosed(false);
    rc = app.exec();
    channel.Close();
  }
  return rc;
}

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

#include "core/ServerPlayerTable.h"
#include "core/ServerTable.h"
#include "core/SettingsHelpers.h"
#include "core/SettingsRecord.h"
#include "core/UrlHandler.h"
#include "mainwin/InstanceChannel.h"
#include "mainwin/PendingCommand.h"
#include "mainwin/RunningCopies.h"
#include "mainwin/SavedFileNames.h"
#include "mainwin/StartupDecision.h"
#include "mainwin/ui/MainDlg.h"
#include "mainwin/ui/QuitSignals.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/LargePages.h"
#include "platform/ProcessSpawner.h"
#include "platform/ui/FirstPicture.h"
#include "platform/ui/QtEventLoop.h"
#include "platform/ui/QtPrompt.h"
#include "players/BuddyList.h"
#include "players/WonIDDatabase.h"

int main(int argc, char** argv) {
  // The start touches tens of megabytes for the first time (the server list
  // above all): in huge pages where the system offers them. It also sets the
  // allocator's top pad and mmap threshold for the whole run, everywhere.
  UseLargePagesForHeap(size_t(32) << 20);
  // A reader that goes away (the saved log as a FIFO, a child's pipe) makes a
  // write fail, never ends the program; so does a file-size limit (ulimit -f):
  // the save reports it, and the list and settings in memory stay.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  // A data folder another user could have filled (or could swap) is refused
  // before anything is read from it or written to it.
  if (const DataFolderCheck folder = CheckDataFolder(); !folder.refusal.empty()) {
    std::fprintf(stderr, "orv: %s\n", folder.refusal.c_str());
    QtPrompt().Message(folder.refusal, "Orvane", PromptIcon::Error);
    return 1;
  }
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
    // What saves of a copy killed in the middle left behind, now that the
    // settings have named the lists and the player database saved here.
    {
      std::vector<std::string> named;
      if (const CSettingsRecord* s = dlg.Settings())
        named.assign(std::begin(s->m_LastFiles), std::end(s->m_LastFiles));
      if (const CWonIDDatabase* db = dlg.WonIDDatabase()) named.push_back(db->CurrentPath());
      RemoveStaleTemporaryFiles(DataFolderPath(), SavedFileNamesIn(DataFolderPath(), named));
    }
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

// The user's files and the program's own, saved through every kind of name:
// a link of the user's own is written through (its target keeps its mode and
// the link stays), and a name that leads to no regular file is refused with
// nothing replaced. The database layer is the lowest that holds all three
// saves: the export, the database and the server list.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/ServerManager.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "platform/AtomicFile.h"
#include "platform/EventLoop.h"
#include "players/WonIDDatabase.h"
#include "players/WonIDFile.h"
#include "support/FifoGuard.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"
#include "WonIDTestSupport.h"

namespace {

std::string Read(const std::string& path) {
  std::string text;
  return ReadWholeFile(path, text) ? text : "<unreadable>";
}

struct ListSaver {
  PollEventLoop loop;
  FakeClock clock;
  ScriptedPrompt prompt;
  ServerManagerView view;
  NoPingProgress progress;
  CServerTable table;
  std::unique_ptr<CSettingsRecord> settings;
  std::unique_ptr<CServerManager> manager;
  explicit ListSaver(const std::string& home) {
    ::setenv("ORV_HOME", home.c_str(), 1);
    settings = std::make_unique<CSettingsRecord>();
    settings->m_AutoPing = 0;
    manager = std::make_unique<CServerManager>(
        CServerManager::Services{loop, clock, prompt, view, progress, table, PackIPv4(127, 0, 0, 1), {}}, *settings);
    manager->AddServer("127.0.0.1", 27015, PackIPv4(127, 0, 0, 1), true);
  }
  ~ListSaver() {
    manager.reset();
    ::unsetenv("ORV_HOME");
  }
};

}  // namespace

TEST(SaveThroughLinks, EverySaveWritesTheFileTheNameLeadsToOrRefuses) {
  enum Name { Plain, LinkToFile, LinkToMissing, Device, Fifo };
  enum Save { Export, Database, List };
  const char* nameText[] = {"a plain file", "a link to a file", "a link to a missing file", "a device", "a FIFO"};
  const char* saveText[] = {"banned.cfg export (append)", "database save", "server list save"};
  for (Save save : {Export, Database, List}) {
    for (Name name : {Plain, LinkToFile, LinkToMissing, Device, Fifo}) {
      SCOPED_TRACE(std::string(saveText[save]) + " to " + nameText[name]);
      TempDir dir;
      const std::string home = dir.Path() + "/home";
      ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
      // The game server's layout: server/banned.cfg -> ../common/banned.cfg.
      ASSERT_EQ(::mkdir((dir.Path() + "/common").c_str(), 0755), 0);
      ASSERT_EQ(::mkdir((dir.Path() + "/server").c_str(), 0755), 0);
      const std::string named = dir.Path() + "/server/banned.cfg";
      const std::string real = dir.Path() + "/common/banned.cfg";
      std::string leadsTo = named;
      std::unique_ptr<FifoGuard> fifo;
      switch (name) {
        case Plain:
          ASSERT_TRUE(AtomicFile::Save(named, "// old\n", 0640));
          break;
        case LinkToFile:
          ASSERT_TRUE(AtomicFile::Save(real, "// old\n", 0640));
          ASSERT_EQ(::symlink("../common/banned.cfg", named.c_str()), 0);
          leadsTo = real;
          break;
        case LinkToMissing:
          ASSERT_EQ(::symlink("../common/banned.cfg", named.c_str()), 0);
          leadsTo = real;
          break;
        case Device: ASSERT_EQ(::symlink("/dev/null", named.c_str()), 0); break;
        case Fifo:
          fifo = std::make_unique<FifoGuard>(named);
          ASSERT_TRUE(fifo->Made());
          break;
      }
      struct stat before{};
      ::lstat(named.c_str(), &before);

      WonIDServices services;
      CWonIDDatabase db(services.Get());
      db.CreateEntry(12345, 0x81, "a", "");
      std::unique_ptr<ListSaver> list;
      if (save == List) list = std::make_unique<ListSaver>(home);
      bool ok = false;
      std::string error;
      auto run = [&] {
        switch (save) {
          case Export:
            ok = db.ExportBannedCfg(named, WonIDKinds::kBoth | WonIDExportOption::kAppend, ~0u) == 1;
            error = db.LastError();
            break;
          case Database:
            ok = db.Save(named) == 1;
            error = db.LastError();
            break;
          case List:
            ok = list->manager->SaveServerList(named, true);
            error = list->prompt.shown.empty() ? "" : list->prompt.shown.back().text;
            break;
        }
      };
      if (fifo)
        ASSERT_TRUE(fifo->Finishes(run)) << "the save waited on the FIFO";
      else
        run();

      struct stat after{};
      ASSERT_EQ(::lstat(named.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "the name is still what it was";
      if (name == Device || name == Fifo) {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
        continue;
      }
      EXPECT_TRUE(ok) << error;
      const std::string content = Read(leadsTo);
      switch (save) {
        case Export:
          EXPECT_EQ(content, std::string(name == LinkToMissing ? "" : "// old\n") + "banid 0.0 12345\n");
          break;
        case Database: EXPECT_EQ(content.substr(0, kWonIDMagicSize), std::string(kWonIDMagic, kWonIDMagicSize)); break;
        case List: EXPECT_EQ(content.substr(0, 4), "ORVV"); break;
      }
      EXPECT_EQ(Read(named), content) << "the name leads to the new content";
      struct stat target{};
      ASSERT_EQ(::stat(leadsTo.c_str(), &target), 0);
      // The export keeps the file's mode; the database and the list hold
      // passwords and addresses, and take group and others' bits away.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      const unsigned mode = name == LinkToMissing ? (save == Export ? 0666u & ~mask : 0600u)
                                                  : (save == Export ? 0640u : 0600u);
      EXPECT_EQ(target.st_mode & 0777, mode);
      size_t files = 0;
      for (const char* folder : {"/common", "/server"})
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path() + folder)) ++files;
      EXPECT_EQ(files, name == Plain ? 1u : 2u) << "no temporary file left behind";
    }
  }
}

// An orv:// link opened through the desktop's openers reaches orv as a link
// it reads: GLib's `gio open`, and `xdg-open` where it finds no known desktop
// (a plain window manager), each with the handler entry that is installed
// (the program found on PATH) and with the one orv writes for itself at
// start (the program's absolute path). A stub in orv's place records the
// arguments it was given.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/UrlHandler.h"
#include "mainwin/PendingCommand.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "support/ProcessTestUtil.h"
#include "support/TempDir.h"

namespace {

const char* const kLink = "orv://pw@127.0.0.5:27015/";

struct Opener {
  const char* name;
  std::vector<std::string> command;  // the link follows
  bool needsDisplay;
};

// The scratch desktop of one case: the handler entry, mimeapps.list naming
// it, and a stub `orv` that writes its arguments, one a line, to `args`.
struct ScratchDesktop {
  TempDir dir;
  std::string bin = dir.Path() + "/bin";
  std::string stub = bin + "/orv";
  std::string args = dir.Path() + "/args";
  std::string dataHome = dir.Path() + "/data";
  std::string configHome = dir.Path() + "/config";

  bool Make(const std::string& entry) {
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + args + ".tmp' && mv '" + args + ".tmp' '" +
                               args + "'\n";
    return MakeFolders(bin) && AtomicFile::Save(stub, script).ok && ::chmod(stub.c_str(), 0755) == 0 &&
           MakeFolders(dataHome + "/applications") && MakeFolders(dir.Path() + "/system-data") &&
           MakeFolders(dir.Path() + "/system-config") && MakeFolders(configHome) &&
           AtomicFile::Save(dataHome + "/applications/" + kUrlHandlerDesktopFile, entry).ok &&
           AtomicFile::Save(configHome + "/mimeapps.list", MimeAppsWithUrlHandler("")).ok;
  }

  // No desktop variables and no session bus: the opener has only the scratch
  // folders to go by (the system's own entries are out of reach too), and a
  // browser it might fall back on is a program that fails.
  std::vector<std::string> Environment(bool display) const {
    std::vector<std::string> env = {
        "PATH=" + bin + ":/usr/bin:/bin",          "HOME=" + dir.Path(),
        "XDG_DATA_HOME=" + dataHome,               "XDG_CONFIG_HOME=" + configHome,
        "XDG_DATA_DIRS=" + dir.Path() + "/system-data", "XDG_CONFIG_DIRS=" + dir.Path() + "/system-config",
        "XDG_CACHE_HOME=" + dir.Path() + "/cache", "BROWSER=/bin/false",
    };
    for (const char* name : {"DISPLAY", "XAUTHORITY"})
      if (display && std::getenv(name)) env.push_back(std::string(name) + "=" + std::getenv(name));
    return env;
  }

  std::vector<std::string> Received() const {
    std::string text;
    if (!ReadWholeFile(args, text)) return {};
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

std::string InstalledEntry() {
  std::string text;
  ReadWholeFile(std::string(ORV_SOURCE_DIR) + "/resources/desktop/" + kUrlHandlerDesktopFile, text);
  return text;
}

}  // namespace

TEST(LinkOpeners, EachOpenerWithEachHandlerEntryHandsOrvTheLink) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "runs under Xvfb";
  const Opener openers[] = {
      {"gio open", {"/usr/bin/gio", "open"}, false},
      {"xdg-open", {"/usr/bin/xdg-open"}, true},
  };
  for (const Opener& opener : openers) {
    ASSERT_EQ(::access(opener.command[0].c_str(), X_OK), 0) << opener.command[0] << " (scripts/install-deps)";
    for (const bool written : {false, true}) {
      SCOPED_TRACE(std::string(opener.name) + (written ? ", the entry orv writes" : ", the installed entry"));
      ScratchDesktop desktop;
      const std::string entry = written ? UrlHandlerDesktopEntry(desktop.stub) : InstalledEntry();
      ASSERT_FALSE(entry.empty());
      ASSERT_TRUE(desktop.Make(entry));

      std::vector<std::string> argv = opener.command;
      argv.push_back(kLink);
      const pid_t pid = SpawnWithEnvironment(argv, desktop.Environment(opener.needsDisplay));
      ASSERT_GT(pid, 0);
      EXPECT_EQ(WaitExitCode(pid, 20000), 0);
      // gio returns once the handler is started; the stub may still be writing.
      ASSERT_TRUE(PollUntil([&] { return !desktop.Received().empty(); }, 10000)) << "orv was never started";
      const std::vector<std::string> args = desktop.Received();
      EXPECT_EQ(ParseUrlCommandLine(args), std::optional<std::string>("pw@127.0.0.5:27015"))
          << "arguments: " << ::testing::PrintToString(args);
    }
  }
}

// The installed programs: `cmake --install` of this build folder into a
// scratch prefix outside the checkout, the installed layout and menu entries,
// and the installed orv taking its shipped files from the prefix alone.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "core/UrlHandler.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "support/ProcessTestUtil.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
const char* const kDesktopEntries[] = {"orv.desktop", "orv-url-handler.desktop", "chess.desktop"};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A scratch prefix with this build installed into it, as `make install` does.
class InstalledTree {
 public:
  InstalledTree() : m_prefix(m_dir.Path() + "/prefix") {
    m_run = RunTool(ORV_CMAKE_COMMAND, {"--install", ORV_BINARY_DIR, "--prefix", m_prefix}, nullptr, {}, 120000);
  }
  bool Ok() const { return m_run.exitCode == 0; }
  std::string Output() const { return m_run.out + m_run.err; }
  const std::string& Prefix() const { return m_prefix; }
  std::string Path(const std::string& rel) const { return m_prefix + "/" + rel; }
  std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(m_prefix))
      if (!e.is_directory()) files.insert(fs::relative(e.path(), m_prefix).string());
    return files;
  }

 private:
  TempDir m_dir;
  std::string m_prefix;
  ToolRun m_run;
};

// What the install must hold: the two programs, the shipped files of
// resources/, the menu entries and the icons; nothing else (no probes, tests
// or benchmarks).
std::set<std::string> ExpectedFiles() {
  std::set<std::string> files = {"bin/orv", "bin/chess", "share/orv/About.html"};
  for (const char* entry : kDesktopEntries) files.insert(std::string("share/applications/") + entry);
  for (int size : kIconSizes)
    for (const char* name : {"orv", "chess"})
      files.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + name +
                   ".png");
  const fs::path resources = fs::path(ORV_SOURCE_DIR) / "resources";
  for (const char* folder : {"Bots", "cfg_templates"})
    for (const auto& e : fs::directory_iterator(resources / folder))
      files.insert(std::string("share/orv/") + folder + "/" + e.path().filename().string());
  // Made by the set-up where Debian's country data could be had.
  if (fs::exists(resources / "generated/ip-country.csv")) files.insert("share/orv/generated/ip-country.csv");
  return files;
}

// The value of `key` in a desktop entry's text, or "".
std::string EntryValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// Files opened in watched folders, as the kernel reports them (inotify), so
// the test sees which copy of a shipped file the other process read.
class OpenWatch {
 public:
  OpenWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~OpenWatch() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Add(const std::string& folder) {
    const int wd = inotify_add_watch(m_fd, folder.c_str(), IN_OPEN);
    if (wd < 0) return false;
    m_folders[wd] = folder;
    return true;
  }
  // Reads what has arrived; true once `path` was opened (waits at most `ms`).
  bool WaitFor(const std::string& path, int ms) {
    for (int waited = 0; waited <= ms; waited += 20) {
      Drain();
      if (m_opened.count(path)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  const std::set<std::string>& Opened() {
    Drain();
    return m_opened;
  }

 private:
  void Drain() {
    alignas(inotify_event) char buf[4096];
    for (;;) {
      const ssize_t n = ::read(m_fd, buf, sizeof buf);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
        if (ev->len && m_folders.count(ev->wd)) m_opened.insert(m_folders[ev->wd] + "/" + ev->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
      }
    }
  }
  int m_fd;
  std::map<int, std::string> m_folders;
  std::set<std::string> m_opened;
};

}  // namespace

TEST(Install, LayoutHoldsTheProgramsTheirFilesEntriesAndIcons) {
  InstalledTree tree;
  ASSERT_TRUE(tree.Ok()) << tree.Output();
  ASSERT_NE(tree.Prefix().rfind(std::string(ORV_SOURCE_DIR) + "/", 0), 0u) << "the prefix must lie outside the checkout";

  const std::set<std::string> expected = ExpectedFiles();
  const std::set<std::string> found = tree.Files();
  for (const std::string& f : expected) EXPECT_TRUE(found.count(f)) << "missing " << f;
  for (const std::string& f : found) EXPECT_TRUE(expected.count(f)) << "installed but not expected: " << f;

  for (const char* program : {"bin/orv", "bin/chess"})
    EXPECT_EQ(::access(tree.Path(program).c_str(), X_OK), 0) << program;
  EXPECT_EQ(ReadText(tree.Path("share/orv/About.html")), ReadText(fs::path(ORV_SOURCE_DIR) / "resources/About.html"));
  for (int size : kIconSizes) {
    for (const char* name : {"orv", "chess"}) {
      const std::string file =
          tree.Path("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + name + ".png");
      QImage image(QString::fromStdString(file));
      EXPECT_EQ(image.size(), QSize(size, size)) << file;
    }
  }
}

// Each entry passes the desktop's own checker; each names an installed program
// and, where shown in menus, an installed icon.
TEST(Install, MenuEntriesAreValidAndPointAtInstalledFiles) {
  InstalledTree tree;
  ASSERT_TRUE(tree.Ok()) << tree.Output();
  for (const char* name : kDesktopEntries) {
    const std::string path = tree.Path(std::string("share/applications/") + name);
    const ToolRun check = RunTool("/usr/bin/desktop-file-validate", {path});
    EXPECT_EQ(check.exitCode, 0) << name << ": " << check.out << check.err;
    const std::string text = ReadText(path);
    const std::string exec = EntryValue(text, "Exec");
    EXPECT_TRUE(fs::exists(tree.Path("bin/" + exec.substr(0, exec.find(' '))))) << name << ": " << exec;
    const std::string icon = EntryValue(text, "Icon");
    if (EntryValue(text, "NoDisplay") != "true") {
      EXPECT_TRUE(fs::exists(tree.Path("share/icons/hicolor/48x48/apps/" + icon + ".png"))) << name << ": " << icon;
    }
  }
}

// The installed link handler is the entry orv writes for itself at start,
// under the same name, so the user's copy replaces it once orv has run and
// mimeapps.list names the same entry either way.
TEST(Install, LinkHandlerEntryIsTheOneOrvRegisters) {
  InstalledTree tree;
  ASSERT_TRUE(tree.Ok()) << tree.Output();
  const std::string installed = ReadText(tree.Path(std::string("share/applications/") + kUrlHandlerDesktopFile));
  EXPECT_EQ(installed, UrlHandlerDesktopEntry("orv"));
  EXPECT_EQ(EntryValue(installed, "MimeType"), std::string(kUrlSchemeMimeType) + ";");
  EXPECT_EQ(EntryValue(installed, "Exec"), "orv %u");
}

// The installed orv, started offscreen with a data folder that has run before
// (a newer version's mark: About comes up, the first-start questions do not),
// shows the About page of its own share folder: a marker image that only that
// page names is read. (Which folder a program without its share folder falls
// back to is ResourceFolderFor's test.)
TEST(Install, InstalledOrvReadsTheShareFolderBesideIt) {
  // The real program looks up its master servers' names at start: only
  // where no look-up can leave this machine.
  if (!getenv("ORV_LOOPBACK_ONLY")) GTEST_SKIP() << "needs the loopback-only namespace";
  InstalledTree tree;
  ASSERT_TRUE(tree.Ok()) << tree.Output();
  const std::string share = tree.Path("share/orv");
  ASSERT_TRUE(AtomicFile::Save(share + "/About.html",
                               "<html><body><p>installed page</p><img src=\"install-marker.png\"></body></html>\n")
                  .ok);
  fs::copy_file(tree.Path("share/icons/hicolor/16x16/apps/orv.png"), share + "/install-marker.png");

  OpenWatch watch;
  ASSERT_TRUE(watch.Add(share));

  TempDir home;
  const std::string run = home.Path() + "/run";
  ASSERT_TRUE(MakeFolders(run));
  ASSERT_TRUE(AtomicFile::Save(home.Path() + "/orv.ini", "[orv]\nORV_Version=33620227\nAutoPing=0\n").ok);
  const pid_t pid = SpawnWithEnvironment({tree.Path("bin/orv")}, OrvProgramEnvironment(home.Path(), run));
  ASSERT_GT(pid, 0);
  const bool shown = watch.WaitFor(share + "/install-marker.png", 30000);
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitExitCode(pid, 15000), 0);
  EXPECT_TRUE(shown) << "the installed About page was not shown";
  EXPECT_TRUE(watch.Opened().count(share + "/About.html"));
}

// The package of `make package`, where one was made: its fields and files.
TEST(Install, PackageHasTheRuntimeDependsAndTheInstalledFiles) {
  std::string deb;
  for (const auto& e : fs::directory_iterator(ORV_BINARY_DIR)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("orv_", 0) == 0 && e.path().extension() == ".deb") deb = e.path().string();
  }
  if (deb.empty()) GTEST_SKIP() << "no package: `make package` has not run in this build folder";

  const ToolRun info = RunTool("/usr/bin/dpkg-deb", {"--info", deb});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find(" Package: orv\n"), std::string::npos) << info.out;
  // Depends: exactly the runtime packages that scripts/install-deps installs.
  const ToolRun depends = RunTool("/usr/bin/dpkg-deb", {"--field", deb, "Depends"});
  ASSERT_EQ(depends.exitCode, 0) << depends.err;
  std::set<std::string> listed, runtime;
  std::istringstream fields(depends.out);
  for (std::string name; std::getline(fields, name, ',');) {
    name.erase(0, name.find_first_not_of(" \n"));
    name.erase(name.find_last_not_of(" \n") + 1);
    listed.insert(name);
  }
  std::istringstream lines(ReadText(fs::path(ORV_SOURCE_DIR) / "scripts/runtime-packages"));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') runtime.insert(line);
  EXPECT_EQ(listed, runtime);

  const ToolRun contents = RunTool("/usr/bin/dpkg-deb", {"--contents", deb});
  ASSERT_EQ(contents.exitCode, 0) << contents.err;
  std::set<std::string> packaged;
  for (const std::string& line : contents.Lines()) {
    const size_t dot = line.find(" ./");
    if (dot != std::string::npos && line.back() != '/') packaged.insert(line.substr(dot + 3));
  }
  std::set<std::string> expected;
  for (const std::string& f : ExpectedFiles()) expected.insert("usr/" + f);
  EXPECT_EQ(packaged, expected);
}

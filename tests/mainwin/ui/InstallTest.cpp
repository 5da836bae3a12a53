// The installed programs: `cmake --install` of this build folder into a
// scratch prefix outside the checkout, the installed layout and menu entries,
// and the installed orv taking its shipped files from the prefix alone.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "core/UrlHandler.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/DynamicLibrary.h"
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

// What one program's install must hold, with the program in `programDir`
// ("bin" for installs, "games" in the packages): the program, its menu
// entries, icons, manual page, copyright and changelog, and for orv the
// shipped files of resources/; nothing else (no probes, tests or benchmarks).
std::set<std::string> ProgramFiles(const std::string& name, const std::string& programDir) {
  std::set<std::string> files = {programDir + "/" + name, "share/applications/" + name + ".desktop",
                                 "share/man/man6/" + name + ".6.gz", "share/doc/" + name + "/copyright",
                                 "share/doc/" + name + "/changelog.gz"};
  for (int size : kIconSizes)
    files.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + name + ".png");
  if (name != "orv") return files;
  files.insert("share/applications/orv-url-handler.desktop");
  files.insert("share/orv/About.html");
  const fs::path resources = fs::path(ORV_SOURCE_DIR) / "resources";
  for (const char* folder : {"Bots", "cfg_templates"})
    for (const auto& e : fs::directory_iterator(resources / folder))
      files.insert(std::string("share/orv/") + folder + "/" + e.path().filename().string());
  // Made by the set-up where Debian's country data could be had.
  for (const char* made : {"ip-country.csv", "ip-country.bin"})
    if (fs::exists(resources / "generated" / made)) files.insert(std::string("share/orv/generated/") + made);
  return files;
}

std::set<std::string> ExpectedFiles() {
  std::set<std::string> files = ProgramFiles("orv", "bin");
  files.merge(ProgramFiles("chess", "bin"));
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

// The section names of an ELF file (readelf).
std::set<std::string> SectionsOf(const std::string& file) {
  std::set<std::string> names;
  const ToolRun run = RunTool("/usr/bin/readelf", {"-S", "-W", file});
  for (const std::string& line : run.Lines()) {
    const size_t bracket = line.find("] ");
    if (line.find('[') == std::string::npos || bracket == std::string::npos) continue;
    std::istringstream words(line.substr(bracket + 2));
    std::string name;
    if (words >> name) names.insert(name);
  }
  return names;
}

}  // namespace

TEST(Install, LayoutHoldsTheProgramsTheirFilesEntriesAndIcons) {
  InstalledTree tree;
  ASSERT_TRUE(tree.Ok()) << tree.Output();
  ASSERT_NE(tree.Prefix().rfind(std::string(ORV_SOURCE_DIR) + "/", 0), 0u) << "the prefix must lie outside the checkout";

  const std::set<std::string> expected = ExpectedFiles();
  const std::set<std::string> found = tree.Files();
  for (const std::string& f : expected) EXPECT_TRUE(found.count(f)) << "missing " << f;
  for (const std::string& f : found) EXPECT_TRUE(expected.count(f)) << "installed but not expected: " << f;

  for (const char* program : {"bin/orv", "bin/chess"}) {
    EXPECT_EQ(::access(tree.Path(program).c_str(), X_OK), 0) << program;
    EXPECT_EQ(SectionsOf(tree.Path(program)).count(".symtab"), 0u) << program << " is not stripped";
  }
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

namespace {

// The packages of `make package`, made from this build folder by cpack into a
// scratch folder.
class BuiltPackages {
 public:
  BuiltPackages() {
    m_run = RunTool("/usr/bin/cpack", {"--config", std::string(ORV_BINARY_DIR) + "/CPackConfig.cmake", "-B", m_dir.Path()},
                    nullptr, {}, 240000);
  }
  bool Ok() const { return m_run.exitCode == 0; }
  std::string Output() const { return m_run.out + m_run.err; }
  // The .deb of package `name`, or "".
  std::string Deb(const std::string& name) const {
    for (const auto& e : fs::directory_iterator(m_dir.Path()))
      if (e.path().filename().string().rfind(name + "_", 0) == 0 && e.path().extension() == ".deb")
        return e.path().string();
    return "";
  }
  std::string Scratch() const { return m_dir.Path(); }

 private:
  TempDir m_dir;
  ToolRun m_run;
};

std::string Field(const std::string& deb, const std::string& field) {
  const ToolRun run = RunTool("/usr/bin/dpkg-deb", {"--field", deb, field});
  std::string value = run.out;
  while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
  return value;
}

std::set<std::string> SplitList(const std::string& text) {
  std::set<std::string> names;
  std::istringstream in(text);
  for (std::string name; std::getline(in, name, ',');) {
    name.erase(0, name.find_first_not_of(" \n"));
    name.erase(name.find_last_not_of(" \n") + 1);
    if (!name.empty()) names.insert(name);
  }
  return names;
}

// scripts/runtime-packages/<name>: the packages it lists.
std::set<std::string> RuntimeList(const std::string& name) {
  std::set<std::string> runtime;
  std::istringstream lines(ReadText(fs::path(ORV_SOURCE_DIR) / "scripts/runtime-packages" / name));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') runtime.insert(line);
  return runtime;
}

// "name (>= version)" entries of a Depends list or a runtime list: name ->
// lowest version ("" when the entry has none).
std::map<std::string, std::string> LowestVersions(const std::set<std::string>& entries) {
  std::map<std::string, std::string> versions;
  for (const std::string& e : entries) {
    const size_t open = e.find(" (>= ");
    versions[e.substr(0, open)] = open == std::string::npos ? "" : e.substr(open + 5, e.find(')') - open - 5);
  }
  return versions;
}

// What dpkg-shlibdeps makes the Depends of `program` from the libraries it
// links and the symbols it takes from them, run in the scratch folder `dir`.
std::set<std::string> ShlibDepends(const std::string& program, const std::string& dir) {
  const ToolRun run = RunTool("/bin/sh", {"-c", "cd \"$1\" && mkdir -p debian && : > debian/control && "
                                                "dpkg-shlibdeps -O \"$2\"", "sh", dir, program},
                              nullptr, {}, 240000);
  for (const std::string& line : run.Lines())
    if (line.rfind("shlibs:Depends=", 0) == 0) return SplitList(line.substr(15));
  ADD_FAILURE() << "dpkg-shlibdeps: " << run.out << run.err;
  return {};
}

// A sanitizer build (CI's) links the sanitizers' run-time libraries (and so
// their packages) as well; no package is made from such a build, so they count
// for no dependency.
bool SanitizerRuntime(const std::string& soname) {
#if defined(__SANITIZE_ADDRESS__)
  return soname.rfind("libasan", 0) == 0 || soname.rfind("libubsan", 0) == 0;
#else
  (void)soname;
  return false;
#endif
}

// The shared libraries `program` links: its NEEDED entries.
std::vector<std::string> NeededLibraries(const std::string& program) {
  std::vector<std::string> needed;
  for (const std::string& line : RunTool("/usr/bin/readelf", {"-d", "-W", program}).Lines()) {
    const size_t from = line.find('[');
    if (line.find("(NEEDED)") == std::string::npos || from == std::string::npos) continue;
    std::string name = line.substr(from + 1, line.find(']') - from - 1);
    if (!SanitizerRuntime(name)) needed.push_back(std::move(name));
  }
  return needed;
}

// The Debian packages holding the libraries at `paths`, looked up with
// dpkg -S by folder and name, so the same names in other architectures'
// folders do not count.
std::set<std::string> PackagesOf(const std::vector<fs::path>& paths) {
  std::vector<std::string> patterns = {"-S"};
  for (const fs::path& path : paths)
    patterns.push_back("*/" + path.parent_path().filename().string() + "/" + path.filename().string());
  std::set<std::string> packages;
  for (const std::string& line : RunTool("/usr/bin/dpkg", patterns).Lines()) {
    std::string package = line.substr(0, line.find(": "));
    package = package.substr(0, package.find(':'));  // the architecture
    packages.insert(package);
  }
  return packages;
}

// The Debian packages that hold the shared libraries `program` links, found
// where the dynamic linker finds them (ldd).
std::set<std::string> LibraryPackages(const std::string& program) {
  std::map<std::string, std::string> found;  // library name -> path
  for (const std::string& line : RunTool("/usr/bin/ldd", {program}).Lines()) {
    std::istringstream words(line);
    std::string name, arrow, path;
    words >> name >> arrow >> path;
    if (arrow != "=>") path = name;
    found[fs::path(name).filename().string()] = path;
  }
  std::vector<fs::path> paths;
  for (const std::string& name : NeededLibraries(program))
    paths.push_back(found.count(name) ? fs::path(found[name]) : fs::path(name));
  return PackagesOf(paths);
}

// The Debian packages that hold the libraries orv opens itself on first use,
// found where the dynamic linker finds them for this process.
std::set<std::string> OpenedLibraryPackages() {
  std::vector<fs::path> paths;
  for (const char* soname : kOpenedLibraries) {
    void* library = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    link_map* map = nullptr;
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map) {
      ADD_FAILURE() << soname << " cannot be opened";
      continue;
    }
    paths.push_back(map->l_name);
  }
  return PackagesOf(paths);
}

}  // namespace

// Both packages of one cpack run: Section games, the program in /usr/games,
// menu entries naming it there, each with its own files and with Depends
// exactly its own runtime list, whose shared libraries are those the program
// links and, for orv, those it opens itself on first use (no more, no fewer),
// at versions no lower than those dpkg-shlibdeps finds the program needs.
// orv does not link the libraries it opens itself, so a start that never
// needs them does not load them. orv recommends what opens web links and
// what indexes its link entry.
TEST(Packages, EachHasItsOwnDependsFilesAndEntries) {
  BuiltPackages packages;
  ASSERT_TRUE(packages.Ok()) << packages.Output();
  for (const std::string name : {"orv", "chess"}) {
    SCOPED_TRACE(name);
    const std::string deb = packages.Deb(name);
    ASSERT_FALSE(deb.empty()) << packages.Output();
    EXPECT_EQ(Field(deb, "Package"), name);
    EXPECT_EQ(Field(deb, "Section"), "games");
    const std::set<std::string> runtime = RuntimeList(name);
    EXPECT_EQ(SplitList(Field(deb, "Depends")), runtime);
    const std::set<std::string> recommends =
        name == "orv" ? std::set<std::string>{"xdg-utils", "desktop-file-utils"} : std::set<std::string>{};
    EXPECT_EQ(SplitList(Field(deb, "Recommends")), recommends);

    const ToolRun contents = RunTool("/usr/bin/dpkg-deb", {"--contents", deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.err;
    std::set<std::string> packaged;
    for (const std::string& line : contents.Lines()) {
      const size_t dot = line.find(" ./");
      if (dot != std::string::npos && line.back() != '/') packaged.insert(line.substr(dot + 3));
    }
    std::set<std::string> expected;
    for (const std::string& f : ProgramFiles(name, "games")) expected.insert("usr/" + f);
    EXPECT_EQ(packaged, expected);

    const std::string root = packages.Scratch() + "/" + name + "-root";
    ASSERT_EQ(RunTool("/usr/bin/dpkg-deb", {"-x", deb, root}).exitCode, 0);
    const std::string program = root + "/usr/games/" + name;
    EXPECT_EQ(SectionsOf(program).count(".symtab"), 0u) << "not stripped";
    const std::map<std::string, std::string> lowest = LowestVersions(runtime);
    std::set<std::string> libraries;
    for (const auto& [p, version] : lowest)
      if (p.rfind("lib", 0) == 0) libraries.insert(p);
    const std::map<std::string, std::string> needed = LowestVersions(ShlibDepends(program, packages.Scratch()));
    EXPECT_GE(needed.size(), 4u);
    for (const auto& [p, version] : needed) {
      if (SanitizerRuntime(p)) continue;
      SCOPED_TRACE(p + " needs " + version);
      ASSERT_EQ(lowest.count(p), 1u);
      if (version.empty()) continue;
      EXPECT_EQ(RunTool("/usr/bin/dpkg", {"--compare-versions", lowest.at(p), "ge", version}).exitCode, 0)
          << "Depends names " << (lowest.at(p).empty() ? "no version" : lowest.at(p));
    }
    std::set<std::string> used = LibraryPackages(program);
    if (name == "orv") {
      const std::vector<std::string> needed = NeededLibraries(program);
      for (const char* soname : kOpenedLibraries)
        EXPECT_EQ(std::count(needed.begin(), needed.end(), soname), 0) << soname << " is linked";
      used.merge(OpenedLibraryPackages());
    }
    EXPECT_EQ(used, libraries);

    const std::string entry = ReadText(root + "/usr/share/applications/" + name + ".desktop");
    EXPECT_EQ(EntryValue(entry, "Exec"), "/usr/games/" + name);
    if (name == "orv") {
      EXPECT_EQ(ReadText(root + "/usr/share/applications/" + kUrlHandlerDesktopFile),
                UrlHandlerDesktopEntry("/usr/games/orv"));
    }
  }
}

// The copyright files' Files patterns are paths of the source tree, as the
// format has them (the country table is made in resources/generated), not
// where the files are installed.
TEST(Packages, CopyrightFilesPatternsAreSourcePaths) {
  for (const std::string name : {"orv", "chess"}) {
    std::istringstream lines(ReadText(fs::path(ORV_SOURCE_DIR) / "packaging" / ("copyright-" + name)));
    int patterns = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("Files: ", 0) != 0) continue;
      std::istringstream words(line.substr(7));
      for (std::string pattern; words >> pattern; ++patterns) {
        if (pattern == "*") continue;
        const std::string top = pattern.substr(0, pattern.find('/'));
        EXPECT_TRUE(fs::is_directory(fs::path(ORV_SOURCE_DIR) / top)) << name << ": " << pattern;
      }
    }
    EXPECT_GT(patterns, 0) << name;
  }
}

// lintian on both packages reports no error but the placeholder address the
// project keeps for now (Maintainer and changelog; the placeholder licence of
// its own code in the copyright files leaves no error).
TEST(Packages, LintianFindsNoErrorButThePlaceholders) {
  BuiltPackages packages;
  ASSERT_TRUE(packages.Ok()) << packages.Output();
  const std::string orv = packages.Deb("orv"), chess = packages.Deb("chess");
  ASSERT_FALSE(orv.empty() || chess.empty()) << packages.Output();
  const ToolRun lintian = RunTool("/usr/bin/lintian", {"--fail-on", "none", orv, chess}, nullptr, {}, 240000);
  ASSERT_EQ(lintian.exitCode, 0) << lintian.out << lintian.err;
  // The placeholder address as Maintainer and in the changelog's trailer line.
  const std::set<std::string> placeholders = {"bogus-mail-host", "bogus-mail-host-in-debian-changelog"};
  for (const std::string& line : lintian.Lines()) {
    if (line.rfind("E: ", 0) != 0) continue;
    std::istringstream words(line.substr(3));
    std::string package, tag;
    words >> package >> tag;
    EXPECT_TRUE(placeholders.count(tag)) << line;
  }
}

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "core/UrlHandler.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "support/TempDir.h"

TEST(UrlHandler, DesktopEntryText) {
  EXPECT_EQ(UrlHandlerDesktopEntry("/opt/orv/bin/orv"),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Orvane Game-Server Link\n"
            "Exec=/opt/orv/bin/orv %u\n"
            "MimeType=x-scheme-handler/orv;\n"
            "NoDisplay=true\n"
            "Terminal=false\n");
}

// Plain paths stay bare, so that openers which only split at blanks (xdg-open
// without a known desktop) find the program; paths with blanks or reserved
// characters are quoted by the desktop entry rules.
TEST(UrlHandler, ExecLineQuotesThePathOnlyWhereNeeded) {
  struct Case {
    const char* path;
    const char* exec;
  } cases[] = {
      {"/usr/games/orv", "Exec=/usr/games/orv %u\n"},
      {"/opt/orv-1.0/bin/orv_x+y", "Exec=/opt/orv-1.0/bin/orv_x+y %u\n"},
      {"/home/a b/orv", "Exec=\"/home/a b/orv\" %u\n"},
      {"/x/\"q\"/orv", "Exec=\"/x/\\\\\"q\\\\\"/orv\" %u\n"},
      {"/x/$HOME/`id`/orv", "Exec=\"/x/\\\\$HOME/\\\\`id\\\\`/orv\" %u\n"},
      {"/x/back\\slash", "Exec=\"/x/back\\\\\\\\slash\" %u\n"},
      {"/x/it's/orv", "Exec=\"/x/it's/orv\" %u\n"},
      {"/x/a;b/orv", "Exec=\"/x/a;b/orv\" %u\n"},
      {"/x/100%/orv", "Exec=/x/100%%/orv %u\n"},
      {"/x/100% b/orv", "Exec=\"/x/100%% b/orv\" %u\n"},
  };
  for (const Case& c : cases) {
    std::string entry = UrlHandlerDesktopEntry(c.path);
    EXPECT_NE(entry.find(c.exec), std::string::npos) << c.path << "\n" << entry;
  }
  EXPECT_EQ(UrlHandlerDesktopEntry("/x/new\nline"), "");
  EXPECT_EQ(UrlHandlerDesktopEntry(""), "");
}

TEST(UrlHandler, MimeAppsKeepsOtherLines) {
  const std::string line = "x-scheme-handler/orv=orv-url-handler.desktop";
  EXPECT_EQ(MimeAppsWithUrlHandler(""), "[Default Applications]\n" + line + "\n");
  EXPECT_EQ(MimeAppsWithUrlHandler("[Added Associations]\ntext/plain=a.desktop;\n"),
            "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n" + line + "\n");
  EXPECT_EQ(MimeAppsWithUrlHandler("# mine\n[Default Applications]\ntext/html=b.desktop\n\n[Added Associations]\n"
                                   "x-scheme-handler/orv=other.desktop\n"),
            "# mine\n[Default Applications]\ntext/html=b.desktop\n" + line +
                "\n\n[Added Associations]\nx-scheme-handler/orv=other.desktop\n");
  EXPECT_EQ(MimeAppsWithUrlHandler("[Default Applications]\r\nx-scheme-handler/orv=old.desktop\r\ntext/html=b\r\n"),
            "[Default Applications]\r\n" + line + "\r\ntext/html=b\r\n");
  std::string done = MimeAppsWithUrlHandler("[Default Applications]\ntext/html=b\n");
  EXPECT_EQ(MimeAppsWithUrlHandler(done), done);
}

// Desktop readers merge repeated groups and take the last of repeated keys, so
// no foreign handler line may stay behind in any defaults group.
TEST(UrlHandler, MimeAppsLeavesNoForeignHandlerInRepeatedGroupsOrKeys) {
  const std::string line = "x-scheme-handler/orv=orv-url-handler.desktop";
  EXPECT_EQ(MimeAppsWithUrlHandler("[Default Applications]\nx-scheme-handler/orv=a.desktop\ntext/html=b\n"
                                   "x-scheme-handler/orv = c.desktop\n[Other]\nk=v\n[Default Applications]\n"
                                   " x-scheme-handler/orv=d.desktop\n# x-scheme-handler/orv=e.desktop\n"),
            "[Default Applications]\n" + line + "\ntext/html=b\n" + line + "\n[Other]\nk=v\n[Default Applications]\n" +
                line + "\n# x-scheme-handler/orv=e.desktop\n");
}

TEST(UrlHandler, RegisterWritesOnlyWhenTheTextDiffers) {
  TempDir dir;
  std::string data = dir.Path() + "/data", config = dir.Path() + "/config";
  XdgUrlProtocolRegistrar registrar(data, config);
  ASSERT_TRUE(MakeFolders(config));
  ASSERT_TRUE(AtomicFile::Save(config + "/mimeapps.list", "[Default Applications]\ntext/html=b.desktop\n").ok);
  ASSERT_TRUE(registrar.Register("/opt/orv/orv"));

  std::string entry, mime;
  ASSERT_TRUE(ReadWholeFile(data + "/applications/orv-url-handler.desktop", entry));
  EXPECT_EQ(entry, UrlHandlerDesktopEntry("/opt/orv/orv"));
  ASSERT_TRUE(ReadWholeFile(config + "/mimeapps.list", mime));
  EXPECT_EQ(mime, "[Default Applications]\ntext/html=b.desktop\nx-scheme-handler/orv=orv-url-handler.desktop\n");

  struct stat before1 {}, before2 {}, after1 {}, after2 {};
  stat(registrar.DesktopFilePath().c_str(), &before1);
  stat(registrar.MimeAppsPath().c_str(), &before2);
  ASSERT_TRUE(registrar.Register("/opt/orv/orv"));
  stat(registrar.DesktopFilePath().c_str(), &after1);
  stat(registrar.MimeAppsPath().c_str(), &after2);
  EXPECT_EQ(before1.st_ino, after1.st_ino);  // a save would have renamed a new file over it
  EXPECT_EQ(before2.st_ino, after2.st_ino);

  ASSERT_TRUE(registrar.Register("/usr/bin/orv"));
  ASSERT_TRUE(ReadWholeFile(registrar.DesktopFilePath(), entry));
  EXPECT_NE(entry.find("Exec=/usr/bin/orv %u"), std::string::npos);
}

// Every test program starts with HOME and the XDG folders in a scratch folder,
// so a registration a test triggers never reaches the user's own files.
TEST(UrlHandler, TestsNeverWriteTheUsersDesktopEntries) {
  const struct passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  const std::string realHome = std::string(user->pw_dir) + "/";
  XdgUrlProtocolRegistrar registrar;
  EXPECT_NE(registrar.DesktopFilePath().rfind(realHome, 0), 0u) << registrar.DesktopFilePath();
  EXPECT_NE(registrar.MimeAppsPath().rfind(realHome, 0), 0u) << registrar.MimeAppsPath();
}

TEST(UrlHandler, EnvironmentPicksTheXdgFolders) {
  const std::string dataHome = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string configHome = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  TempDir dir;
  setenv("XDG_DATA_HOME", (dir.Path() + "/d").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir.Path() + "/c").c_str(), 1);
  XdgUrlProtocolRegistrar registrar;
  EXPECT_EQ(registrar.DesktopFilePath(), dir.Path() + "/d/applications/orv-url-handler.desktop");
  EXPECT_EQ(registrar.MimeAppsPath(), dir.Path() + "/c/mimeapps.list");
  EXPECT_TRUE(RegisterUrlProtocol("/opt/orv/orv"));
  std::string mime;
  EXPECT_TRUE(ReadWholeFile(dir.Path() + "/c/mimeapps.list", mime));
  // Relative XDG folders are ignored; without a home there is nowhere to write.
  setenv("XDG_DATA_HOME", "relative", 1);
  setenv("XDG_CONFIG_HOME", "relative", 1);
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  unsetenv("HOME");
  EXPECT_FALSE(RegisterUrlProtocol("/opt/orv/orv"));
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
  // Back to the scratch folders the later tests rely on.
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
}

namespace {

constexpr unsigned kOtherUser = 54321;

// Every name under a folder: kind, mode, link target or content. FIFOs are not opened.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> seen;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    struct stat st{};
    ::lstat(e.path().c_str(), &st);
    std::string what = std::to_string(st.st_mode);
    if (S_ISLNK(st.st_mode)) what += " -> " + fs::read_symlink(e.path()).string();
    std::string text;
    if (S_ISREG(st.st_mode) && ReadWholeFile(e.path().string(), text)) what += " " + text;
    seen[e.path().string()] = what;
  }
  return seen;
}

unsigned ModeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

// The registration writes only into folders that are the user's own and
// closed to others' writes (checked, never changed), reads through no link
// another user could have made, writes through a link of the user's own and
// keeps a saved file's mode. Owners come from a seam: a test cannot make a
// file of another user's.
TEST(UrlHandler, RegistrationWritesOnlyIntoTheUsersOwnFolders) {
  struct Setup {
    std::string root, data, config;
    std::set<std::string> others;  // names the seam reports as another user's
    bool privateGroup = false;     // the seam's answer for the files' group
  };
  const std::string kMime = "[Default Applications]\ntext/html=b.desktop\n";
  const std::string kRegistered = kMime + "x-scheme-handler/orv=orv-url-handler.desktop\n";
  auto write = [](const std::string& path, const std::string& text, unsigned mode) {
    ASSERT_TRUE(AtomicFile::Save(path, text, mode).ok);
    ::chmod(path.c_str(), mode);
  };
  struct Row {
    const char* name;
    std::function<void(Setup&)> prepare;
    const char* skippedFor;                  // nullptr: registered
    std::string mimeFile = "config/mimeapps.list";  // where the list's text ends up (from the root)
    unsigned mimeMode = 0644;
  } rows[] = {
      {"the user's own private folders", [](Setup&) {}, nullptr},
      {"an existing 0600 list keeps its mode",
       [&](Setup& s) { write(s.config + "/mimeapps.list", kMime, 0600); }, nullptr, "config/mimeapps.list", 0600},
      {"the configuration folder is another user's", [](Setup& s) { s.others.insert(s.config); },
       "config belongs to another user"},
      {"the configuration folder is open to everyone", [](Setup& s) { ::chmod(s.config.c_str(), 0777); },
       "config may be written by other users"},
      {"the configuration folder is open to the group", [](Setup& s) { ::chmod(s.config.c_str(), 0770); },
       "config may be written by other users"},
      // A umask of 002 with the user's private group: 0775 folders, 0664 files.
      {"0775 folders and a 0664 list of the user's private group",
       [&](Setup& s) {
         for (const std::string& f : {s.root, s.data, s.data + "/applications", s.config}) ::chmod(f.c_str(), 0775);
         write(s.config + "/mimeapps.list", kMime, 0664);
         s.privateGroup = true;
       },
       nullptr, "config/mimeapps.list", 0664},
      {"0775 folders of a group the user shares",
       [&](Setup& s) {
         for (const std::string& f : {s.root, s.data, s.data + "/applications", s.config}) ::chmod(f.c_str(), 0775);
       },
       "may be written by other users"},
      {"a private group's configuration folder open to the world",
       [&](Setup& s) {
         ::chmod(s.config.c_str(), 0777);
         s.privateGroup = true;
       },
       "config may be written by other users"},
      {"a private group's configuration folder in a folder everyone may write",
       [&](Setup& s) {
         ::chmod(s.root.c_str(), 0777);
         s.privateGroup = true;
       },
       "lies where another user could replace it"},
      {"the data folder is another user's, and has no applications folder yet",
       [](Setup& s) {
         std::filesystem::remove_all(s.data + "/applications");
         s.others.insert(s.data);
       },
       "data belongs to another user"},
      {"the list is another user's link to the user's private file",
       [&](Setup& s) {
         write(s.root + "/secret", "password=1\n", 0600);
         ASSERT_EQ(::symlink("../secret", (s.config + "/mimeapps.list").c_str()), 0);
         s.others.insert(s.config + "/mimeapps.list");
       },
       "mimeapps.list is a symbolic link that another user could have made or changed"},
      {"the list is the user's own link into the user's own folder",
       [&](Setup& s) {
         ::mkdir((s.root + "/dotfiles").c_str(), 0700);
         write(s.root + "/dotfiles/mimeapps.list", kMime, 0600);
         ASSERT_EQ(::symlink("../dotfiles/mimeapps.list", (s.config + "/mimeapps.list").c_str()), 0);
       },
       nullptr, "dotfiles/mimeapps.list", 0600},
      {"the list is the user's own link into a folder others may write",
       [&](Setup& s) {
         ::mkdir((s.root + "/pub").c_str(), 0700);
         ::chmod((s.root + "/pub").c_str(), 0777);
         write(s.root + "/pub/mimeapps.list", kMime, 0644);
         ASSERT_EQ(::symlink("../pub/mimeapps.list", (s.config + "/mimeapps.list").c_str()), 0);
       },
       "pub may be written by other users"},
      {"the configuration folder is the user's own link to the user's own folder",
       [&](Setup& s) {
         std::filesystem::remove_all(s.config);
         ::mkdir((s.root + "/real-config").c_str(), 0700);
         ASSERT_EQ(::symlink("real-config", s.config.c_str()), 0);
       },
       nullptr, "real-config/mimeapps.list"},
      {"the list is a FIFO", [](Setup& s) { ::mkfifo((s.config + "/mimeapps.list").c_str(), 0600); },
       "mimeapps.list is not a regular file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    Setup s{dir.Path(), dir.Path() + "/data", dir.Path() + "/config", {}};
    ASSERT_TRUE(MakeFolders(s.data + "/applications"));
    ASSERT_TRUE(MakeFolders(s.config));
    row.prepare(s);
    PathSystem paths = PathSystem::Real();
    paths.look = [real = paths.look, others = s.others](const std::string& path) {
      PathEntry e = real(path);
      if (others.count(path)) e.uid = kOtherUser;
      return e;
    };
    paths.privateGroup = [isPrivate = s.privateGroup](unsigned gid) { return isPrivate && gid == ::getgid(); };
    const auto before = Snapshot(s.root);
    XdgUrlProtocolRegistrar registrar(s.data, s.config, paths);
    const bool registered = registrar.Register("/opt/orv/orv");
    if (row.skippedFor) {
      EXPECT_FALSE(registered);
      EXPECT_NE(registrar.Skipped().find(row.skippedFor), std::string::npos) << registrar.Skipped();
      EXPECT_EQ(Snapshot(s.root), before) << "nothing written, no mode changed";
      continue;
    }
    EXPECT_TRUE(registered) << registrar.Skipped();
    EXPECT_EQ(registrar.Skipped(), "");
    std::string mime, entry;
    ASSERT_TRUE(ReadWholeFile(s.root + "/" + row.mimeFile, mime));
    EXPECT_EQ(mime, before.count(s.root + "/" + row.mimeFile) ? kRegistered : MimeAppsWithUrlHandler(""));
    EXPECT_EQ(ModeOf(s.root + "/" + row.mimeFile), row.mimeMode);
    struct stat st{};
    ASSERT_EQ(::lstat((s.config + "/mimeapps.list").c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), row.mimeFile.find("dotfiles") != std::string::npos) << "a link stays a link";
    ASSERT_TRUE(ReadWholeFile(s.data + "/applications/orv-url-handler.desktop", entry));
    EXPECT_EQ(entry, UrlHandlerDesktopEntry("/opt/orv/orv"));
  }
}

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <sys/stat.h>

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

#include <gtest/gtest.h>

#include <QAction>
#include <cstdlib>

#include "BuildPaths.h"
#include "core/ServerListImport.h"
#include "core/ServerTable.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/AtomicFile.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"

namespace {
std::string DataFile(const std::string& name) { return std::string(ORV_TEST_DATA) + "/import/" + name; }
}  // namespace

// The File menu's import and export entries, through the real window.
TEST(ImportMenu, ImportsBothFormatsAndExports) {
  TempDir dir;
  setenv("ORV_HOME", dir.Path().c_str(), 1);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  ScriptedFileChooser files;
  CMainDlg::Options o;
  o.prompt = &prompt;
  o.resolver = &resolver;
  o.files = &files;
  o.localAddr = PackIPv4(127, 0, 0, 1);
  o.startTimer = false;
  {
    CMainDlg dlg(o);
    ASSERT_NE(dlg.Action(32807), nullptr);
    EXPECT_EQ(dlg.Action(32807)->text(), "I&mport SSLF (from HLSW)");

    files.paths = {DataFile("favsvrs.dat"), DataFile("servers.sslf"), dir.Path() + "/favsrvs.dat"};
    dlg.Action(32806)->trigger();
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().text, "Found 4 favorites in 5 servers");
    EXPECT_EQ(dlg.Manager()->ShownRows(), 4);

    dlg.Action(32807)->trigger();
    EXPECT_EQ(dlg.Manager()->ShownRows(), 9);
    ServerRecord* r = g_serverTable->Find(PackIPv4(127, 0, 0, 3), 27015);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->favorite, 1u);
    EXPECT_EQ(r->info.hostName, "No Password");

    dlg.Action(35020)->trigger();
    std::string written;
    ASSERT_TRUE(ReadWholeFile(dir.Path() + "/favsrvs.dat", written));
    EXPECT_EQ(written, ServerListImport::EncodeFavorites(*g_serverTable));
    dlg.close();
  }
  unsetenv("ORV_HOME");
}

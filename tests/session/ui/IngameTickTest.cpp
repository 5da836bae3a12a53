// The tick's in-game step as the window runs it: only with in-game control
// on, every 500 ms, and a failed lookup's message shown as a notice.
#include <gtest/gtest.h>

#include <QWidget>
#include <fstream>

#include "core/SettingsRecord.h"
#include "platform/HttpClient.h"
#include "session/HttpDownloader.h"
#include "session/IngameControl.h"
#include "session/ui/SessionUi.h"
#include "support/FakeProcessSpawner.h"
#include "support/FakeWindowSystem.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"
#include "support/ui/WaitUntil.h"

namespace {

TEST(IngameTick, PollsOnlyWithInGameControlOnAndEveryHalfSecond) {
  TempDir dir;
  QWidget parent;
  CSettingsRecord settings;
  ScriptedPrompt prompt;
  FakeProcessSpawner processes;
  FakeWindowSystem windows;
  windows.Add(7, 70, "Half-Life").className = "Half-Life";
  windows.focused = 7;
  CSessionUi ui(&parent, settings, prompt, nullptr);
  ui.SetUpDesktop({processes, windows, CurlHttpClient::Instance(), [] { return nullptr; }});
  settings.m_ingameFolder = dir.Path() + "/";
  const std::string dump = settings.m_ingameFolder + "condump000.txt";
  std::ofstream(dump) << "ORV_INGAME_CTRL_DB\n";

  int64_t last = 0;
  settings.m_HL_enable_ingame1 = 0;
  ui.IngameTick(10'000, last);
  EXPECT_TRUE(windows.calls.empty());  // off: no key is ever pressed in the game
  EXPECT_EQ(last, 0);

  settings.m_HL_enable_ingame1 = 1;
  ui.IngameTick(10'000, last);
  EXPECT_EQ(windows.calls, std::vector<std::string>{"Key 7 F12"});
  EXPECT_EQ(last, 10'000);
  std::ofstream(dump) << "ORV_INGAME_CTRL_DB\n";
  ui.IngameTick(10'500, last);  // not more than 500 ms yet
  EXPECT_EQ(windows.calls.size(), 1u);
  ui.IngameTick(10'501, last);
  EXPECT_EQ(windows.calls.size(), 2u);
}

TEST(IngameTick, FailedLookupMessageIsANotice) {
  TempDir dir;
  QWidget parent;
  CSettingsRecord settings;
  ScriptedPrompt prompt;
  FakeProcessSpawner processes;
  FakeWindowSystem windows;
  CSessionUi ui(&parent, settings, prompt, nullptr);
  ui.SetUpDesktop({processes, windows, CurlHttpClient::Instance(), [] { return nullptr; }});
  settings.m_ingameFolder = dir.Path() + "/";
  settings.m_HL_enable_ingame1 = 1;
  // A lookup that cannot reach anything (nothing listens on port 1).
  auto d = std::make_unique<CHttpDownloader>(CurlHttpClient::Instance());
  d->url = "http://127.0.0.1:1/dbrequest.php";
  d->localFile = settings.m_ingameFolder + "orv_blacklist_querry.tmp";
  d->Start();
  ui.Ingame()->downloader = std::move(d);
  ui.Ingame()->blacklistQueryKind = 6;
  int64_t last = 0;
  int64_t now = 1'000;
  ASSERT_TRUE(WaitUntil([&] {
    ui.IngameTick(now += 501, last);
    return ui.Ingame()->downloader == nullptr;
  }));
  EXPECT_TRUE(prompt.shown.empty());  // no box inside the tick
  ASSERT_EQ(prompt.notices.size(), 1u);
  EXPECT_EQ(prompt.notices[0].rfind("An error occurred connecting to the server, Error:", 0), 0u);
}

}  // namespace

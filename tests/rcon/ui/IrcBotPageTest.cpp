// The IRC Bot page offscreen: the Linux desktop has no IRC client, so no
// channel and a disabled start; with a fake client the page starts the bot,
// a vanished channel stops it and refreshes the page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabWidget>
#include <QComboBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "core/SettingsHelpers.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "rcon/LogEvent.h"
#include "mainwin/ui/MainDlg.h"
#include "rcon/ui/IrcBotPage.h"
#include "rcon/ui/RconLogPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "support/FakeDesktopMessaging.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/MainWindowHome.h"

namespace {

struct PageFixture {
  TempDir dir;
  ScopedSettingsFolder settingsFolder{dir.Path()};
  FakeClock clock;
  ScriptedPrompt prompt;
  int replaying = 0;
  std::string install = dir.Path() + "/install";

  explicit PageFixture(DesktopMessaging& desktop)
      : bot(IrcBotServices{desktop, clock, prompt, &replaying, nullptr, nullptr}) {
    std::filesystem::create_directories(install + "/Bots");
    std::ofstream(install + "/Bots/Mine.cfg") << "Chat \"<ARG(0)>\"\n";
    page = std::make_unique<CIrcBotPage>(bot, desktop, prompt, [this] {
      return std::make_pair(install, ResourceFolder());
    });
    page->show();
  }
  CIrcBot bot;
  std::unique_ptr<CIrcBotPage> page;
};

}  // namespace

TEST(IrcBotPage, LinuxDesktopShowsNoChannelAndADisabledStart) {
  auto desktop = MakeLinuxDesktopMessaging();
  PageFixture f(*desktop);
  EXPECT_EQ(f.page->Channels()->count(), 0);
  EXPECT_EQ(f.page->StartButton()->text(), "&Start Bot");
  EXPECT_FALSE(f.page->StartButton()->isEnabled());
  EXPECT_FALSE(f.page->OptionBox(IrcFilter::kShowChat)->isEnabled());
  // Both the install folder's skin and the shipped one are offered, sorted.
  ASSERT_GE(f.page->Skins()->count(), 2);
  EXPECT_GE(f.page->Skins()->findText("Default"), 0);
  EXPECT_GE(f.page->Skins()->findText("Mine"), 0);
  // A start without a channel window is refused.
  f.page->OnStartStop();
  ASSERT_FALSE(f.prompt.shown.empty());
  EXPECT_EQ(f.prompt.shown.back().text, "Please select a IRC channel!!");
  EXPECT_EQ(f.prompt.shown.back().caption, "Error starting bot");
  EXPECT_FALSE(f.bot.Running());
}

TEST(IrcBotPage, StartsStopsAndFollowsAVanishedChannel) {
  FakeDesktopMessaging desktop;
  WindowId channel = desktop.AddMircChannel("mIRC", "#orv [+nt]");
  PageFixture f(desktop);
  ASSERT_EQ(f.page->Channels()->count(), 1);
  EXPECT_EQ(f.page->Channels()->itemText(0), "#orv [+nt] - mIRC");
  f.page->Skins()->setCurrentIndex(f.page->Skins()->findText("Mine"));
  f.page->UpdateControls();
  ASSERT_TRUE(f.page->StartButton()->isEnabled());
  EXPECT_TRUE(f.page->OptionBox(IrcFilter::kShowChat)->isEnabled());
  EXPECT_FALSE(f.page->OptionBox(IrcFilter::kStopOnJoin)->isVisible());

  f.page->StartButton()->click();
  ASSERT_TRUE(f.bot.Running()) << (f.prompt.shown.empty() ? "" : f.prompt.shown.back().text);
  EXPECT_EQ(f.page->StartButton()->text(), "&Stop Bot");
  EXPECT_FALSE(f.page->Skins()->isEnabled());
  EXPECT_FALSE(f.page->OptionBox(IrcFilter::kDontUseLogfiles)->isEnabled());

  // An option box stores its bit at once.
  f.page->OptionBox(IrcFilter::kShowChat)->click();
  EXPECT_EQ(ReadSettingInt("IRC_filters", 0), static_cast<int>(IrcFilter::kDefault & ~IrcFilter::kShowChat));
  f.page->OptionBox(IrcFilter::kShowChat)->click();

  desktop.CloseWindow(channel);
  LogEvent chat;
  chat.kind = LogKind::kChat;
  chat.text = "hi";
  f.bot.RelayEvent(chat);
  EXPECT_FALSE(f.bot.Running());
  EXPECT_EQ(f.prompt.notices.size(), 1u);
  EXPECT_EQ(f.page->Channels()->count(), 0);  // refreshed
  EXPECT_EQ(f.page->StartButton()->text(), "&Start Bot");
  EXPECT_FALSE(f.page->StartButton()->isEnabled());
}

// In the real window: the log sheet's sixth tab is the bot's page; on Linux
// it lists no channel and keeps "&Start Bot" disabled.
TEST(IrcBotPage, TheWindowsLogSheetShowsNoChannelOnLinux) {
  DataHome home{kRunBeforeIni + "GetListOnStartup=0\n"};
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(TimerlessOptions(&prompt, resolver));
  dlg.show();
  dlg.RunCommand(32834);  // View rcon section
  CRconSheet* sheet = dlg.Rcon()->Sheet();
  ASSERT_NE(sheet, nullptr);
  sheet->setCurrentIndex(CRconSheet::Log);
  auto* logPage = dynamic_cast<CRconLogPage*>(sheet->widget(CRconSheet::Log));
  ASSERT_NE(logPage, nullptr);
  logPage->LogSheet()->setCurrentIndex(CRconLogPage::IrcBot);
  auto* page = dynamic_cast<CIrcBotPage*>(logPage->LogSheet()->widget(CRconLogPage::IrcBot));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(logPage->LogSheet()->tabText(CRconLogPage::IrcBot), "IRC Bot");
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->Channels()->count(), 0);
  EXPECT_FALSE(page->StartButton()->isEnabled());
  EXPECT_GE(page->Skins()->findText("Default"), 0);
  EXPECT_FALSE(dlg.Rcon()->Bot().Running());
}

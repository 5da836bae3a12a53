#include <gtest/gtest.h>

#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/ServerListWidget.h"
#include "mainwin/RulesMenuCommands.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/Clock.h"
#include "platform/ui/QtEventLoop.h"
#include "rcon/ui/RconGeneralPage.h"
#include "rcon/ui/RconSection.h"
#include "rcon/ui/RconSheet.h"
#include "support/FakeRconServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/RconWindowHome.h"
#include "support/ui/WaitUntil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The real window, connected over its rcon section to a loopback fake server.
struct ConnectedWindow : RconWindowHome {
  ConnectedWindow() { OpenWindow(); }
  CRconSocket& Socket() { return dlg->Rcon()->Session().Socket(); }
  bool Connect() {
    ServerRecord* r = ShowSectionAndAddServer();
    if (!r) return false;
    StartLogIn(r);
    return WaitConnected();
  }
};
}  // namespace

TEST(RulesMenuCommands, NameAndValueChecks) {
  for (const char* ok : {"sv_gravity", "mp.timelimit", "a-b", "X9"}) EXPECT_TRUE(IsSafeRuleName(ok)) << ok;
  for (const char* bad : {"", "sv gravity", "a;quit", "a\"b", "a\nb", "a/b"}) EXPECT_FALSE(IsSafeRuleName(bad)) << bad;
  for (const char* bad : {"1\r", "1\nquit", "a\tb", "\x7f"}) EXPECT_TRUE(HasControlCharacter(bad)) << bad;
  EXPECT_FALSE(HasControlCharacter("800 \"x\" ;y"));
}

TEST(RulesMenuCommands, NothingIsEnabledOrSentWithoutASession) {
  ConnectedWindow w;
  const RulesMenuPlan plan = PlanRulesMenu(w.dlg->Leagues(), &w.Socket(), "");
  EXPECT_FALSE(plan.changeValue);
  for (bool on : plan.popupEnabled) EXPECT_FALSE(on) << "no game directory: all league pop-ups off";
  RulesMenuCommands commands(w.dlg->Leagues(), &w.Socket(), w.prompt);
  w.prompt.values.push_back("900");
  EXPECT_EQ(commands.Run(32822, "sv_gravity", "800"), RulesMenuCommands::Outcome::Nothing);
  EXPECT_TRUE(w.prompt.valueRequests.empty()) << "not connected: no prompt";
  EXPECT_TRUE(w.dlg->close());
}

TEST(RulesMenuCommands, ChangeValueSendsTheExactTextAndRefusesUnsafeInput) {
  ConnectedWindow w;
  ASSERT_TRUE(w.Connect());
  EXPECT_TRUE(PlanRulesMenu(w.dlg->Leagues(), &w.Socket(), "valve").changeValue);
  RulesMenuCommands commands(w.dlg->Leagues(), &w.Socket(), w.prompt);

  w.prompt.values.push_back("900 \"low\"");
  EXPECT_EQ(commands.Run(32822, "sv_gravity", "800"), RulesMenuCommands::Outcome::Sent);
  ASSERT_EQ(w.prompt.valueRequests.size(), 1u);
  EXPECT_EQ(w.prompt.valueRequests[0].prompt, "Change value of sv_gravity:");
  EXPECT_EQ(w.prompt.valueRequests[0].secondLine, "Current value: 800");
  EXPECT_EQ(w.prompt.valueRequests[0].initial, "800");
  const std::string expected =
      std::string("\xFF\xFF\xFF\xFFrcon ") + w.Socket().challenge + " \"s3cret\" sv_gravity 900 \"low\"\n\n";
  ASSERT_TRUE(WaitUntil([&] { return !w.server.received.empty() && w.server.received.back().rfind(expected, 0) == 0; },
                        3000))
      << w.server.received.back();

  // Refused: a value with a line break (a second command), a name that is not a plain variable.
  const size_t before = w.server.received.size();
  const size_t shownBefore = w.prompt.shown.size();
  w.prompt.values.push_back("1\nquit");
  EXPECT_EQ(commands.Run(32822, "sv_gravity", "800"), RulesMenuCommands::Outcome::Nothing);
  EXPECT_EQ(commands.Run(32822, "sv_gravity;quit", "800"), RulesMenuCommands::Outcome::Nothing);
  EXPECT_EQ(commands.Run(CLeagueSet::kSendOneFirstId, "a b", "1"), RulesMenuCommands::Outcome::Nothing);
  ASSERT_EQ(w.prompt.shown.size(), shownBefore + 4) << "the value prompt, then three refusals";
  EXPECT_NE(w.prompt.shown[shownBefore + 1].text.find("control character"), std::string::npos);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.server.received.size(), before) << "nothing refused went out";
  EXPECT_TRUE(w.dlg->close());
}

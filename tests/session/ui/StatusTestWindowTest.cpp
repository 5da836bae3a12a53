// The options pages' status tests inside the real window: the Test buttons
// of the IRC and messenger pages open the server-type dialog, which knows
// the selected server, and run the test against this desktop, where no IRC
// client or messenger runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "mainwin/MainMenuTable.h"
#include "session/OptionsWindowLogic.h"
#include "session/ui/OptionsDlg.h"
#include "session/ui/TestServerTypeDlg.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"

namespace {

template <typename T>
T* Visible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
  return nullptr;
}

// Clicks a page's Test and answers the server-type dialog it opens with
// `type`; returns the caption of the dialog's current-server button.
std::string RunTest(COptionsDlg& options, int page, const char* type) {
  std::string current = "<no dialog>";
  QTimer::singleShot(0, [&] {
    CTestServerTypeDlg* dlg = Visible<CTestServerTypeDlg>();
    if (!dlg) return;
    auto* button = dlg->findChild<QRadioButton*>("currentServer");
    current = button->isEnabled() ? button->text().toStdString() : "";
    dlg->findChild<QRadioButton*>(type)->click();
    dlg->findChild<QPushButton*>("ok")->click();
  });
  options.ShowPage(page);
  options.Page(page)->findChild<QPushButton*>("test")->click();
  return current;
}

TEST(StatusTestWindow, IrcAndMessengerTestsFromTheOptionsPages) {
  DataHome home(kRunBeforeIni);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg::Options o = TimerlessOptions(&prompt, resolver);
  o.showOptions = nullptr;
  CMainDlg dlg(o);
  dlg.show();
  CSettingsRecord& s = *dlg.Settings();
  s.m_IM_invisible = 1;
  int row = -1;
  ServerRecord* r = dlg.Manager()->AddServer("127.0.0.9", 27015, PackIPv4(127, 0, 0, 9), true, &row);
  ASSERT_NE(r, nullptr);
  r->passwordMark = 'p';
  r->publicPassword = 1;
  dlg.Manager()->SetSelectionMark(row);

  std::string ircCurrent, messengerCurrent;
  size_t afterIrc = 0;
  QTimer::singleShot(0, [&] {
    COptionsDlg* options = Visible<COptionsDlg>();
    if (!options) return;
    ircCurrent = RunTest(*options, kOptIrc, "publicDummy");
    afterIrc = prompt.shown.size();
    messengerCurrent = RunTest(*options, kOptMessenger, "currentServer");
    options->findChild<QPushButton*>("ok")->click();
  });
  dlg.RunCommand(Cmd::Settings);

  EXPECT_EQ(ircCurrent, "Current Server (public password protected server)");
  ASSERT_EQ(afterIrc, 1u);
  EXPECT_EQ(prompt.shown[0].caption, "Test");
  EXPECT_EQ(prompt.shown[0].text.rfind("Could not find any channels because\n", 0), 0u) << prompt.shown[0].text;
  // The messenger page's test: no ICQ here, so its first part fails.
  EXPECT_EQ(messengerCurrent, ircCurrent);
  ASSERT_EQ(prompt.shown.size(), afterIrc + 1);
  EXPECT_EQ(prompt.shown[afterIrc].caption, "Test");
  EXPECT_EQ(prompt.shown[afterIrc].text, "Error setting up ICQ (Code -400)");
  EXPECT_EQ(s.m_IM_invisible, 1);
  EXPECT_TRUE(dlg.close());
}

}  // namespace

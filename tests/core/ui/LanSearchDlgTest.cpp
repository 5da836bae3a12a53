#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "core/LanSearch.h"
#include "core/ServerTable.h"
#include "core/SettingsRecord.h"
#include "core/ui/LanSearchDlg.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/ui/QtEventLoop.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/TempDir.h"
#include "support/ui/WaitUntil.h"

namespace {

using S = LanSearchState;

template <typename T>
T* Control(QWidget& dlg, const char* kind, int id) {
  return dlg.findChild<T*>(QString("%1%2").arg(kind).arg(id));
}

}  // namespace

TEST(LanSearchDlg, ShowsTheSettingsAndFollowsTheEnablingRules) {
  LanSearchState state;
  state.search = false;
  state.portFrom = 27020;
  state.portTo = 27030;
  state.flags = S::kFlagDontSave | S::kFlagScanLocal;
  CLanSearchDlg dlg(state);
  EXPECT_EQ(dlg.windowTitle(), "Search LAN for servers");
  auto* search = Control<QCheckBox>(dlg, "check", S::kSearch);
  auto* manual = Control<QRadioButton>(dlg, "radio", S::kManualRange);
  auto* from = Control<QSpinBox>(dlg, "edit", S::kPortFrom);
  auto* autoBox = Control<QCheckBox>(dlg, "check", S::kAutoSearch);
  auto* deleteDown = Control<QCheckBox>(dlg, "check", S::kDeleteDown);
  auto* keep = Control<QCheckBox>(dlg, "check", S::kKeepFavorites);
  ASSERT_TRUE(search && manual && from && autoBox && deleteDown && keep);
  EXPECT_EQ(search->text(), "Search Port range:");
  EXPECT_EQ(keep->text(), "Do not delete favorit servers");
  EXPECT_EQ(from->value(), 27020);
  EXPECT_TRUE(Control<QCheckBox>(dlg, "check", S::kDontSave)->isChecked());
  EXPECT_FALSE(manual->isEnabled());
  EXPECT_FALSE(autoBox->isEnabled());

  search->setChecked(true);
  EXPECT_TRUE(manual->isEnabled());
  EXPECT_FALSE(from->isEnabled());
  manual->setChecked(true);
  EXPECT_TRUE(from->isEnabled());
  EXPECT_TRUE(Control<QLabel>(dlg, "label", S::kToLabel)->isEnabled());
  EXPECT_FALSE(deleteDown->isEnabled());
  autoBox->setChecked(true);
  EXPECT_TRUE(deleteDown->isEnabled());
  EXPECT_FALSE(keep->isEnabled());
  deleteDown->setChecked(true);
  EXPECT_TRUE(keep->isEnabled());

  from->setValue(0);  // below the range: stays a port
  const LanSearchState out = dlg.State();
  EXPECT_TRUE(out.search && out.manual);
  EXPECT_EQ(out.portFrom, 1);
  EXPECT_EQ(out.flags, S::kFlagDontSave | S::kFlagScanLocal | S::kFlagAutoSearch | S::kFlagDeleteDown);
}

// The menu command through the real window and timer: OK switches the search
// on, the status bar says so, and the tick merges the loopback server.
TEST(LanSearchDlg, CommandScansAndTheTickMerges) {
  TempDir dir;
  setenv("ORV_HOME", dir.Path().c_str(), 1);
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  QtEventLoop serverLoop;
  std::unique_ptr<FakeGameServer> server;
  for (int i = 0; i < 10 && !(server && server->IsOpen()); ++i)
    server = std::make_unique<FakeGameServer>(serverLoop, PackIPv4(127, 0, 0, 2), 0);
  ASSERT_TRUE(server->IsOpen());
  server->info.hostName = "LAN party";
  CMainDlg::Options o;
  o.prompt = &prompt;
  o.resolver = &resolver;
  o.localAddr = PackIPv4(127, 0, 0, 1);
  o.showAbout = [] {};  // the first start's About window would wait for a click
  o.showOptions = [](int) { return false; };  // and so would its options window
  o.lanBroadcastAddr = PackIPv4(127, 0, 0, 2);
  {
    CMainDlg dlg(o);
    dlg.show();
    WaitUntil([&] { return prompt.shown.size() >= 3; }, 3000);  // first-start questions
    bool sawDialog = false;
    QTimer::singleShot(0, [&] {
      auto* lanDlg = qobject_cast<CLanSearchDlg*>(QApplication::activeModalWidget());
      if (!lanDlg) return;
      sawDialog = true;
      Control<QCheckBox>(*lanDlg, "check", S::kSearch)->setChecked(true);
      Control<QRadioButton>(*lanDlg, "radio", S::kManualRange)->setChecked(true);
      Control<QSpinBox>(*lanDlg, "edit", S::kPortFrom)->setValue(server->Port() - 1);
      Control<QSpinBox>(*lanDlg, "edit", S::kPortTo)->setValue(server->Port() + 1);
      Control<QCheckBox>(*lanDlg, "check", S::kAutoSearch)->setChecked(false);
      Control<QCheckBox>(*lanDlg, "check", S::kScanLocal)->setChecked(false);
      lanDlg->accept();
    });
    dlg.Action(35000)->trigger();
    ASSERT_TRUE(sawDialog);
    EXPECT_EQ(dlg.Settings()->m_Lan_enable, 1);
    ASSERT_NE(dlg.Manager()->LanSocket(), nullptr);
    EXPECT_TRUE(dlg.LanSearch()->Running());
    EXPECT_TRUE(WaitUntil([&] { return dlg.StatusText(0) == "Scanning LAN..."; }, 2000));
    ASSERT_TRUE(WaitUntil([&] { return dlg.Manager()->ShownRows() == 1; }, 8000)) << "merged after four seconds";
    EXPECT_FALSE(dlg.LanSearch()->Running());
    EXPECT_EQ(dlg.Manager()->Rows()[0]->info.hostName, "LAN party");
    EXPECT_TRUE(WaitUntil([&] { return dlg.StatusText(0) == "Ready"; }, 2000));
    EXPECT_EQ(dlg.Settings()->m_lanScanStarted, 0) << "no automatic search";
    dlg.close();
  }
  unsetenv("ORV_HOME");
}

// The tracker in the real main window and timer: the login leaves through
// query socket 0 to the loopback fake tracker, its buddy list comes back into
// the buddy window, and a details request opens its dialog once the reply
// handler has returned.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "controls/DragDropTree.h"
#include "core/ServerManager.h"
#include "core/SettingsRecord.h"
#include "mainwin/ui/MainDlg.h"
#include "platform/ui/QtEventLoop.h"
#include "players/BuddyList.h"
#include "players/BuddyTrackerClient.h"
#include "players/ui/BuddyDetailsDlg.h"
#include "players/ui/BuddyListDlg.h"
#include "support/FakeTracker.h"
#include "support/ScriptedPrompt.h"
#include "support/ScriptedResolver.h"
#include "support/ui/MainWindowHome.h"
#include "support/ui/WaitUntil.h"

namespace {

constexpr auto U32 = &FakeTracker::U32;

}  // namespace

TEST(TrackerWiring, LoginListAndDetailsThroughTheMainWindow) {
  ProgramBuddyList buddies;
  QtEventLoop trackerLoop;
  FakeTracker fake(trackerLoop);
  fake.script = [](const FakeTracker::Request& r) -> std::vector<std::string> {
    if (r.letter == 'b') {
      const std::string seq = r.payload.substr(5, 4);
      std::string part = seq + U32(1) + '\1' + '\0' + U32(600000);
      part += FakeTracker::BuddyEntry(77, 2, 0, 0, "Srv", "", "Tom");
      return {FakeTracker::EncodeReply('a', 1, part)};
    }
    if (r.letter == 'l')
      return {FakeTracker::EncodeReply('k', 1, U32(77) + U32(1) + "tom@x" + '\0' + "Tom" + '\0' + "T" + '\0' + "M" +
                                                   '\0' + "DE" + "tg" + '\0' + "clan" + '\0' + '\0' + U32(20))};
    return {};
  };
  DataHome home(kRunBeforeIni + "view=128\nbuddyt_id=42\nbuddyt_pw=secret\nORV_MasterS_IP=127.0.0.1\n" +
                "ORV_MasterS_Port=" + std::to_string(fake.Port()) + "\n");
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  dlg.show();
  ASSERT_TRUE(WaitUntil([&] { return dlg.BuddyWindow() && g_buddyList->FindTrackerBuddy(77); }, 5000))
      << "login and buddy list over loopback";
  ASSERT_FALSE(fake.requests.empty());
  EXPECT_EQ(fake.requests[0].letter, 'b');
  EXPECT_TRUE(fake.requests[0].pingsBefore);
  EXPECT_EQ(dlg.Tracker()->TrackerEndpoint(), fake.Address());
  CBuddyListDlg& window = *dlg.BuddyWindow();
  ASSERT_TRUE(WaitUntil([&] { return window.Tree()->topLevelItemCount() == 1; }, 3000));
  EXPECT_EQ(window.Tree()->topLevelItem(0)->text(0), "Tom");
  EXPECT_EQ(window.windowTitle(), "Buddy list - 42");
  EXPECT_TRUE(dlg.Action(35022)->isEnabled());

  // "View details of this buddy": the reply's dialog opens from the queue.
  bool opened = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<CBuddyDetailsDlg*>(QApplication::activeModalWidget())) {
      opened = d->windowTitle() == "Personal information of Tom (Buddy ID: 77)";
      d->accept();
    }
  });
  probe.start(20);
  window.SetMenuItem(window.Tree()->topLevelItem(0));
  window.RunMenuCommand(35025);
  EXPECT_TRUE(WaitUntil([&] { return opened; }, 5000));
  EXPECT_FALSE(dlg.Tracker()->Pending());
  EXPECT_TRUE(dlg.close());
}

TEST(TrackerWiring, WithoutAnEndpointNothingIsSentAndTheCommandsAreGrey) {
  QtEventLoop trackerLoop;
  FakeTracker fake(trackerLoop);
  DataHome home(kRunBeforeIni + "buddyt_id=42\nbuddyt_pw=secret\n");
  ScriptedPrompt prompt;
  ScriptedResolver resolver;
  CMainDlg dlg(LoopbackOptions(&prompt, resolver));
  dlg.show();
  WaitUntil([] { return false; }, 600);
  for (int id : {35021, 35022, 35023, 35024}) EXPECT_FALSE(dlg.Action(id)->isEnabled()) << id;
  EXPECT_FALSE(dlg.Tracker()->Enabled());
  EXPECT_TRUE(fake.datagrams.empty());
  EXPECT_TRUE(dlg.close());
}

// Messenger drivers and the music player's join action against the
// in-memory desktop: exact messages, codes and the texts they fill in.
#include "session/MessengerStatus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/ServerRecord.h"
#include "core/SettingsRecord.h"
#include "session/WinampControl.h"
#include "support/FakeDesktopMessaging.h"
#include "support/FakeProcessSpawner.h"
#include "support/FakeWindowSystem.h"

namespace {

class MessengerTest : public ::testing::Test {
 protected:
  MessengerTest() {
    s.m_ICQ_Enable = 0;
    s.m_ICQ_minimize = 0;
    s.m_IM_invisible = 0;
    s.m_ICQ_set_message = 1;
    s.m_joinWinAmpAction = 0;
    record.info.hostName = "Test Server";
    record.info.description = "Counter-Strike";
    record.info.map = "de_dust";
    record.addressText = "127.0.0.1";
    record.port = 27015;
    record.joinPassword = "letmein";
  }
  std::string Id(WindowId w) const { return std::to_string(w); }

  CSettingsRecord s;
  FakeDesktopMessaging desk;
  FakeProcessSpawner processes;
  FakeWindowSystem windows;
  ServerRecord record;
  std::vector<int> pauses;
  WindowId icqWindow = 0;
  CMessengerStatus status{MessengerSeams{s, desk, processes, windows, [this](int ms) { pauses.push_back(ms); },
                                         [this] { return icqWindow; }}};
};

TEST_F(MessengerTest, MusicPlayerActionsOnTheOlderPlayer) {
  const WindowId amp = desk.AddTopLevel("Winamp v2.x", "x - Winamp");
  desk.AddTopLevel("BaseWindow_RootWnd", "newer player");  // left alone while the older one runs
  ControlWinamp(desk, 7);
  EXPECT_EQ(desk.Count(kWmCommand, 40059), 30u);
  ControlWinamp(desk, -7);
  EXPECT_EQ(desk.Count(kWmCommand, 40058), 30u);
  desk.sent.clear();
  ControlWinamp(desk, 2);
  EXPECT_EQ(desk.Log(), std::vector<std::string>{"post " + Id(amp) + " 0x111 40147 0"});
  desk.sent.clear();
  desk.answers[{kWmUser, kWinampIpcIsPlaying}] = 1;  // playing
  ControlWinamp(desk, -3);
  EXPECT_EQ(desk.Log(), std::vector<std::string>{"send " + Id(amp) + " 0x400 0 104"});
  desk.sent.clear();
  ControlWinamp(desk, 4);  // pauses unless paused
  EXPECT_EQ(desk.Count(kWmCommand, 40046), 1u);
  desk.answers[{kWmUser, kWinampIpcIsPlaying}] = 3;
  ControlWinamp(desk, 4);
  EXPECT_EQ(desk.Count(kWmCommand, 40046), 1u);
  ControlWinamp(desk, 1);
  EXPECT_EQ(desk.Count(kWmCommand, 40001), 1u);
  for (const auto& m : desk.sent) EXPECT_EQ(m.window, amp);
}

TEST_F(MessengerTest, NewerPlayerGetsKeys) {
  const WindowId amp3 = desk.AddTopLevel("BaseWindow_RootWnd", "player");
  ControlWinamp(desk, 7);
  EXPECT_EQ(desk.Count(kWmKeyDown, kVkDown), 15u);
  ControlWinamp(desk, -7);
  EXPECT_EQ(desk.Count(kWmKeyUp, kVkUp), 15u);
  ControlWinamp(desk, -2);
  EXPECT_EQ(desk.Count(kWmKeyDown, 'X'), 1u);
  ControlWinamp(desk, 0);
  ControlWinamp(desk, -1);
  EXPECT_EQ(desk.sent.size(), 62u);
  (void)amp3;
}

TEST_F(MessengerTest, IcqAwayFillsTheDialogAndPutsTheOldTextBack) {
  s.m_ICQ_Enable = 1;
  s.m_ICQ_Status = 2;
  s.m_ICQ_Status2 = 2;
  s.m_ICQ_MessagePublic = "Playing %GAME on %NAME (%IPPORT, %MAP)";
  icqWindow = desk.AddTopLevel("icq", "123456789");
  WindowId dialog = 0, edit = 0;
  // The dialog opens a moment after the command.
  bool asked = false;
  desk.onMessage = [&](const FakeDesktopMessaging::Sent& m) {
    if (m.window == icqWindow && m.message == kWmCommand) asked = true;
  };
  CMessengerStatus waiting{MessengerSeams{s, desk, processes, windows,
                                          [&](int ms) {
                                            pauses.push_back(ms);
                                            if (asked && pauses.size() == 3 && !dialog) {
                                              dialog = desk.AddTopLevel("#32770", "Change / Confirm Away Message");
                                              edit = desk.AddControl(dialog, 1237);
                                              desk.texts[edit] = "Back soon. Message provided by a plugin";
                                            }
                                          },
                                          [&] { return icqWindow; }}};
  EXPECT_EQ(waiting.ApplyMessengerStatus(&record, 1), 1);
  EXPECT_EQ(pauses, (std::vector<int>{25, 25, 25}));
  EXPECT_EQ(desk.Log(), (std::vector<std::string>{"post " + Id(icqWindow) + " 0x111 7222 0",
                                                   "send " + Id(dialog) + " 0x111 1 1708"}));
  EXPECT_EQ(desk.textLog,
            std::vector<std::string>{Id(edit) + "=Playing Counter-Strike on Test Server (127.0.0.1:27015, de_dust)"});
  EXPECT_EQ(s.m_savedAwayMessage, "Back soon. Message provided by a plugin");

  desk.sent.clear();
  EXPECT_EQ(waiting.ApplyMessengerStatus(nullptr, 0), 1);
  EXPECT_EQ(desk.textLog.back(), Id(edit) + "= ");  // a kept text from a plugin is not put back
}

TEST_F(MessengerTest, OnlineNeedsNoDialog) {
  s.m_ICQ_Enable = 1;
  s.m_ICQ_Status = 0;
  icqWindow = desk.AddTopLevel("icq", "123");
  EXPECT_EQ(status.SetIcqStatus("x", true), 1);
  EXPECT_EQ(desk.Log(), std::vector<std::string>{"post " + Id(icqWindow) + " 0x111 7220 0"});
  EXPECT_TRUE(pauses.empty());
}

TEST_F(MessengerTest, MsnAwayWithoutItsMenuControl) {
  desk.messengerRunning = true;
  const WindowId list = desk.AddTopLevel("MSBLClass", "MSN Messenger");
  desk.AddControl(list, 30008);
  const WindowId area = desk.AddControl(list, 30009);
  const WindowId button = desk.AddControl(area, 0);
  int saved = 0;
  EXPECT_EQ(status.SetMsnAwayMessage(34, "away", &saved), -208);
  EXPECT_EQ(saved, 2);
  EXPECT_EQ(desk.Log(), (std::vector<std::string>{"send " + Id(button) + " 0x201 1 589888",
                                                   "send " + Id(button) + " 0x202 0 589888"}));
  // "On the phone" only sets the status through the messenger's interface.
  desk.sent.clear();
  s.m_ICQ_Enable = 2;
  s.m_ICQ_MSNStatus = 4;
  EXPECT_EQ(status.ApplyMessengerStatus(&record, 1), 1);
  EXPECT_EQ(desk.statusLog, std::vector<int>{50});
  EXPECT_TRUE(desk.sent.empty());
}

// What the Linux desktop gives: no messenger anywhere.
TEST_F(MessengerTest, EveryDriverReportsItsMessengerMissing) {
  s.m_ICQ_Status = 2;
  s.m_ICQ_Status2 = 0;
  const std::pair<int, int> codes[] = {
      {status.SetIcqStatus("t", true), -400},      {status.SetMirandaStatus("t", true), -800},
      {status.SetYahooStatus(3), -601},            {status.SetYahooStatus(11), -600},
      {status.SetAimAwayMessage("t", true), -500}, {status.SetAimAwayMessage("t", false), -504},
      {status.SetTrillianAwayMessage("t"), -25},   {status.ClearTrillianAwayMessage(), -30},
      {status.SetTrillianStatus(2), -40},          {status.SetMsnStatus(10, nullptr), -200},
      {status.SetMsnAwayMessage(34, "t", nullptr), -202}, {status.SetMsnAwayMessage(50, "t", nullptr), -200},
  };
  for (const auto& [got, want] : codes) EXPECT_EQ(got, want);
  EXPECT_TRUE(desk.sent.empty());
}

TEST_F(MessengerTest, QuittingLeavesTheMusicAlone) {
  s.m_ICQ_minimize = 2;
  s.m_joinWinAmpAction = 3;
  desk.AddTopLevel("Winamp v2.x", "x");
  const WindowId yahoo = desk.AddTopLevel("YahooBuddyMain", "Yahoo");
  EXPECT_EQ(status.ApplyMessengerStatus(&record, 1), -10);
  EXPECT_EQ(desk.Log(), std::vector<std::string>{"post " + Id(yahoo) + " 0x10 0 0"});
}

// The messengers hidden for an invisible game or closed for it are the
// user's own, even when another user's of the same names are listed first.
TEST_F(MessengerTest, HiddenOrClosedMessengersAreTheUsersOwn) {
  struct Case {
    int minimize;
    int invisible;
    int result;
    std::vector<std::string> calls;
  } cases[] = {{2, 0, -10, {"Close 710", "Close 730"}}, {1, 1, 1, {"Hide 710", "Hide 730"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls[0]);
    processes.processes.clear();
    windows.windows.clear();
    windows.calls.clear();
    s.m_ICQ_minimize = c.minimize;
    s.m_IM_invisible = c.invisible;
    for (const char* messenger : {"icq.exe", "trillian.exe"}) {
      const int pid = messenger[0] == 'i' ? 70 : 72;
      processes.Add(pid, std::string("/home/other/") + messenger).uid = ::getuid() + 1;
      windows.Add(pid * 10, pid, "123456");
      processes.Add(pid + 1, std::string("/opt/messenger/") + messenger);
      windows.Add((pid + 1) * 10, pid + 1, "654321");
    }
    EXPECT_EQ(status.ApplyMessengerStatus(&record, 1), c.result);
    EXPECT_EQ(windows.calls, c.calls);
  }
}

TEST_F(MessengerTest, YahooStateBackMinusOneLeavesYahooAlone) {
  s.m_ICQ_Enable = 16;
  s.m_ICQ_Yahoo_state = 10;
  s.m_ICQ_Yahoo_stateBack = -1;
  const WindowId yahoo = desk.AddTopLevel("YahooBuddyMain", "Yahoo");
  EXPECT_EQ(status.ApplyMessengerStatus(&record, 1), 1);
  EXPECT_EQ(status.ApplyMessengerStatus(nullptr, 0), 1);
  EXPECT_EQ(desk.Log(), std::vector<std::string>{"post " + Id(yahoo) + " 0x111 32926 0"});
}

TEST_F(MessengerTest, AwayTextByPasswordAndOnePassExpansion) {
  s.m_ICQ_MessagePublic = "open %NAME";
  s.m_ICQ_MessagePW = "closed %NAME\\r\\nask me";
  s.m_ICQ_MessagePublicPW = "pw %PASSWORD on %NAME";
  EXPECT_EQ(MessengerAwayText(s, record), "open Test Server");
  record.passwordMark = 'p';
  EXPECT_EQ(MessengerAwayText(s, record), "closed Test Server\r\nask me");
  record.publicPassword = 1;
  EXPECT_EQ(MessengerAwayText(s, record), "pw letmein on Test Server");
  // A server named after a placeholder must not publish the join password.
  record.passwordMark = 0;
  record.info.hostName = "%PASSWORD\\r\\n";
  EXPECT_EQ(MessengerAwayText(s, record), "open %PASSWORD\\r\\n");
}

}  // namespace

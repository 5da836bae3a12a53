// End to end: the fake server's log lines over loopback UDP reach the IRC
// channel formatted; stopping the log stops the bot.
#include <algorithm>
#include <fstream>

#include "core/ServerRecord.h"
#include "rcon/IrcBot.h"
#include "rcon/IrcMarkup.h"
#include "rcon/RconLog.h"
#include "rcon/RconTestSupport.h"
#include "support/FakeDesktopMessaging.h"
#include "support/LogLineGenerator.h"

namespace {

class IrcBotStreamTest : public RconSessionFixture {
 protected:
  void SetUp() override {
    RconSessionFixture::SetUp();
    Connect();
    General().logToAddress = "127.0.0.1";
    General().logPort = 0;
    bot = std::make_unique<CIrcBot>(IrcBotServices{desktop, clock, prompt, &settings->m_logReplayRunning, nullptr,
                                                   [this] { return session->Log().Running(); }});
    session->Log().SetRelay(bot.get());
    channel = desktop.AddMircChannel("mIRC", "#orv");
  }
  void TearDown() override {
    session->Log().SetRelay(nullptr);
    RconSessionFixture::TearDown();
  }
  std::vector<std::string> Lines() { return desktop.Commands(channel); }

  FakeDesktopMessaging desktop;
  std::unique_ptr<CIrcBot> bot;  // after the settings exist
  WindowId channel = 0;
};

TEST_F(IrcBotStreamTest, KillAndChatLinesReachTheChannelFormatted) {
  const std::string skin = dir.Path() + "/skin.cfg";
  std::ofstream(skin) << "Kills \"<PLAYER(0,2)> killed <PLAYER(1,2)> with <ARG(0)>\"\n"
                         "Chat \"<PLAYER(0,2)>: <ARG(0)>\"\n"
                         "Main_MessageFormat1 \"== <ARG(0)>\"\n"
                         "Main_MessageFormat2 \"-- <ARG(0)>\"\n"
                         "Main_Connect1 \"<MAIN_SERVERNAME>\"\n";
  ASSERT_TRUE(bot->SetFilterBits(IrcFilter::kDefault & ~IrcFilter::kAlignNames).ok);
  ASSERT_TRUE(bot->Start(skin, channel, kIrcModeMirc));
  session->Log().OnStartStopLog();
  ASSERT_TRUE(session->Log().Running());
  ASSERT_TRUE(Pump([&] {
    return std::any_of(server->commands.begin(), server->commands.end(),
                       [](const std::string& c) { return c.rfind("logaddress 127.0.0.1 ", 0) == 0; });
  }));
  ASSERT_TRUE(server->SendLogLine(GeneratedToken(0, "CT") + " killed " + GeneratedToken(1, "TERRORIST") +
                                  " with \"deagle\""));
  ASSERT_TRUE(server->SendLogLine(GeneratedToken(0, "CT") + " say \"hi | /quit\"", true));
  ASSERT_TRUE(Pump([&] { return Lines().size() >= 5; })) << Lines().size();
  const auto lines = Lines();
  const std::string red = "\x03" "04", blue = "\x03" "12";
  EXPECT_EQ(lines[0], "== \x02ORV\x02 IRC Bot started");
  EXPECT_EQ(lines[1], "-- Using unknown server, maybe sending logfiles");
  EXPECT_EQ(lines[2], "-- Using unknown server");  // the log start announces; no record here
  const auto& events = session->Log().Store().Events();
  auto kill = std::find_if(events.begin(), events.end(), [](const auto& e) { return e->kind == LogKind::kKill; });
  ASSERT_NE(kill, events.end());
  const PlayerRow* p0 = (*kill)->player1;
  const PlayerRow* p1 = (*kill)->player2;
  ASSERT_TRUE(p0 && p1);
  auto colour = [](const PlayerRow* p) { return ConvertMarkupToMirc(GetTeamColorTag(p->team, false), false); };
  EXPECT_NE(colour(p0), colour(p1));  // CT and TERRORIST
  EXPECT_EQ(lines[3], colour(p0) + p0->name + "\x0F killed " + colour(p1) + p1->name + "\x0F with deagle");
  EXPECT_EQ(lines[4], colour(p0) + p0->name + "\x0F: hi \xA6 /quit");

  // The log stops: so does the bot, after its last line.
  session->Log().OnStartStopLog();
  EXPECT_FALSE(bot->Running());
  EXPECT_EQ(Lines().back(), "== \x02ORV\x02 IRC Bot stopped");
}

}  // namespace

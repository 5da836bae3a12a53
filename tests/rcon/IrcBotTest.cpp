// The IRC bot against the in-memory desktop: skins, formatting, delivery,
// replay pacing, start and stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ServerRecord.h"
#include "core/SettingsHelpers.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "rcon/IrcBot.h"
#include "rcon/IrcMarkup.h"
#include "rcon/PlayerTable.h"
#include "support/FakeDesktopMessaging.h"
#include "support/ScriptedPrompt.h"
#include "support/TempDir.h"

namespace {

std::string WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

class IrcBotTest : public ::testing::Test {
 protected:
  IrcBotTest() : settingsFolder(dir.Path()) {}

  // A bot on a mIRC channel (or a Trillian one), with a skin of `lines`.
  void StartBot(const std::string& skin, IrcDeliveryMode mode = kIrcModeMirc) {
    window = mode == kIrcModeMirc ? desktop.AddMircChannel("mIRC", "#orv [+nt]") : desktop.AddTrillianChannel("#orv");
    ASSERT_TRUE(bot.Start(WriteFile(dir.Path() + "/skin.cfg", skin), window, mode));
    desktop.sent.clear();
  }
  // What reached the channel since the start, one entry per line.
  std::vector<std::string> Lines() {
    if (bot.Mode() == kIrcModeTrillian || desktop.Commands(window).empty()) {
      std::vector<std::string> out;
      std::string typed = desktop.Typed(window), cur;
      for (char c : typed) {
        if (c == '\r') {
          out.push_back(cur);
          cur.clear();
        } else {
          cur += c;
        }
      }
      if (!out.empty() || !cur.empty()) return out;
    }
    return desktop.Commands(window);
  }
  LogEvent Event(LogEventKind kind, PlayerRow* p1 = nullptr, PlayerRow* p2 = nullptr, std::string text = {},
                 std::string extra = {}) {
    LogEvent e;
    e.kind = kind;
    e.player1 = p1;
    e.player2 = p2;
    e.text = std::move(text);
    e.extra = std::move(extra);
    return e;
  }

  TempDir dir;
  ScopedSettingsFolder settingsFolder;
  FakeDesktopMessaging desktop;
  FakeClock clock;
  ScriptedPrompt prompt;
  int replaying = 0;
  ServerRecord server;
  bool serverKnown = false;
  bool logRunning = false;
  CIrcBot bot{IrcBotServices{desktop, clock, prompt, &replaying,
                             [this]() -> const ServerRecord* { return serverKnown ? &server : nullptr; },
                             [this] { return logRunning; }}};
  WindowId window = 0;
};

// A skin written from the format's description, with its invalid lines.
constexpr const char* kSkin =
    "// a comment line, skipped without counting\n"
    "# another\n"
    "\n"
    "kills \"<PLAYER(0,0)> killed <PLAYER(1,0)> with <SPECIAL(0)>\"\n"
    "Chat\t\"<PLAYER(0,2)>: <ARG(0)>\"\n"
    "CHAT \"<PLAYER(0,2)> says \"<ARG(0)>\"\"\n"  // a later line wins; inner quotes belong to the format
    "MapLoad \"[<L_ALIGN_MAP><MAP><R_ALIGN_MAP>]\"\n"
    "no quote at all\n"
    "\"starts with a quote\"\n"
    "Kills \"only one quote\n"
    "NoSuchKey \"x\"\n"
    "Main_MessageFormat1 \"lacks the argument\"\n";

TEST_F(IrcBotTest, SkinFileSetsNamedSlotsAndCountsInvalidLines) {
  IrcFormatTable formats;
  formats[14] = "kept";
  BotSkinLoad load = LoadBotSkinFile(WriteFile(dir.Path() + "/s.cfg", kSkin), formats);
  ASSERT_TRUE(load.opened);
  EXPECT_EQ(load.invalidLines, 4);
  EXPECT_EQ(formats[LogKind::kKill], "<PLAYER(0,0)> killed <PLAYER(1,0)> with <SPECIAL(0)>");
  EXPECT_EQ(formats[LogKind::kChat], "<PLAYER(0,2)> says \"<ARG(0)>\"");
  EXPECT_EQ(formats[14], "kept");  // slots the skin does not name stay
  EXPECT_EQ(formats[kIrcMessageFormat1], "<SPACE_EXTEND=77><COLOR=0,2>   -----======[ <ARG(0)> ]======-----");
  EXPECT_EQ(formats[kIrcMessageFormat2], "<SPACE_EXTEND=77><COLOR=0,3>   <ARG(0)>");
  EXPECT_FALSE(LoadBotSkinFile(dir.Path() + "/missing.cfg", formats).opened);
}

TEST_F(IrcBotTest, StartRefusesWithoutSkinOrChannelAndWarnsOfInvalidLines) {
  EXPECT_FALSE(bot.Start("", 5, kIrcModeMirc));
  EXPECT_FALSE(bot.Start(dir.Path() + "/missing.cfg", 5, kIrcModeMirc));
  EXPECT_FALSE(bot.Start(WriteFile(dir.Path() + "/s.cfg", kSkin), 0, kIrcModeMirc));
  ASSERT_EQ(prompt.shown.size(), 4u);
  EXPECT_EQ(prompt.shown[0].caption, "No skin");
  EXPECT_EQ(prompt.shown[1].text, "Error loading bot skin!");
  EXPECT_EQ(prompt.shown[2].text, "Warning: The bot skin contains 4 invalid lines!");
  EXPECT_EQ(prompt.shown[3].text, "Please select a IRC channel!!");
  EXPECT_EQ(prompt.shown[3].caption, "Error starting bot");
  EXPECT_FALSE(bot.Running());
  EXPECT_FALSE(bot.Formats()[LogKind::kKill].empty());  // the loaded formats stay
}

TEST_F(IrcBotTest, StartAndStopAnnounceThemselves) {
  WindowId w = desktop.AddMircChannel("mIRC", "#orv");
  ASSERT_TRUE(bot.Start(WriteFile(dir.Path() + "/s.cfg", "Main_MessageFormat1 \"<ARG(0)>\"\n"
                                                         "Main_MessageFormat2 \"2: <ARG(0)>\"\n"
                                                         "Main_Connect1 \"on <MAIN_SERVERNAME>\"\n"),
                        w, kIrcModeMirc));
  bot.Stop();
  EXPECT_EQ(desktop.Commands(w), (std::vector<std::string>{"\x02ORV\x02 IRC Bot started",
                                                           "2: Using unknown server, maybe sending logfiles",
                                                           "\x02ORV\x02 IRC Bot stopped"}));
  for (const auto& m : desktop.sent) {
    EXPECT_EQ(m.message, kMircCommand);
    EXPECT_EQ(m.wParam, kMircBlockParam);
    EXPECT_EQ(m.lParam, 0);
  }
  // With a log stream: the server's connect lines, or "Using unknown server".
  desktop.sent.clear();
  logRunning = true;
  ASSERT_TRUE(bot.Start(dir.Path() + "/s.cfg", w, kIrcModeMirc));
  serverKnown = true;
  server.info.hostName = "Fun|Server";
  bot.LogStarted();
  EXPECT_EQ(desktop.Commands(w), (std::vector<std::string>{"\x02ORV\x02 IRC Bot started", "2: Using unknown server",
                                                           "on Fun\xA6Server"}));
}

TEST_F(IrcBotTest, PlayerTagsWithStatisticsAndAlignment) {
  StartBot("Kills \"<PLAYER(0,0)>-<PLAYER(1,3)>\"\n");
  PlayerRow al;
  al.name = "Al";
  al.frags = 5;
  al.deaths = 3;
  PlayerRow bo;
  bo.name = "Bo";
  bo.flags = PlayerFlag::kDead;
  ASSERT_TRUE(bot.SetFilterBits(IrcFilter::kShowFrags | IrcFilter::kShowDeaths | IrcFilter::kShowRatio).ok);
  const std::string stats5_3 = "<DEFCOLOR>(<BLUE> 5<DEFCOLOR>|<RED> 3<DEFCOLOR>|<GRAY> 62%<DEFCOLOR>)";
  EXPECT_EQ(bot.ExpandPlayerTags("<PLAYER(0,0)>", Event(2, &al)), std::string(GetTeamColorTag(0, false)) + "Al" +
                                                                       stats5_3 + "<DEFCOLOR>");
  EXPECT_EQ(bot.ExpandPlayerTags("<PLAYER(1,3)>", Event(2, &al, &bo)),
            std::string(GetTeamColorTag(0, false)) + "*DEAD*Bo<DEFCOLOR>");

  struct Case {
    uint32_t filters;
    int frags, deaths;
    std::string stats;
  } cases[] = {
      {IrcFilter::kShowRatio, 0, 0, "<DEFCOLOR>(<GRAY>  0%<DEFCOLOR>)"},
      {IrcFilter::kShowRatio, -3, 1, "<DEFCOLOR>(<GRAY>  0%<DEFCOLOR>)"},     // frags + deaths below 1
      {IrcFilter::kShowRatio, -2, 6, "<DEFCOLOR>(<GRAY>-50%<DEFCOLOR>)"},     // signed
      {IrcFilter::kShowDeaths, 7, 3, "<DEFCOLOR>(<RED> 3<DEFCOLOR>)"},
      {0, 7, 3, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(bot.SetFilterBits(c.filters).ok);
    PlayerRow p;
    p.name = "X";
    p.frags = c.frags;
    p.deaths = c.deaths;
    EXPECT_EQ(bot.ExpandPlayerTags("<PLAYER(0,0)>", Event(2, &p)),
              std::string(GetTeamColorTag(0, false)) + "X" + c.stats + "<DEFCOLOR>")
        << c.frags << "/" << c.deaths;
  }

  // Align on, names 10 wide, a statistics part of 4 visible characters.
  ASSERT_TRUE(bot.SetFilterBits(IrcFilter::kAlignNames | IrcFilter::kShowFrags).ok);
  ASSERT_TRUE(bot.SetNameLengthIndex(0).ok);  // "10"
  PlayerRow ann;
  ann.name = "Ann";
  EXPECT_EQ(bot.ExpandPlayerTags("<PLAYER(0,0)>", Event(2, &ann)),
            std::string(GetTeamColorTag(0, false)) + "Ann   <DEFCOLOR>(<BLUE> 0<DEFCOLOR>)<DEFCOLOR>");
}

TEST_F(IrcBotTest, MissingPlayerKeepsItsTagAndEveryLaterOne) {
  PlayerRow al;
  al.name = "<PLAYER(0,0)>";  // a name is never expanded again
  ASSERT_TRUE(bot.SetFilterBits(0).ok);
  const std::string out = bot.ExpandPlayerTags("<PLAYER(0,2)> <PLAYER(1,0)> <PLAYER(0,2)>", Event(2, &al));
  const std::string al0 = std::string(GetTeamColorTag(0, false)) + IrcOutsideText("<PLAYER(0,0)>") + "<DEFCOLOR>";
  EXPECT_EQ(out, al0 + " <PLAYER(1,0)> " + al0);
  EXPECT_EQ(bot.ExpandPlayerTags("<PLAYER(1,0)> <PLAYER(0,2)>", Event(2, &al)), "<PLAYER(1,0)> <PLAYER(0,2)>");
}

TEST_F(IrcBotTest, MapPadsComeFromThePreviousMap) {
  StartBot("MapLoad \"[<L_ALIGN_MAP>|<MAP>|<R_ALIGN_MAP>]\"\nMapStart \"<L_ALIGN_MAP>.<R_ALIGN_MAP>\"\n");
  bot.RelayEvent(Event(LogKind::kMapLoad, nullptr, nullptr, "de_dust"));
  bot.RelayEvent(Event(LogKind::kMapStart, nullptr, nullptr, "cs_office"));
  bot.RelayEvent(Event(LogKind::kMapStart, nullptr, nullptr, "x"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"[|de_dust|]", "   .    ", "    .     "}));
  EXPECT_EQ(bot.CurrentMap(), "x");
}

TEST_F(IrcBotTest, FiltersScoresAndTrillianTyping) {
  StartBot("Chat \"<ARG(0)>\"\nTeamChat \"t <ARG(0)>\"\nConnection \"c\"\nEnterGame \"e\"\n"
           "CS_RoundEnd_TWin \"<RED>T win\"\nDisconnection \"\"\n",
           kIrcModeTrillian);
  ASSERT_TRUE(bot.SetFilterBits(IrcFilter::kDefault & ~(IrcFilter::kShowChat | IrcFilter::kShowConnecting)).ok);
  bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, "hidden"));
  bot.RelayEvent(Event(LogKind::kConnect));
  bot.RelayEvent(Event(LogKind::kDisconnect));  // empty format
  bot.RelayEvent(Event(LogKind::kTeamChat, nullptr, nullptr, "go"));
  bot.RelayEvent(Event(LogKind::kEnterGame));
  bot.RelayEvent(Event(LogKind::kTerroristsWin, nullptr, nullptr, "(CT 3,T 5)"));
  // Plain for Trillian: tags vanish; each line ends in exactly one carriage return.
  EXPECT_EQ(desktop.Typed(window), "t go\re\rT win (CT 3,T 5)\r");
  for (const auto& m : desktop.sent) EXPECT_EQ(m.message, kWmChar);
}

TEST_F(IrcBotTest, ChatCannotChainCommandsThroughAMeLine) {
  StartBot("Chat \"/me <ARG(0)>\"\n");
  bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, "hi | /quit"));
  bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, "hi|/quit"));
  bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, "<SPACE_EXTEND=2000000000>"));
  const auto commands = desktop.Commands(window);
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0], "/me hi \xA6 /quit");
  EXPECT_EQ(commands[1], "/me hi\xA6/quit");
  EXPECT_EQ(commands[2], "/me <SPACE_EXTEND=2000000000>");
  for (const auto& c : commands) EXPECT_EQ(c.find('|'), std::string::npos);
}

TEST_F(IrcBotTest, MircLineThatDoesNotFitTheBlockIsSkipped) {
  StartBot("Chat \"<ARG(0)>\"\n");
  bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, std::string(4096, 'x')));
  bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, std::string(4095, 'y')));
  EXPECT_EQ(desktop.Commands(window), std::vector<std::string>{std::string(4095, 'y')});
}

TEST_F(IrcBotTest, VanishedChannelStopsTheBotWithANotice) {
  StartBot("Chat \"<ARG(0)>\"\n");
  int refreshed = 0;
  bot.onStoppedByItself = [&] { ++refreshed; };
  desktop.CloseWindow(window);
  bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, "hi"));
  EXPECT_FALSE(bot.Running());
  EXPECT_EQ(bot.Window(), 0u);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(prompt.notices, std::vector<std::string>{kIrcChannelGone});
  EXPECT_TRUE(prompt.shown.empty());  // no modal box from the receive path
  EXPECT_TRUE(desktop.sent.empty());
}

TEST_F(IrcBotTest, ReplayedLinesLeaveAtTheChosenDelay) {
  StartBot("Chat \"<ARG(0)>\"\n");
  ASSERT_TRUE(bot.SetDelayIndex(4).ok);  // 0.5s
  replaying = 1;
  clock.Advance(10'000);
  for (const char* t : {"a", "b", "c"}) bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, t));
  bot.RelayBotMessage("Finished parsing logfile", 1);
  replaying = 0;
  ASSERT_EQ(desktop.sent.size(), 1u);  // the first goes at once: the last line is long ago
  std::vector<int64_t> at{clock.MonotonicMs()};
  for (int i = 0; i < 40; ++i) {
    size_t before = desktop.sent.size();
    bot.Pump();
    if (desktop.sent.size() != before) at.push_back(clock.MonotonicMs());
    clock.Advance(100);
  }
  ASSERT_EQ(at.size(), 4u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 500);
  EXPECT_EQ(desktop.Commands(window).back().find("Finished parsing logfile") != std::string::npos, true);

  // "Dont use logfiles": nothing of a replay goes out.
  desktop.sent.clear();
  ASSERT_TRUE(bot.SetFilterBits(IrcFilter::kDefault | IrcFilter::kDontUseLogfiles).ok);
  replaying = 1;
  bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, "a"));
  bot.RelayBotMessage("Parsing logfile x.log", 1);
  for (int i = 0; i < 10; ++i, clock.Advance(500)) bot.Pump();
  EXPECT_TRUE(desktop.sent.empty());
  EXPECT_EQ(bot.QueuedLines(), 0u);
}

TEST_F(IrcBotTest, LongQueueHoldsTheReplay) {
  StartBot("Chat \"<ARG(0)>\"\n");
  ASSERT_TRUE(bot.SetDelayIndex(9).ok);
  replaying = 1;
  for (size_t i = 0; i <= CIrcBot::kHoldReplayAt; ++i) bot.RelayEvent(Event(LogKind::kChat, nullptr, nullptr, "x"));
  EXPECT_TRUE(bot.HoldsReplay());
  bot.Stop();  // the queue goes with the stop
  EXPECT_FALSE(bot.HoldsReplay());
}

TEST_F(IrcBotTest, SettingsAreReadAndWritten) {
  bot.LoadSettings();
  EXPECT_EQ(bot.DelayIndex(), 5);
  EXPECT_EQ(bot.ReplayDelayMs(), 700);
  EXPECT_EQ(bot.MaxNameLength(), 32);
  EXPECT_EQ(bot.FilterBits(), IrcFilter::kDefault);
  ASSERT_TRUE(bot.SetFilterBits(0x81).ok);
  ASSERT_TRUE(bot.SetDelayIndex(2).ok);
  ASSERT_TRUE(bot.SetNameLengthIndex(12).ok);
  EXPECT_EQ(ReadSettingInt("IRC_filters", 0), 0x81);
  EXPECT_EQ(ReadSettingInt("IRC_LogFiles_Delay", 0), 2);
  EXPECT_EQ(ReadSettingInt("IRC_MaxPlayerLen", 0), 12);
  EXPECT_EQ(IrcReplayDelayMs(42), 0);
}

TEST(IrcChannels, ListsMircAndTrillianChannels) {
  FakeDesktopMessaging desktop;
  WindowId mirc = desktop.AddTopLevel("mIRC", "mIRC - [Status]");
  WindowId chan = desktop.AddChild(mirc, "channel", "#orv [+nt]");
  desktop.AddChild(mirc, "mIRC_Status", "Status");
  desktop.AddChild(mirc, "channel", "");  // no title: skipped
  desktop.AddTopLevel("Notepad", "notes");
  WindowId trillianInput = desktop.AddTrillianChannel("#cs");
  auto items = ListIrcChannels(desktop);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "#orv [+nt] - mIRC - [Status]");
  EXPECT_EQ(items[0].window, chan);
  EXPECT_EQ(items[0].mode, kIrcModeMirc);
  EXPECT_EQ(items[1].text, "#cs - Trillian");
  EXPECT_EQ(items[1].window, trillianInput);
  EXPECT_EQ(items[1].mode, kIrcModeTrillian);
  EXPECT_EQ(ChannelIndexToSelect(items, trillianInput), 1);
  EXPECT_EQ(ChannelIndexToSelect(items, 9999), 0);
  EXPECT_EQ(ChannelIndexToSelect({}, 0), -1);

  auto linux = MakeLinuxDesktopMessaging();
  EXPECT_TRUE(ListIrcChannels(*linux).empty());
}

TEST(IrcBotSkins, ShippedSkinSetsEverySlotAndInstallFolderWins) {
  TempDir dir;
  const std::string shipped = ResourceFolder();
  IrcFormatTable formats;
  const auto skins = ListBotSkins("", shipped);
  ASSERT_TRUE(skins.count("Default"));
  BotSkinLoad load = LoadBotSkinFile(skins.at("Default"), formats);
  ASSERT_TRUE(load.opened);
  EXPECT_EQ(load.invalidLines, 0);
  for (const LogSkinKey& k : LogSkinKeys()) EXPECT_FALSE(formats[k.kind].empty()) << k.key;

  std::filesystem::create_directories(dir.Path() + "/Bots/Folder.cfg");  // a folder is no skin
  WriteFile(dir.Path() + "/Bots/Default.cfg", "Kills \"mine\"\n");
  WriteFile(dir.Path() + "/Bots/notes.txt", "");
  const auto both = ListBotSkins(dir.Path(), shipped);
  EXPECT_EQ(both.at("Default"), dir.Path() + "/Bots/Default.cfg");
  EXPECT_FALSE(both.count("Folder"));
  EXPECT_FALSE(both.count("notes"));
}

}  // namespace

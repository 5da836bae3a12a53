#include "platform/IrcClientDriver.h"

#include <gtest/gtest.h>

#include "platform/DesktopMessaging.h"
#include "platform/MprisPlayers.h"
#include "support/FakeDesktopMessaging.h"

namespace {

using Lines = std::vector<std::string>;

TEST(IrcChannels, ChannelFromWindowTitle) {
  const std::pair<const char*, const char*> cases[] = {
      {"#clan [+nt] Welcome", "#clan"},
      {"#orv topic here", "#orv"},
      {"#games(3)", "#games"},
      {"Status: me on irc.example (+i)", ""},
      {"no channel", ""},
      {"#(x", ""},
      {"#clan", "#clan"},  // no delimiter: the whole rest, never a shorter channel
      {"#c", "#c"},
      // Bytes no channel name holds end it: a title adds no channel or line.
      {"#fun,#help [+nt]", "#fun"},
      {"#a\nquit", "#a"},
      {"#a\r\n/quit", "#a"},
      {"#tab\there", "#tab"},
      {"#del\x7f", "#del"},
  };
  for (const auto& [title, channel] : cases) EXPECT_EQ(ChannelFromWindowTitle(title), channel) << title;
}

TEST(IrcChannels, Lists) {
  const std::string black = "#help,#orv,";
  EXPECT_EQ(ChannelPassesLists(black, "", 0, "#Help"), 0);
  EXPECT_EQ(ChannelPassesLists(black, "", 0, "#helpdesk"), 1);
  EXPECT_EQ(ChannelPassesLists(black, "", 0, "  #ORV "), 0);
  EXPECT_EQ(ChannelPassesLists(black, "", 0, ""), 0);
  EXPECT_EQ(ChannelPassesLists(black, "#A,#b,", 1, "#B"), 1);
  EXPECT_EQ(ChannelPassesLists(black, "#A,#b,", 1, "#c"), 0);
  EXPECT_EQ(ChannelPassesLists(black, "#A,#b,", 1, "#help"), 0);
}

TEST(IrcChannels, TrimToLineBlock) {
  EXPECT_EQ(TrimToLineBlock("  /me hi \r\n\n"), "/me hi\n");
  EXPECT_EQ(TrimToLineBlock(" \t\n"), "");
}

class IrcDelivery : public ::testing::Test {
 protected:
  IrcDelivery() {
    main = desk.AddTopLevel("mIRC", "mIRC - [Status]");
    status = desk.AddChild(main, "status", "Status: me on irc");
    open = desk.AddChild(main, "channel", "#clan [+nt] topic");
    closed = desk.AddChild(main, "channel", "#help [+nt] ask here");
    context.blacklist = "#help,#orv,";
    context.mircChannelText = "/me is playing Half-Life\nhello all\n";
    context.commandLines = "/away playing\n";
    context.scriptBlock = "//set %ORV.x 1\n";
  }
  FakeDesktopMessaging desk;
  WindowId main = 0, status = 0, open = 0, closed = 0;
  IrcDeliveryContext context;
};

TEST_F(IrcDelivery, MircChannelsThatPassTheListsAndTheStatusWindow) {
  EXPECT_EQ(DeliverToIrcClients(desk, context), 1);
  EXPECT_EQ(desk.Commands(open), (Lines{"/describe #clan is playing Half-Life", "/msg #clan hello all"}));
  EXPECT_TRUE(desk.Commands(closed).empty());
  // Without the nick script the status window gets the away and command lines only.
  EXPECT_EQ(desk.Commands(status), (Lines{"/away playing"}));
}

// A title that names a listed channel after a comma, or a second line: the
// command goes to the first channel only, on one line.
TEST_F(IrcDelivery, TitleCannotAddABlacklistedChannelOrALine) {
  const WindowId sneaky = desk.AddChild(main, "channel", "#fun,#help [+nt]");
  const WindowId twoLines = desk.AddChild(main, "channel", "#x\n/quit bye");
  context.mircChannelText = "hello all\n";
  EXPECT_EQ(DeliverToIrcClients(desk, context), 3);
  EXPECT_EQ(desk.Commands(sneaky), (Lines{"/msg #fun hello all"}));
  EXPECT_EQ(desk.Commands(twoLines), (Lines{"/msg #x hello all"}));
}

TEST_F(IrcDelivery, ScriptBlockGoesOutWhenTheScriptIsLoadedAndItsStatusIsReported) {
  desk.identifierValues["$script(orv-nick.mrc)"] = "orv-nick.mrc";
  context.statusMask = 1;
  DeliverToIrcClients(desk, context);
  EXPECT_EQ(desk.Commands(status), (Lines{"/away playing", "//set %ORV.x 1"}));
  EXPECT_EQ(context.statusMask, 4);
}

TEST_F(IrcDelivery, LineThatDoesNotFitTheBlockIsSkippedNotCut) {
  context.mircChannelText = "hello " + std::string(DesktopMessaging::kMircBlockSize, 'x') + "\nafter\n";
  DeliverToIrcClients(desk, context);
  EXPECT_EQ(desk.Commands(open), (Lines{"/msg #clan after"}));
}

TEST_F(IrcDelivery, TrillianGetsTypedTextAndListModeSendsNothing) {
  const WindowId channelInput = desk.AddTrillianChannel("#clan - Trillian");
  const WindowId statusInput = desk.AddTrillianChannel("irc.example - Trillian");
  context.trillianChannelText = "hi\r";
  context.trillianStatusText = "/away x\r";
  EXPECT_EQ(DeliverToIrcClients(desk, context), 2);
  EXPECT_EQ(desk.Typed(channelInput), "hi\r");
  EXPECT_EQ(desk.Typed(statusInput), "/away x\r");

  desk.sent.clear();
  std::vector<IrcListedChannel> list;
  IrcDeliveryContext listing;
  listing.list = &list;
  DeliverToIrcClients(desk, listing);
  EXPECT_TRUE(desk.sent.empty());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].text, "#clan [+nt] topic - mIRC - [Status]");
  EXPECT_EQ(list[0].mode, kIrcDeliverMirc);
  EXPECT_EQ(list[2].window, channelInput);
  EXPECT_EQ(list[2].mode, kIrcDeliverTrillian);
}

TEST(IrcDeliveryLinux, NoClientMeansNoChannels) {
  auto desk = MakeLinuxDesktopMessaging(MakeMprisPlayers("unix:path=/nonexistent/bus"));
  IrcDeliveryContext context;
  context.mircChannelText = "hello\n";
  context.commandLines = "/away x\n";
  EXPECT_EQ(DeliverToIrcClients(*desk, context), 0);
  EXPECT_EQ(IrcTestErrorText(0).rfind("Could not find any channels because\n", 0), 0u);
}

TEST(IrcDeliveryLinux, TestMessages) {
  const std::pair<int, const char*> cases[] = {
      {-10, "Closed Programms!"},
      {-3, "IRC Feature disabled! You have to enable it for testing..."},
      {-450, "Error setting up ICQ (Code -450)"},
      {-25, "Error setting Trillian away message (Code -25)"},
      {-208, "Error setting MSN away message (Code -208)"},
      {-601, "Error setting up Yahoo Messenger(Code -601)"},
      {-900, "Error setting up Miranda (Code -900)"},
      {-7, "Unknown ICQ/IRC testing error code -7"},
      {5, "Unknown ICQ/IRC testing error code 5"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(IrcTestErrorText(code), text);
}

}  // namespace

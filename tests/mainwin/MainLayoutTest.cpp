#include "mainwin/MainLayout.h"

#include <gtest/gtest.h>

#include "core/ServerRecord.h"
#include "mainwin/FilterPanelAuto.h"
#include "mainwin/TrayIconPlan.h"
#include "support/RunTool.h"

void PrintTo(const LayoutRect& r, std::ostream* os) { *os << "{" << r.x << "," << r.y << "," << r.w << "," << r.h << "}"; }

namespace {

// Group box {4, 2, 196, 68}, banner 62: the panes start at t = 74.
MainLayoutInput Input(int w, int h, int view) {
  MainLayoutInput in;
  in.width = w;
  in.height = h;
  in.view = view;
  in.cxRcon = 250;
  in.cxServer = 300;
  in.cxPlayer = 150;
  return in;
}

TEST(MainLayout, AllPanesWithTheRconSection) {
  const MainLayout l = ComputeMainLayout(Input(1000, 600, 0x38));
  EXPECT_EQ(l.top, 74);
  EXPECT_EQ(l.paneHeight, 600 - 250 - 74 - 2);
  EXPECT_FALSE(l.treeShown);
  EXPECT_EQ(l.filterTree, (LayoutRect{4, 74, 0, 274}));
  EXPECT_EQ(l.panelArea, (LayoutRect{0, 2, 200, 346}));
  EXPECT_EQ(l.filterStrip, (LayoutRect{0, 2, 200, 68}));
  EXPECT_EQ(l.edgeStrip, (LayoutRect{0, 2, 14, 346}));
  EXPECT_EQ(l.serverList, (LayoutRect{4, 74, 689, 274}));
  ASSERT_TRUE(l.sheetPlaced);
  EXPECT_EQ(l.sheet, (LayoutRect{4, 348, 995, 250}));
  EXPECT_EQ(l.rconSplitter.bar, (LayoutRect{4, 348, 993, 4}));
  EXPECT_EQ(l.rconSplitter.nearLimit, 134);
  EXPECT_EQ(l.rconSplitter.farLimit, 232);
  EXPECT_EQ(l.playerList, (LayoutRect{696, 74, 300, 150}));
  EXPECT_EQ(l.rulesList, (LayoutRect{696, 227, 300, 121}));
  EXPECT_EQ(l.listSplitter.hot, (LayoutRect{697, 224, 300, 3}));
  EXPECT_EQ(l.listSplitter.nearLimit, 73);
  EXPECT_EQ(l.listSplitter.farLimit, 227);
  // The bar between the server list and the right-hand lists fills the gap exactly.
  EXPECT_EQ(l.paneSplitter.bar, (LayoutRect{693, 74, 3, 274}));
  EXPECT_EQ(l.serverList.Right(), l.paneSplitter.bar.x);
  EXPECT_EQ(l.paneSplitter.bar.Right(), l.playerList.x);
  EXPECT_EQ(l.paneSplitter.nearLimit, 206);
}

TEST(MainLayout, ViewsAndThePanel) {
  struct Case {
    const char* name;
    int view;
    bool panel;
    LayoutRect server;
    bool players, rules;
    LayoutRect player, rulesRect;
  };
  // 1000 x 600 without the rcon section: c = 600 - 74 - 2 - 5 = 519.
  const Case cases[] = {
      {"both lists", 0x18, false, {4, 74, 689, 519}, true, true, {696, 74, 300, 150}, {696, 227, 300, 366}},
      {"panel in: the list starts after it, right edge kept",
       0x18,
       true,
       {205, 74, 488, 519},
       true,
       true,
       {696, 74, 300, 150},
       {696, 227, 300, 366}},
      {"players only", 0x08, false, {4, 74, 689, 519}, true, false, {696, 74, 300, 519}, {}},
      {"rules only", 0x10, false, {4, 74, 689, 519}, false, true, {}, {696, 74, 300, 519}},
      {"no right-hand list: the server list takes the width", 0x00, false, {4, 74, 993, 519}, false, false, {}, {}},
      {"no list, panel in", 0x00, true, {205, 74, 792, 519}, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainLayoutInput in = Input(1000, 600, c.view);
    in.panelShown = c.panel;
    const MainLayout l = ComputeMainLayout(in);
    EXPECT_FALSE(l.sheetPlaced);
    EXPECT_EQ(l.serverList, c.server);
    EXPECT_EQ(l.treeShown, c.panel);
    if (c.panel) {
      EXPECT_EQ(l.filterTree, (LayoutRect{4, 74, 196, 519}));
    }
    EXPECT_EQ(l.playersShown, c.players);
    EXPECT_EQ(l.rulesShown, c.rules);
    if (c.players) {
      EXPECT_EQ(l.playerList, c.player);
    }
    if (c.rules) {
      EXPECT_EQ(l.rulesList, c.rulesRect);
    }
    EXPECT_EQ(l.listSplitter.farLimit, -3);
  }
}

TEST(MainLayout, PaneSizesAreClampedAndFollowDrags) {
  struct Case {
    const char* name;
    int h, view, cxRcon, cxPlayer, rconDrag, playerDrag, serverDrag;
    int wantRcon, wantPlayer, wantServer, wantPane;
  };
  const Case cases[] = {
      {"unset rcon height becomes 230", 600, 0x38, -1, 150, 0, 0, 0, 230, 150, 300, 294},
      {"player height never below -4", 600, 0x38, 250, -20, 0, 0, 0, 250, -4, 300, 274},
      {"a low window shrinks the rcon section to keep 60 for the lists, and the player height", 300, 0x38, 250, 150,
       0, 0, 0, 164, 57, 300, 60},
      {"drags: rcon up 20, list bar up 30, pane bar right 50", 600, 0x38, 250, 150, 20, 30, -50, 270, 120, 250, 254},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainLayoutInput in = Input(1000, c.h, c.view);
    in.cxRcon = c.cxRcon;
    in.cxPlayer = c.cxPlayer;
    in.rconDrag = c.rconDrag;
    in.playerDrag = c.playerDrag;
    in.serverDrag = c.serverDrag;
    const MainLayout l = ComputeMainLayout(in);
    EXPECT_EQ(l.cxRcon, c.wantRcon);
    EXPECT_EQ(l.cxPlayer, c.wantPlayer);
    EXPECT_EQ(l.cxServer, c.wantServer);
    EXPECT_EQ(l.paneHeight, c.wantPane);
  }
}

// A stored player height taller than the panes comes down so that the strip
// below the player list stays inside them, where it can be dragged.
TEST(MainLayout, PlayerHeightKeepsTheStripInsideThePanes) {
  const struct {
    const char* name;
    int h, view, cxPlayer, wantPlayer;
  } cases[] = {
      {"low window with the rcon section", 300, 0x38, 100, 57},
      {"taller than any screen", 600, 0x18, 5000, 516},
      {"fits: kept", 600, 0x18, 200, 200},
      {"one list only: not used, kept", 600, 0x08, 5000, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainLayoutInput in = Input(1000, c.h, c.view);
    in.cxPlayer = c.cxPlayer;
    const MainLayout l = ComputeMainLayout(in);
    EXPECT_EQ(l.cxPlayer, c.wantPlayer);
    if ((c.view & 0x18) != 0x18) continue;
    EXPECT_TRUE(l.rulesShown);
    EXPECT_EQ(l.playerList.h, c.wantPlayer);
    EXPECT_GE(l.listSplitter.hot.y, l.top);
    EXPECT_LE(l.listSplitter.hot.Bottom(), l.top + l.paneHeight);
    EXPECT_EQ(l.rulesList.Bottom(), l.top + l.paneHeight);
  }
}

// A right-hand width stored by a wider window, larger than any screen, or
// dragged too far comes down so that the server list keeps 60 pixels and the
// bar beside it stays on the window; the lowered value is what gets stored.
TEST(MainLayout, ServerWidthLeavesRoomForTheServerList) {
  const struct {
    const char* name;
    int w, view;
    bool panel;
    int cxServer, serverDrag, wantServer;
  } cases[] = {
      {"wider than the window", 900, 0x18, false, 1687, 0, 829},
      {"wider than the window, panel in", 900, 0x18, true, 1687, 0, 628},
      {"larger than any screen, players only", 1000, 0x08, false, 100000, 0, 929},
      {"dragged far left", 1000, 0x10, false, 300, 2000, 929},
      {"zero kept", 1000, 0x18, false, 0, 0, 0},
      {"negative raised to zero", 1000, 0x18, false, -50, 0, 0},
      {"fits: kept", 1000, 0x18, false, 300, 0, 300},
      {"no right-hand list: not used, kept", 900, 0x00, false, 1687, 0, 1687},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainLayoutInput in = Input(c.w, 600, c.view);
    in.panelShown = c.panel;
    in.cxServer = c.cxServer;
    in.serverDrag = c.serverDrag;
    const MainLayout l = ComputeMainLayout(in);
    EXPECT_EQ(l.cxServer, c.wantServer);
    EXPECT_GE(l.serverList.w, 60);
    EXPECT_LE(l.serverList.Right(), c.w);
    if (!(c.view & 0x18)) continue;
    EXPECT_GE(l.paneSplitter.bar.x, 0);
    EXPECT_LE(l.paneSplitter.bar.Right(), c.w);
    EXPECT_EQ(l.serverList.Right(), l.paneSplitter.bar.x);
    const LayoutRect& right = (c.view & 0x08) ? l.playerList : l.rulesList;
    EXPECT_EQ(right.x, l.paneSplitter.bar.Right());
    EXPECT_EQ(right.w, c.wantServer);
  }
}

TEST(MainLayout, RconOnlyViewHoldsTheSheetAlone) {
  const MainLayout l = ComputeMainLayout(Input(800, 255, 0x3A));
  EXPECT_TRUE(l.rconOnly);
  EXPECT_FALSE(l.lists);
  EXPECT_FALSE(l.rconSplitterShown);
  ASSERT_TRUE(l.sheetPlaced);
  EXPECT_EQ(l.sheet, (LayoutRect{0, 0, 795, 254}));
  MainLayoutInput noSheet = Input(800, 255, 0x3A);
  noSheet.rconSheet = false;
  EXPECT_FALSE(ComputeMainLayout(noSheet).sheetPlaced);
}

TEST(MainLayout, SizingKeepsTheOppositeEdgeAndTheMinimum) {
  struct Case {
    const char* name;
    SizingEdge edge;
    WindowEdges in;
    bool compact;
    WindowEdges want;
  };
  const Case cases[] = {
      {"left edge: right kept", SizingEdge::Left, {100, 100, 500, 700}, false, {-300, 100, 500, 700}},
      {"bottom-left: right kept, bottom grows", SizingEdge::BottomLeft, {100, 100, 500, 300}, false,
       {-300, 100, 500, 620}},
      {"top edge: bottom kept", SizingEdge::Top, {100, 300, 900, 600}, false, {100, 80, 900, 600}},
      {"top-left: right and bottom kept", SizingEdge::TopLeft, {100, 300, 500, 600}, false, {-300, 80, 500, 600}},
      {"top-right: bottom kept, right grows", SizingEdge::TopRight, {100, 300, 500, 600}, false,
       {100, 80, 900, 600}},
      {"bottom-right: left and top kept", SizingEdge::BottomRight, {100, 100, 500, 300}, false,
       {100, 100, 900, 620}},
      {"rcon-only view with the sheet: 255 high", SizingEdge::BottomRight, {100, 100, 500, 300}, true,
       {100, 100, 900, 355}},
      {"large enough: unchanged", SizingEdge::Right, {0, 0, 1024, 768}, false, {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApplySizingLimits(c.edge, c.in, c.compact), c.want);
  }
}

TEST(MainLayout, CompactRectangleDefaultsAndStaysOnTheScreen) {
  const WindowEdges screen{0, 0, 1920, 1080};
  struct Case {
    const char* name;
    WindowEdges stored, want;
  };
  const Case cases[] = {
      {"none stored: the middle third", {-1, -1, -1, -1}, {40, 360, 1840, 720}},
      {"on the screen: kept", {100, 200, 900, 500}, {100, 200, 900, 500}},
      {"off to the right: moved back", {3000, 100, 3900, 400}, {1020, 100, 1920, 400}},
      {"above and left: moved back", {-5000, -900, -4100, -600}, {0, 0, 900, 300}},
      {"larger than the screen: the screen", {-10, -10, 3000, 2000}, {0, 0, 1920, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompactWindowRect(c.stored, screen), c.want);
  }
}

// A stored main window goes onto the screen it overlaps most (the primary
// one, here the second, when it overlaps none) and into that screen's
// usable area; one that already fits is kept.
TEST(MainLayout, StoredWindowFitsTheScreenItOverlapsMost) {
  const WindowEdges screens[] = {{1600, 0, 3520, 1160}, {0, 30, 1600, 1000}};
  struct Case {
    const char* name;
    WindowEdges stored, want;
  };
  const Case cases[] = {
      {"fits the first: kept", {100, 40, 1100, 690}, {100, 40, 1100, 690}},
      {"fits the second: kept", {1700, 100, 2700, 750}, {1700, 100, 2700, 750}},
      {"larger than the second: its usable area", {0, 0, 2560, 1400}, {0, 30, 1600, 1000}},
      {"mostly on the first, reaching over", {1400, 100, 2400, 750}, {1600, 100, 2600, 750}},
      {"off to the right: the primary", {3600, 100, 4600, 750}, {600, 100, 1600, 750}},
      {"above and left: the primary", {-3000, -2000, -2000, -1350}, {0, 30, 1000, 680}},
      {"below the status area", {100, 900, 1100, 1550}, {100, 350, 1100, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitWindowToScreens(c.stored, screens, 1), c.want);
  }
  EXPECT_EQ(FitWindowToScreens({5, 5, 50, 50}, {}, 0), (WindowEdges{5, 5, 50, 50})) << "no screen known";
}

// The list sizes to store: what the user left, while the layout lowers them
// for this window; a drag stores where it dropped; a size that could never
// fit the screen (its largest client area) is stored as drawn.
TEST(MainLayout, StoredListSizesOutliveTheWindowsLimits) {
  struct Case {
    const char* name;
    int w, h, view;
    bool panel;
    int cxServer, cxPlayer, screenW, screenH, serverDrag, playerDrag;
    int drawnServer, keptServer, drawnPlayer, keptPlayer;
  };
  const Case cases[] = {
      {"panel in: drawn narrower, kept", 1000, 650, 0x18, true, 760, 150, 1600, 900, 0, 0, 728, 760, 150, 150},
      {"rcon section: drawn lower, kept", 1000, 400, 0x38, false, 300, 150, 1600, 900, 0, 0, 300, 300, 71, 150},
      {"no screen known: kept", 1000, 400, 0x38, false, 5000, 5000, 0, 0, 0, 0, 929, 5000, 71, 5000},
      {"wider and taller than the screen: as drawn", 1000, 650, 0x18, false, 5000, 5000, 1600, 900, 0, 0, 929, 929,
       566, 566},
      {"just fits the screen: kept", 1000, 650, 0x18, false, 1529, 816, 1600, 900, 0, 0, 929, 1529, 566, 816},
      {"one more: as drawn", 1000, 650, 0x18, false, 1530, 817, 1600, 900, 0, 0, 929, 929, 566, 566},
      {"negative width: as drawn", 1000, 650, 0x18, false, -50, 150, 1600, 900, 0, 0, 0, 0, 150, 150},
      {"drags move the drawn bars and store them", 1000, 400, 0x38, true, 760, 150, 1600, 900, -20, 10, 708, 708, 61,
       61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainLayoutInput in = Input(c.w, c.h, c.view);
    in.panelShown = c.panel;
    in.cxServer = c.cxServer;
    in.cxPlayer = c.cxPlayer;
    in.screenWidth = c.screenW;
    in.screenHeight = c.screenH;
    in.serverDrag = c.serverDrag;
    in.playerDrag = c.playerDrag;
    const MainLayout l = ComputeMainLayout(in);
    EXPECT_EQ(l.cxServer, c.drawnServer);
    EXPECT_EQ(l.keptServer, c.keptServer);
    EXPECT_EQ(l.cxPlayer, c.drawnPlayer);
    EXPECT_EQ(l.keptPlayer, c.keptPlayer);
    EXPECT_EQ(l.playerList.w, c.drawnServer);
  }
}

TEST(FilterPanelAuto, OpensAfterRestingOnTheStripAndClosesAfterLeaving) {
  using A = CFilterPanelAuto::Action;
  int64_t now = 1'000'000;
  CFilterPanelAuto a;
  EXPECT_EQ(a.Step(true, true, false, false, false, now), A::None);  // enters
  EXPECT_EQ(a.Step(true, true, false, false, false, now + 200), A::None) << "200 ms is too short";
  EXPECT_EQ(a.Step(true, true, false, false, false, now + 300), A::Open);
  // Shown: inside the panel it stays; 600 ms after leaving it closes.
  now += 1000;
  EXPECT_EQ(a.Step(false, true, false, false, true, now), A::None);
  EXPECT_EQ(a.Step(false, false, false, false, true, now), A::None);
  EXPECT_EQ(a.Step(false, false, false, false, true, now + 600), A::None);
  EXPECT_EQ(a.Step(false, true, false, false, true, now + 650), A::None) << "back inside: the clock restarts";
  EXPECT_EQ(a.Step(false, false, false, false, true, now + 700), A::None);
  EXPECT_EQ(a.Step(false, false, false, false, true, now + 1301), A::Close);
  // Leaving the strip before the delay starts over.
  CFilterPanelAuto b;
  b.Step(true, true, false, false, false, now);
  b.Step(false, false, false, false, false, now + 200);
  EXPECT_EQ(b.Step(true, true, false, false, false, now + 300), A::None);
}

TEST(FilterPanelAuto, AlwaysOpensAtOnceAndNeverCloses) {
  using A = CFilterPanelAuto::Action;
  CFilterPanelAuto a;
  EXPECT_EQ(a.Step(false, false, false, true, false, 5000), A::Open);
  EXPECT_EQ(a.Step(false, false, false, true, true, 5000), A::None);
  EXPECT_EQ(a.Step(false, false, false, true, true, 90000), A::None);
  // The rcon-only view forgets both times and does nothing.
  CFilterPanelAuto b;
  b.Step(true, true, false, false, false, 5000);
  EXPECT_EQ(b.Step(true, true, true, true, false, 9000), A::None);
  EXPECT_EQ(b.enterTime, 0);
  EXPECT_EQ(b.leaveTime, 0);
}

TEST(FilterPanelAuto, SlideMovesInProportion) {
  EXPECT_EQ(SlideValue(0, 196, 0, 130), 0);
  EXPECT_EQ(SlideValue(0, 196, 65, 130), 98);
  EXPECT_EQ(SlideValue(196, 0, 65, 130), 98);
  EXPECT_EQ(SlideValue(0, 196, 130, 130), 196);
  EXPECT_EQ(SlideValue(0, 196, 500, 130), 196);
}

TEST(TrayIconPlan, DigitsAndTooltip) {
  ServerRecord r;
  r.info.hostName = "Loopback";
  r.maxPlayers = 16;
  struct Case {
    const char* name;
    int players;
    uint32_t ping;
    int left, right;
  };
  const Case cases[] = {
      {"seven players", 7, 40, 0, 7},     {"none", 0, 40, 0, 0},        {"two digits", 42, 40, 4, 2},
      {"tens stop at 9", 123, 40, 9, 3}, {"no answer", 7, kNoPing, kTrayNoAnswerLeft, kTrayNoAnswerRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r.players = c.players;
    r.ping = c.ping;
    const TrayIconPlan plan = PlanTrayIcon(&r);
    EXPECT_TRUE(plan.server);
    EXPECT_EQ(plan.leftImage, c.left);
    EXPECT_EQ(plan.rightImage, c.right);
  }
  r.players = 7;
  EXPECT_EQ(PlanTrayIcon(&r).tip, "7 clients, 9 of 16 slots free of Loopback");
  r.slotOverride = 10;
  EXPECT_EQ(PlanTrayIcon(&r).tip, "7 clients, 3 of 16 slots free of Loopback");
  r.slotOverride = 0;
  r.publicSlotsFree = 2;
  r.players = 20;
  EXPECT_EQ(ServerFreeSlots(r), 2);
  r.publicSlotsFree = -1;
  EXPECT_EQ(ServerFreeSlots(r), 0) << "never below 0";
  EXPECT_FALSE(PlanTrayIcon(nullptr).server);
  EXPECT_EQ(PlanTrayIcon(nullptr).tip, "");
}

TEST(TrayIconPlan, TooltipIsCutToTheTrayWithoutSplittingACharacter) {
  EXPECT_EQ(TrayTipText(std::string(70, 'a')), std::string(63, 'a'));
  // "é" is two bytes; one starting at byte 62 would be cut in half.
  const std::string text = std::string(62, 'a') + "\xC3\xA9" + "tail";
  EXPECT_EQ(TrayTipText(text), std::string(62, 'a'));
  EXPECT_EQ(TrayTipText("short"), "short");
}

}  // namespace

TEST(MainLayout, ProbePrintsTheRectangles) {
  ToolRun run = RunTool(BuildProgram("orv-probe"), {"layout", "1000x600", "--view", "0x38", "--cx", "250,300,150"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = run.Lines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines[0];
  EXPECT_NE(line.find("\"server_list\":[4,74,689,274]"), std::string::npos) << line;
  EXPECT_NE(line.find("\"rcon_sheet\":[4,348,995,250]"), std::string::npos) << line;
  EXPECT_NE(line.find("\"pane_splitter\":{\"bar\":[693,74,3,274]"), std::string::npos) << line;
  // A stored width wider than the window no longer gives a negative server list.
  ToolRun wide = RunTool(BuildProgram("orv-probe"), {"layout", "900x600", "--view", "0x18", "--cx", "250,1687,150"});
  ASSERT_EQ(wide.exitCode, 0) << wide.err;
  EXPECT_NE(wide.out.find("\"server_list\":[4,74,60,519]"), std::string::npos) << wide.out;
  EXPECT_NE(wide.out.find("\"cx_server\":829"), std::string::npos) << wide.out;
  for (std::vector<std::string> bad : {std::vector<std::string>{"layout", "wide"},
                                       std::vector<std::string>{"layout", "800x600", "--cx", "1,2"}})
    EXPECT_EQ(RunTool(BuildProgram("orv-probe"), bad).exitCode, 2) << bad.back();
}

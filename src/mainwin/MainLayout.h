#pragma once
// The main window's layout arithmetic, toolkit-free: client size, view word,
// filter panel and the stored pane sizes in; rectangles and the clamped pane
// sizes out. The window applies the result to its controls.
#include <cstddef>
#include <span>
#include <string>

// Bits of the settings word "view".
namespace ViewBit {
constexpr int kRconOnly = 0x02;
constexpr int kPlayers = 0x08;
constexpr int kRules = 0x10;
constexpr int kRcon = 0x20;
constexpr int kBuddy = 0x80;
constexpr int kFiltersAlways = 0x100;
constexpr int kRconAny = kRcon | kRconOnly;
constexpr int kViewAll = 0xB8;  // buddy window, rcon section, rules and player lists
}  // namespace ViewBit

struct LayoutRect {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  // Edges exclusive at the far end.
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const LayoutRect&) const = default;
  static LayoutRect FromEdges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
  }
};

// The "Filter" group box at the top left (game and map filters and the pin)
// and the banner beside it; the panel below the box is as wide as the box.
constexpr LayoutRect kFilterGroupBox{4, 2, 196, 68};
constexpr int kBannerWidth = 470, kBannerHeight = 62;

struct MainLayoutInput {
  int width = 0, height = 0;  // client area
  int statusBarHeight = 0;    // 0 when the status bar lies outside the client area
  LayoutRect group = kFilterGroupBox;
  int bannerHeight = kBannerHeight;
  int view = 156;
  bool panelShown = false;
  int panelWidth = kFilterGroupBox.w;
  bool rconSheet = true;  // the rcon sheet exists
  int cxRcon = -1, cxServer = 300, cxPlayer = 150;
  // The largest client area a window on this screen can have (0: not known).
  int screenWidth = 0, screenHeight = 0;
  // Distance (old - new) reported by a splitter bar that was just dropped.
  int rconDrag = 0, playerDrag = 0, serverDrag = 0;
};

// A splitter bar: where it goes, where the dialog takes its clicks, and how
// close it may come to the parent's near and far edges while dragged.
struct SplitterPlace {
  LayoutRect bar;
  LayoutRect hot;
  int nearLimit = 0, farLimit = 0;
};

struct MainLayout {
  // The pane sizes the layout used: cx_rcon at least 230 and low enough for
  // the lists, cx_server low enough for a 60-pixel server list, cx_player
  // low enough for the strip below it to stay in the panes.
  int cxRcon = 0, cxServer = 0, cxPlayer = 0;
  // The sizes to store back. The rcon height is stored as used. The two
  // list sizes keep what the user left: this window's limits change only
  // what is drawn, so a bigger window or a hidden pane gets them back. A
  // drag stores the size it dropped at; a size that could never fit the
  // screen is stored as used.
  int keptServer = 0, keptPlayer = 0;
  int top = 0;         // top of the panes
  int paneHeight = 0;  // height of the server list and the filter tree
  bool rconOnly = false;
  bool lists = false;  // false in the rcon-only view: the lists, tree and strips keep their places
  LayoutRect filterTree;
  bool treeShown = false;
  LayoutRect panelArea, filterStrip, edgeStrip;
  LayoutRect serverList;
  bool sheetPlaced = false;
  LayoutRect sheet;
  bool rconSplitterShown = false;
  SplitterPlace rconSplitter;
  bool playersShown = false, rulesShown = false;
  LayoutRect playerList, rulesList;
  SplitterPlace listSplitter;  // between the player and the rules list
  SplitterPlace paneSplitter;  // between the server list and the right-hand lists
};

MainLayout ComputeMainLayout(const MainLayoutInput& in);

// The strips between the lists are 3 pixels, hard to hit: the window takes
// their cursor and presses 2 pixels further on both sides across a strip
// (over the lists' edges). The hot rectangles themselves stay as computed.
constexpr int kStripGrabMargin = 2;
// `upright`: a strip between side-by-side panes (widened left and right).
LayoutRect StripGrabArea(const LayoutRect& hot, bool upright);

// One JSON object per rectangle set, for the probe.
std::string MainLayoutJson(const MainLayout& layout);

// Window rectangles as the window manager gives them (left, top, right, bottom).
struct WindowEdges {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const WindowEdges&) const = default;
};

// The edge or corner being dragged while the window is sized.
enum class SizingEdge { Left = 1, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

constexpr int kMinWindowWidth = 800;
constexpr int kMinWindowHeight = 520;
constexpr int kMinCompactHeight = 255;  // rcon-only view with the sheet
inline int MinWindowHeight(bool rconOnlyWithSheet) {
  return rconOnlyWithSheet ? kMinCompactHeight : kMinWindowHeight;
}

// A rectangle being sized keeps the edge opposite the dragged one and is
// never smaller than the minimum.
WindowEdges ApplySizingLimits(SizingEdge edge, WindowEdges r, bool rconOnlyWithSheet);

// `r` moved into `area`, shrunk to it first when larger; one that lies
// inside is kept as it is.
WindowEdges FitIntoArea(const WindowEdges& r, const WindowEdges& area);

// The compact window's rectangle: the stored one (left -1: none yet) or the
// default band across the screen's middle third. One that does not lie on
// the screen moves onto it (shrunk to the screen when larger).
WindowEdges CompactWindowRect(const WindowEdges& stored, const WindowEdges& screen);

// A stored window rectangle fitted into the usable area of the screen it
// overlaps most (of `screens`, the usable areas; the primary one when it
// overlaps none), so that a window saved on a larger or a missing screen
// comes back whole and within reach.
WindowEdges FitWindowToScreens(const WindowEdges& stored, std::span<const WindowEdges> screens, size_t primary);

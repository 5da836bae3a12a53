#include "mainwin/MainLayout.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr int kMinRconHeight = 230;
constexpr int kMinPlayerHeight = -4;
constexpr int kMinServerListWidth = 60;
}  // namespace

MainLayout ComputeMainLayout(const MainLayoutInput& in) {
  MainLayout out;
  const int w = in.width, h = in.height;
  const int sbh = in.statusBarHeight;
  const int sb = sbh + 2;
  const int p = in.panelShown ? in.panelWidth + 5 : 0;
  const bool rcon = (in.view & ViewBit::kRconAny) != 0;
  const bool players = (in.view & ViewBit::kPlayers) != 0;
  const bool rules = (in.view & ViewBit::kRules) != 0;
  out.rconOnly = (in.view & ViewBit::kRconOnly) != 0;

  // A dropped splitter changes the size of the pane it borders. The list
  // sizes move from where their bars are drawn (below).
  out.cxRcon = std::max(kMinRconHeight, in.cxRcon + in.rconDrag);
  out.cxPlayer = std::max(kMinPlayerHeight, in.cxPlayer);
  out.cxServer = in.cxServer;
  out.keptPlayer = out.cxPlayer;
  out.keptServer = out.cxServer;

  const int t = in.group.y + in.bannerHeight + 10;
  out.top = t;
  const int groupLeft = in.group.x;
  int c = 0;
  int listLeft = groupLeft;
  if (!out.rconOnly) {
    out.lists = true;
    if (rcon) {
      // The lists keep at least 60 pixels; the rcon section gives way.
      if (h - out.cxRcon - sb < t + 60) out.cxRcon = h - sb - t - 60;
      c = h - out.cxRcon - t - sb;
    } else {
      c = h - t - sb - 5;
    }
    out.paneHeight = c;
    out.treeShown = in.panelShown;
    out.filterTree = {groupLeft, t, in.panelShown ? in.panelWidth : 0, c};
    out.panelArea = LayoutRect::FromEdges(0, in.group.y, groupLeft + in.panelWidth, t + c);
    out.filterStrip = LayoutRect::FromEdges(0, in.group.y, in.group.Right(), in.group.Bottom());
    out.edgeStrip = LayoutRect::FromEdges(0, in.group.y, groupLeft + 10, t + c);
    if (in.panelShown) listLeft = groupLeft + in.panelWidth + 5;
    if (players || rules) {
      // A stored width from a wider window (or a wild drag) must not push the
      // server list out: it keeps 60 pixels and the bar beside it stays on
      // the window, where it can be dragged back.
      const auto fit = [&](int cx) { return std::max(0, std::min(cx, w - p - 11 - kMinServerListWidth)); };
      out.cxServer = fit(out.cxServer);
      if (in.serverDrag != 0) out.cxServer = out.keptServer = fit(out.cxServer + in.serverDrag);
      // The widest any window on this screen leaves for the lists.
      const int most = in.screenWidth - 11 - kMinServerListWidth;
      if (in.screenWidth > 0 && (out.keptServer > most || out.keptServer < 0)) out.keptServer = out.cxServer;
    }
    if (players && rules) {
      // The strip between the right-hand lists stays inside the panes.
      const auto fit = [&](int cy) { return std::max(kMinPlayerHeight, std::min(cy, c - 3)); };
      out.cxPlayer = fit(out.cxPlayer);
      if (in.playerDrag != 0) out.cxPlayer = out.keptPlayer = fit(out.cxPlayer - in.playerDrag);
      // The tallest panes a window on this screen has: without the rcon section.
      const int most = in.screenHeight - t - sb - 5 - 3;
      if (in.screenHeight > 0 && out.keptPlayer > most) out.keptPlayer = out.cxPlayer;
    }
    const int listWidth = (players || rules) ? w - out.cxServer - p - 11 : w - p - 7;
    out.serverList = {listLeft, t, listWidth, c};
  }

  if (rcon && in.rconSheet) {
    out.sheetPlaced = true;
    if (out.rconOnly) {
      out.sheet = {0, 0, w - 5, h - 1};
      return out;
    }
    // Below the lists across the whole width, whether or not the panel is in.
    out.rconSplitterShown = true;
    out.rconSplitter.bar = {groupLeft, t + c, w - 7, 4};
    out.rconSplitter.hot = out.rconSplitter.bar;
    out.rconSplitter.nearLimit = t + 60;
    out.rconSplitter.farLimit = sb + 230;
    out.sheet = {groupLeft, t + c, w - 5, out.cxRcon};
  }
  if (out.rconOnly) return out;

  // The right-hand lists.
  const int r = listLeft + w - out.cxServer - p - 8;
  SplitterPlace& ls = out.listSplitter;
  ls.nearLimit = t - 1;
  ls.farLimit = rcon ? sbh + 227 : sbh - 3;
  ls.hot = LayoutRect::FromEdges(r + 1, t + out.cxPlayer, w - 3, t + out.cxPlayer + 3);
  ls.bar = {r + 1, t + out.cxPlayer, w - r - 4, 3};
  if (players && rules) {
    out.playersShown = true;
    if (c < out.cxPlayer) {
      out.playerList = {r, t, out.cxServer, c};
    } else {
      out.playerList = {r, t, out.cxServer, out.cxPlayer};
      out.rulesShown = true;
      out.rulesList = {r, t + out.cxPlayer + 3, out.cxServer, c - out.cxPlayer - 3};
    }
  } else if (players) {
    out.playersShown = true;
    out.playerList = {r, t, out.cxServer, c};
  } else if (rules) {
    out.rulesShown = true;
    out.rulesList = {r, t, out.cxServer, c};
  }

  const int x = w + listLeft - out.cxServer - p - 11;
  out.paneSplitter.bar = {x, t, 3, c};
  out.paneSplitter.hot = out.paneSplitter.bar;
  out.paneSplitter.nearLimit = in.panelWidth + 10;
  out.paneSplitter.farLimit = 0;
  return out;
}

LayoutRect StripGrabArea(const LayoutRect& hot, bool upright) {
  const int m = kStripGrabMargin;
  return upright ? LayoutRect{hot.x - m, hot.y, hot.w + 2 * m, hot.h} : LayoutRect{hot.x, hot.y - m, hot.w, hot.h + 2 * m};
}

namespace {
std::string RectJson(const char* name, const LayoutRect& r) {
  return std::string("\"") + name + "\":[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
         std::to_string(r.w) + "," + std::to_string(r.h) + "]";
}
std::string SplitterJson(const char* name, const SplitterPlace& s) {
  return std::string("\"") + name + "\":{" + RectJson("bar", s.bar) + "," + RectJson("hot", s.hot) +
         ",\"limits\":[" + std::to_string(s.nearLimit) + "," + std::to_string(s.farLimit) + "]}";
}
}  // namespace

std::string MainLayoutJson(const MainLayout& l) {
  std::string s = "{\"cx_rcon\":" + std::to_string(l.cxRcon) + ",\"cx_server\":" + std::to_string(l.cxServer) +
                  ",\"cx_player\":" + std::to_string(l.cxPlayer) + ",\"top\":" + std::to_string(l.top) +
                  ",\"pane_height\":" + std::to_string(l.paneHeight) +
                  ",\"rcon_only\":" + (l.rconOnly ? "true" : "false");
  if (l.lists) {
    if (l.treeShown) s += "," + RectJson("filter_tree", l.filterTree);
    s += "," + RectJson("panel_area", l.panelArea) + "," + RectJson("filter_strip", l.filterStrip) + "," +
         RectJson("edge_strip", l.edgeStrip) + "," + RectJson("server_list", l.serverList);
  }
  if (l.sheetPlaced) s += "," + RectJson("rcon_sheet", l.sheet);
  if (l.rconSplitterShown) s += "," + SplitterJson("rcon_splitter", l.rconSplitter);
  if (l.lists) {
    if (l.playersShown) s += "," + RectJson("player_list", l.playerList);
    if (l.rulesShown) s += "," + RectJson("rules_list", l.rulesList);
    if (l.playersShown && l.rulesShown) s += "," + SplitterJson("list_splitter", l.listSplitter);
    if (l.playersShown || l.rulesShown) s += "," + SplitterJson("pane_splitter", l.paneSplitter);
  }
  return s + "}";
}

WindowEdges ApplySizingLimits(SizingEdge edge, WindowEdges r, bool rconOnlyWithSheet) {
  const int minH = MinWindowHeight(rconOnlyWithSheet);
  const bool leftEdge = edge == SizingEdge::Left || edge == SizingEdge::BottomLeft || edge == SizingEdge::TopLeft;
  const bool topEdge = edge == SizingEdge::Top || edge == SizingEdge::TopLeft || edge == SizingEdge::TopRight;
  if (leftEdge && r.Width() < kMinWindowWidth) r.left = r.right - kMinWindowWidth;
  if (topEdge && r.Height() < minH) r.top = r.bottom - minH;
  if (r.Width() < kMinWindowWidth) r.right = r.left + kMinWindowWidth;
  if (r.Height() < minH) r.bottom = r.top + minH;
  return r;
}

WindowEdges FitIntoArea(const WindowEdges& r, const WindowEdges& area) {
  const int width = std::min(r.Width(), area.Width()), height = std::min(r.Height(), area.Height());
  const int left = std::clamp(r.left, area.left, area.right - width);
  const int top = std::clamp(r.top, area.top, area.bottom - height);
  return {left, top, left + width, top + height};
}

WindowEdges CompactWindowRect(const WindowEdges& stored, const WindowEdges& screen) {
  const int sw = screen.Width(), sh = screen.Height();
  if (stored.left == -1)
    return {screen.left + 40, screen.top + sh / 3, screen.left + sw - 80, screen.top + 2 * (sh / 3)};
  if (stored.Width() <= 0 || stored.Height() <= 0) {
    // Nothing sensible stored: the default band.
    return CompactWindowRect(WindowEdges{-1, -1, -1, -1}, screen);
  }
  return FitIntoArea(stored, screen);
}

namespace {
int64_t OverlapArea(const WindowEdges& a, const WindowEdges& b) {
  const int64_t w = std::min<int64_t>(a.right, b.right) - std::max<int64_t>(a.left, b.left);
  const int64_t h = std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

WindowEdges FitWindowToScreens(const WindowEdges& stored, std::span<const WindowEdges> screens, size_t primary) {
  if (screens.empty()) return stored;
  size_t best = primary < screens.size() ? primary : 0;
  int64_t most = 0;
  for (size_t i = 0; i < screens.size(); ++i) {
    const int64_t overlap = OverlapArea(stored, screens[i]);
    if (overlap > most) most = overlap, best = i;
  }
  return FitIntoArea(stored, screens[best]);
}

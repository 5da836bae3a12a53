#pragma once
#include <span>

// 1 while a splitter bar is dragged. The sortable lists and the drag tree
// skip painting meanwhile; the layout after the drop repaints them.
extern int g_splitterDragging;

// Where a splitter bar's leading edge (left for a bar dragged sideways, top
// for one dragged up and down) may go during a drag.
struct SplitterRange {
  int low = 0;
  int high = -1;
  bool Empty() const { return high < low; }
  int Clamp(int edge) const { return edge < low ? low : edge > high ? high : edge; }
};

// The bar keeps `nearMargin` from the parent's near edge and from the near
// edge of each neighbour on its near side (left or above), and `farMargin`
// from the parent's far edge and the far edge of each neighbour on its far
// side. Edges are exclusive at the far end (far = near + length).
SplitterRange ComputeSplitterRange(int parentNear, int parentFar, std::span<const int> nearNeighbourEdges,
                                   std::span<const int> farNeighbourEdges, int nearMargin, int farMargin,
                                   int barLength);

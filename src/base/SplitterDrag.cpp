#include "base/SplitterDrag.h"

#include <algorithm>

int g_splitterDragging = 0;

SplitterRange ComputeSplitterRange(int parentNear, int parentFar, std::span<const int> nearNeighbourEdges,
                                   std::span<const int> farNeighbourEdges, int nearMargin, int farMargin,
                                   int barLength) {
  int low = parentNear + nearMargin;
  for (int edge : nearNeighbourEdges) low = std::max(low, edge + nearMargin);
  int farLimit = parentFar - farMargin;
  for (int edge : farNeighbourEdges) farLimit = std::min(farLimit, edge - farMargin);
  return {low, farLimit - barLength};
}

#include "base/SplitterDrag.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SplitterRange, NeighboursAndMarginsBoundTheBar) {
  struct Case {
    const char* name;
    std::vector<int> nearEdges, farEdges;
    int nearMargin, farMargin, barLength;
    int low, high;
  };
  // Parent client area 0..800.
  const Case cases[] = {
      {"parent only", {}, {}, 10, 10, 3, 10, 787},
      {"neighbours inside the margins", {100}, {600}, 10, 10, 3, 110, 587},
      {"largest near edge and smallest far edge win", {50, 200, 120}, {700, 450, 610}, 10, 10, 4, 210, 436},
      {"neighbour outside the parent's margin", {-40}, {900}, 5, 5, 3, 5, 792},
      {"bar exactly fits", {100}, {123}, 10, 10, 3, 110, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitterRange r = ComputeSplitterRange(0, 800, c.nearEdges, c.farEdges, c.nearMargin, c.farMargin, c.barLength);
    EXPECT_EQ(r.low, c.low);
    EXPECT_EQ(r.high, c.high);
    EXPECT_FALSE(r.Empty());
  }
}

TEST(SplitterRange, NoRoomMeansNoDrag) {
  std::vector<int> nearEdges{100}, farEdges{122};
  SplitterRange r = ComputeSplitterRange(0, 800, nearEdges, farEdges, 10, 10, 3);
  EXPECT_TRUE(r.Empty());
  EXPECT_TRUE(ComputeSplitterRange(0, 15, {}, {}, 10, 10, 3).Empty());
}

TEST(SplitterRange, ClampKeepsTheEdgeInside) {
  SplitterRange r{10, 50};
  EXPECT_EQ(r.Clamp(-5), 10);
  EXPECT_EQ(r.Clamp(30), 30);
  EXPECT_EQ(r.Clamp(51), 50);
}

}  // namespace

#include "controls/DialogSplitter.h"

#include <gtest/gtest.h>

#include <QFrame>

#include "controls/SortListCtrl.h"
#include "support/ui/WidgetInput.h"

namespace {

// A dialog that lays itself out when told to, recording what the bar said.
class ProbeDialog : public QWidget {
 public:
  CDialogSplitterV* splitter = nullptr;
  struct Layout {
    bool moving;
    int distance;
  };
  std::vector<Layout> layouts;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (splitter && splitter->IsMoving()) layouts.push_back({true, splitter->GetDistance()});
  }
};

enum class End { Release, Escape, RightButton };

struct SplitterFixture : ::testing::Test {
  ProbeDialog dialog;
  QWidget* nearSide = new QWidget(&dialog);
  QWidget* farSide = new QWidget(&dialog);
  QFrame* bar = new QFrame(&dialog);
  std::unique_ptr<CDialogSplitterV> splitter;

  // Vertical bar: 600 x 300 dialog, lists left and right of a 4-pixel bar
  // at x 200. Horizontal bar: lists above and below a bar at y 150.
  void Build(bool horizontal) {
    dialog.resize(600, 300);
    if (horizontal) {
      nearSide->setGeometry(0, 0, 600, 150);
      bar->setGeometry(0, 150, 600, 4);
      farSide->setGeometry(0, 154, 600, 146);
      splitter = std::make_unique<CDialogSplitterH>();
      splitter->AttachToDlgItem(&dialog, bar);
      splitter->SetMargins(20, 20);
    } else {
      nearSide->setGeometry(0, 0, 200, 300);
      bar->setGeometry(200, 0, 4, 300);
      farSide->setGeometry(204, 0, 396, 300);
      splitter = std::make_unique<CDialogSplitterV>();
      splitter->AttachToDlgItem(&dialog, bar);
    }
    splitter->AddNearNeighbour(nearSide);
    splitter->AddFarNeighbour(farSide);
    dialog.splitter = splitter.get();
    dialog.show();
  }
  // Press on the bar, move by `by` (relative to the click) and end.
  void Drag(QPoint by, End end) {
    QPoint click(2, 2);
    input::Press(bar, click);
    input::Move(bar, click + by / 2);
    input::Move(bar, click + by);
    switch (end) {
      case End::Release: input::Release(bar, click + by); break;
      case End::Escape: input::Key(bar, Qt::Key_Escape); break;
      case End::RightButton: input::Press(bar, click + by, Qt::RightButton); break;
    }
  }
};

TEST_F(SplitterFixture, DragMovesTheBarWithinItsRangeAndAsksForOneLayout) {
  struct Case {
    const char* name;
    bool horizontal;
    QPoint by;
    End end;
    int layouts;   // resize events sent while moving
    int distance;  // old lead edge minus new
    int lead;      // the bar's left (vertical) or top (horizontal) edge after the drop
  };
  const Case cases[] = {
      {"vertical released where clicked", false, {0, 0}, End::Release, 1, 0, 200},
      {"vertical up and down only", false, {0, 40}, End::Release, 1, 0, 200},
      {"vertical to the left", false, {-50, 0}, End::Release, 1, 50, 150},
      {"vertical stops at the far margin", false, {900, 0}, End::Release, 1, 200 - 586, 586},
      {"vertical stops at the near margin", false, {-400, 0}, End::Release, 1, 190, 10},
      {"escape ends like a release", false, {30, 0}, End::Escape, 1, -30, 230},
      {"right button ends like a release", false, {-30, 0}, End::RightButton, 1, 30, 170},
      {"horizontal released where clicked", true, {0, 0}, End::Release, 0, 0, 150},
      {"horizontal sideways only", true, {80, 0}, End::Release, 0, 0, 150},
      {"horizontal down", true, {0, 60}, End::Release, 1, -60, 210},
      {"horizontal stops at the bottom margin", true, {0, 300}, End::Release, 1, 150 - 276, 276},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.horizontal);
    dialog.layouts.clear();
    Drag(c.by, c.end);
    EXPECT_FALSE(splitter->IsDragging());
    EXPECT_EQ(g_splitterDragging, 0);
    EXPECT_FALSE(splitter->IsMoving());
    ASSERT_EQ(static_cast<int>(dialog.layouts.size()), c.layouts);
    if (c.layouts) {
      EXPECT_EQ(dialog.layouts[0].distance, c.distance);
    }
    EXPECT_EQ(c.horizontal ? bar->y() : bar->x(), c.lead);
    EXPECT_EQ(c.horizontal ? bar->x() : bar->y(), 0);
  }
}

TEST_F(SplitterFixture, OutlineFollowsTheMouseAndTheFlagIsSetMeanwhile) {
  Build(false);
  input::Press(bar, {2, 2});
  EXPECT_TRUE(splitter->IsDragging());
  EXPECT_EQ(g_splitterDragging, 1);
  input::Move(&dialog, dialog.mapFromGlobal(bar->mapToGlobal(QPoint(2 - 70, 2))));
  EXPECT_EQ(splitter->DragRect(), QRect(dialog.mapToGlobal(QPoint(130, 0)), QSize(4, 300)));
  EXPECT_EQ(bar->x(), 200) << "the bar itself moves only at the drop";
  input::Release(&dialog, dialog.mapFromGlobal(bar->mapToGlobal(QPoint(2 - 70, 2))));
  EXPECT_EQ(g_splitterDragging, 0);
  EXPECT_EQ(bar->x(), 130);
}

TEST_F(SplitterFixture, NoRoomBetweenTheNeighboursStartsNoDrag) {
  Build(false);
  splitter->SetMargins(200, 400);
  input::Press(bar, {2, 2});
  EXPECT_FALSE(splitter->IsDragging());
  EXPECT_EQ(g_splitterDragging, 0);
  input::Release(bar, {30, 2});
  EXPECT_TRUE(dialog.layouts.empty());
  EXPECT_EQ(bar->x(), 200);
}

int g_textCalls = 0;
const char* CountingText(void*, CSortListCtrl*, int, int, void*) {
  ++g_textCalls;
  return "row";
}

TEST_F(SplitterFixture, ListsAreNotRepaintedDuringADragButAfterTheDrop) {
  Build(false);
  auto* list = new CSortListCtrl(1, nearSide);
  list->setGeometry(0, 0, 200, 300);
  list->InsertColumn(0, "Name");
  list->SetTextCallback(&CountingText, nullptr);
  static int record = 0;
  list->InsertOrSetItem(&record, 0, 0);
  list->show();
  list->viewport()->repaint();
  ASSERT_GT(g_textCalls, 0) << "the list paints its rows";

  input::Press(bar, {2, 2});
  input::Move(bar, {-40, 2});
  g_textCalls = 0;
  list->viewport()->repaint();
  list->RedrawAll();
  QApplication::processEvents();
  EXPECT_EQ(g_textCalls, 0);

  input::Release(bar, {-40, 2});
  QApplication::processEvents();
  EXPECT_GT(g_textCalls, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <QFrame>
#include <QWindow>

#include "controls/DialogSplitter.h"
#include "controls/DragDropTree.h"
#include "support/ui/RealInput.h"
#include "support/ui/WaitUntil.h"

namespace {

class LayoutDialog : public QWidget {
 public:
  CDialogSplitterV* splitter = nullptr;
  std::vector<int> distances;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (splitter && splitter->IsMoving()) distances.push_back(splitter->GetDistance());
  }
};

bool ShownOnScreen(QWidget& w) {
  return WaitUntil([&] { return w.windowHandle() && w.windowHandle()->isExposed(); });
}

TEST(RealDrag, SplitterBarFollowsThePointer) {
  RealInput mouse;
  ASSERT_TRUE(mouse.Ok());
  LayoutDialog dialog;
  dialog.resize(500, 200);
  auto* left = new QWidget(&dialog);
  left->setGeometry(0, 0, 200, 200);
  auto* bar = new QFrame(&dialog);
  bar->setGeometry(200, 0, 4, 200);
  auto* right = new QWidget(&dialog);
  right->setGeometry(204, 0, 296, 200);
  CDialogSplitterV splitter;
  splitter.AttachToDlgItem(&dialog, bar);
  splitter.AddNearNeighbour(left);
  splitter.AddFarNeighbour(right);
  dialog.splitter = &splitter;
  dialog.show();
  ASSERT_TRUE(ShownOnScreen(dialog));

  struct Case {
    const char* name;
    int dx;
    bool escape;
    int expectedLeft;
  };
  const Case cases[] = {
      {"drag left and release", -60, false, 140},
      {"escape keeps the dragged place", 40, true, 180},
      {"confined to the far margin", 400, false, 486},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.distances.clear();
    int startLeft = bar->x();
    mouse.MoveTo(bar, {2, 100});
    mouse.Button(1, true);
    ASSERT_TRUE(WaitUntil([&] { return splitter.IsDragging(); }));
    EXPECT_EQ(g_splitterDragging, 1);
    mouse.MoveTo(bar, {2 + c.dx / 2, 100});
    mouse.MoveTo(bar, {2 + c.dx, 100});
    if (c.escape) {
      mouse.Key(XK_Escape);
      EXPECT_TRUE(WaitUntil([&] { return !splitter.IsDragging(); })) << "Escape ends the drag";
    }
    mouse.Button(1, false);
    ASSERT_TRUE(WaitUntil([&] { return !splitter.IsDragging(); }));
    EXPECT_EQ(g_splitterDragging, 0);
    EXPECT_EQ(bar->x(), c.expectedLeft);
    ASSERT_EQ(dialog.distances.size(), 1u);
    EXPECT_EQ(dialog.distances[0], startLeft - c.expectedLeft);
  }
}

void CountDrop(void* context, QTreeWidgetItem*, QTreeWidgetItem*, CDragDropTree*) { ++*static_cast<int*>(context); }

TEST(RealDrag, TreeGroupDraggedOntoAnother) {
  RealInput mouse;
  ASSERT_TRUE(mouse.Ok());
  CDragDropTree tree;
  int drops = 0;
  tree.SetDraggingEnabled(true);
  tree.SetDropCallback(&CountDrop, &drops);
  for (const char* name : {"A", "B", "C"}) {
    auto* group = new QTreeWidgetItem(&tree, QStringList{name});
    new QTreeWidgetItem(group, QStringList{QString(name).toLower() + "1"});
  }
  tree.expandAll();
  tree.resize(200, 300);
  tree.show();
  ASSERT_TRUE(ShownOnScreen(tree));

  QTreeWidgetItem* a = tree.topLevelItem(0);
  QTreeWidgetItem* c = tree.topLevelItem(2);
  QPoint from = tree.visualItemRect(a).center();
  QPoint to = tree.visualItemRect(c->child(0)).center();
  mouse.MoveTo(tree.viewport(), from);
  mouse.Button(1, true);
  mouse.MoveTo(tree.viewport(), from + QPoint(0, 5));
  mouse.MoveTo(tree.viewport(), from + QPoint(0, 12));
  ASSERT_TRUE(WaitUntil([&] { return tree.IsDragging(); }));
  mouse.MoveTo(tree.viewport(), to);
  EXPECT_TRUE(WaitUntil([&] { return tree.DropTarget() == c; }));
  mouse.Button(1, false);
  ASSERT_TRUE(WaitUntil([&] { return !tree.IsDragging(); }));
  EXPECT_EQ(drops, 1);
  ASSERT_EQ(tree.topLevelItemCount(), 3);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "B");
  EXPECT_EQ(tree.topLevelItem(1)->text(0), "C");
  EXPECT_EQ(tree.topLevelItem(2)->text(0), "A");
  EXPECT_EQ(tree.topLevelItem(2)->child(0)->text(0), "a1");
  EXPECT_EQ(tree.currentItem(), tree.topLevelItem(2));
}

}  // namespace

#include "controls/DragDropTree.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStyledItemDelegate>

#include "base/SplitterDrag.h"
#include "support/ui/WidgetInput.h"

namespace {

struct Drop {
  std::string dragged, target;
};

void RecordDrop(void* context, QTreeWidgetItem* dragged, QTreeWidgetItem* target, CDragDropTree*) {
  static_cast<std::vector<Drop>*>(context)->push_back(
      {dragged->text(0).toStdString(), target->text(0).toStdString()});
}

// The tree as text: "A(a1,a2(a2x)) B(b1)".
std::string Describe(QTreeWidgetItem* item) {
  std::string s = item->text(0).toStdString();
  if (item->childCount() == 0) return s;
  s += "(";
  for (int i = 0; i < item->childCount(); ++i) s += (i ? "," : "") + Describe(item->child(i));
  return s + ")";
}
std::string Describe(QTreeWidget& tree) {
  std::string s;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) s += (i ? " " : "") + Describe(tree.topLevelItem(i));
  return s;
}

struct DragTree {
  CDragDropTree tree;
  std::vector<Drop> drops;
  int records[8] = {};

  DragTree() {
    tree.resize(200, 400);
    tree.SetDraggingEnabled(true);
    tree.SetDropCallback(&RecordDrop, &drops);
    auto group = [&](const char* name, std::initializer_list<const char*> children) {
      auto* g = new QTreeWidgetItem(&tree, QStringList{name});
      for (const char* c : children) new QTreeWidgetItem(g, QStringList{c});
      return g;
    };
    QTreeWidgetItem* a = group("A", {"a1", "a2"});
    new QTreeWidgetItem(a->child(1), QStringList{"a2x"});
    group("B", {"b1"});
    group("C", {"c1", "c2"});
    // What a copy must keep.
    a->child(0)->setFlags(a->child(0)->flags() | Qt::ItemIsUserCheckable);
    a->child(0)->setCheckState(0, Qt::Checked);
    CDragDropTree::SetItemData(a->child(0), &records[1]);
    CDragDropTree::SetItemData(a, &records[0]);
    tree.expandAll();
    tree.show();
  }
  QTreeWidgetItem* Find(const char* name) {
    auto found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  void MouseDrag(const char* from, const char* to) {
    QPoint start = tree.visualItemRect(Find(from)).center();
    QPoint end = tree.visualItemRect(Find(to)).center();
    input::Press(tree.viewport(), start);
    input::Move(tree.viewport(), start + QPoint(0, 3));
    input::Move(tree.viewport(), start + QPoint(0, 8));
    input::Move(tree.viewport(), end);
    input::Release(tree.viewport(), end);
  }
};

struct TreeFixture : ::testing::Test, DragTree {};

TEST_F(TreeFixture, DropsMoveGroupsWithTheirSubtree) {
  const std::string before = "A(a1,a2(a2x)) B(b1) C(c1,c2)";
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* after;       // the tree after the drop
    const char* callbackOn;  // the target the callback receives; null: no call
  };
  const Case cases[] = {
      {"group onto a later group", "A", "C", "B(b1) C(c1,c2) A(a1,a2(a2x))", "C"},
      {"group onto an earlier group", "C", "A", "A(a1,a2(a2x)) C(c1,c2) B(b1)", "A"},
      {"onto a child: after that child's group", "A", "c2", "B(b1) C(c1,c2) A(a1,a2(a2x))", "C"},
      {"child items do not move", "a1", "B", nullptr, nullptr},
      {"onto itself", "A", "A", nullptr, nullptr},
      {"onto its own child", "A", "a1", nullptr, nullptr},
      {"onto its own grandchild", "A", "a2x", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DragTree fresh;
    fresh.MouseDrag(c.from, c.to);
    EXPECT_FALSE(fresh.tree.IsDragging());
    EXPECT_EQ(Describe(fresh.tree), c.after ? c.after : before);
    if (!c.callbackOn) {
      EXPECT_TRUE(fresh.drops.empty());
      continue;
    }
    ASSERT_EQ(fresh.drops.size(), 1u);
    EXPECT_EQ(fresh.drops[0].dragged, c.from);
    EXPECT_EQ(fresh.drops[0].target, c.callbackOn);
    ASSERT_TRUE(fresh.tree.currentItem());
    EXPECT_EQ(fresh.tree.currentItem()->text(0).toStdString(), c.from) << "the copy is selected";
    EXPECT_TRUE(fresh.tree.currentItem()->isSelected());
  }
}

TEST_F(TreeFixture, CopyKeepsItemDataAndCheckBoxes) {
  MouseDrag("A", "B");
  QTreeWidgetItem* copy = tree.topLevelItem(1);
  ASSERT_EQ(copy->text(0), "A");
  EXPECT_EQ(CDragDropTree::GetItemData(copy), &records[0]);
  EXPECT_EQ(CDragDropTree::GetItemData(copy->child(0)), &records[1]);
  EXPECT_EQ(copy->child(0)->checkState(0), Qt::Checked);
}

TEST_F(TreeFixture, DraggingOffMovesNothing) {
  tree.SetDraggingEnabled(false);
  MouseDrag("A", "C");
  EXPECT_EQ(Describe(tree), "A(a1,a2(a2x)) B(b1) C(c1,c2)");
  EXPECT_TRUE(drops.empty());
}

TEST_F(TreeFixture, DragShowsAnImageAndHighlightsTheTarget) {
  QPoint start = tree.visualItemRect(Find("B")).center();
  input::Press(tree.viewport(), start);
  input::Move(tree.viewport(), start + QPoint(0, 12));
  ASSERT_TRUE(tree.IsDragging());
  ASSERT_TRUE(tree.DragImage());
  EXPECT_EQ(tree.DragImage()->pos(), start + QPoint(0, 12) + CDragDropTree::kDragImageOffset);
  QPoint overChild = tree.visualItemRect(Find("c1")).center();
  input::Move(tree.viewport(), overChild);
  EXPECT_EQ(tree.DropTarget(), Find("C"));
  // Over empty space the last target stays.
  input::Move(tree.viewport(), QPoint(5, 390));
  EXPECT_EQ(tree.DropTarget(), Find("C"));
  input::Release(tree.viewport(), QPoint(5, 390));
  EXPECT_FALSE(tree.DragImage());
  EXPECT_EQ(Describe(tree), "A(a1,a2(a2x)) C(c1,c2) B(b1)");
}

TEST_F(TreeFixture, RefilledDuringTheDragDropsNothing) {
  QPoint start = tree.visualItemRect(Find("A")).center();
  input::Press(tree.viewport(), start);
  input::Move(tree.viewport(), start + QPoint(0, 12));
  input::Move(tree.viewport(), tree.visualItemRect(Find("C")).center());
  tree.clear();
  new QTreeWidgetItem(&tree, QStringList{"X"});
  input::Release(tree.viewport(), QPoint(5, 5));
  EXPECT_EQ(Describe(tree), "X");
  EXPECT_TRUE(drops.empty());
}

TEST_F(TreeFixture, NotPaintedWhileASplitterIsDragged) {
  struct CountingDelegate : QStyledItemDelegate {
    mutable int calls = 0;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
      ++calls;
      QStyledItemDelegate::paint(p, o, i);
    }
  } delegate;
  tree.setItemDelegate(&delegate);
  QApplication::processEvents();
  delegate.calls = 0;
  g_splitterDragging = 1;
  tree.viewport()->repaint();
  g_splitterDragging = 0;
  EXPECT_EQ(delegate.calls, 0);
  tree.viewport()->repaint();
  EXPECT_GT(delegate.calls, 0);
  tree.setItemDelegate(nullptr);
}

}  // namespace

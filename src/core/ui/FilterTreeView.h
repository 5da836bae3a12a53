#pragma once
// The filter panel: a tree with three-state check boxes over a CFilterTree.
// A click on a check box flips it (handled after the click, as a posted
// message); a click on the text of a filter row opens its value menu.
#include <QTreeWidget>
#include <vector>

#include "core/FilterMenus.h"
#include "core/FilterTree.h"

class CFilterTreeView : public QTreeWidget {
  Q_OBJECT
 public:
  // `tree` must outlive the view. Builds the tree's rows if not done yet.
  explicit CFilterTreeView(CFilterTree& tree, QWidget* parent = nullptr);

  // Shows the model's current texts and marks.
  void SyncFromModel();
  QTreeWidgetItem* ItemOfRow(int row) const;
  int RowOfItem(const QTreeWidgetItem* item) const;
  // Where a row's check box is drawn, in viewport coordinates.
  QRect CheckRect(QTreeWidgetItem* item) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Shows `menu` at `globalPos`; the chosen position or -1. Tests replace it.
  virtual int ChooseFromMenu(const FilterMenu& menu, int current, const QPoint& globalPos);

 private:
  void Populate();
  void OpenMenu(int row, const QPoint& globalPos);
  void PostToggle(int row);

  CFilterTree& m_tree;
  std::vector<QTreeWidgetItem*> m_items;  // by model row; [0] is null (root)
  int m_menuRow = -1;                     // the row whose value menu is open
};

#include "core/ui/FilterTreeView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "platform/ui/TextCodec.h"

namespace {
constexpr int kRowRole = Qt::UserRole + 1;

Qt::CheckState CheckStateOf(FilterMark mark) {
  switch (mark) {
    case kMarkOn: return Qt::Checked;
    case kMarkPartial: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
  }
}
}  // namespace

CFilterTreeView::CFilterTreeView(CFilterTree& tree, QWidget* parent) : QTreeWidget(parent), m_tree(tree) {
  setColumnCount(1);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformRowHeights(true);
  m_tree.BuildTree();
  Populate();
}

void CFilterTreeView::Populate() {
  clear();
  const auto& nodes = m_tree.Nodes();
  m_items.assign(nodes.size(), nullptr);
  for (size_t row = 1; row < nodes.size(); ++row) {
    const FilterNode& node = nodes[row];
    QTreeWidgetItem* parent = node.parent > 0 ? m_items[node.parent] : nullptr;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    // Not user-checkable: the view flips marks itself, through the model.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(0, kRowRole, static_cast<int>(row));
    if (node.kind == kNodeFilter && node.value) item->setToolTip(0, ToQString(node.name));
    m_items[row] = item;
  }
  for (size_t row = 1; row < nodes.size(); ++row) m_items[row]->setExpanded(nodes[row].expanded);
  SyncFromModel();
}

void CFilterTreeView::SyncFromModel() {
  const auto& nodes = m_tree.Nodes();
  for (size_t row = 1; row < nodes.size() && row < m_items.size(); ++row) {
    QTreeWidgetItem* item = m_items[row];
    QString text = ToQString(nodes[row].text);
    if (item->text(0) != text) item->setText(0, text);
    Qt::CheckState state = CheckStateOf(nodes[row].mark);
    if (item->data(0, Qt::CheckStateRole).isNull() || item->checkState(0) != state) item->setCheckState(0, state);
  }
}

QTreeWidgetItem* CFilterTreeView::ItemOfRow(int row) const {
  return row > 0 && row < static_cast<int>(m_items.size()) ? m_items[row] : nullptr;
}

int CFilterTreeView::RowOfItem(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kRowRole).toInt() : -1;
}

QRect CFilterTreeView::CheckRect(QTreeWidgetItem* item) const {
  QModelIndex index = indexFromItem(item);
  if (!index.isValid()) return {};
  QStyleOptionViewItem opt;
  initViewItemOption(&opt);
  opt.rect = visualRect(index);
  opt.features |= QStyleOptionViewItem::HasCheckIndicator;
  opt.index = index;
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this);
}

void CFilterTreeView::mousePressEvent(QMouseEvent* event) {
  QModelIndex index = indexAt(event->position().toPoint());
  QTreeWidgetItem* item = itemFromIndex(index);
  const bool button = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
  if (!item || !button || !visualRect(index).contains(event->position().toPoint())) {
    QTreeWidget::mousePressEvent(event);  // expand arrows, empty space
    return;
  }
  int row = RowOfItem(item);
  setCurrentItem(item);
  if (CheckRect(item).contains(event->position().toPoint())) {
    PostToggle(row);
    event->accept();
    return;
  }
  const FilterNode& node = m_tree.Node(row);
  if (node.kind == kNodeFilter && node.value) {
    event->accept();
    OpenMenu(row, event->globalPosition().toPoint());
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void CFilterTreeView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && currentItem()) {
    PostToggle(RowOfItem(currentItem()));
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void CFilterTreeView::PostToggle(int row) {
  // Handled after the click, so the press finishes before the tree changes.
  QPointer<CFilterTreeView> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, row] {
        if (!self) return;
        self->m_tree.ToggleMark(row);
        self->SyncFromModel();
      },
      Qt::QueuedConnection);
}

void CFilterTreeView::OpenMenu(int row, const QPoint& globalPos) {
  const FilterNode& node = m_tree.Node(row);
  const FilterMenu* menu = FindFilterMenu(node.value);
  if (!menu) {
    QMessageBox::critical(this, "Error", "Error creating menue");
    return;
  }
  m_menuRow = row;
  int current = node.item >= 0 ? m_tree.Item(node.item).selected : -1;
  int chosen = ChooseFromMenu(*menu, current, globalPos);
  if (chosen >= 0 && m_tree.ChooseMenuItem(m_menuRow, chosen)) SyncFromModel();
  m_menuRow = -1;
}

int CFilterTreeView::ChooseFromMenu(const FilterMenu& menu, int current, const QPoint& globalPos) {
  QMenu popup(this);
  for (size_t i = 0; i < menu.items.size(); ++i) {
    QAction* action = popup.addAction(ToQString(menu.items[i]));
    action->setData(static_cast<int>(i));
    action->setCheckable(true);
    action->setChecked(static_cast<int>(i) == current);
  }
  QAction* picked = popup.exec(globalPos);
  return picked ? picked->data().toInt() : -1;
}

#include "controls/DragDropTree.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "base/SplitterDrag.h"

namespace {

QTreeWidgetItem* TopLevelOf(QTreeWidgetItem* item) {
  while (item && item->parent()) item = item->parent();
  return item;
}

}  // namespace

CDragDropTree::CDragDropTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The tree runs its own drag; Qt's drag and drop stays off.
  setDragDropMode(QAbstractItemView::NoDragDrop);
  // The tree fills its own background, so that a paint skipped during a
  // splitter drag keeps what is on screen.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

CDragDropTree::~CDragDropTree() = default;

void CDragDropTree::SetItemData(QTreeWidgetItem* item, void* record) {
  item->setData(0, kItemDataRole, QVariant::fromValue(record));
}

void* CDragDropTree::GetItemData(const QTreeWidgetItem* item) {
  return item ? item->data(0, kItemDataRole).value<void*>() : nullptr;
}

bool CDragDropTree::BeginDrag(QTreeWidgetItem* item, QPoint pos) {
  if (!m_draggingEnabled || !item || item->parent() || m_dragging) return false;
  // The image shows the item's icon and text, not the whole row.
  QRect rect = visualItemRect(item);
  int used = fontMetrics().horizontalAdvance(item->text(0)) + 8;
  if (!item->icon(0).isNull()) used += iconSize().isValid() ? iconSize().width() + 4 : 20;
  rect.setWidth(std::min(rect.width(), used));
  QPixmap image = viewport()->grab(rect);
  if (image.isNull()) return false;
  m_dragItem = item;
  m_dropTarget = nullptr;
  m_dragging = true;
  m_dragImage = new QLabel(viewport());
  m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_dragImage->setPixmap(image);
  m_dragImage->resize(image.size() / image.devicePixelRatio());
  m_dragImage->move(pos + kDragImageOffset);
  m_dragImage->show();
  return true;
}

void CDragDropTree::DragMove(QPoint pos) {
  if (!m_dragging) return;
  if (m_dragImage) m_dragImage->move(pos + kDragImageOffset);
  if (QTreeWidgetItem* over = itemAt(pos)) {
    QTreeWidgetItem* target = TopLevelOf(over);
    if (target != m_dropTarget) {
      m_dropTarget = target;
      viewport()->update();
    }
  }
}

void CDragDropTree::StopDragging() {
  m_dragging = false;
  delete m_dragImage;
  m_dragImage = nullptr;
  viewport()->update();
}

void CDragDropTree::EndDrag() {
  if (!m_dragging) return;
  StopDragging();
  QTreeWidgetItem* dragged = m_dragItem;
  QTreeWidgetItem* target = m_dropTarget;
  m_dragItem = nullptr;
  m_dropTarget = nullptr;
  // The target is top-level (a drop on a child counts for its group), so
  // "on itself or inside itself" is one comparison.
  if (!dragged || !target || dragged == target) return;
  // The owner may have refilled the tree during the drag.
  if (indexOfTopLevelItem(dragged) < 0 || indexOfTopLevelItem(target) < 0) return;
  Drop(dragged, target);
}

void CDragDropTree::Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  // clone() copies every role (text, icons, item data, check state) and the
  // children in order; expansion is not copied.
  QTreeWidgetItem* copy = dragged->clone();
  insertTopLevelItem(indexOfTopLevelItem(target) + 1, copy);
  if (m_dropCallback) m_dropCallback(m_dropContext, dragged, target, this);
  delete dragged;
  setCurrentItem(copy);
}

void CDragDropTree::mousePressEvent(QMouseEvent* event) {
  m_pressedItem = event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : nullptr;
  m_pressPos = event->position().toPoint();
  QTreeWidget::mousePressEvent(event);
}

void CDragDropTree::mouseMoveEvent(QMouseEvent* event) {
  QPoint pos = event->position().toPoint();
  if (!m_dragging && m_pressedItem && (event->buttons() & Qt::LeftButton) &&
      (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
    QTreeWidgetItem* item = m_pressedItem;
    m_pressedItem = nullptr;
    BeginDrag(item, pos);
  }
  if (m_dragging) {
    DragMove(pos);
    return;  // no selection changes while dragging
  }
  QTreeWidget::mouseMoveEvent(event);
}

void CDragDropTree::mouseReleaseEvent(QMouseEvent* event) {
  m_pressedItem = nullptr;
  QTreeWidget::mouseReleaseEvent(event);
  if (m_dragging && event->button() == Qt::LeftButton) EndDrag();
}

void CDragDropTree::paintEvent(QPaintEvent* event) {
  // A splitter drag is running: keep the old picture.
  if (g_splitterDragging) return;
  {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), viewport()->palette().brush(QPalette::Base));
  }
  QTreeWidget::paintEvent(event);
}

void CDragDropTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (m_dragging && m_dropTarget && itemFromIndex(index) == m_dropTarget) {
    QStyleOptionViewItem highlighted(option);
    highlighted.state |= QStyle::State_Selected;
    QTreeWidget::drawRow(painter, highlighted, index);
    return;
  }
  QTreeWidget::drawRow(painter, option, index);
}

#pragma once
#include <QPointer>
#include <QTreeWidget>

class CDragDropTree;
class QLabel;

// Told after a drop: the dragged top-level item (still in the tree, about
// to be deleted), the top-level item it was dropped on, and the tree. The
// copy sits right after the target and is selected once the call returns.
using DragDropTreeDropFn = void (*)(void* context, QTreeWidgetItem* dragged, QTreeWidgetItem* target,
                                    CDragDropTree* tree);

// A tree whose top-level items (groups) the user drags onto another item to
// move them there. The tree copies the dragged item with its whole subtree
// after the target (texts, images, item data and check boxes), tells the
// owner, deletes the dragged item and selects the copy. Child items do not
// move. A drop on a child counts as a drop on its top-level item, and
// nothing happens for a drop on the dragged item itself or inside it.
//
// The owner's record pointer of an item lives in kItemDataRole; an item's
// selected image is the Selected mode of its icon.
class CDragDropTree : public QTreeWidget {
  Q_OBJECT
 public:
  static constexpr int kItemDataRole = Qt::UserRole;
  static constexpr QPoint kDragImageOffset{15, 15};  // the image sits below right of the mouse

  explicit CDragDropTree(QWidget* parent = nullptr);
  ~CDragDropTree() override;

  void SetDraggingEnabled(bool on) { m_draggingEnabled = on; }
  bool IsDraggingEnabled() const { return m_draggingEnabled; }
  void SetDropCallback(DragDropTreeDropFn fn, void* context) {
    m_dropCallback = fn;
    m_dropContext = context;
  }

  static void SetItemData(QTreeWidgetItem* item, void* record);
  static void* GetItemData(const QTreeWidgetItem* item);

  // The drag in steps, as the mouse drives it (positions in the viewport).
  // BeginDrag refuses child items and a tree with dragging off.
  bool BeginDrag(QTreeWidgetItem* item, QPoint pos);
  void DragMove(QPoint pos);
  // Button released: drops on the last highlighted item.
  void EndDrag();
  bool IsDragging() const { return m_dragging; }
  QTreeWidgetItem* DropTarget() const { return m_dropTarget; }
  QLabel* DragImage() const { return m_dragImage; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  void Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
  void StopDragging();

  bool m_draggingEnabled = false;
  DragDropTreeDropFn m_dropCallback = nullptr;
  void* m_dropContext = nullptr;
  QLabel* m_dragImage = nullptr;
  bool m_dragging = false;
  QTreeWidgetItem* m_dragItem = nullptr;
  QTreeWidgetItem* m_dropTarget = nullptr;
  QTreeWidgetItem* m_pressedItem = nullptr;
  QPoint m_pressPos;
};

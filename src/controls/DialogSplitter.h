#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <vector>

#include "base/SplitterDrag.h"

class QRubberBand;

// Turns a thin child widget of a dialog into a splitter bar that the user
// drags between neighbour controls. CDialogSplitterV moves sideways, its
// CDialogSplitterH sibling up and down.
//
// During the drag only an outline follows the mouse (a separate window, so
// the dialog underneath needs no repaint) and g_splitterDragging is set.
// At the drop the bar moves, and the parent gets a resize event with its own
// size while IsMoving() is true: its layout code reads GetDistance() (old
// position minus new) and lays itself out. The mouse is confined by keeping
// the outline inside the allowed range (Linux has no cursor clipping).
// The drag ends on release, right button, Escape (like a release: the bar
// stays where it was dragged to) or when the application loses the mouse.
class CDialogSplitterV : public QObject {
  Q_OBJECT
 public:
  CDialogSplitterV();
  ~CDialogSplitterV() override;

  // Remembers the parent and hooks the bar's mouse presses; also sets both
  // margins to 10 for the vertical bar. Returns 1.
  int AttachToDlgItem(QWidget* parent, QWidget* bar);
  // Distances the bar keeps from the neighbours and the parent's edges
  // (serves both bars).
  void SetMargins(int nearMargin, int farMargin);
  // Controls on the near side (left or above) and the far side.
  void AddNearNeighbour(QWidget* widget) { m_near.emplace_back(widget); }
  void AddFarNeighbour(QWidget* widget) { m_far.emplace_back(widget); }
  void ClearNeighbours();

  // Starts a drag at a point in the bar's coordinates (the parent may call
  // it too). False when no drag starts: another widget holds the mouse, a
  // drag runs already, or the neighbours leave no room.
  bool OnLButtonDown(QPoint pointInBar);

  bool IsDragging() const { return m_dragging; }
  bool IsMoving() const { return m_moving; }
  int GetDistance() const { return m_distance; }
  QRect GetNewRect() const { return m_newRect; }
  QWidget* Bar() const { return m_bar; }
  // The outline shown during a drag, in global coordinates (empty when none).
  QRect DragRect() const;

 protected:
  explicit CDialogSplitterV(bool horizontalBar);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SplitterRange Range() const;
  void Track(QPoint globalPos);
  void EndDrag();
  int Lead(const QRect& r) const { return m_horizontalBar ? r.top() : r.left(); }

  bool m_horizontalBar;
  bool m_moving = false;
  int m_distance = 0;
  QRect m_newRect;
  QPointer<QWidget> m_parent;
  QPointer<QWidget> m_bar;
  std::vector<QPointer<QWidget>> m_near, m_far;
  int m_nearMargin;
  int m_farMargin;

  bool m_dragging = false;
  QPoint m_clickGlobal;
  QPoint m_lastGlobal;
  QRect m_startRect;  // bar geometry in parent coordinates at the press
  SplitterRange m_range;
  std::unique_ptr<QRubberBand> m_outline;
};

// The bar dragged up and down; its margins come from SetMargins before use.
// Released at the height where it was clicked, it changes nothing and asks
// for no layout.
class CDialogSplitterH : public CDialogSplitterV {
  Q_OBJECT
 public:
  CDialogSplitterH() : CDialogSplitterV(true) {}
};

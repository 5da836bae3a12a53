#include "controls/DialogSplitter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QRubberBand>

CDialogSplitterV::CDialogSplitterV() : CDialogSplitterV(false) {}

CDialogSplitterV::CDialogSplitterV(bool horizontalBar)
    : m_horizontalBar(horizontalBar), m_nearMargin(horizontalBar ? 0 : 10), m_farMargin(horizontalBar ? 0 : 10) {}

CDialogSplitterV::~CDialogSplitterV() {
  if (m_dragging) {
    qApp->removeEventFilter(this);
    g_splitterDragging = 0;
  }
}

int CDialogSplitterV::AttachToDlgItem(QWidget* parent, QWidget* bar) {
  m_parent = parent;
  m_bar = bar;
  if (m_bar) m_bar->installEventFilter(this);
  if (!m_horizontalBar) SetMargins(10, 10);
  return 1;
}

void CDialogSplitterV::SetMargins(int nearMargin, int farMargin) {
  m_nearMargin = nearMargin;
  m_farMargin = farMargin;
}

void CDialogSplitterV::ClearNeighbours() {
  m_near.clear();
  m_far.clear();
}

QRect CDialogSplitterV::DragRect() const { return m_outline ? m_outline->geometry() : QRect(); }

SplitterRange CDialogSplitterV::Range() const {
  // Neighbour rectangles in the parent's coordinates, edges exclusive at
  // the far end.
  std::vector<int> nearEdges, farEdges;
  for (const auto& w : m_near) {
    if (!w) continue;
    QRect r(w->parentWidget() ? w->parentWidget()->mapTo(m_parent, w->pos()) : w->pos(), w->size());
    nearEdges.push_back(Lead(r));
  }
  for (const auto& w : m_far) {
    if (!w) continue;
    QRect r(w->parentWidget() ? w->parentWidget()->mapTo(m_parent, w->pos()) : w->pos(), w->size());
    farEdges.push_back(m_horizontalBar ? r.top() + r.height() : r.left() + r.width());
  }
  int parentFar = m_horizontalBar ? m_parent->height() : m_parent->width();
  int barLength = m_horizontalBar ? m_startRect.height() : m_startRect.width();
  return ComputeSplitterRange(0, parentFar, nearEdges, farEdges, m_nearMargin, m_farMargin, barLength);
}

bool CDialogSplitterV::OnLButtonDown(QPoint pointInBar) {
  if (!m_parent || !m_bar || m_dragging || QWidget::mouseGrabber()) return false;
  m_startRect = m_bar->geometry();
  m_range = Range();
  if (m_range.Empty()) return false;
  m_clickGlobal = m_bar->mapToGlobal(pointInBar);
  m_lastGlobal = m_clickGlobal;
  m_newRect = m_startRect;
  m_dragging = true;
  g_splitterDragging = 1;
  m_outline = std::make_unique<QRubberBand>(QRubberBand::Line);
  m_outline->setGeometry(QRect(m_parent->mapToGlobal(m_startRect.topLeft()), m_startRect.size()));
  m_outline->show();
  qApp->installEventFilter(this);
  return true;
}

void CDialogSplitterV::Track(QPoint globalPos) {
  if (!m_parent || !m_bar) return;  // gone during the drag; the release ends it
  m_lastGlobal = globalPos;
  QPoint delta = globalPos - m_clickGlobal;
  int lead = m_range.Clamp(Lead(m_startRect) + (m_horizontalBar ? delta.y() : delta.x()));
  m_newRect = m_startRect;
  if (m_horizontalBar)
    m_newRect.moveTop(lead);
  else
    m_newRect.moveLeft(lead);
  if (m_outline) m_outline->setGeometry(QRect(m_parent->mapToGlobal(m_newRect.topLeft()), m_newRect.size()));
}

void CDialogSplitterV::EndDrag() {
  qApp->removeEventFilter(this);
  m_outline.reset();
  m_dragging = false;
  g_splitterDragging = 0;
  if (!m_parent || !m_bar) return;
  QPoint delta = m_lastGlobal - m_clickGlobal;
  bool layout = !m_horizontalBar || delta.y() != 0;
  if (layout) {
    m_bar->setGeometry(m_newRect);
    m_distance = Lead(m_startRect) - Lead(m_newRect);
    m_moving = true;
    QResizeEvent resize(m_parent->size(), m_parent->size());
    QApplication::sendEvent(m_parent, &resize);
    m_moving = false;
  }
  // Lists and trees skipped their paints during the drag.
  if (m_parent) m_parent->update();
}

bool CDialogSplitterV::eventFilter(QObject* watched, QEvent* event) {
  if (!m_dragging) {
    if (watched == m_bar && event->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton && OnLButtonDown(e->position().toPoint())) return true;
    }
    return false;
  }
  // While dragging: every widget's input passes here first. Window-level
  // copies of the same events are left alone so that each counts once.
  if (!watched->isWidgetType()) {
    if (event->type() == QEvent::ApplicationDeactivate) EndDrag();
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseMove:
      Track(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        Track(e->globalPosition().toPoint());
        EndDrag();
      }
      return false;
    }
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        EndDrag();
        return true;
      }
      return false;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        EndDrag();
        return true;
      }
      return false;
    default:
      return false;
  }
}

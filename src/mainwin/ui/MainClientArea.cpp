#include "mainwin/ui/MainClientArea.h"

#include <QMouseEvent>
#include <QResizeEvent>

CMainClientArea::CMainClientArea(QWidget* parent) : QWidget(parent) {
  setObjectName("clientArea");
  setMouseTracking(true);
}

void CMainClientArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (onResize) onResize();
}

void CMainClientArea::mouseMoveEvent(QMouseEvent* e) {
  if (cursorAt) setCursor(cursorAt(e->position().toPoint()));
  QWidget::mouseMoveEvent(e);
}

void CMainClientArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && onPress && onPress(e->position().toPoint())) return;
  QWidget::mousePressEvent(e);
}

CStripGrab::CStripGrab(QWidget* client, const char* name, Qt::CursorShape shape, std::function<bool(QPoint)> press)
    : QWidget(client), m_press(std::move(press)) {
  setObjectName(name);
  setCursor(shape);
  hide();
}

void CStripGrab::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && m_press && m_press(mapToParent(e->position().toPoint()))) return;
  QWidget::mousePressEvent(e);
}

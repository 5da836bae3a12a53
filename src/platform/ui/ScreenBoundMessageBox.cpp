#include "platform/ui/ScreenBoundMessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <algorithm>

void CScreenBoundMessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);  // sizes the box for its text
  QScreen* where = screen();
  if (!where) return;
  // Room for the window frame: the parent's, as the window manager draws it.
  QSize frame(0, 0);
  if (const QWidget* top = parentWidget() ? parentWidget()->window() : nullptr)
    frame = top->frameGeometry().size() - top->geometry().size();
  const QRect available = where->availableGeometry();
  const QSize room = available.size() - frame;
  if (width() <= room.width() && height() <= room.height()) return;

  if (!m_scrolling) {
    auto* label = findChild<QLabel*>("qt_msgbox_label");
    auto* grid = qobject_cast<QGridLayout*>(layout());
    const int index = grid && label ? grid->indexOf(label) : -1;
    if (index < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("messageScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    grid->addWidget(scroll, row, column, rows, columns);
    m_scrolling = true;
  }
  // The text keeps the width the box chose for it; the box keeps to the room.
  const QSize size(std::min(width(), room.width()), std::min(height(), room.height()));
  setFixedSize(size);
  const QSize outline = size + frame;
  const QPoint at = frameGeometry().topLeft();
  move(std::clamp(at.x(), available.x(), available.x() + available.width() - outline.width()),
       std::clamp(at.y(), available.y(), available.y() + available.height() - outline.height()));
}

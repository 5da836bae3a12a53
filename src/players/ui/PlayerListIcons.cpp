#include "players/ui/PlayerListIcons.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>

#include "platform/ui/WindowFit.h"

namespace {

// Image 0: a nickname buddy (a star); 1: a player without a database entry.
QIcon DrawMark(int index) {
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (index == 0) {
    const QColor c(0xF0, 0xC0, 0x20);
    p.setPen(c.darker(150));
    p.setBrush(c);
    const QPointF star[] = {{6, 0.5}, {7.5, 4.5}, {11.5, 4.5}, {8.3, 7},   {9.5, 11.3},
                            {6, 8.8}, {2.5, 11.3}, {3.7, 7},   {0.5, 4.5}, {4.5, 4.5}};
    p.drawPolygon(star, 10);
  } else {
    const QColor c(0xB0, 0xB0, 0xB0);
    p.setPen(c.darker(150));
    p.setBrush(c);
    p.drawEllipse(QRectF(3.5, 3.5, 5, 5));
  }
  return QIcon(pm);
}

QIcon DrawIcon(int index) {
  if (index < 2) return DrawMark(index);
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  static const QColor colours[] = {Qt::gray,     Qt::blue,        Qt::darkGreen, Qt::red,       Qt::darkRed,
                                   Qt::darkBlue, Qt::darkYellow,  Qt::magenta,   Qt::darkCyan,  QColor(255, 140, 0)};
  const QColor c = colours[index % 10];
  p.setPen(c.darker(140));
  p.setBrush(c);
  switch ((index / 10) % 3) {
    case 0: p.drawEllipse(1, 1, 10, 10); break;
    case 1: p.drawRect(1, 1, 9, 9); break;
    default: {
      const QPoint tri[] = {{6, 1}, {11, 10}, {1, 10}};
      p.drawPolygon(tri, 3);
    }
  }
  return QIcon(pm);
}

}  // namespace

const std::vector<QIcon>& PlayerListIcons() {
  static const std::vector<QIcon> icons = [] {
    std::vector<QIcon> v;
    for (int i = 0; i < 30; ++i) v.push_back(DrawIcon(i));
    return v;
  }();
  return icons;
}

int CellColumnWidth(const QAbstractItemView* list, const QStringList& texts, int least, bool icon) {
  QStyleOptionViewItem cell;
  cell.initFrom(list);
  cell.font = list->font();
  cell.features = QStyleOptionViewItem::HasDisplay;
  if (icon) {
    cell.features |= QStyleOptionViewItem::HasDecoration;
    const int size = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    cell.decorationSize = QSize(size, size);
  }
  int width = least;
  for (const QString& text : texts) {
    cell.text = text;
    width = std::max(width, list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), list).width());
  }
  return width;
}

int ListWidthForColumns(const QTreeView* list) {
  int width = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < list->header()->count(); ++c)
    if (!list->isColumnHidden(c)) width += list->columnWidth(c);
  return width;
}

void CapColumnToScreen(QTreeView* list, int column, int margins, int least) {
  const int others = ListWidthForColumns(list) - list->columnWidth(column);
  const int cap = std::max(least, AvailableWindowWidth(list->window()) - margins - others);
  if (list->columnWidth(column) > cap) list->setColumnWidth(column, cap);
}

void WidenColumnsToContents(QTreeView* list) {
  for (int c = 0; c < list->header()->count(); ++c) {
    const int before = list->columnWidth(c);
    list->resizeColumnToContents(c);
    list->setColumnWidth(c, std::max(before, list->columnWidth(c)));
  }
  list->setMinimumWidth(ListWidthForColumns(list));
}

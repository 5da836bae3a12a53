#include "chess/ui/ChessIcon.h"

#include <QPainter>
#include <QPainterPath>

#include "chess/ui/PieceSets.h"

QImage ChessIconImage(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
  p.setClipPath(tile);
  const qreal half = size / 2.0;
  const QColor dark(0x80, 0x80, 0x80), light(0xC0, 0xC0, 0xC0);
  p.fillRect(QRectF(0, 0, half, half), light);
  p.fillRect(QRectF(half, half, half, half), light);
  p.fillRect(QRectF(half, 0, half, half), dark);
  p.fillRect(QRectF(0, half, half, half), dark);
  const QPixmap knight = PieceSets::Organize(PieceSets::Render(size))[1];
  p.drawPixmap(0, 0, knight);
  return img;
}

QIcon ChessIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(ChessIconImage(size)));
  return icon;
}

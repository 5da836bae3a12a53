#include "mainwin/ui/TrayImages.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "mainwin/TrayIconPlan.h"

QImage TrayDigitImage(int index, bool large) {
  const int w = large ? 16 : 8, h = large ? 32 : 16;
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  if (index < 0 || index >= kTrayDigitImages) return img;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (index == kTrayNoAnswerLeft || index == kTrayNoAnswerRight) {
    // A red cross over both halves; each image holds its half.
    p.translate(index == kTrayNoAnswerLeft ? 0 : -w, 0);
    QPen pen(QColor(0xC8, 0x20, 0x20), large ? 4 : 2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const qreal m = large ? 5 : 2.5;
    const qreal side = 2 * w - 2 * m;
    const qreal top = (h - side) / 2;
    p.drawLine(QPointF(m, top), QPointF(2 * w - m, top + side));
    p.drawLine(QPointF(2 * w - m, top), QPointF(m, top + side));
    return img;
  }
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(large ? 28 : 14);
  p.setFont(font);
  p.setPen(QColor(0x10, 0x30, 0x80));
  p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString::number(index));
  return img;
}

QIcon TrayDigitsIcon(int left, int right, const QColor& background) {
  QIcon icon;
  for (int size : {16, 32}) {
    const bool large = size > 16;
    QPixmap pm(size, size);
    pm.fill(background);
    QPainter p(&pm);
    p.drawImage(0, 0, TrayDigitImage(left, large));
    p.drawImage(size / 2, 0, TrayDigitImage(right, large));
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

QImage ProgramIconImage(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
  p.fillPath(path, QColor(0x23, 0x4E, 0x8C));
  p.setPen(Qt::white);
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(size * 2 / 3);
  p.setFont(font);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, "O");
  return img;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
  return icon;
}

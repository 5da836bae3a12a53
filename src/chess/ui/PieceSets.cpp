#include "chess/ui/PieceSets.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <cstring>
#include <vector>
#include <map>

namespace PieceSets {
namespace {

const char kPieceOrder[] = "PNBRQKpnbrqk";

// Outline glyphs (white pieces) and solid glyphs (black pieces), pawn to king.
const char16_t kOutline[6] = {0x2659, 0x2658, 0x2657, 0x2656, 0x2655, 0x2654};
const char16_t kSolid[6] = {0x265F, 0x265E, 0x265D, 0x265C, 0x265B, 0x265A};

QString ChessFontFamily() {
  static QString family = [] {
    // Load the file itself: the offscreen platform does not always see system fonts.
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
      if (!QFile::exists(path)) continue;
      int id = QFontDatabase::addApplicationFont(path);
      if (id >= 0) {
        QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) return families.first();
      }
    }
    return QString("DejaVu Sans");
  }();
  return family;
}

// Both glyphs of a piece kind as paths on one scale, centred in a cell.
struct GlyphPair {
  QPainterPath outline;
  QPainterPath solid;
};

GlyphPair Glyphs(int column, int cell, const QFont& font) {
  GlyphPair g;
  g.outline.addText(0, 0, font, QString(QChar(kOutline[column])));
  g.solid.addText(0, 0, font, QString(QChar(kSolid[column])));
  QRectF box = g.outline.boundingRect().united(g.solid.boundingRect());
  if (box.isEmpty()) return g;
  double scale = cell * 0.86 / std::max(box.width(), box.height());
  QTransform t;
  t.translate(cell / 2.0, cell / 2.0);
  t.scale(scale, scale);
  t.translate(-box.center().x(), -box.center().y());
  g.outline = t.map(g.outline);
  g.solid = t.map(g.solid);
  return g;
}

// The piece's silhouette: every pixel that the background, flooding in from
// the cell's edge, cannot reach through the glyph's lines.
QImage Silhouette(const GlyphPair& g, int cell) {
  QImage lines(cell, cell, QImage::Format_Grayscale8);
  lines.fill(0);
  {
    QPainter p(&lines);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(g.outline, Qt::white);
    p.fillPath(g.solid, Qt::white);
  }
  QImage inside(cell, cell, QImage::Format_Grayscale8);
  inside.fill(255);
  std::vector<QPoint> stack;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= cell || y >= cell) return;
    if (qGray(inside.pixel(x, y)) == 0 || qGray(lines.pixel(x, y)) >= 128) return;
    inside.setPixel(x, y, qRgb(0, 0, 0));
    stack.emplace_back(x, y);
  };
  for (int i = 0; i < cell; ++i) {
    visit(i, 0);
    visit(i, cell - 1);
    visit(0, i);
    visit(cell - 1, i);
  }
  while (!stack.empty()) {
    QPoint pt = stack.back();
    stack.pop_back();
    visit(pt.x() + 1, pt.y());
    visit(pt.x() - 1, pt.y());
    visit(pt.x(), pt.y() + 1);
    visit(pt.x(), pt.y() - 1);
  }
  return inside;  // white inside the piece, black outside
}

void FillSilhouette(QPainter& p, const QImage& silhouette, int left, int top, const QColor& colour) {
  for (int y = 0; y < silhouette.height(); ++y)
    for (int x = 0; x < silhouette.width(); ++x)
      if (qGray(silhouette.pixel(x, y)) >= 128) p.fillRect(left + x, top + y, 1, 1, colour);
}

void DrawGlyphCells(QPainter& painter, int column, int row, int cell, bool white, const QFont& font) {
  GlyphPair g = Glyphs(column, cell, font);
  QImage silhouette = Silhouette(g, cell);
  int left = column * cell, top = row * cell;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (white) {
    FillSilhouette(painter, silhouette, left, top, QColor(250, 250, 245));
    painter.translate(left, top);
    painter.fillPath(g.outline, Qt::black);
  } else {
    // Light detail lines show through the solid glyph's openings.
    FillSilhouette(painter, silhouette, left, top, QColor(190, 190, 190));
    painter.translate(left, top);
    painter.fillPath(g.solid, QColor(16, 16, 16));
  }
  painter.restore();
  // The mask (row below) is two-coloured: black where the piece is.
  FillSilhouette(painter, silhouette, left, top + cell, Qt::black);
}

void DrawLetterCell(QPainter& painter, int column, int row, int cell, bool white, bool isMask) {
  QFont font;
  font.setPixelSize(cell * 3 / 4);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(isMask || !white ? Qt::black : Qt::darkGray);
  painter.drawText(QRect(column * cell, row * cell, cell, cell), Qt::AlignCenter, QString(QChar(kPieceOrder[column])));
}

}  // namespace

QImage Render(int cell) {
  QImage set(6 * cell, 4 * cell, QImage::Format_RGB32);
  set.fill(Qt::white);
  QFont font(ChessFontFamily());
  font.setPixelSize(cell);
  bool haveGlyphs = QFontMetrics(font).inFontUcs4(kSolid[0]);
  QPainter painter(&set);
  for (int colour = 0; colour < 2; ++colour) {
    for (int column = 0; column < 6; ++column) {
      int row = 2 * colour;
      if (!haveGlyphs) {
        DrawLetterCell(painter, column, row, cell, colour == 0, false);
        DrawLetterCell(painter, column, row + 1, cell, colour == 0, true);
        continue;
      }
      DrawGlyphCells(painter, column, row, cell, colour == 0, font);
    }
  }
  return set;
}

const QImage& Standard(StandardSet which) {
  static std::map<StandardSet, QImage> cache;
  auto it = cache.find(which);
  if (it == cache.end()) it = cache.emplace(which, Render(CellSizeOf(which))).first;
  return it->second;
}

bool BitmapExists(const QImage& image) { return !image.isNull() && image.width() > 0 && image.height() > 0; }

bool IsValidPieceSet(const QImage& image) {
  return BitmapExists(image) && image.width() * 2 == image.height() * 3;
}

std::array<QPixmap, 12> Organize(const QImage& set) {
  std::array<QPixmap, 12> pieces;
  if (!IsValidPieceSet(set)) return pieces;
  int cell = set.height() / 4;
  for (int colour = 0; colour < 2; ++colour) {
    for (int column = 0; column < 6; ++column) {
      QImage image = set.copy(column * cell, 2 * colour * cell, cell, cell).convertToFormat(QImage::Format_ARGB32);
      QImage mask = set.copy(column * cell, (2 * colour + 1) * cell, cell, cell).convertToFormat(QImage::Format_RGB32);
      for (int y = 0; y < cell; ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < cell; ++x) pixel[x] = qRgba(qRed(pixel[x]), qGreen(pixel[x]), qBlue(pixel[x]), 255 - qGray(m[x]));
      }
      pieces[colour * 6 + column] = QPixmap::fromImage(image);
    }
  }
  return pieces;
}

int PieceToInt(char piece) {
  if (piece == 0) return -1;
  const char* at = std::strchr(kPieceOrder, piece);
  return at ? static_cast<int>(at - kPieceOrder) : -1;
}

}  // namespace PieceSets

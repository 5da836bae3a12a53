#include "chess/ui/BoardGeometry.h"

std::string BoardGeometry::SquareName(int sq) {
  if (sq < 1 || sq > 64) return "";
  return std::string(1, static_cast<char>('A' + FileOf(sq) - 1)) + static_cast<char>('0' + RankOf(sq));
}

int BoardGeometry::WindowToSquare(int x, int y) const {
  int xs = x - borderSize;
  int ys = y - borderSize;
  if (squareSize <= 0 || xs < 0 || ys < 0 || xs >= 8 * squareSize || ys >= 8 * squareSize) return 0;
  int c = xs / squareSize;
  int w = ys / squareSize;
  return whiteOnTop ? 64 - c - 8 * w : c + 8 * w + 1;
}

int BoardGeometry::SquareSizeFor(int width, int height) const {
  int s = ((width + height) / 2 - 2 * borderSize) / 8;
  return s < 1 ? 1 : s;
}

int CellSizeOf(StandardSet set) {
  switch (set) {
    case StandardSet::Size32: return 32;
    case StandardSet::Size40: return 40;
    case StandardSet::Size64: return 64;
    case StandardSet::Size80: return 80;
  }
  return 40;
}

#pragma once
#include <QImage>
#include <QPixmap>
#include <array>

#include "chess/ui/BoardGeometry.h"

// Piece-set bitmaps: 6 columns (pawn, knight, bishop, rook, queen, king) and
// 4 rows (white images, white masks, black images, black masks), square cells
// of height / 4 pixels. Masks are black where the piece is drawn and white
// where the square shows through.
namespace PieceSets {

// A set drawn from the chess glyphs of the DejaVu Sans font (letters when the
// font is missing), cell x cell pixels per piece.
QImage Render(int cellSize);
// The built-in set of a standard size (rendered once, then cached).
const QImage& Standard(StandardSet set);

bool BitmapExists(const QImage& image);
bool IsValidPieceSet(const QImage& image);

// The 12 drawable pieces of a valid set, in the order of "PNBRQKpnbrqk":
// the image of each cell with the mask turned into transparency.
std::array<QPixmap, 12> Organize(const QImage& set);

// Index of a piece character in "PNBRQKpnbrqk", or -1.
int PieceToInt(char piece);

}  // namespace PieceSets

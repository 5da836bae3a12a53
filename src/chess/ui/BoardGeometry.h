#pragma once
#include <string>

// Square arithmetic of the board view: squares 1..64 run A8..H8, A7..H1
// (0 is no square). Display column/row count from the top-left corner of the
// 8x8 area; with white on top the board is turned by 180 degrees.
struct BoardGeometry {
  int squareSize = 40;  // S
  int borderSize = 24;  // B
  bool whiteOnTop = false;

  int Width() const { return 8 * squareSize + 2 * borderSize; }

  // File 1..8 (a..h) and rank 1..8 of a square.
  static int FileOf(int sq) { return (sq - 1) % 8 + 1; }
  static int RankOf(int sq) { return 8 - (sq - 1) / 8; }
  static int SquareAt(int file, int rank) {
    if (file < 1 || file > 8 || rank < 1 || rank > 8) return 0;
    return (8 - rank) * 8 + file;
  }
  // "E4" style name of a square.
  static std::string SquareName(int sq);

  int Column(int sq) const { return whiteOnTop ? 8 - FileOf(sq) : FileOf(sq) - 1; }
  int Row(int sq) const { return whiteOnTop ? RankOf(sq) - 1 : 8 - RankOf(sq); }
  int SquareLeft(int sq) const { return Column(sq) * squareSize + borderSize; }
  int SquareTop(int sq) const { return Row(sq) * squareSize + borderSize; }

  // The square under a point in control coordinates, 0 outside the 8x8 area.
  int WindowToSquare(int x, int y) const;

  // Square size a control of this width and height gets at its next paint.
  int SquareSizeFor(int width, int height) const;
};

// Which borders carry coordinates.
enum class DisplayCoords { West = 1, North = 2, East = 4, South = 8 };
constexpr unsigned kAllDisplayCoords = 15;

// The four piece sets built into the program, by cell size.
enum class StandardSet { Size32, Size40, Size64, Size80 };
int CellSizeOf(StandardSet set);

#pragma once
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "chess/ui/BoardGeometry.h"

// The chess board on screen: border with coordinates, squares (colours or
// tiles, optional grid) and pieces, point-to-square mapping, drag and drop of
// pieces and resizing from the bottom-right corner. The rules live in the
// board model; the view reaches it through the hooks below, so it draws and
// takes input the same way for the real model and for a test double.
class TChessBoardView : public QWidget {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<std::string()> boardText;           // 64 characters, A8 first
    std::function<bool(int, int)> moveIsLegal;        // from, to
    std::function<bool(int, int)> move;               // plays it; false when refused
    std::function<void(int)> illegalMove;             // a drag was cancelled (source square)
    std::function<void()> beforeEvent;                // runs before every event the view gets
  };

  explicit TChessBoardView(QWidget* parent = nullptr);

  void SetHooks(Hooks hooks);
  const Hooks& GetHooks() const { return m_hooks; }

  // Appearance properties.
  bool BoardLines() const { return m_boardLines; }
  void SetBoardLines(bool on);
  bool WhiteOnTop() const { return m_geometry.whiteOnTop; }
  void SetWhiteOnTop(bool on);
  unsigned DisplayCoordsSet() const { return m_displayCoords; }
  void SetDisplayCoords(unsigned set);
  QColor BorderColor() const { return m_borderColor; }
  void SetBorderColor(const QColor& c);
  QColor SquareColorDark() const { return m_darkColor; }
  void SetSquareColorDark(const QColor& c);
  QColor SquareColorLight() const { return m_lightColor; }
  void SetSquareColorLight(const QColor& c);
  void SetBorderBitmap(const QImage& image);
  void SetSquareDark(const QImage& image);
  void SetSquareLight(const QImage& image);
  // An invalid non-empty set is ignored; an empty one returns to the built-in set.
  void SetCustomPieceSet(const QImage& image);
  const QImage& CustomPieceSet() const { return m_customSet; }
  StandardSet StandardSize() const { return m_standardSize; }
  void SetStandardSize(StandardSet size);
  QFont CoordFont() const { return m_coordFont; }
  void SetCoordFont(const QFont& font, const QColor& colour);
  QPen LineStyle() const { return m_lineStyle; }
  void SetLineStyle(const QPen& pen);
  int SizeOfSquare() const { return m_geometry.squareSize; }
  void SetSizeOfSquare(int size);
  int SizeOfBorder() const { return m_geometry.borderSize; }
  void SetSizeOfBorder(int size);
  bool Resizable() const { return m_resizable; }
  void SetResizable(bool on) { m_resizable = on; }
  int ResizeMinSize() const { return m_resizeMin; }
  void SetResizeMinSize(int size);
  int ResizeMaxSize() const { return m_resizeMax; }
  void SetResizeMaxSize(int size);
  int PieceSize() const { return m_pieceSize; }

  const BoardGeometry& Geometry() const { return m_geometry; }
  int WindowToSquare(int x, int y) const { return m_geometry.WindowToSquare(x, y); }
  QRect SquareRect(int sq) const;
  // Centre of a square in view coordinates (for input tests and tools).
  QPoint SquareCenter(int sq) const { return SquareRect(sq).center(); }

  // The position changed outside a drag: an open drag ends without a move.
  void PositionChanged();
  bool Dragging() const { return m_dragging; }
  bool Resizing() const { return m_resizing; }

  // Paint layers, also used to render the board into an image.
  void DrawBorder(QPainter& p) const;
  void DrawBoard(QPainter& p) const;
  void DrawPieces(QPainter& p) const;
  void DrawPiece(QPainter& p, int sq, char piece) const;
  void DrawChessPiece(QPainter& p, int x, int y, char piece) const;
  void ClearSquare(QPainter& p, int sq) const;

  QSize sizeHint() const override { return QSize(m_geometry.Width(), m_geometry.Width()); }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  std::string Text() const;
  char PieceAt(const std::string& text, int sq) const;
  void OrganizeBitmaps();
  void SetBoardWidth(int width);
  void SyncGeometry();
  void FillArea(QPainter& p, const QRect& r, const QColor& colour, const QPixmap& tile) const;
  void EndDrag();
  bool InSizingCorner(const QPoint& pt) const;
  bool DropAccepted(int target) const;

  Hooks m_hooks;
  BoardGeometry m_geometry;
  bool m_boardLines = false;
  unsigned m_displayCoords = kAllDisplayCoords;
  QColor m_borderColor;
  QColor m_darkColor;
  QColor m_lightColor;
  QPixmap m_borderBitmap, m_squareDark, m_squareLight;
  QImage m_customSet;
  StandardSet m_standardSize = StandardSet::Size40;
  QFont m_coordFont;
  QColor m_coordColour = Qt::white;
  QPen m_lineStyle;
  std::array<QPixmap, 12> m_pieces;
  int m_pieceSize = 40;
  bool m_resizable = false;
  int m_resizeMin = 0;
  int m_resizeMax = 1000;

  // Input state.
  int m_dragSource = 0;
  bool m_dragPending = false;  // pressed on a piece, not moved far enough yet
  bool m_dragging = false;
  char m_dragPiece = ' ';
  std::string m_dragStartText;
  QPoint m_pressPos;
  QPoint m_dragPos;
  bool m_resizing = false;
  QCursor m_savedCursor;
  bool m_cursorIsSizing = false;
};

// A COLORREF (0x00BBGGRR) as a colour.
inline QColor ColorRefToQColor(unsigned ref) { return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); }
inline unsigned QColorToColorRef(const QColor& c) {
  return static_cast<unsigned>(c.red()) | static_cast<unsigned>(c.green()) << 8 | static_cast<unsigned>(c.blue()) << 16;
}
